#include "bundle_reads_private.h"

#include <utility>

#include "engine/core/log.h"

namespace Engine::Internal {

BundleReads::~BundleReads() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_one();
  if (m_worker.joinable()) m_worker.join();
}

void BundleReads::Submit(std::function<void()> readOnWorker, std::function<void()> thenOnMainThread) {
  bool wasIdle = false;
  {
    const std::lock_guard lock(m_mutex);
    wasIdle = m_pending.empty();  // else the worker is busy and takes this read next on its own
    m_pending.push_back({std::move(readOnWorker), std::move(thenOnMainThread), nullptr});
    if (!m_worker.joinable()) m_worker = std::thread([this] { Work(); });
  }
  if (wasIdle) m_wake.notify_one();
}

void BundleReads::Work() {
  std::unique_lock lock(m_mutex);
  while (true) {
    m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
    if (m_stopping) return;
    Read read = std::move(m_pending.front());
    m_pending.pop_front();
    m_reading = true;
    lock.unlock();
    try {
      read.read();
    } catch (...) {
      read.failure = std::current_exception();
    }
    read.read = nullptr;  // what it captured goes here, off the main thread
    lock.lock();
    m_finished.push_back(std::move(read));
    m_reading = false;
    if (m_pending.empty()) m_idle.notify_all();
  }
}

void BundleReads::WaitUntilIdle() {
  std::unique_lock lock(m_mutex);
  m_idle.wait(lock, [this] { return m_pending.empty() && !m_reading; });
}

void BundleReads::DeliverFinished() {
  std::deque<Read> finished;
  {
    const std::lock_guard lock(m_mutex);
    finished.swap(m_finished);
  }
  for (Read& read : finished) {
    // One failing read is reported and the others are still delivered, as queued jobs are.
    try {
      if (read.failure) std::rethrow_exception(read.failure);
      read.then();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
}

}  // namespace Engine::Internal

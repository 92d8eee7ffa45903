#pragma once
// Bundle file reads off the main thread. One worker thread takes the reads in the order they are
// asked for, so a frame never waits on the disk. Each read comes with a continuation that the main
// thread runs once the read has finished, when the asset-load service runs; continuations run in
// the order their reads were asked for.
//
// Both functions are made on the main thread. The read runs on the worker and must touch nothing
// but what it captured (a shared reader, a shared result to fill); it is destroyed there too. The
// continuation is only moved by the worker and runs, and is destroyed, on the main thread.
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine::Internal {

class BundleReads {
 public:
  BundleReads() = default;
  BundleReads(const BundleReads&) = delete;
  BundleReads& operator=(const BundleReads&) = delete;
  // Stops the worker after the read in progress; reads not yet done are dropped with their
  // continuations.
  ~BundleReads();

  void Submit(std::function<void()> readOnWorker, std::function<void()> thenOnMainThread);
  // Runs the continuations of the reads finished so far. A read or continuation that threw is
  // logged, and the others still run.
  void DeliverFinished();
  // Blocks until no read is pending or running (for tests that count frames).
  void WaitUntilIdle();

 private:
  struct Read {
    std::function<void()> read;
    std::function<void()> then;
    std::exception_ptr failure;
  };

  void Work();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  bool m_reading = false;
  std::deque<Read> m_pending;
  std::deque<Read> m_finished;
  bool m_stopping = false;
  std::thread m_worker;  // started by the first read
};

}  // namespace Engine::Internal

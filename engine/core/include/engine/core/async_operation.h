#pragma once
// Base of the engine's asynchronous work (web requests, asset and scene loads): a progress value,
// a done flag and a completion event raised once, on the main thread, when the work ends.
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

class AsyncOperation {
 public:
  using CompletedHandler = std::function<void(AsyncOperation&)>;

  AsyncOperation() = default;
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;
  virtual ~AsyncOperation() = default;

  bool IsDone() const { return m_isDone; }
  float Progress() const { return m_progress; }

  // Adds a handler to the completion event. Handlers added after completion are never called:
  // check IsDone() first.
  void AddCompleted(CompletedHandler handler) { m_completed.push_back(std::move(handler)); }

 protected:
  void SetProgress(float progress) { m_progress = progress; }
  // Marks the work done and raises the completion event once.
  void Complete() {
    if (m_isDone) return;
    m_isDone = true;
    m_progress = 1;
    auto handlers = std::move(m_completed);
    m_completed.clear();
    for (auto& handler : handlers) handler(*this);
  }

 private:
  bool m_isDone = false;
  float m_progress = 0;
  std::vector<CompletedHandler> m_completed;
};

// A wait object whose owner decides, once per frame, whether it is still waiting.
class CustomWait {
 public:
  virtual ~CustomWait() = default;
  virtual bool KeepWaiting() = 0;
};

}  // namespace Engine

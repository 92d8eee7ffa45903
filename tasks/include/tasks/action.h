#pragma once
// A continuation without arguments: a function, the object it acts on and a tag the function may
// check. Trivially copyable and three words long, so storing or copying one never allocates.
#include <cstdint>

namespace Veltra::Tasks {

class Action {
 public:
  using Function = void (*)(void* target, uint64_t tag);

  constexpr Action() = default;
  Action(Function function, void* target, uint64_t tag = 0)
      : m_function(function), m_target(reinterpret_cast<uintptr_t>(target)), m_tag(tag) {}

  // Calls `(task->*Method)()` if `task` still carries the id it had when the action was made, so a
  // continuation never steps a task object that has since died or been reused. Such an action ends
  // in a task step, which lets the continuation trampoline run it without nesting (see Step()).
  template <auto Method, class Task>
  static Action Stepping(Task* task) {
    Action action(
        [](void* target, uint64_t tag) {
          auto* self = static_cast<Task*>(target);
          if (self->Id() == tag) (self->*Method)();
        },
        task, task->Id());
    action.m_target |= kEndsInStep;
    return action;
  }

  explicit operator bool() const { return m_function != nullptr; }
  void operator()() const { m_function(reinterpret_cast<void*>(m_target & ~kEndsInStep), m_tag); }
  bool EndsInStep() const { return (m_target & kEndsInStep) != 0; }

 private:
  // Task objects are aligned, so the lowest bit of their address is free to carry the flag.
  static constexpr uintptr_t kEndsInStep = 1;

  Function m_function = nullptr;
  uintptr_t m_target = 0;
  uint64_t m_tag = 0;
};

}  // namespace Veltra::Tasks

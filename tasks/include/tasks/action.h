#pragma once
// A continuation without arguments: a function, the object it acts on and a tag the function may
// check. Trivially copyable and three words long, so storing or copying one never allocates.
#include <cstdint>

namespace Veltra::Tasks {

class Action {
 public:
  using Function = void (*)(void* target, uint64_t tag);

  constexpr Action() = default;
  constexpr Action(Function function, void* target, uint64_t tag = 0)
      : m_function(function), m_target(target), m_tag(tag) {}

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
    action.m_endsInStep = true;
    return action;
  }

  explicit operator bool() const { return m_function != nullptr; }
  void operator()() const { m_function(m_target, m_tag); }
  bool EndsInStep() const { return m_endsInStep; }

 private:
  Function m_function = nullptr;
  void* m_target = nullptr;
  uint64_t m_tag = 0;
  bool m_endsInStep = false;
};

}  // namespace Veltra::Tasks

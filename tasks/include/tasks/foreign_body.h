#pragma once
// [SECTION] Foreign bodies: task bodies that are not C++ coroutines.
//
// A foreign body is a state machine that something else compiled (a script `async` method, for
// example) and that the task system steps through a function pointer. Its task is a node like any
// other: it has children, a manager, a waiter, a stop handler if it is a root, and coroutines and
// foreign bodies await each other freely. The protocol is the builder protocol of task bodies:
//
//   TaskRoutine<T>* task = TaskRoutine<T>::Create();   // cold, a child of the running task
//   task->Start(ForeignBody{&Step, &Release, context}); // the body; nothing of it runs yet
//   CTask<T> handle(task);                             // await it, Run it, put it in WaitForAll...
//
// Inside `step(context)` (the task is then RoutineBase::Current()):
//   - to await a task `other` (any CTask, including a coroutine's): `other->GetAwaiter()` starts
//     it; if `other->IsCompleted()`, read `other->GetResult()` and go on in the same step;
//     otherwise call `task->AwaitOnCompleted(*other.Routine())`, remember where you are and return:
//     the step that finishes `other` steps this task again;
//   - to wait for the next frame: `task->AwaitNextFrame()` and return;
//   - to finish: `task->SetResult(value)` (or `SetResult()`) and return; the running step then
//     finishes the task and continues its waiter;
//   - to fail: `task->SetException(exception)` and return; the whole tree stops and the root's
//     stop handler receives the exception. `step` itself must not throw.
// `release(context)` is called once, when the task goes back to its pool (after it finished or was
// stopped, never while its step runs); the context may be freed there.
namespace Veltra::Tasks {

struct ForeignBody {
  void (*step)(void* context) noexcept = nullptr;     // runs the body on from where it last stopped
  void (*release)(void* context) noexcept = nullptr;  // may be null
  void* context = nullptr;
};

}  // namespace Veltra::Tasks

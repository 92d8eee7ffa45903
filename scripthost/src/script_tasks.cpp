#include "scripthost/script_tasks.h"

#include <memory>
#include <utility>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"
#include "script_runtime/interop.h"
#include "script_runtime/script_delegate.h"
#include "script_runtime/script_error.h"
#include "script_runtime/script_interfaces.h"
#include "script_runtime/watchdog.h"
#include "script_task_calls.h"
#include "shell/managers.h"

namespace Veltra::ScriptTasks {
namespace {

using Scripting::ScriptObject;
using Tasks::RoutineBase;
using Tasks::TaskRoutine;
namespace Interop = Scripting::Interop;
using Interop::Guarded;

// [SECTION] Script bodies: the state machine of one call of a script async method.

struct ScriptBody {
  ScriptBody(MonoObject* stateMachine, RoutineBase* task, void** request)
      : machine(stateMachine), node(task), nextFrameRequest(request) {}

  Scripting::ScriptStateMachine machine;
  RoutineBase* node;
  // Veltra.Tasks.Internal.NextFrameRequest.node of the body's domain (static storage outside the
  // collected heap): the body stores its node there when it awaits the next frame. Read only after
  // a step that returned normally, so while that domain is alive.
  void** nextFrameRequest;
  ScriptBody* previous = nullptr;
  ScriptBody* next = nullptr;
};

// The bodies not yet back in their pools, oldest first, so that an unload finds them.
ScriptBody* firstBody = nullptr;
ScriptBody* lastBody = nullptr;
int liveBodies = 0;

void Link(ScriptBody* body) noexcept {
  body->previous = lastBody;
  (lastBody != nullptr ? lastBody->next : firstBody) = body;
  lastBody = body;
  ++liveBodies;
}

void Unlink(ScriptBody* body) noexcept {
  (body->previous != nullptr ? body->previous->next : firstBody) = body->next;
  (body->next != nullptr ? body->next->previous : lastBody) = body->previous;
  --liveBodies;
}

void StepBody(void* context) noexcept {
  auto* body = static_cast<ScriptBody*>(context);
  try {
    const Scripting::Watchdog::Call watched("a script task's step");
    body->machine.MoveNext();
    if (void* requester = std::exchange(*body->nextFrameRequest, nullptr); requester == body->node) body->node->AwaitNextFrame();
  } catch (...) {
    // The compiled body catches the script's own exceptions; what arrives here is the runtime's
    // (a watchdog abort, a domain that is gone).
    body->node->SetException(std::current_exception());
  }
}

void ReleaseBody(void* context) noexcept {
  auto* body = static_cast<ScriptBody*>(context);
  Unlink(body);
  delete body;  // frees the GC handle of the state machine's box
}

// [SECTION] Naming tasks from scripts.

const char* const kStaleTask = "The task behind this CTask went back to its pool and may be another task now";

// The task of a (node, use id) pair; null, with InvalidOperationException raised, when the pair is
// stale or empty.
RoutineBase* TaskAt(void* node, uint64_t useId) {
  auto* task = static_cast<RoutineBase*>(node);
  if (task != nullptr && task->UseId() == useId && useId != 0) return task;
  Interop::RaiseException("System.InvalidOperationException", task == nullptr ? "An empty CTask" : kStaleTask);
  return nullptr;
}

// A script exception that left a task body, holding the exception object itself for a script's
// stop handler. Copies of it share one GC handle.
class BodyException : public Scripting::ScriptException {
 public:
  BodyException(Scripting::ScriptException text, MonoObject* exception)
      : ScriptException(std::move(text)), object_(std::make_shared<const ScriptObject>(exception)) {}
  [[nodiscard]] MonoObject* Object() const { return object_->Target(); }

 private:
  std::shared_ptr<const ScriptObject> object_;
};

// What a script's stop handler receives for `stopped`: null, the script's own exception object, or
// a System.Exception with the text of a failure of the shell (or of a script exception whose domain
// is gone).
MonoObject* ManagedStopException(const std::exception_ptr& stopped) {
  if (!stopped) return nullptr;
  try {
    std::rethrow_exception(stopped);
  } catch (const BodyException& exception) {
    if (MonoObject* object = exception.Object()) return object;
    return reinterpret_cast<MonoObject*>(Interop::NewException("System.Exception", exception.what()));
  } catch (const std::exception& exception) {
    return reinterpret_cast<MonoObject*>(Interop::NewException("System.Exception", exception.what()));
  } catch (...) {
    return reinterpret_cast<MonoObject*>(Interop::NewException("System.Exception", "an unknown failure"));
  }
}

// The root's stop handler that calls the script's `onStop`; what that throws goes to the log, as an
// unhandled stop would.
Tasks::StopHandler ScriptStopHandler(MonoObject* onStop) {
  return [call = Scripting::ToFunction<void(MonoObject*)>(onStop)](const std::exception_ptr& stopped) {
    try {
      call(ManagedStopException(stopped));
    } catch (...) {
      Engine::Log::Exception(std::current_exception());
    }
  };
}

// A root's waiter could never go on once its script task is gone: the tree fails with this.
std::exception_ptr UnloadedError() {
  return std::make_exception_ptr(
      Scripting::ScriptError("a script task was stopped because its script domain was unloaded"));
}

}  // namespace

// [SECTION] The builder and awaiter calls.

namespace Calls {

void* Create(int32_t kind, uint64_t* id) {
  return Guarded<void*>(nullptr, [&]() -> void* {
    RoutineBase* task = nullptr;
    if (kind == 0) task = TaskRoutine<void>::Create();
    else if (kind == 1) task = TaskRoutine<bool>::Create();
    else task = TaskRoutine<ScriptObject>::Create();
    *id = task->UseId();
    return task;
  });
}

void SetBody(void* node, uint64_t id, int32_t kind, MonoObject* stateMachine, void** nextFrameRequest) {
  RoutineBase* task = TaskAt(node, id);
  if (task == nullptr) return;
  Guarded([&] {
    auto body = std::make_unique<ScriptBody>(stateMachine, task, nextFrameRequest);
    const Tasks::ForeignBody foreign{&StepBody, &ReleaseBody, body.get()};
    if (kind == 0) static_cast<TaskRoutine<void>*>(task)->Start(foreign);
    else if (kind == 1) static_cast<TaskRoutine<bool>*>(task)->Start(foreign);
    else static_cast<TaskRoutine<ScriptObject>*>(task)->Start(foreign);
    Link(body.release());
  });
}

void Start(void* node, uint64_t id) {
  if (RoutineBase* task = TaskAt(node, id)) Guarded([&] { task->Start(); });
}

bool IsCompleted(void* node, uint64_t id) {
  RoutineBase* task = TaskAt(node, id);
  return task != nullptr && task->IsCompleted();
}

bool IsDead(void* node, uint64_t id) {
  auto* task = static_cast<RoutineBase*>(node);
  return task == nullptr || task->UseId() != id || task->IsDead();
}

void Stop(void* node, uint64_t id) {
  if (!IsDead(node, id)) Guarded([&] { static_cast<RoutineBase*>(node)->Stop(); });
}

void AwaitTask(void* node, uint64_t id, void* awaitedNode, uint64_t awaitedId) {
  RoutineBase* task = TaskAt(node, id);
  if (task == nullptr) return;
  if (RoutineBase* awaited = TaskAt(awaitedNode, awaitedId)) Guarded([&] { task->AwaitOnCompleted(*awaited); });
}

void Resume(void* node, uint64_t id) {
  // A foreign awaiter's continuation: the task may have been stopped meanwhile.
  if (!IsDead(node, id)) Guarded([&] { static_cast<RoutineBase*>(node)->Step(); });
}

void SetResult(void* node, uint64_t id) {
  if (RoutineBase* task = TaskAt(node, id)) static_cast<TaskRoutine<void>*>(task)->SetResult();
}

void SetResultBool(void* node, uint64_t id, bool result) {
  if (RoutineBase* task = TaskAt(node, id)) static_cast<TaskRoutine<bool>*>(task)->SetResult(result);
}

void SetResultObject(void* node, uint64_t id, MonoObject* result) {
  if (RoutineBase* task = TaskAt(node, id)) {
    Guarded([&] { static_cast<TaskRoutine<ScriptObject>*>(task)->SetResult(ScriptObject(result)); });
  }
}

bool GetResultBool(void* node, uint64_t id) {
  RoutineBase* task = TaskAt(node, id);
  return task != nullptr && static_cast<TaskRoutine<bool>*>(task)->GetResult();
}

MonoObject* GetResultObject(void* node, uint64_t id) {
  RoutineBase* task = TaskAt(node, id);
  return task != nullptr ? static_cast<TaskRoutine<ScriptObject>*>(task)->GetResult().Target() : nullptr;
}

void SetException(void* node, uint64_t id, MonoObject* exception) {
  RoutineBase* task = TaskAt(node, id);
  if (task == nullptr) return;
  Guarded([&] {
    task->SetException(std::make_exception_ptr(BodyException(Scripting::detail::MakeScriptException(exception), exception)));
  });
}

void* WaitForSeconds(float seconds, uint64_t* id) {
  return Guarded<void*>(nullptr, [&] { return HandOver(RoutineBase::WaitForSeconds(seconds), id); });
}

void* WaitForRealSeconds(float seconds, uint64_t* id) {
  return Guarded<void*>(nullptr, [&] { return HandOver(RoutineBase::WaitForRealSeconds(seconds), id); });
}

void* WaitUntil(MonoObject* condition, uint64_t* id) {
  return Guarded<void*>(nullptr, [&] {
    if (condition == nullptr) throw Scripting::ScriptError("WaitUntil needs a condition");
    return HandOver(RoutineBase::WaitUntil(Scripting::ToFunction<bool()>(condition)), id);
  });
}

void* ApplicationManager() {
  if (!Mgr::Task) {
    Interop::RaiseException("System.InvalidOperationException", "the task manager is not created yet");
    return nullptr;
  }
  return &Mgr::Task->Manager();
}

uint64_t Run(void* manager, void* node, uint64_t id, MonoObject* onStop) {
  // The script's manager object outlives no shell: a pointer to a manager that is gone is refused.
  if (!Mgr::Task || &Mgr::Task->Manager() != manager) {
    Interop::RaiseException("System.InvalidOperationException", "this task manager is gone");
    return 0;
  }
  RoutineBase* task = TaskAt(node, id);
  if (task == nullptr) return 0;
  return Guarded<uint64_t>(0, [&] {
    Tasks::StopHandler handler = onStop != nullptr ? ScriptStopHandler(onStop) : nullptr;
    return Mgr::Task->Run(Tasks::CTask<>(static_cast<TaskRoutine<void>*>(task)), std::move(handler)).Id();
  });
}

bool HandleIsDead(void* node, uint64_t id) {
  const auto* task = static_cast<const RoutineBase*>(node);
  return task == nullptr || id == 0 || task->Id() != id;
}

void HandleStop(void* node, uint64_t id) {
  if (!HandleIsDead(node, id)) Guarded([&] { static_cast<RoutineBase*>(node)->Stop(); });
}

}  // namespace Calls

// [SECTION] The shell's side.

namespace {

// The layout of Veltra.Tasks.RoutineBase, the only field of CTask and CTask<T>.
struct TaskHandle {
  void* node;
  uint64_t id;
};

template <class T>
Tasks::CTask<T> ReturnedTask(const Scripting::ScriptValue& returned, bool (*fits)(const std::string&)) {
  MonoObject* box = returned.Kind() == Scripting::ScriptValueKind::Object ? returned.As<ScriptObject>().Target() : nullptr;
  const std::string type = Interop::ClassNameOf(box);
  if (box == nullptr || !fits(type)) {
    throw Scripting::ScriptError("a script method returned " + (type.empty() ? std::string("null") : type) +
                                 " where the shell awaits a task of its kind");
  }
  const TaskHandle handle = *static_cast<const TaskHandle*>(Interop::Unboxed(box));
  auto* task = static_cast<RoutineBase*>(handle.node);
  if (task == nullptr || task->UseId() != handle.id) throw Scripting::ScriptError(kStaleTask);
  return Tasks::CTask<T>(static_cast<TaskRoutine<T>*>(task));
}

constexpr std::string_view kGenericTask = "Veltra.Tasks.CTask<";

}  // namespace

template <>
Tasks::CTask<> TaskOf<void>(const Scripting::ScriptValue& returned) {
  return ReturnedTask<void>(returned, [](const std::string& type) { return type == "Veltra.Tasks.CTask"; });
}

template <>
Tasks::CTask<bool> TaskOf<bool>(const Scripting::ScriptValue& returned) {
  return ReturnedTask<bool>(returned,
                            [](const std::string& type) { return type == std::string(kGenericTask) + "System.Boolean>"; });
}

template <>
Tasks::CTask<ScriptObject> TaskOf<ScriptObject>(const Scripting::ScriptValue& returned) {
  return ReturnedTask<ScriptObject>(returned, [](const std::string& type) {
    return type.starts_with(kGenericTask) && type != std::string(kGenericTask) + "System.Boolean>";
  });
}

void StopAllForUnload() {
  std::unordered_set<RoutineBase*> scriptNodes;
  std::vector<ScriptBody*> bodies;
  for (ScriptBody* body = firstBody; body != nullptr; body = body->next) {
    scriptNodes.insert(body->node);
    bodies.push_back(body);
  }
  std::vector<std::pair<RoutineBase*, uint64_t>> tops;
  for (ScriptBody* body : bodies) {
    RoutineBase* top = body->node;
    while (top->Parent() != nullptr && scriptNodes.contains(top->Parent())) top = top->Parent();
    if (!top->IsDead()) tops.emplace_back(top, top->Id());
  }
  // Stopping one tree releases the bodies below it, so each top is looked at again first.
  for (const auto& [top, id] : tops) {
    if (top->Id() != id) continue;
    if (top->Parent() != nullptr)
      top->SetException(UnloadedError());
    else if (top->Manager() != nullptr)
      top->Stop();  // a root: its manager's next update gives it back
    else
      RoutineBase::Release(top);  // made outside every task and never run: nobody else would
  }
}

int LiveCount() noexcept { return liveBodies; }

}  // namespace Veltra::ScriptTasks

#pragma once
// Script async methods as tasks of the shell (scripthost/sdk/Tasks.cs is the script side). A script
// `async CTask` method's task is a node of the shell's tree whose body is the script's state
// machine: its box is held by a GC handle and stepped through a thunk of its MoveNext. Results of
// `CTask<T>` live in the node: bool as bool, a reference as a Scripting::ScriptObject.
//
// The shell awaits a script task by calling the script method that returns it:
//
//   Scripting::ScriptValue returned = Mgr::ILR->Invoke("HotFix_Tarvik.Quests", "LoadAsync");
//   Tasks::CTask<bool> loaded = ScriptTasks::TaskOf<bool>(returned);  // a child of the running task
//   const bool ok = co_await loaded;
//
// A script exception that leaves a task body stops the tree; the root's stop handler receives it as
// Scripting::ScriptException, with the script's message and stack.
//
// The other way round, an internal call hands a shell task to the script, which wraps the node and
// id in a C# CTask and awaits it. A task whose result is an engine object goes through
// EngineObjectTask, so that the script reads the engine object's script object:
//
//   void* LoadPrefabTask(MonoString* path, uint64_t* id) {  // C#: new CTask<SceneObject>(node, id)
//     return ScriptTasks::HandOver(ScriptTasks::EngineObjectTask([name = Interop::ToUtf8(path)] {
//       return Mgr::Assetbundle->LoadPrefab(name);
//     }), id);
//   }
#include <concepts>
#include <cstdint>
#include <utility>

#include "script_runtime/engine_objects.h"
#include "script_runtime/script_value.h"
#include "tasks/tasks.h"

namespace Veltra::ScriptTasks {

// The task behind a CTask (T = void), CTask<bool> (T = bool) or CTask<T> of a reference type
// (T = Scripting::ScriptObject) that a script method returned. Throws Scripting::ScriptError when
// `returned` is no such task, or when its task went back to its pool.
template <class T>
Tasks::CTask<T> TaskOf(const Scripting::ScriptValue& returned);
template <>
Tasks::CTask<> TaskOf<void>(const Scripting::ScriptValue& returned);
template <>
Tasks::CTask<bool> TaskOf<bool>(const Scripting::ScriptValue& returned);
template <>
Tasks::CTask<Scripting::ScriptObject> TaskOf<Scripting::ScriptObject>(const Scripting::ScriptValue& returned);

// The task node that a C# CTask (T = void), CTask<bool> (T = bool) or CTask<T> of a reference type
// (T = Scripting::ScriptObject) names, with the id of its use stored in `id`.
template <class T>
  requires std::same_as<T, void> || std::same_as<T, bool> || std::same_as<T, Scripting::ScriptObject>
void* HandOver(const Tasks::CTask<T>& task, uint64_t* id) {
  Tasks::RoutineBase* routine = task.Routine();
  *id = routine->UseId();
  return routine;
}

// A task whose result is the script object of the engine object that the shell task `start()`
// ends with (null for none or a destroyed one): what a script's CTask<T> of an engine class T
// awaits. The shell task is made when this task starts, as its child, so that stopping the
// script's side stops the shell's work too. A failure of the shell task stops the whole tree, as
// every failure does; the root's stop handler receives it.
template <class Start>
  requires std::invocable<Start&>
Tasks::CTask<Scripting::ScriptObject> EngineObjectTask(Start start) {
  auto shellTask = start();
  auto result = co_await shellTask;
  Scripting::ScriptObject script(Scripting::EngineObjects::ToScript(result.Get()));
  co_return std::move(script);
}

// Before the script domain goes: every script task still alive is stopped, so none is stepped into
// the unloaded domain. A script task that is a root stops quietly (its handler gets null); one that
// a shell task waits for fails that tree, since its waiter could never go on; one made outside
// every task and never run goes back to its pool at once. The others go back to their pools as
// usual later, freeing only their GC handles.
void StopAllForUnload();

// Script tasks whose bodies are alive (not yet back in their pools).
[[nodiscard]] int LiveCount() noexcept;

}  // namespace Veltra::ScriptTasks

#pragma once
// The shell's side of Veltra.Tasks.Internal.TaskCalls (sdk/Tasks.cs), bound in the SDK's table
// (sdk_calls.cpp). A task is named by its node and the id of that use of the node (UseId); a pair
// whose node went back to its pool raises InvalidOperationException in the script. `kind` is the
// result kind: 0 none, 1 bool, 2 a reference.
#include <cstdint>

#include "script_runtime/managed.h"

namespace Veltra::ScriptTasks::Calls {

void* Create(int32_t kind, uint64_t* id);
// `nextFrameRequest`: the script's word where the body leaves its node when it awaits the next
// frame, read after each of its steps.
void SetBody(void* node, uint64_t id, int32_t kind, MonoObject* stateMachine, void** nextFrameRequest);
void Start(void* node, uint64_t id);
bool IsCompleted(void* node, uint64_t id);
bool IsDead(void* node, uint64_t id);
void Stop(void* node, uint64_t id);
void AwaitTask(void* node, uint64_t id, void* awaitedNode, uint64_t awaitedId);
void Resume(void* node, uint64_t id);
void SetResult(void* node, uint64_t id);
void SetResultBool(void* node, uint64_t id, bool result);
void SetResultObject(void* node, uint64_t id, MonoObject* result);
bool GetResultBool(void* node, uint64_t id);
MonoObject* GetResultObject(void* node, uint64_t id);
void SetException(void* node, uint64_t id, MonoObject* exception);

void* WaitForSeconds(float seconds, uint64_t* id);
void* WaitForRealSeconds(float seconds, uint64_t* id);
void* WaitUntil(MonoObject* condition, uint64_t* id);

void* ApplicationManager();
// The root's handle id: its id after the first step, 0 if it already ended. `onStop`: the script's
// Action<Exception> stop handler, or null for the default (the log).
uint64_t Run(void* manager, void* node, uint64_t id, MonoObject* onStop);
bool HandleIsDead(void* node, uint64_t id);
void HandleStop(void* node, uint64_t id);

}  // namespace Veltra::ScriptTasks::Calls

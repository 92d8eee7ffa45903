// Web requests and waits for the engine's asynchronous work, for scripts (sdk/WebRequest.cs).
//
// A script request is an engine WebRequest under a number of its own (the "operation") while it
// runs. The shell holds the request and the script's finish call until the request completes; then
// it hands the answer over to the script object, which keeps it, and lets the request go. So
// nothing of the engine's outlives the transfer, whatever the script keeps or drops.
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "api_area.h"
#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "script_runtime/interop.h"
#include "script_runtime/script_delegate.h"
#include "tasks/tasks.h"

namespace Veltra::ScriptApi {
namespace {

namespace Interop = Scripting::Interop;
using Engine::WebRequest;
using FinishCall = void(int32_t statusCode, MonoString* error, MonoArray* data, MonoArray* headers);

struct RunningRequest {
  std::shared_ptr<WebRequest> request;
  std::function<FinishCall> finish;
  uint64_t domain;  // the script domain that made it
};

std::unordered_map<uint64_t, RunningRequest>& Running() {
  static std::unordered_map<uint64_t, RunningRequest> running;
  return running;
}
uint64_t lastOperation = 0;

// Requests of a script domain that was unloaded: nobody waits for them any more, and dropping them
// cancels their transfers.
void DropUnloaded() {
  std::erase_if(Running(), [](const auto& entry) { return !Scripting::detail::IsLiveDomain(entry.second.domain); });
}

MonoArray* HeaderArray(const WebRequest& request) {
  std::vector<std::string> texts;
  for (const Engine::WebHeader& header : request.ResponseHeaders()) {
    texts.push_back(header.name);
    texts.push_back(header.value);
  }
  return Interop::ToManagedStrings(texts);
}

// The completion of the request `operation`: the script object gets the answer. Runs before any
// wait for it goes on, since the wait's handler is added later.
void Finish(uint64_t operation) {
  const auto found = Running().find(operation);
  if (found == Running().end()) return;
  const RunningRequest finished = std::move(found->second);
  Running().erase(found);
  if (!Scripting::detail::IsLiveDomain(finished.domain)) return;
  const WebRequest& request = *finished.request;
  // What the script's callbacks throw is theirs to report; the request's other handlers (a task
  // awaiting it) must run all the same.
  try {
    finished.finish(static_cast<int32_t>(request.ResponseCode()),
                    request.HasError() ? Interop::ToManaged(request.Error()) : nullptr,
                    Interop::ToManagedBytes(request.Data()), HeaderArray(request));
  } catch (...) {
    Engine::Log::Exception(std::current_exception());
  }
}

Engine::WebRequestOptions OptionsOf(MonoArray* headers) {
  Engine::WebRequestOptions options;
  for (size_t i = 0; i + 1 < Interop::ArrayLength(headers); i += 2) {
    options.headers.push_back({Interop::ToUtf8(reinterpret_cast<MonoString*>(Interop::ArrayObject(headers, i))),
                               Interop::ToUtf8(reinterpret_cast<MonoString*>(Interop::ArrayObject(headers, i + 1)))});
  }
  return options;
}

uint64_t StartRequest(MonoString* url, MonoArray* body, MonoString* contentType, MonoArray* headers, MonoObject* finish) {
  try {
    DropUnloaded();
    Engine::WebRequestOptions options = OptionsOf(headers);
    std::shared_ptr<WebRequest> request =
        body ? WebRequest::Post(Interop::ToUtf8(url), Interop::ToBytes(body), Interop::ToUtf8(contentType), std::move(options))
             : WebRequest::Get(Interop::ToUtf8(url), std::move(options));
    const uint64_t operation = ++lastOperation;
    request->AddCompleted([operation](Engine::AsyncOperation&) { Finish(operation); });
    Running().emplace(operation, RunningRequest{std::move(request), Scripting::ToFunction<FinishCall>(finish),
                                                Scripting::detail::LiveDomainSerial()});
    return operation;
  } catch (const std::invalid_argument& error) {
    Interop::RaiseException("System.ArgumentException", error.what());
  } catch (const std::exception& error) {
    Interop::RaiseException("System.InvalidOperationException", error.what());
  }
  return 0;
}

void AbortRequest(uint64_t operation) {
  const auto found = Running().find(operation);
  if (found == Running().end()) return;
  // Held here: the completion, inside Abort, erases the entry.
  const std::shared_ptr<WebRequest> request = found->second.request;
  request->Abort();
}

float OperationProgress(uint64_t operation) {
  const auto found = Running().find(operation);
  return found == Running().end() ? 1.0f : found->second.request->Progress();
}

// A task of the running script body that ends with the operation; a finished one when it is done.
void* WaitForOperation(uint64_t operation, uint64_t* taskId) {
  try {
    const auto found = Running().find(operation);
    Tasks::CTask<> wait = found == Running().end() ? Tasks::RoutineBase::Continue()
                                                   : Tasks::RoutineBase::WaitForAsyncOperation(found->second.request);
    Tasks::RoutineBase* task = wait.Routine();
    *taskId = task->UseId();
    return task;
  } catch (const std::exception& error) {
    Interop::RaiseException("System.InvalidOperationException", error.what());
  }
  return nullptr;
}

using Scripting::Bind;
const Scripting::InternalCall kCalls[] = {
    Bind<&OperationProgress>("Engine.AsyncOperation::OperationProgress"),
    Bind<&WaitForOperation>("Engine.AsyncOperation::WaitForOperation"),
    Bind<&StartRequest>("Engine.WebRequest::StartRequest"),
    Bind<&AbortRequest>("Engine.WebRequest::AbortRequest"),
};

}  // namespace

ApiArea WebArea() { return {kCalls}; }

}  // namespace Veltra::ScriptApi

#include "entry_calls.h"

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/player.h"
#include "engine/ui/registry.h"
#include "scripthost/ilr_mgr.h"
#include "shell/clog.h"
#include "shell/main.h"
#include "shell/managers.h"
#include "shell/mgr.h"
#include "shell/mgr_setup.h"
#include "temp_folder.h"
#include "test_support/frame_stepping.h"
#include "timing.h"

namespace Bench {
namespace {

namespace Mgr = Veltra::Mgr;

// Main.FramesPerReport of the sample hot-fix (sample/hotfix/Main.cs).
constexpr int64_t kFramesPerReport = 600;
constexpr float kDeltaTime = 1.0f / 60;

// The shell's log, kept rather than printed, for the message of a failed set-up.
class LogKeeper {
 public:
  LogKeeper() {
    previous_ = Engine::Log::SetHandler([this](Engine::LogType type, std::string_view message) {
      text_ += "  | " + std::string(Engine::Log::TypeName(type)) + ": " + std::string(message) + "\n";
    });
  }
  ~LogKeeper() { Engine::Log::SetHandler(std::move(previous_)); }
  LogKeeper(const LogKeeper&) = delete;
  LogKeeper& operator=(const LogKeeper&) = delete;

  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(what + "; the shell's log:\n" + text_);
  }

 private:
  Engine::Log::Handler previous_;
  std::string text_;
};

// A player with the shell's managers, the sample hot-fix loaded by ILRMgr and started.
class StartedHotFix {
 public:
  explicit StartedHotFix(const std::filesystem::path& samplePackage) : data_("bench-script-data") {
    Veltra::RegisterShellComponents();
    Engine::RegisterUiComponents();
    Engine::PlayerOptions options;
    options.packageDir = samplePackage;
    options.dataDir = data_.Path();
    options.systemLanguage = "English";
    player_ = std::make_unique<Engine::Player>(options);
    // Development mode reads the assembly from ../Product/ILR/ of the working directory.
    std::filesystem::current_path(samplePackage);
    Mgr::Initialize();
    RunToEnd(Mgr::ILR->Initialize());
    Mgr::ILR->StartMain();
  }
  StartedHotFix(const StartedHotFix&) = delete;
  StartedHotFix& operator=(const StartedHotFix&) = delete;

  [[nodiscard]] const LogKeeper& Log() const { return log_; }

 private:
  // Steps frames until the task ends; reading the assembly file completes between frames.
  void RunToEnd(Veltra::Tasks::CTask<> task) {
    bool ended = false;
    std::exception_ptr error;
    Mgr::Task->Run(task, [&](std::exception_ptr stopped) {
      ended = true;
      error = stopped;
    });
    const Engine::Testing::StepOptions options{.deltaSeconds = kDeltaTime};
    const Engine::Testing::SteppedFrames stepped = Engine::Testing::StepFramesUntil(*player_, [&] { return ended; }, options);
    if (!stepped) log_.Fail(stepped.Describe("the end of ILRMgr::Initialize", options));
    if (error) log_.Fail("ILRMgr::Initialize failed: " + Engine::Log::DescribeException(error));
  }

  LogKeeper log_;
  TempFolder data_;
  // Declared after the data folder, so that the player (and with it the loaded domain) goes first.
  std::unique_ptr<Engine::Player> player_;
};

Veltra::Scripting::ScriptMethod FindScriptMethod(const char* type, const char* name, int parameters) {
  Veltra::Scripting::ScriptDomain& domain = *Mgr::ILR->appdomain();
  return domain.FindMethod(domain.FindClass(type), name, parameters);
}

// A static void script method of one value-type parameter through mono_runtime_invoke: an array
// with a pointer to the argument's value.
template <class Argument>
class GenericCall {
 public:
  explicit GenericCall(MonoMethod* method) : method_(method) {}

  void operator()(Argument argument) const {
    void* arguments[] = {&argument};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method_, nullptr, arguments, &exception);
    if (exception) throw std::runtime_error("a script method threw through mono_runtime_invoke");
  }

 private:
  MonoMethod* method_;
};

// The same method through Mono's own unmanaged thunk, called directly: none of the runtime
// wrapper's checks.
template <class Argument>
class BareThunk {
 public:
  explicit BareThunk(MonoMethod* method)
      : function_(reinterpret_cast<Function>(mono_method_get_unmanaged_thunk(method))) {}

  void operator()(Argument argument) const {
    MonoException* exception = nullptr;
    function_(argument, &exception);
    if (exception) throw std::runtime_error("a script method threw through its thunk");
  }

 private:
  using Function = void (*)(Argument, MonoException**);
  Function function_;
};

// System.GC.GetAllocatedBytesForCurrentThread: sgen's count of the bytes this thread has
// allocated on the managed heap, exact to the byte and unaffected by collections.
class AllocationCounter {
 public:
  AllocationCounter() {
    MonoClass* gc = mono_class_from_name(mono_get_corlib(), "System", "GC");
    MonoMethod* method = gc ? mono_class_get_method_from_name(gc, "GetAllocatedBytesForCurrentThread", 0) : nullptr;
    if (!method) throw std::runtime_error("this Mono has no System.GC.GetAllocatedBytesForCurrentThread");
    read_ = reinterpret_cast<Read>(mono_method_get_unmanaged_thunk(method));
  }

  int64_t operator()() const {
    MonoException* exception = nullptr;
    return read_(&exception);
  }

 private:
  using Read = int64_t (*)(MonoException**);
  Read read_ = nullptr;
};

int32_t FramesSoFar() { return Mgr::ILR->Invoke(Mgr::ILR->HotFixMainClass, "FrameCount").As<int32_t>(); }

template <class Call>
CallAllocation AllocationOf(const Call& call, const AllocationCounter& allocated, int64_t calls) {
  CallAllocation figures;
  int64_t frame = FramesSoFar();
  for (int64_t i = 0; i < calls; ++i) {
    const int64_t before = allocated();
    call();
    const int64_t bytes = allocated() - before;
    if (++frame % kFramesPerReport == 0) {
      ++figures.progressCalls;
      figures.bytesOnProgressCalls += bytes;
    } else {
      figures.bytesOnOtherCalls += bytes;
    }
  }
  figures.calls = calls;
  return figures;
}

int64_t ProbeBytes(const AllocationCounter& allocated, int64_t reads) {
  int64_t bytes = 0;
  for (int64_t i = 0; i < reads; ++i) {
    const int64_t before = allocated();
    bytes += allocated() - before;
  }
  return bytes;
}

std::string RuntimeVersion() {
  char* info = mono_get_runtime_build_info();
  std::string version = info;
  mono_free(info);
  return version;
}

// The script runtime sets the variable before Mono starts; Mono reads it only then.
std::string SuspendMode() {
  const char* mode = getenv("MONO_THREADS_SUSPEND");
  return mode ? std::string(mode) + " (MONO_THREADS_SUSPEND as the runtime started)" : "hybrid (Mono's default)";
}

}  // namespace

EntryCallFigures MeasureEntryCalls(const std::filesystem::path& samplePackage, int rounds, int64_t callsPerRound,
                                   int64_t allocationCalls) {
  const std::filesystem::path workingDirectory = std::filesystem::current_path();
  EntryCallFigures figures;
  {
    StartedHotFix hotFix(samplePackage);
    try {
      Veltra::Scripting::ScriptDomain& domain = *Mgr::ILR->appdomain();
      const Veltra::Scripting::ScriptMethod update = FindScriptMethod("HotFix_Tarvik.Main", "Update", 1);
      // A body of one store: the script's log switch, set again to the value the load gave it.
      MonoMethod* showLog = FindScriptMethod("HotFix_Tarvik.CLog", "SetIsShowLog", 1).raw;
      const MonoBoolean isShowLog = Veltra::CLog::isShowLog;

      const auto shellThunk = [] { Mgr::ILR->CallHotFixMainUpdate(kDeltaTime); };
      const auto invoke = [call = GenericCall<float>(update.raw)] { call(kDeltaTime); };
      const auto wrapperThunk = [thunk = domain.Thunk<void(float)>(update)] { thunk(kDeltaTime); };
      Rounds timings;
      timings.Add(figures.shellThunkNs, shellThunk);
      timings.Add(figures.invokeNs, invoke);
      timings.Add(figures.wrapperThunkNs, wrapperThunk);
      timings.Add(figures.bareThunkNs, [call = BareThunk<float>(update.raw)] { call(kDeltaTime); });
      timings.Add(figures.bareCrossingNs, [call = BareThunk<MonoBoolean>(showLog), isShowLog] { call(isShowLog); });
      timings.Add(figures.invokeCrossingNs, [call = GenericCall<MonoBoolean>(showLog), isShowLog] { call(isShowLog); });
      timings.Run(rounds, callsPerRound);

      const AllocationCounter allocated;
      figures.probeBytes = ProbeBytes(allocated, allocationCalls);
      figures.thunk = AllocationOf(shellThunk, allocated, allocationCalls);
      figures.invoke = AllocationOf(invoke, allocated, allocationCalls);
    } catch (const std::exception& error) {
      hotFix.Log().Fail(error.what());
    }
  }
  std::filesystem::current_path(workingDirectory);
  figures.runtimeVersion = RuntimeVersion();
  figures.suspendMode = SuspendMode();
  figures.rounds = rounds;
  figures.callsPerRound = callsPerRound;
  return figures;
}

}  // namespace Bench

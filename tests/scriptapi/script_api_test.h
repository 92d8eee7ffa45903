#pragma once
// A loaded test hot-fix (cs/*.cs) in a shell run, for tests of the script API: a test calls the
// script's static test methods and looks at the engine and the shell afterwards.
#include <string>
#include <string_view>

#include "script_runtime/engine_objects.h"
#include "script_runtime/script_error.h"
#include "scripthost_test_support.h"
#include "shell/mgr_setup.h"

namespace Veltra::Testing {

class ScriptApiTest : public ScriptHostTest {
 protected:
  void SetUp() override {
    ScriptHostTest::SetUp();
    UseCodeFolder(API_TEST_ASSEMBLY);
    Mgr::Initialize();
    Tasks::CTask<> load = Mgr::ILR->Initialize();
    const std::exception_ptr failed = RunToEnd(load);
    ASSERT_EQ(failed, nullptr) << Describe(failed);
  }

  // HotFix_Tarvik.<type>.<method>(args...).
  template <class... Args>
  Scripting::ScriptValue Call(std::string_view type, std::string_view method, Args&&... args) {
    const Scripting::ScriptValue values[] = {Scripting::ScriptValue(std::forward<Args>(args))..., {}};
    return Mgr::ILR->Invoke("HotFix_Tarvik." + std::string(type), method, std::span(values, sizeof...(Args)));
  }

  // The message of the script exception the call raises ("" when it raises none), prefixed with
  // the exception's class: "System.InvalidOperationException: ...".
  template <class... Args>
  std::string RaisedBy(std::string_view type, std::string_view method, Args&&... args) {
    try {
      Call(type, method, std::forward<Args>(args)...);
    } catch (const Scripting::ScriptException& exception) {
      return exception.Type() + ": " + exception.Message();
    }
    return "";
  }

  static std::string Describe(const std::exception_ptr& error) {
    try {
      if (error) std::rethrow_exception(error);
    } catch (const std::exception& exception) {
      return exception.what();
    }
    return "";
  }

  // The script object standing for `object`, as an argument.
  static Scripting::ScriptObject ScriptOf(Engine::Object* object) {
    return Scripting::ScriptObject(Scripting::EngineObjects::ToScript(object));
  }

  void Frame(float deltaSeconds = 1.0f / 60) { player->Step(deltaSeconds); }
};

}  // namespace Veltra::Testing

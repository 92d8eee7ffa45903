// The engine's value types cross between script and shell in place, by reference and by value,
// with the layout both sides declare.
#include "scripthost/script_math_types.h"
#include "script_runtime/script_runtime.h"
#include "scripthost_test_support.h"
#include "shell/mgr_setup.h"

namespace Veltra::Testing {
namespace {

// Writes through the pointer, so the script sees the scaled vector in its own variable and nothing
// is returned.
void Scale(Engine::Vector3* v, float factor) { *v = *v * factor; }
// Each field that could be mixed up gets its own number, so swapped arguments or shifted fields
// show in the text: the Rect 7, 8, 9, 10 must print as x:7.00, y:8.00, width:9.00, height:10.00.
void Fill(Engine::Vector2* a, Engine::Vector4* b, Engine::Quaternion* c, Engine::Rect* d, Engine::Color* e) {
  *a = {1, 2};
  *b = {3, 4, 5, 6};
  *c = {0, 0, 0.5f, 0.75f};
  *d = {7, 8, 9, 10};
  *e = {0.25f, 0.5f, 0.75f, 1};
}
float Sum(Engine::Vector4 v) { return v.x + v.y + v.z + v.w; }
Engine::Vector3 Twice(Engine::Vector3 v) { return v * 2; }
// Takes two structs by value and returns a third; x and y stay as they came, and only the size
// grows.
Engine::Rect Grow(Engine::Rect r, Engine::Vector2 by) { return {r.x, r.y, r.width + by.x, r.height + by.y}; }

// Before the runtime starts: kept and bound at its start.
const bool registered = [] {
  // The bound names must match the script's type and method exactly.
  const Scripting::InternalCall calls[] = {
      Scripting::Bind<&Scale>("HotFix_Tarvik.ValueTests::Scale"), Scripting::Bind<&Fill>("HotFix_Tarvik.ValueTests::Fill"),
      Scripting::Bind<&Sum>("HotFix_Tarvik.ValueTests::Sum"), Scripting::Bind<&Twice>("HotFix_Tarvik.ValueTests::Twice"),
      Scripting::Bind<&Grow>("HotFix_Tarvik.ValueTests::Grow")};
  Scripting::ScriptRuntime::RegisterInternalCalls(calls);
  return true;
}();

class ValueTypesTest : public ScriptHostTest {
 protected:
  void SetUp() override {
    ScriptHostTest::SetUp();
    // The folder must be in place before the load below looks for the assembly.
    UseCodeFolder(VALUE_TYPES_ASSEMBLY);
    Mgr::Initialize();
    Tasks::CTask<> load = Mgr::ILR->Initialize();
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so Call never meets an
    // unloaded assembly.
    ASSERT_EQ(RunToEnd(load), nullptr);  // the load checks the bindings' signatures too
  }
  std::string Call(const char* method) { return Mgr::ILR->Invoke("HotFix_Tarvik.ValueTests", method).As<std::string>(); }
};

TEST_F(ValueTypesTest, EveryTypeRoundTripsThroughInternalCallsByReferenceAndByValue) {
  EXPECT_EQ(Call("RoundTrip"),
            "(2.00, 4.00, 6.00) (1.00, 2.00) (3.00, 4.00, 5.00, 6.00) (0.00, 0.00, 0.50, 0.75) "
            "(x:7.00, y:8.00, width:9.00, height:10.00) RGBA(0.25, 0.50, 0.75, 1.00) 10 (1.00, 2.00, 3.00) "
            "(x:1.00, y:2.00, width:13.00, height:24.00)");
}

TEST_F(ValueTypesTest, ScriptStructsHaveTheSizesOfTheCppOnes) {
  // The script has to list its sizes in this same order, separated by single spaces.
  EXPECT_EQ(Call("Sizes"), std::to_string(sizeof(Engine::Vector2)) + " " + std::to_string(sizeof(Engine::Vector3)) + " " +
                               std::to_string(sizeof(Engine::Vector4)) + " " + std::to_string(sizeof(Engine::Quaternion)) +
                               " " + std::to_string(sizeof(Engine::Rect)) + " " + std::to_string(sizeof(Engine::Color)));
}

}  // namespace
}  // namespace Veltra::Testing

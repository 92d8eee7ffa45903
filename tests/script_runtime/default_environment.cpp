// The main test binary runs the runtime as the shell does by default: no debugger agent.
#include "script_test_support.h"

namespace {

const auto* const environment =
    testing::AddGlobalTestEnvironment(new Veltra::Scripting::Testing::RuntimeEnvironment({}));

}  // namespace

// Pointer input for scripts (sdk/Input.cs): the frame's mouse buttons, pointer position and
// touches, and whether a pointer is over the UI.
#include <cstddef>
#include <string>
#include <type_traits>

#include "api_area.h"
#include "engine/input/input.h"
#include "engine/ui/event_router.h"
#include "script_runtime/interop.h"
#include "scripthost/script_math_types.h"

namespace Veltra::Scripting {

// Engine.Touch (sdk/Input.cs) has the same fields in the same order.
template <>
struct ScriptType<Engine::Touch> {
  // The script-side name of this struct, looked up by the binding code when a call such as
  // GetTouchAt has an Engine::Touch in its signature.
  static constexpr ManagedParam Param{"Engine.Touch"};
};
// GetTouchAt fills a script's touch by plain assignment through a pointer, so the struct has to be
// bytes with a fixed layout.
static_assert(std::is_standard_layout_v<Engine::Touch> && std::is_trivially_copyable_v<Engine::Touch>);
// The offsets pin the layout down: phase takes bytes 4 to 7, position 8 to 15 and deltaPosition 16
// to 23, so 24 bytes leave no padding at the end. A field added or moved here has to change in
// sdk/Input.cs too.
static_assert(sizeof(Engine::TouchPhase) == 4 && offsetof(Engine::Touch, phase) == 4 &&
              offsetof(Engine::Touch, position) == 8 && offsetof(Engine::Touch, deltaPosition) == 16 &&
              sizeof(Engine::Touch) == 24);

}  // namespace Veltra::Scripting

namespace Veltra::ScriptApi {
namespace {

namespace Interop = Scripting::Interop;
using Engine::Input;

void GetMousePosition(Engine::Vector2* position) { *position = Input::MousePosition(); }
bool GetMousePresent() { return Input::MousePresent(); }

// The button a script names by number (0 left, 1 right, 2 middle); false with the exception raised
// for another number.
bool ToButton(int32_t number, Engine::MouseButton* button) {
  if (number < 0 || number >= Input::kMouseButtonCount) {
    Interop::RaiseException("System.ArgumentOutOfRangeException",
                            "mouse button " + std::to_string(number) + " is not 0 (left), 1 (right) or 2 (middle)");
    // Raising does not leave this function by itself, so the false return is what keeps the caller
    // from using the button.
    return false;
  }
  *button = static_cast<Engine::MouseButton>(number);
  return true;
}

// The query is a template argument, so each instantiation is a plain function whose address Bind
// can take.
template <bool (*Query)(Engine::MouseButton)>
bool MouseButtonQuery(int32_t number) {
  Engine::MouseButton button{};
  // The && skips the query after a bad number; otherwise it would answer for the zero-initialised
  // button.
  return ToButton(number, &button) && Query(button);
}

int32_t GetTouchCount() { return Input::TouchCount(); }

void GetTouchAt(int32_t index, Engine::Touch* touch) {
  // Valid indices run from 0 to TouchCount() - 1: with two touches, index 2 raises "touch 2 of 2"
  // and *touch stays unwritten.
  if (index < 0 || index >= Input::TouchCount()) {
    Interop::RaiseException("System.ArgumentOutOfRangeException",
                            "touch " + std::to_string(index) + " of " + std::to_string(Input::TouchCount()));
    return;
  }
  *touch = Input::GetTouch(index);
}

bool IsPointerOverUI(int32_t pointerId) { return Engine::EventRouter::IsPointerOverUI(pointerId); }

using Scripting::Bind;
const Scripting::InternalCall kCalls[] = {
    Bind<&GetMousePosition>("Engine.Input::GetMousePosition"),
    Bind<&GetMousePresent>("Engine.Input::GetMousePresent"),
    Bind<&MouseButtonQuery<&Input::GetMouseButton>>("Engine.Input::GetMouseButtonHeld"),
    Bind<&MouseButtonQuery<&Input::GetMouseButtonDown>>("Engine.Input::GetMouseButtonPressed"),
    Bind<&MouseButtonQuery<&Input::GetMouseButtonUp>>("Engine.Input::GetMouseButtonReleased"),
    Bind<&GetTouchCount>("Engine.Input::GetTouchCount"),
    Bind<&GetTouchAt>("Engine.Input::GetTouchAt"),
    Bind<&IsPointerOverUI>("Engine.Input::IsPointerOverUIOf"),
};

}  // namespace

// The second member is null because this area registers no engine classes.
ApiArea InputArea() { return {kCalls, nullptr}; }

}  // namespace Veltra::ScriptApi

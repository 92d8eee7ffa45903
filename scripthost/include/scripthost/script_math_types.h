#pragma once
// The engine's value types in internal-call signatures: a `Engine::Vector3*` parameter is a C#
// `ref`, `out` or `in Engine.Vector3` (scripthost/sdk/MathTypes.cs), read and written in place.
// Both sides are sequential floats; the asserts pin the C++ side to that layout.
#include <cstddef>
#include <type_traits>

#include "engine/core/math.h"
#include "script_runtime/internal_call.h"

namespace Veltra::ScriptSdk::detail {

template <class T, size_t Floats>
constexpr bool IsFloatRecord = std::is_standard_layout_v<T> && std::is_trivially_copyable_v<T> &&
                               sizeof(T) == Floats * sizeof(float) && alignof(T) == alignof(float);

static_assert(IsFloatRecord<Engine::Vector2, 2> && offsetof(Engine::Vector2, y) == 4);
static_assert(IsFloatRecord<Engine::Vector3, 3> && offsetof(Engine::Vector3, z) == 8);
static_assert(IsFloatRecord<Engine::Vector4, 4> && offsetof(Engine::Vector4, w) == 12);
static_assert(IsFloatRecord<Engine::Quaternion, 4> && offsetof(Engine::Quaternion, w) == 12);
static_assert(IsFloatRecord<Engine::Rect, 4> && offsetof(Engine::Rect, width) == 8 && offsetof(Engine::Rect, height) == 12);
static_assert(IsFloatRecord<Engine::Color, 4> && offsetof(Engine::Color, a) == 12);

}  // namespace Veltra::ScriptSdk::detail

namespace Veltra::Scripting {

#define TARVIK_SCRIPT_MATH_TYPE(name)             \
  template <>                                     \
  struct ScriptType<Engine::name> {               \
    static constexpr ManagedParam Param{"Engine." #name}; \
  }
TARVIK_SCRIPT_MATH_TYPE(Vector2);
TARVIK_SCRIPT_MATH_TYPE(Vector3);
TARVIK_SCRIPT_MATH_TYPE(Vector4);
TARVIK_SCRIPT_MATH_TYPE(Quaternion);
TARVIK_SCRIPT_MATH_TYPE(Rect);
TARVIK_SCRIPT_MATH_TYPE(Color);
#undef TARVIK_SCRIPT_MATH_TYPE

}  // namespace Veltra::Scripting

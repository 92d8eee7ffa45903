#include "script_runtime/script_value.h"

#include <utility>

#include <mono/metadata/mono-gc.h>

#include "script_runtime/script_error.h"

namespace Veltra::Scripting {
namespace {

uint32_t NewHandle(MonoObject* object) { return object ? mono_gchandle_new(object, false) : 0; }

}  // namespace

ScriptObject::ScriptObject(MonoObject* object) : handle_(NewHandle(object)) {}

ScriptObject::ScriptObject(const ScriptObject& other) : handle_(NewHandle(other.Target())) {}

ScriptObject::ScriptObject(ScriptObject&& other) noexcept : handle_(std::exchange(other.handle_, 0)) {}

ScriptObject& ScriptObject::operator=(ScriptObject other) noexcept {
  std::swap(handle_, other.handle_);
  return *this;
}

ScriptObject::~ScriptObject() {
  if (handle_) mono_gchandle_free(handle_);
}

MonoObject* ScriptObject::Target() const { return handle_ ? mono_gchandle_get_target(handle_) : nullptr; }

PinnedScriptObject::PinnedScriptObject(MonoObject* object)
    : object_(object), handle_(object ? mono_gchandle_new(object, true) : 0) {}

PinnedScriptObject::~PinnedScriptObject() {
  if (handle_) mono_gchandle_free(handle_);
}

void ScriptValue::ThrowWrongKind(ScriptValueKind wanted) const {
  throw ScriptError("script value is " + std::string(KindName(Kind())) + ", not " + std::string(KindName(wanted)));
}

std::string_view KindName(ScriptValueKind kind) {
  switch (kind) {
    case ScriptValueKind::Null: return "null";
    case ScriptValueKind::Bool: return "bool";
    case ScriptValueKind::Int32: return "int32";
    case ScriptValueKind::Int64: return "int64";
    case ScriptValueKind::Float: return "float";
    case ScriptValueKind::Double: return "double";
    case ScriptValueKind::String: return "string";
    case ScriptValueKind::Object: return "object";
  }
  return "?";
}

}  // namespace Veltra::Scripting

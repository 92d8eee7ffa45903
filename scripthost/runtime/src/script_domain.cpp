#include "script_runtime/script_domain.h"

#include <vector>

#include <mono/metadata/assembly.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/tokentype.h>

#include "invoke.h"
#include "mono_support.h"
#include "script_runtime/script_reflection.h"
#include "script_runtime/script_runtime.h"

namespace Veltra::Scripting {
namespace {

uint64_t loadCount = 0;
MonoImage* liveImage = nullptr;  // the loaded domain's assembly image

// "Ns.Sub.Outer/Inner" -> {"Ns.Sub", "Outer/Inner"}: the namespace ends at the last dot before
// the first nested-type separator.
std::pair<std::string, std::string> SplitTypeName(std::string_view fullName) {
  const size_t dot = fullName.substr(0, fullName.find('/')).rfind('.');
  if (dot == std::string_view::npos) return {std::string(), std::string(fullName)};
  return {std::string(fullName.substr(0, dot)), std::string(fullName.substr(dot + 1))};
}

std::vector<int> ParameterCountsOf(MonoClass* klass, std::string_view name) {
  std::vector<int> counts;
  void* iterator = nullptr;
  while (MonoMethod* method = mono_class_get_methods(klass, &iterator)) {
    if (name == mono_method_get_name(method)) {
      counts.push_back(static_cast<int>(mono_signature_get_param_count(mono_method_signature(method))));
    }
  }
  return counts;
}

std::string_view ThunkTypeName(detail::ThunkType type) {
  switch (type) {
    case detail::ThunkType::Void: return "void";
    case detail::ThunkType::Bool: return "bool";
    case detail::ThunkType::Int32: return "int32_t";
    case detail::ThunkType::UInt32: return "uint32_t";
    case detail::ThunkType::Int64: return "int64_t";
    case detail::ThunkType::UInt64: return "uint64_t";
    case detail::ThunkType::Float: return "float";
    case detail::ThunkType::Double: return "double";
    case detail::ThunkType::Pointer: return "pointer";
  }
  return "?";
}

std::string ThunkSignatureText(detail::ThunkType result, std::span<const detail::ThunkType> params) {
  std::string text = std::string(ThunkTypeName(result)) + "(";
  for (size_t i = 0; i < params.size(); ++i) text += (i ? ", " : "") + std::string(ThunkTypeName(params[i]));
  return text + ")";
}

// Whether a thunk passes `managed` as `native` unchanged.
bool ThunkTypeFits(detail::ThunkType native, MonoType* managed) {
  using detail::ThunkType;
  if (mono_type_is_byref(managed)) return native == ThunkType::Pointer;
  switch (mono_type_get_type(managed)) {
    case MONO_TYPE_VOID: return native == ThunkType::Void;
    case MONO_TYPE_BOOLEAN: return native == ThunkType::Bool;
    case MONO_TYPE_I4: return native == ThunkType::Int32;
    case MONO_TYPE_U4: return native == ThunkType::UInt32;
    case MONO_TYPE_I8: return native == ThunkType::Int64;
    case MONO_TYPE_U8: return native == ThunkType::UInt64;
    case MONO_TYPE_R4: return native == ThunkType::Float;
    case MONO_TYPE_R8: return native == ThunkType::Double;
    case MONO_TYPE_I:
    case MONO_TYPE_U:
    case MONO_TYPE_PTR: return native == ThunkType::Pointer;
    default: return native == ThunkType::Pointer && mono_type_is_reference(managed);
  }
}

// "Ns.Outer/Inner": the name internal calls are registered under.
std::string InternalCallTypeName(MonoClass* klass) {
  if (MonoClass* outer = mono_class_get_nesting_type(klass)) {
    return InternalCallTypeName(outer) + "/" + mono_class_get_name(klass);
  }
  const std::string nameSpace = mono_class_get_namespace(klass);
  return nameSpace.empty() ? mono_class_get_name(klass) : nameSpace + "." + mono_class_get_name(klass);
}

// Calls `visit(name, method)` for each internal call declared in `image`, in metadata order.
template <class Visit>
void ForEachInternalCall(MonoImage* image, Visit&& visit) {
  const int types = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
  for (int row = 1; row <= types; ++row) {
    MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | static_cast<uint32_t>(row));
    if (!klass) continue;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator)) {
      uint32_t implFlags = 0;
      mono_method_get_flags(method, &implFlags);
      if (implFlags & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL) {
        visit(InternalCallTypeName(klass) + "::" + mono_method_get_name(method), method);
      }
    }
  }
}

bool ParamMatches(const ManagedParam& bound, MonoType* declared) {
  if (bound.byRef != static_cast<bool>(mono_type_is_byref(declared))) return false;
  const int kind = mono_type_get_type(declared);
  if (bound.name == AnyArray) return kind == MONO_TYPE_SZARRAY || kind == MONO_TYPE_ARRAY;
  if (bound.name == AnyReference) return mono_type_is_reference(declared);
  return detail::ClassName(mono_class_from_mono_type(declared)) == bound.name;
}

std::string ParamText(const ManagedParam& param) { return std::string(param.name) + (param.byRef ? "&" : ""); }

std::string SignatureText(const ManagedParam& result, std::span<const ManagedParam> params) {
  std::string text = ParamText(result) + " (";
  for (size_t i = 0; i < params.size(); ++i) text += (i ? ", " : "") + ParamText(params[i]);
  return text + ")";
}

std::string DeclaredText(MonoMethodSignature* signature) {
  std::string text = detail::TypeName(mono_signature_get_return_type(signature)) + " (";
  const std::vector<MonoType*> params = detail::ParameterTypes(signature);
  for (size_t i = 0; i < params.size(); ++i) text += (i ? ", " : "") + detail::TypeName(params[i]);
  return text + ")";
}

}  // namespace

namespace detail {

std::string SignatureMismatch(MonoMethod* method, bool instance, const ManagedParam& result,
                              std::span<const ManagedParam> params) {
  MonoMethodSignature* signature = mono_method_signature(method);
  const std::vector<MonoType*> declared = ParameterTypes(signature);
  const bool isInstance = mono_signature_is_instance(signature);
  bool fits = isInstance == instance && declared.size() == params.size() &&
              ParamMatches(result, mono_signature_get_return_type(signature));
  for (size_t i = 0; fits && i < declared.size(); ++i) fits = ParamMatches(params[i], declared[i]);
  if (fits) return {};
  return std::string("declared ") + (isInstance ? "instance " : "") + DeclaredText(signature) + ", bound " +
         SignatureText(result, params);
}

MonoImage* LiveImage() noexcept { return liveImage; }

void* CheckedThunk(MonoMethod* method, ThunkType result, std::span<const ThunkType> params) {
  MonoMethodSignature* signature = mono_method_signature(method);
  std::vector<MonoType*> managed = ParameterTypes(signature);
  if (mono_signature_is_instance(signature)) managed.insert(managed.begin(), nullptr);  // `this`: any pointer

  bool fits = managed.size() == params.size() && ThunkTypeFits(result, mono_signature_get_return_type(signature));
  for (size_t i = 0; fits && i < params.size(); ++i) {
    fits = managed[i] ? ThunkTypeFits(params[i], managed[i]) : params[i] == ThunkType::Pointer;
  }
  if (!fits) throw ScriptError("thunk " + ThunkSignatureText(result, params) + " does not match " + MethodName(method));
  return mono_method_get_unmanaged_thunk(method);
}

void ThrowStaleThunk() { throw ScriptError("call of a thunk whose script domain was unloaded"); }

}  // namespace detail

std::unique_ptr<ScriptDomain> ScriptDomain::Load(std::span<const uint8_t> dll, std::span<const uint8_t> symbols,
                                                 std::string name) {
  const std::string context = "load of " + name + ": ";
  if (!ScriptRuntime::IsStarted()) throw ScriptError(context + "the script runtime is not started");
  if (detail::liveSerial != 0) throw ScriptError(context + "another script domain is loaded; destroy it first");
  if (dll.empty()) throw ScriptError(context + "the assembly is empty");

  // Mono caches images by name and hands out the old image for new bytes under a name still in
  // use, so every load gets names of its own.
  const uint64_t serial = ++loadCount;
  std::string domainName = "script-" + std::to_string(serial);
  MonoDomain* raw = mono_domain_create_appdomain(domainName.data(), nullptr);
  if (!raw) throw ScriptError(context + "Mono could not create an app domain");
  std::unique_ptr<ScriptDomain> domain(new ScriptDomain(std::move(name), serial, raw));
  mono_domain_set(raw, false);
  domain->OpenAssembly(dll, symbols, context);
  return domain;
}

void ScriptDomain::OpenAssembly(std::span<const uint8_t> dll, std::span<const uint8_t> symbols,
                                const std::string& context) {
  const std::string imageName = name_ + "#" + std::to_string(serial_) + ".dll";
  MonoImageOpenStatus status = MONO_IMAGE_OK;
  auto* bytes = const_cast<char*>(reinterpret_cast<const char*>(dll.data()));  // copied: need_copy is set
  MonoImage* image = mono_image_open_from_data_with_name(bytes, static_cast<uint32_t>(dll.size()), true, &status,
                                                         false, imageName.c_str());
  if (!image) throw ScriptError(context + mono_image_strerror(status));
  // Symbols opened after the assembly load are ignored.
  if (!symbols.empty()) mono_debug_open_image_from_memory(image, symbols.data(), static_cast<int>(symbols.size()));
  MonoAssembly* assembly = mono_assembly_load_from_full(image, imageName.c_str(), &status, false);
  mono_image_close(image);  // the assembly holds its own reference
  if (!assembly) throw ScriptError(context + mono_image_strerror(status));
  image_ = mono_assembly_get_image(assembly);
  liveImage = image_;
}

ScriptDomain::ScriptDomain(std::string name, uint64_t serial, MonoDomain* domain)
    : name_(std::move(name)), serial_(serial), domain_(domain) {
  detail::liveSerial = serial;
}

ScriptDomain::~ScriptDomain() {
  detail::liveSerial = 0;
  liveImage = nullptr;
  Reflection::detail::ForgetShapes();
  // Mono unloads only a domain that is not current.
  mono_domain_set(ScriptRuntime::RootDomain(), false);
  mono_domain_unload(domain_);
}

ScriptClass ScriptDomain::FindClass(std::string_view fullName) const {
  const auto [nameSpace, name] = SplitTypeName(fullName);
  MonoClass* klass = mono_class_from_name(image_, nameSpace.c_str(), name.c_str());
  if (!klass) throw ScriptError("type " + std::string(fullName) + " not found in " + name_);
  return {klass, serial_};
}

ScriptMethod ScriptDomain::FindMethod(ScriptClass klass, std::string_view name, int paramCount) const {
  CheckOwned(klass.domain, "class");
  const std::string methodName(name);
  if (paramCount >= 0) {
    if (MonoMethod* method = mono_class_get_method_from_name(klass.raw, methodName.c_str(), paramCount)) {
      return {method, serial_};
    }
  }
  std::string message = detail::ClassName(klass.raw) + " has no method " + methodName + " with " +
                        std::to_string(paramCount) + " parameters";
  const std::vector<int> counts = ParameterCountsOf(klass.raw, name);
  for (size_t i = 0; i < counts.size(); ++i) {
    message += (i ? ", " : " (it has ") + std::to_string(counts[i]);
  }
  throw ScriptError(counts.empty() ? message : message + ")");
}

ScriptValue ScriptDomain::Invoke(ScriptMethod method, std::span<const ScriptValue> args) {
  CheckOwned(method.domain, "method");
  mono_domain_set(domain_, false);
  return detail::InvokeStatic(method.raw, args);
}

ScriptValue ScriptDomain::InvokeStatic(std::string_view typeFullName, std::string_view methodName,
                                       std::span<const ScriptValue> args) {
  return Invoke(FindMethod(FindClass(typeFullName), methodName, static_cast<int>(args.size())), args);
}

std::vector<std::string> ScriptDomain::DeclaredInternalCalls() const {
  std::vector<std::string> names;
  ForEachInternalCall(image_, [&](std::string name, MonoMethod*) { names.push_back(std::move(name)); });
  return names;
}

void ScriptDomain::CheckInternalCalls() const {
  std::string missing;
  std::string mismatched;
  ForEachInternalCall(image_, [&](const std::string& name, MonoMethod* method) {
    const InternalCall* bound = ScriptRuntime::FindInternalCall(name);
    if (!bound) {
      missing += (missing.empty() ? "" : ", ") + name;
    } else if (const std::string why = detail::SignatureMismatch(method, false, bound->result, bound->params);
               !why.empty()) {
      mismatched += (mismatched.empty() ? "" : "; ") + name + ": " + why;
    }
  });
  if (missing.empty() && mismatched.empty()) return;
  std::string message = name_ + " does not agree with the shell:";
  if (!missing.empty()) message += " internal calls without a binding: " + missing + ".";
  if (!mismatched.empty()) message += " internal calls whose binding has another signature: " + mismatched + ".";
  throw ScriptError(message);
}

void* ScriptDomain::ThunkAddress(ScriptMethod method, detail::ThunkType result,
                                 std::span<const detail::ThunkType> params) const {
  CheckOwned(method.domain, "method");
  return detail::CheckedThunk(method.raw, result, params);
}

void ScriptDomain::CheckOwned(uint64_t handleDomain, std::string_view what) const {
  if (handleDomain != serial_) {
    throw ScriptError("a " + std::string(what) + " handle from another load was passed to " + name_ +
                      "; handles are valid only while the domain that made them lives");
  }
}

}  // namespace Veltra::Scripting

/*
 * Turns class, field and method names into JNI lookups and calls, and Java results into C++
 * values. A JavaClass holds a global reference to its class, GetStaticObject wraps a field's value
 * in a JavaObject, and Invoke calls methods on that. Each of the three opens a local frame for its
 * temporary references and calls ThrowPending after JNI steps that can fail, since a Java
 * exception stays pending until it is cleared.
 */
#include "engine/host/java.h"

#include "engine/host/host_messages.h"
#include "java_vm_private.h"

namespace Engine {
namespace {

using Internal::JavaVm;
using Internal::LocalFrame;

// The JNI signature of a method taking `count` Strings and returning the JavaValue alternative
// `resultIndex`.
std::string Signature(size_t count, size_t resultIndex) {
  // The order matches JavaValue's alternatives, JavaObject::ResultIndex and the cases of
  // CallMethod, so these change together. One argument with index 1 gives "(Ljava/lang/String;)Z".
  static constexpr const char* kResults[] = {"V", "Z", "I", "Ljava/lang/String;", "[Ljava/lang/String;"};
  std::string signature = "(";
  for (size_t i = 0; i < count; ++i) signature += "Ljava/lang/String;";
  return signature + ")" + kResults[resultIndex];
}

std::vector<std::string> ToStrings(JNIEnv* env, jobjectArray array) {
  std::vector<std::string> strings;
  if (!array) return strings;
  const jsize length = env->GetArrayLength(array);
  strings.reserve(static_cast<size_t>(length));
  for (jsize i = 0; i < length; ++i) {
    const auto element = static_cast<jstring>(env->GetObjectArrayElement(array, i));
    strings.push_back(JavaVm::ToUtf8(env, element));
    // Freed per element, so a long array does not outgrow the caller's local frame.
    env->DeleteLocalRef(element);
  }
  return strings;
}

// An exception thrown by the method stays pending for the caller's ThrowPending. An object call
// then yields null, which ToUtf8 and ToStrings turn into an empty value without touching JNI
// again.
JavaValue CallMethod(JNIEnv* env, jobject object, jmethodID method, size_t resultIndex, const jvalue* args) {
  switch (resultIndex) {
    case 0: env->CallVoidMethodA(object, method, args); return {};
    case 1: return env->CallBooleanMethodA(object, method, args) == JNI_TRUE;
    case 2: return static_cast<int32_t>(env->CallIntMethodA(object, method, args));
    case 3: return JavaVm::ToUtf8(env, static_cast<jstring>(env->CallObjectMethodA(object, method, args)));
    default: return ToStrings(env, static_cast<jobjectArray>(env->CallObjectMethodA(object, method, args)));
  }
}

// The static field `field` of `type` declared as Object (the usual case, found directly) or as any
// other object type (found through reflection). An exception is pending when there is none.
jfieldID StaticObjectField(JNIEnv* env, jclass type, std::string_view field) {
  const std::string name(field);
  if (const jfieldID id = env->GetStaticFieldID(type, name.c_str(), "Ljava/lang/Object;")) return id;
  // The failed lookup left an exception pending, and the reflection calls below must not run with
  // one.
  env->ExceptionClear();
  const jclass classClass = env->GetObjectClass(type);
  const jmethodID getField = env->GetMethodID(classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
  const jobject reflected = env->CallObjectMethod(type, getField, JavaVm::NewString(env, field));
  return reflected ? env->FromReflectedField(reflected) : nullptr;
}

}  // namespace

JavaClass::JavaClass(std::string_view name) : m_name(name) {
  HostMessages::DeliverInFrames();
  JavaVm* vm = JavaVm::Current();
  if (!vm) return;
  JNIEnv* env = vm->Env();
  const LocalFrame frame(env);
  const jclass found = env->FindClass(Internal::JniClassName(name).c_str());
  vm->ThrowPending(env);
  // The global reference has to be made before the frame ends, as that frees the local one.
  m_class = std::make_shared<Internal::JavaReference>(found);
}

JavaObject JavaClass::GetStaticObject(std::string_view field) const {
  HostMessages::DeliverInFrames();
  // A class reference exists only once the VM runs, so Current returns non-null below.
  if (!m_class) return {};
  JavaVm* vm = JavaVm::Current();
  JNIEnv* env = vm->Env();
  const LocalFrame frame(env);
  const auto type = static_cast<jclass>(m_class->Get());
  const jfieldID id = StaticObjectField(env, type, field);
  vm->ThrowPending(env);
  const jobject value = env->GetStaticObjectField(type, id);
  vm->ThrowPending(env);
  if (!value) return {};
  return JavaObject(std::make_shared<Internal::JavaReference>(value));
}

JavaValue JavaObject::Invoke(std::string_view method, size_t resultIndex, std::span<const std::string_view> args) const {
  if (!m_object) throw std::logic_error("a call of " + std::string(method) + " on a null Java object");
  JavaVm* vm = JavaVm::Current();
  JNIEnv* env = vm->Env();
  // Leaves room for one string per argument plus the class, a returned object and what
  // ThrowPending creates: two arguments ask for 10.
  const LocalFrame frame(env, static_cast<jint>(args.size()) + 8);
  const jmethodID id = env->GetMethodID(env->GetObjectClass(m_object->Get()), std::string(method).c_str(),
                                        Signature(args.size(), resultIndex).c_str());
  vm->ThrowPending(env);
  std::vector<jvalue> values(args.size());
  for (size_t i = 0; i < args.size(); ++i) values[i].l = JavaVm::NewString(env, args[i]);
  JavaValue result = CallMethod(env, m_object->Get(), id, resultIndex, values.data());
  // Checked before the result is used, because after a throw the result is only a placeholder.
  vm->ThrowPending(env);
  return result;
}

}  // namespace Engine

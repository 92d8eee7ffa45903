#pragma once
// The process's Java VM behind JavaClass and JavaObject: loaded with dlopen and created through
// the JNI invocation API on first use, so that a process that never reaches the host neither maps
// libjvm nor pays for its start. It is never destroyed (a VM can be created once per process).
//
// Only the main thread calls into it; the VM's own threads come back through EnginePlayer's
// native SendMessage, which only queues.
#include <jni.h>

#include <string>
#include <string_view>

#include "engine/host/java.h"

namespace Engine::Internal {

// A global reference, released when the last JavaClass or JavaObject holding it goes.
class JavaReference {
 public:
  explicit JavaReference(jobject local);
  ~JavaReference();
  JavaReference(const JavaReference&) = delete;
  JavaReference& operator=(const JavaReference&) = delete;

  [[nodiscard]] jobject Get() const noexcept { return m_global; }

 private:
  jobject m_global;
};

// Local references made inside one call, released when it ends (the main thread never returns to
// Java, which would otherwise free them).
class LocalFrame {
 public:
  explicit LocalFrame(JNIEnv* env, jint capacity = 16);
  ~LocalFrame();
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

 private:
  JNIEnv* m_env;
};

class JavaVm {
 public:
  // The host of the process: null without one. Starts the VM on the first call with a Java host.
  static JavaVm* Current();
  static bool IsStarted() noexcept;

  // The calling thread's environment.
  JNIEnv* Env();

  // Throws JavaException when an exception is pending (clearing it).
  void ThrowPending(JNIEnv* env);

  static jstring NewString(JNIEnv* env, std::string_view utf8);
  // "" for null.
  static std::string ToUtf8(JNIEnv* env, jstring text);

 private:
  explicit JavaVm(const JavaHostOptions& options);
  void RegisterNatives(JNIEnv* env);
  void LaunchActivity(JNIEnv* env, const std::string& activityClass);

  JavaVM* m_vm = nullptr;
  jmethodID m_toString = nullptr;
};

// "a.b.C" as JNI names classes: "a/b/C".
std::string JniClassName(std::string_view name);

}  // namespace Engine::Internal

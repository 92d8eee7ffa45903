/*
 * Starts the process's Java VM on demand and converts strings, references and exceptions between
 * it and C++. JavaHost stores the chosen options in one process-wide state; the first
 * JavaVm::Current call with options loads the VM library, creates the VM, registers the native
 * SendMessage and launches the activity, in that order. Later calls return the same VM or repeat
 * the stored error of a failed creation. That state has no lock and is for the main thread, while
 * Java threads enter through SendMessage, which touches only the message queue.
 */
#include <dlfcn.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/host/host_messages.h"
#include "java_vm_private.h"

namespace Engine::Internal {
namespace {

// The host chosen by JavaHost::UseJava or UseNone, and the VM once it runs.
struct HostState {
  // Empty means no host, and Current then returns null.
  std::optional<JavaHostOptions> java;
  JavaVm* vm = nullptr;
  // A process may create one VM, and try only once: set from the attempt on.
  bool creationTried = false;
  // Why that attempt failed.
  std::string startError;
};

HostState& State() {
  static HostState state;
  return state;
}

using CreateJavaVmFunction = jint (*)(JavaVM**, void**, void*);

// U+FFFD for what is no UTF-8, so a bad byte never reaches the VM (which takes UTF-16 here, as
// JNI's own "modified UTF-8" differs from UTF-8 outside the basic plane).
std::u16string ToUtf16(std::string_view utf8) {
  std::u16string text;
  // Enough for any input, as no sequence gives more UTF-16 units than it has bytes.
  text.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that can not start one,
    // such as a stray continuation byte.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length > 0 && i + length <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, values past U+10FFFF and encoded surrogates. The bytes C0 80 decode
    // to 0, below the 0x80 that two bytes must reach, so they are invalid.
    valid = valid && code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (!valid) {
      text.push_back(u'\uFFFD');
      // Skips one byte only, so decoding resumes at the next possible lead byte; C0 80 becomes two
      // U+FFFD.
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      // Splits the code into a surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives D83D
      // and DE00.
      text.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      text.push_back(static_cast<char16_t>(code));
    }
    i += static_cast<size_t>(length);
  }
  return text;
}

// Writes one to four bytes with six payload bits in each continuation byte: U+20AC becomes E2 82
// AC. The caller passes no surrogates, as nothing here rejects them.
void AppendUtf8(std::string& text, char32_t code) {
  if (code < 0x80) {
    text.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (code >> 6)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | (code >> 12)));
    text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xF0 | (code >> 18)));
    text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// A lone surrogate becomes U+FFFD.
std::string FromUtf16(std::u16string_view utf16) {
  std::string text;
  text.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    char32_t code = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      // The inner ++i consumes the low half, so the loop does not see it again as a lone
      // surrogate.
      code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(utf16[++i]) - 0xDC00);
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      code = 0xFFFD;
    }
    AppendUtf8(text, code);
  }
  return text;
}

// EnginePlayer.SendMessage, on whichever thread the host calls it.
void JNICALL SendMessage(JNIEnv* env, jclass, jstring objectName, jstring method, jstring message) {
  // The strings are copied because the references end with this native call. Nothing here needs
  // JavaVm::Current, so the activity can already send while the VM's constructor is launching it.
  HostMessages::Send(JavaVm::ToUtf8(env, objectName), JavaVm::ToUtf8(env, method), JavaVm::ToUtf8(env, message));
}

CreateJavaVmFunction LoadVmLibrary(const std::filesystem::path& library) {
  // Kept loaded for the process, as the VM is.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw std::runtime_error(std::string("cannot load ") + library.string() + ": " + dlerror());
  auto create = reinterpret_cast<CreateJavaVmFunction>(dlsym(handle, "JNI_CreateJavaVM"));
  if (!create) throw std::runtime_error(library.string() + " has no JNI_CreateJavaVM");
  return create;
}

}  // namespace

std::string JniClassName(std::string_view name) {
  std::string jniName(name);
  for (char& c : jniName)
    if (c == '.') c = '/';
  return jniName;
}

// Needs a VM that Current already returns, so no JavaReference may be made inside JavaVm's
// constructor.
JavaReference::JavaReference(jobject local) : m_global(JavaVm::Current()->Env()->NewGlobalRef(local)) {}

JavaReference::~JavaReference() { JavaVm::Current()->Env()->DeleteGlobalRef(m_global); }

LocalFrame::LocalFrame(JNIEnv* env, jint capacity) : m_env(env) {
  // When the push fails the constructor throws and the destructor does not run, so no frame is
  // popped that was not pushed.
  if (env->PushLocalFrame(capacity) != JNI_OK) throw std::bad_alloc();
}

LocalFrame::~LocalFrame() { m_env->PopLocalFrame(nullptr); }

JavaVm* JavaVm::Current() {
  HostState& state = State();
  // Without options this returns the null vm, which callers take as having no host.
  if (state.vm || !state.java) return state.vm;
  if (!state.startError.empty()) throw std::runtime_error(state.startError);
  try {
    state.vm = new JavaVm(*state.java);
  } catch (const std::exception& error) {
    const std::string text = std::string("the Java host could not start: ") + error.what();
    // Only a failure from the creation attempt on is final. An earlier one, such as a library that
    // does not load, leaves startError empty, and the next call tries again.
    if (state.creationTried) state.startError = text;
    throw std::runtime_error(text);
  }
  return state.vm;
}

bool JavaVm::IsStarted() noexcept { return State().vm != nullptr; }

JavaVm::JavaVm(const JavaHostOptions& options) {
  const CreateJavaVmFunction create = LoadVmLibrary(options.jvmLibrary);
  std::string classPath = "-Djava.class.path=";
  // The separator goes before every entry but the first: a.jar and b.jar give "a.jar:b.jar".
  for (size_t i = 0; i < options.classPath.size(); ++i) classPath += (i ? ":" : "") + options.classPath[i].string();
  // -Xrs leaves SIGINT, SIGTERM and SIGQUIT to the player, which quits cleanly on them. The VM
  // does little work here: a small heap, one collector thread, no performance data file.
  std::vector<std::string> texts = {classPath, "-Xrs", "-Xmx64m", "-XX:+UseSerialGC", "-XX:-UsePerfData",
                                    "-XX:TieredStopAtLevel=1"};
  std::vector<JavaVMOption> vmOptions;
  // The options point into texts, which must stay unchanged until the VM has been created.
  for (std::string& text : texts) vmOptions.push_back({text.data(), nullptr});
  JavaVMInitArgs arguments{};
  arguments.version = JNI_VERSION_1_8;
  arguments.nOptions = static_cast<jint>(vmOptions.size());
  arguments.options = vmOptions.data();
  // An option the VM does not know makes its creation fail instead of being skipped.
  arguments.ignoreUnrecognized = JNI_FALSE;
  JNIEnv* env = nullptr;
  State().creationTried = true;
  if (const jint status = create(&m_vm, reinterpret_cast<void**>(&env), &arguments); status != JNI_OK)
    throw std::runtime_error("JNI_CreateJavaVM failed with " + std::to_string(status));
  const LocalFrame frame(env);
  // Looked up before the steps below, because their ThrowPending calls use it to describe an
  // exception.
  m_toString = env->GetMethodID(env->FindClass("java/lang/Object"), "toString", "()Ljava/lang/String;");
  // Registered before the launch, so that an activity may call SendMessage while it starts.
  RegisterNatives(env);
  LaunchActivity(env, options.activityClass);
}

void JavaVm::RegisterNatives(JNIEnv* env) {
  const jclass player = env->FindClass(JniClassName(JavaHost::PlayerClassName).c_str());
  ThrowPending(env);
  static const JNINativeMethod kNatives[] = {
      {const_cast<char*>("SendMessage"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&SendMessage)},
  };
  env->RegisterNatives(player, kNatives, 1);
  ThrowPending(env);
}

void JavaVm::LaunchActivity(JNIEnv* env, const std::string& activityClass) {
  // RegisterNatives has already found this class or thrown, so the lookup is not checked again.
  const jclass player = env->FindClass(JniClassName(JavaHost::PlayerClassName).c_str());
  const jmethodID launch = env->GetStaticMethodID(player, "launch", "(Ljava/lang/String;)V");
  ThrowPending(env);
  env->CallStaticVoidMethod(player, launch, NewString(env, activityClass));
  ThrowPending(env);
}

JNIEnv* JavaVm::Env() {
  JNIEnv* env = nullptr;
  // A thread the VM does not know yet is attached as a daemon, which does not hold up a VM
  // shutdown.
  if (m_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) == JNI_EDETACHED &&
      m_vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
    throw std::runtime_error("cannot attach this thread to the Java VM");
  }
  return env;
}

void JavaVm::ThrowPending(JNIEnv* env) {
  if (!env->ExceptionCheck()) return;
  const jthrowable thrown = env->ExceptionOccurred();
  // Cleared before toString is called, since Java methods must not be called with an exception
  // pending.
  env->ExceptionClear();
  const auto text = static_cast<jstring>(env->CallObjectMethod(thrown, m_toString));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    throw JavaException("a Java exception whose toString() threw");
  }
  throw JavaException(ToUtf8(env, text));
}

jstring JavaVm::NewString(JNIEnv* env, std::string_view utf8) {
  const std::u16string text = ToUtf16(utf8);
  // The length is passed explicitly, so embedded zero characters survive.
  const jstring string = env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
  if (!string) throw std::bad_alloc();
  return string;
}

std::string JavaVm::ToUtf8(JNIEnv* env, jstring text) {
  if (!text) return {};
  std::u16string units(static_cast<size_t>(env->GetStringLength(text)), u'\0');
  // Copies into our own buffer, so there are no borrowed characters to release.
  env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
  return FromUtf16(units);
}

}  // namespace Engine::Internal

namespace Engine {

void JavaHost::UseJava(JavaHostOptions options) {
  // Until the VM runs, a later choice simply replaces the earlier one.
  if (Internal::JavaVm::IsStarted()) throw std::logic_error("the Java host runs already");
  Internal::State().java = std::move(options);
}

void JavaHost::UseNone() {
  if (Internal::JavaVm::IsStarted()) throw std::logic_error("the Java host runs already");
  Internal::State().java.reset();
}

bool JavaHost::IsVmStarted() noexcept { return Internal::JavaVm::IsStarted(); }

}  // namespace Engine

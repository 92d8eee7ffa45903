#pragma once
// The host activity as the engine reaches it: Java classes by name, their static fields, and
// methods called by name with string arguments, over JNI as on a device.
//
//   Engine::JavaClass player(Engine::JavaHost::PlayerClassName);
//   Engine::JavaObject activity = player.GetStaticObject("currentActivity");
//   if (activity) ready = activity.Call<bool>("VideoIsReady", "text");
//
// Which host the process has is chosen once, before first use: JavaHost::UseJava (a Java VM of
// its own, started through the JNI invocation API on the first JavaClass, so that a run that never
// reaches the host never pays for one) or none at all (the default: the player class exists but
// has no current activity). One VM serves the whole process; it is never shut down.
//
// All of this runs on the main thread. The host's way back is HostMessages (host_messages.h): the
// activity's messages reach scene objects on the main thread inside a frame, never on a Java thread.
// Every use with a running player makes that player deliver them.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Engine {

namespace Internal {
class JavaReference;
}  // namespace Internal

// A Java exception thrown through a call (also NoSuchMethodError, NoSuchFieldError and the like);
// what() is the exception's toString().
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct JavaHostOptions {
  // Jars and class folders of the host: the engine's (EnginePlayer) and the activity's.
  std::vector<std::filesystem::path> classPath;
  // The activity the VM creates as its current activity when it starts ("package.Class").
  std::string activityClass;
  // The VM's shared library.
  std::filesystem::path jvmLibrary = TARVIK_DEFAULT_JVM_LIBRARY;
};

class JavaHost {
 public:
  // The engine's player class: its static field "currentActivity" holds the activity.
  static constexpr const char* PlayerClassName = "tarvik.engine.EnginePlayer";

  // A Java VM with `options`, started on first use. Throws std::logic_error once the VM runs.
  static void UseJava(JavaHostOptions options);
  // No host activity (the default). Throws std::logic_error once the VM runs.
  static void UseNone();
  // The VM has been started (it starts at most once per process).
  [[nodiscard]] static bool IsVmStarted() noexcept;
};

// The value of a call: nothing, a Java boolean, int, String or String[].
using JavaValue = std::variant<std::monostate, bool, int32_t, std::string, std::vector<std::string>>;

class JavaObject {
 public:
  // Null.
  JavaObject() = default;

  [[nodiscard]] explicit operator bool() const noexcept { return m_object != nullptr; }

  // Calls the public method `method` of the object's class that takes sizeof...(args) Strings and
  // returns R: void, bool, int32_t, std::string (null reads as "") or std::vector<std::string>.
  // Throws JavaException for what the method throws or when it has no such method, and
  // std::logic_error on a null object.
  template <class R = void, class... Args>
  R Call(std::string_view method, const Args&... args) const {
    const std::array<std::string_view, sizeof...(Args)> strings{std::string_view(args)...};
    return CallWith<R>(method, strings);
  }
  // Call with the arguments in a list.
  template <class R = void>
  R CallWith(std::string_view method, std::span<const std::string_view> args) const {
    JavaValue value = Invoke(method, ResultIndex<R>(), args);
    if constexpr (!std::is_void_v<R>) return std::get<R>(std::move(value));
  }

 private:
  friend class JavaClass;
  explicit JavaObject(std::shared_ptr<Internal::JavaReference> object) : m_object(std::move(object)) {}

  template <class R>
  static constexpr size_t ResultIndex() {
    if constexpr (std::is_void_v<R>) return 0;
    else if constexpr (std::is_same_v<R, bool>) return 1;
    else if constexpr (std::is_same_v<R, int32_t>) return 2;
    else if constexpr (std::is_same_v<R, std::string>) return 3;
    else {
      static_assert(std::is_same_v<R, std::vector<std::string>>, "a Java call returns void, bool, int32_t, "
                                                                   "std::string or std::vector<std::string>");
      return 4;
    }
  }
  JavaValue Invoke(std::string_view method, size_t resultIndex, std::span<const std::string_view> args) const;

  std::shared_ptr<Internal::JavaReference> m_object;
};

class JavaClass {
 public:
  // The class `name` ("package.Class"), starting the VM when the process's host is Java and it
  // has not started yet. Throws JavaException when the VM has no such class, and
  // std::runtime_error when the VM can not start. Without a host the class exists and is empty.
  explicit JavaClass(std::string_view name);

  [[nodiscard]] const std::string& Name() const noexcept { return m_name; }
  // The static object field `field` (of any object type). A null object when it holds null or
  // when there is no host. Throws JavaException when the class has no such field.
  [[nodiscard]] JavaObject GetStaticObject(std::string_view field) const;

 private:
  std::string m_name;
  // Null without a host.
  std::shared_ptr<Internal::JavaReference> m_class;
};

}  // namespace Engine

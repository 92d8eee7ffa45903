#pragma once
// The shell's logging facade over the engine's log. One switch, isShowLog, decides whether
// information and warnings are written; errors and the shell's system lines always are.
//
//   CLog::Log("bundles", 3, nullptr);            // "bundles, 3, null"
//   CLog::Sys("ready");                            // always shown, in orange in the log viewer
#include <charconv>
#include <concepts>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Veltra {

// One value of a log message, as text; a null value (nullptr, a null C string, an empty optional)
// prints as "null". Booleans print as "True" and "False", numbers in their shortest exact form.
class LogValue {
 public:
  LogValue(std::nullptr_t) : m_isNull(true) {}  // NOLINT: log values convert implicitly
  LogValue(const char* text) : m_isNull(text == nullptr), m_text(text ? text : "") {}  // NOLINT
  LogValue(std::string_view text) : m_text(text) {}  // NOLINT
  LogValue(const std::string& text) : m_text(text) {}  // NOLINT
  LogValue(bool value) : m_text(value ? "True" : "False") {}  // NOLINT
  template <class T>
    requires(std::is_arithmetic_v<T> && !std::same_as<T, bool> && !std::same_as<T, char>)
  LogValue(T value) : m_text(Number(value)) {}  // NOLINT
  template <class T>
  LogValue(const std::optional<T>& value) : LogValue(value ? LogValue(*value) : LogValue(nullptr)) {}  // NOLINT
  template <class T>
    requires requires(const T& t) { { t.ToString() } -> std::convertible_to<std::string>; }
  LogValue(const T& value) : m_text(value.ToString()) {}  // NOLINT

  bool IsNull() const { return m_isNull; }
  const std::string& Text() const { return m_text; }

 private:
  template <class T>
  static std::string Number(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
  }

  bool m_isNull = false;
  std::string m_text;
};

class CLog {
 public:
  static bool IsDebug() { return isShowLog; }
  static void SetIsShowLog(bool isShow) { isShowLog = isShow; }

  // Information, only while logging is on.
  template <class... V>
  static void Log(const V&... msg) {
    if (isShowLog) WriteInfo(ObjectsToString({LogValue(msg)...}, std::nullopt));
  }
  // A warning, only while logging is on.
  template <class... V>
  static void Warning(const V&... msg) {
    if (isShowLog) WriteWarning(ObjectsToString({LogValue(msg)...}, std::nullopt));
  }
  // An error, always.
  template <class... V>
  static void Error(const V&... msg) {
    WriteError(ObjectsToString({LogValue(msg)...}, std::nullopt));
  }
  // A system line, always, wrapped in the markup that shows it in orange.
  template <class... V>
  static void Sys(const V&... msg) {
    WriteInfo("<color=#FF8000>[SYS:]" + ObjectsToString({LogValue(msg)...}, std::nullopt) + "</color>");
  }

  // For script code, whose calls the script host redirects to handlers that append the script's
  // call stack. Called natively they write the message as it is, while logging is on.
  static void LogStackTrace(std::optional<std::string_view> msg);
  static void ErrorStackTrace(std::optional<std::string_view> msg);

  // The title (when there is one), then each value's text, ", " between consecutive values.
  static std::string ObjectsToString(std::initializer_list<LogValue> logs, std::optional<std::string_view> sTitle);

  static inline bool isShowLog = true;

 private:
  static void WriteInfo(const std::string& text);
  static void WriteWarning(const std::string& text);
  static void WriteError(const std::string& text);
};

}  // namespace Veltra

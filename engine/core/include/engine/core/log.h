#pragma once
// The engine's log: three levels plus exceptions, written through one installable handler.
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogType { Info, Warning, Error, Exception };

class Log {
 public:
  using Handler = std::function<void(LogType, std::string_view message)>;

  static void Info(std::string_view message) { Write(LogType::Info, message); }
  static void Warning(std::string_view message) { Write(LogType::Warning, message); }
  static void Error(std::string_view message) { Write(LogType::Error, message); }
  static void Exception(std::exception_ptr exception);
  static void Write(LogType type, std::string_view message);

  // Installs `handler` (the default writer when empty) and returns the one it replaces.
  static Handler SetHandler(Handler handler);

  // The text an exception is logged with: its message, or a note when it is no std::exception.
  static std::string DescribeException(std::exception_ptr exception);
  // "Info", "Warning", "Error", "Exception".
  static std::string_view TypeName(LogType type);
};

}  // namespace Engine

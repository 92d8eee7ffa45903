#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace Engine {
namespace {

// Information goes to standard output; everything that needs attention to standard error,
// prefixed with its level so that a redirected log still tells them apart.
void DefaultHandler(LogType type, std::string_view message) {
  if (type == LogType::Info) {
    std::fprintf(stdout, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stdout);
    return;
  }
  const std::string_view level = Log::TypeName(type);
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(level.size()), level.data(),
               static_cast<int>(message.size()), message.data());
}

Log::Handler& CurrentHandler() {
  static Log::Handler handler = DefaultHandler;
  return handler;
}

}  // namespace

// Lines may come from another thread (the script watchdog's, while the main thread is stuck); they
// are written one at a time. A handler that logs again stays on its thread, hence recursive.
void Log::Write(LogType type, std::string_view message) {
  static std::recursive_mutex mutex;
  const std::lock_guard lock(mutex);
  CurrentHandler()(type, message);
}

void Log::Exception(std::exception_ptr exception) { Write(LogType::Exception, DescribeException(exception)); }

Log::Handler Log::SetHandler(Handler handler) {
  Handler previous = std::move(CurrentHandler());
  CurrentHandler() = handler ? std::move(handler) : Handler(DefaultHandler);
  return previous;
}

std::string Log::DescribeException(std::exception_ptr exception) {
  if (!exception) return "null";
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception (not derived from std::exception)";
  }
}

std::string_view Log::TypeName(LogType type) {
  switch (type) {
    case LogType::Info: return "Info";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Exception: return "Exception";
  }
  return "Info";
}

}  // namespace Engine

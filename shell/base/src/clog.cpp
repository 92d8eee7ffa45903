#include "shell/clog.h"

#include "engine/core/log.h"

namespace Veltra {
namespace {
std::string_view OrNull(std::optional<std::string_view> msg) { return msg ? *msg : std::string_view("null"); }
}  // namespace

std::string CLog::ObjectsToString(std::initializer_list<LogValue> logs, std::optional<std::string_view> sTitle) {
  std::string text = sTitle ? std::string(*sTitle) : std::string();
  bool first = true;
  for (const LogValue& value : logs) {
    if (!first) text += ", ";
    first = false;
    text += value.IsNull() ? std::string_view("null") : std::string_view(value.Text());
  }
  return text;
}

void CLog::LogStackTrace(std::optional<std::string_view> msg) {
  if (isShowLog) Engine::Log::Info(OrNull(msg));
}

void CLog::ErrorStackTrace(std::optional<std::string_view> msg) {
  if (isShowLog) Engine::Log::Error(OrNull(msg));
}

void CLog::WriteInfo(const std::string& text) { Engine::Log::Info(text); }
void CLog::WriteWarning(const std::string& text) { Engine::Log::Warning(text); }
void CLog::WriteError(const std::string& text) { Engine::Log::Error(text); }

}  // namespace Veltra

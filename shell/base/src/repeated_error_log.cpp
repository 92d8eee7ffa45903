#include "shell/repeated_error_log.h"

#include <cstdio>

#include "engine/core/log.h"

namespace Veltra {
namespace {

std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find('\n')); }

}  // namespace

void RepeatedErrorLog::Report(std::string_view text, double now) {
  if (m_fullReports < FullReports) {
    ++m_fullReports;
    m_lastLine = now;
    Engine::Log::Error(m_source + " threw: " + std::string(text));
    return;
  }
  ++m_uncounted;
  if (now - m_lastLine < 1) return;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", now - m_lastLine);
  Engine::Log::Error(m_source + " threw " + std::to_string(m_uncounted) + " more times in the last " + seconds +
                     " s; the last time: " + std::string(FirstLine(text)));
  m_uncounted = 0;
  m_lastLine = now;
}

}  // namespace Veltra

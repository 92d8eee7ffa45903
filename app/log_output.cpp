#include "log_output.h"

#include <unistd.h>

#include <chrono>
#include <ctime>

namespace {

// "HH:MM:SS.mmm", local time.
std::string TimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis));
  return text;
}

// The terminal escape of a "#RRGGBB" colour, or "" when `hex` is no such colour.
std::string ColourEscape(std::string_view hex) {
  if (hex.size() != 7 || hex[0] != '#') return "";
  unsigned value = 0;
  for (char digit : hex.substr(1)) {
    value <<= 4;
    if (digit >= '0' && digit <= '9') value |= static_cast<unsigned>(digit - '0');
    else if (digit >= 'a' && digit <= 'f') value |= static_cast<unsigned>(digit - 'a' + 10);
    else if (digit >= 'A' && digit <= 'F') value |= static_cast<unsigned>(digit - 'A' + 10);
    else return "";
  }
  return "\x1b[38;2;" + std::to_string(value >> 16) + ";" + std::to_string((value >> 8) & 0xff) + ";" +
         std::to_string(value & 0xff) + "m";
}

}  // namespace

std::string LogOutput::Rendered(std::string_view message, bool terminal) {
  std::string out;
  out.reserve(message.size());
  while (!message.empty()) {
    const size_t open = message.find('<');
    out.append(message.substr(0, open));
    if (open == std::string_view::npos) break;
    message.remove_prefix(open);
    const size_t close = message.find('>');
    const std::string_view tag = close == std::string_view::npos ? std::string_view() : message.substr(1, close - 1);
    std::string escape;
    bool known = true;
    if (tag == "b") escape = "\x1b[1m";
    else if (tag == "/b") escape = "\x1b[22m";
    else if (tag == "/color") escape = "\x1b[39m";
    else if (tag.starts_with("color=") && !ColourEscape(tag.substr(6)).empty()) escape = ColourEscape(tag.substr(6));
    else known = false;
    if (!known) {  // a "<" of the text itself
      out += '<';
      message.remove_prefix(1);
      continue;
    }
    if (terminal) out += escape;
    message.remove_prefix(close + 1);
  }
  return out;
}

LogOutput::LogOutput(std::filesystem::path file)
    : m_path(std::move(file)), m_stdoutIsTerminal(::isatty(STDOUT_FILENO)), m_stderrIsTerminal(::isatty(STDERR_FILENO)) {
  OpenFile();
  m_previous = Engine::Log::SetHandler([this](Engine::LogType type, std::string_view message) { Write(type, message); });
}

LogOutput::~LogOutput() {
  Engine::Log::SetHandler(std::move(m_previous));
  if (m_file) std::fclose(m_file);
}

void LogOutput::OpenFile() {
  std::error_code error;
  std::filesystem::create_directories(m_path.parent_path(), error);
  m_file = std::fopen(m_path.c_str(), "a");
  m_fileBytes = m_file ? static_cast<uint64_t>(std::ftell(m_file)) : 0;
}

void LogOutput::Write(Engine::LogType type, std::string_view message) {
  const std::string time = TimeOfDay();
  const std::string_view level = Engine::Log::TypeName(type);
  const bool info = type == Engine::LogType::Info;
  const bool terminal = info ? m_stdoutIsTerminal : m_stderrIsTerminal;
  std::string line = Rendered(message, terminal);
  if (terminal) line = "\x1b[2m" + time + "\x1b[22m " + line + "\x1b[0m";
  if (info) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
  } else {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(level.size()), level.data(), line.c_str());
  }
  WriteToFile(time + " " + std::string(level) + ": " + Rendered(message, false) + "\n");
}

void LogOutput::WriteToFile(std::string_view line) {
  if (!m_file) return;
  if (m_fileBytes + line.size() > MaxFileBytes) {
    std::fclose(m_file);
    std::error_code error;
    std::filesystem::rename(m_path, m_path.string() + ".1", error);
    OpenFile();
    if (!m_file) return;
  }
  std::fwrite(line.data(), 1, line.size(), m_file);
  std::fflush(m_file);
  m_fileBytes += line.size();
}

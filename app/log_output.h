#pragma once
// Where the desktop player's log lines go. To the terminal as the engine writes them (information
// on standard output, the rest on standard error after its level), with the shell's rich-text tags
// (<color=#RRGGBB>...</color>, <b>...</b>) drawn as terminal colours and bold when the stream is a
// terminal, then with the time of day in front, and left out when it is not. And, without tags,
// each line after its time and level, to a log file that is moved aside (to the same name + ".1")
// once it passes MaxFileBytes, so that it never grows without end.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/log.h"

class LogOutput {
 public:
  static constexpr uint64_t MaxFileBytes = 4 << 20;

  // Installs itself as the log's handler; a file that cannot be opened is only left out.
  explicit LogOutput(std::filesystem::path file);
  // Puts the previous handler back.
  ~LogOutput();
  LogOutput(const LogOutput&) = delete;
  LogOutput& operator=(const LogOutput&) = delete;

  // `message` with its tags drawn as terminal escapes (`terminal`) or left out.
  static std::string Rendered(std::string_view message, bool terminal);

 private:
  void Write(Engine::LogType type, std::string_view message);
  void WriteToFile(std::string_view line);
  void OpenFile();

  std::filesystem::path m_path;
  std::FILE* m_file = nullptr;
  uint64_t m_fileBytes = 0;
  bool m_stdoutIsTerminal = false;
  bool m_stderrIsTerminal = false;
  Engine::Log::Handler m_previous;
};

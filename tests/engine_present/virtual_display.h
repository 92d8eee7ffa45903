#pragma once
// An X server of the process's own for windows in tests and benchmarks: Xvfb on a display number
// it picks itself (-displayfd), started by the constructor and stopped by the destructor. While it
// runs, DISPLAY names it and SDL uses its X11 driver.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace Engine::Testing {

// Xvfb for as long as it lives; Started() is false when there is no Xvfb to start.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    const std::string program = FindProgram("Xvfb");
    if (program.empty()) return;
    int ready[2];
    if (::pipe(ready) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
      ::close(ready[0]);
      const std::string fd = std::to_string(ready[1]);
      ::execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ready[1]);
    // Xvfb writes the display number once it accepts clients; end of file means it gave up.
    std::string number;
    char c;
    while (::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(ready[0]);
    if (m_pid < 0 || number.empty()) return;
    m_display = ":" + number;
    ::setenv("DISPLAY", m_display.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  ~VirtualDisplay() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool Started() const { return !m_display.empty(); }

 private:
  static std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin";
    for (size_t start = 0; start <= folders.size();) {
      const size_t end = std::min(folders.find(':', start), folders.size());
      const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
      start = end + 1;
    }
    return {};
  }

  pid_t m_pid = -1;
  std::string m_display;
};

}  // namespace Engine::Testing

#pragma once
// An X server of the process's own for windows in tests and benchmarks: Xvfb on a free display
// number, started by the constructor (and checked to be one SDL can open) and stopped by the
// destructor. While it runs, DISPLAY names it and SDL uses its X11 driver.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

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
    // An X server that fails to start on a display in use may first unlink that display's socket,
    // cutting off the server that owns it. So parallel tests choose and start one at a time, each
    // taking a number that neither a lock file nor a socket claims.
    const int lock = ::open("/tmp/tarvik-xvfb.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666);
    if (lock >= 0) ::flock(lock, LOCK_EX);
    for (int number = kFirstDisplay, tried = 0; number < kLastDisplay && tried < kAttempts && !Started(); ++number) {
      if (Claimed(number)) continue;
      ++tried;
      if (Start(program, number) && Usable()) break;
      Stop();
    }
    if (lock >= 0) ::close(lock);  // releases the lock
  }
  ~VirtualDisplay() { Stop(); }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool Started() const { return !m_display.empty(); }

 private:
  static constexpr int kAttempts = 5;
  static constexpr int kFirstDisplay = 100;
  static constexpr int kLastDisplay = 1000;

  static bool Claimed(int number) {
    std::error_code ignored;
    return std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock", ignored) ||
           std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number), ignored);
  }

  // Starts Xvfb on `number` and waits until it accepts clients (it then writes the number to the
  // -displayfd pipe; end of file instead means it gave up).
  bool Start(const std::string& program, int number) {
    int ready[2];
    if (::pipe(ready) != 0) return false;
    m_pid = ::fork();
    if (m_pid == 0) {
      ::close(ready[0]);
      const std::string display = ":" + std::to_string(number);
      const std::string fd = std::to_string(ready[1]);
      // -noreset: by default the server resets when its last client leaves (the check below), and
      // a window opened during the reset finds no display.
      ::execl(program.c_str(), "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
              "tcp", "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ready[1]);
    std::string written;
    char c;
    while (::read(ready[0], &c, 1) == 1 && c != '\n') written += c;
    ::close(ready[0]);
    if (m_pid < 0 || written.empty()) return false;
    m_display = ":" + written;
    ::setenv("DISPLAY", m_display.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
  }

  // SDL can open it (a display another server's socket shadows would fail here, not in the test).
  static bool Usable() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler librariesKeepWhatTheyAllocate;  // SDL's D-Bus connection lives on
#endif
    if (SDL_VideoInit("x11") != 0) return false;
    SDL_VideoQuit();
    return true;
  }

  void Stop() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
    m_display.clear();
  }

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

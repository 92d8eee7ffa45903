#pragma once
// Runs command-line tools for tests and benchmarks: to completion, or in the background until
// stopped.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace Veltra::Testing {

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

// A process with standard output and error going to files in `scratch`.
class Subprocess {
 public:
  Subprocess(std::vector<std::string> argv, const std::filesystem::path& scratch)
      : m_out(scratch / "process.out"), m_err(scratch / "process.err") {
    std::vector<char*> pointers;
    for (std::string& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&m_pid, pointers[0], &actions, nullptr, pointers.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Subprocess() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      Wait();
    }
  }
  Subprocess(const Subprocess&) = delete;
  Subprocess& operator=(const Subprocess&) = delete;

  // The exit status, or -1 when the process did not exit normally.
  int Wait() {
    if (m_pid <= 0) return -1;
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int Stop() {
    if (m_pid > 0) kill(m_pid, SIGTERM);
    return Wait();
  }
  std::string Out() const { return ReadText(m_out); }
  std::string Err() const { return ReadText(m_err); }

 private:
  std::filesystem::path m_out;
  std::filesystem::path m_err;
  pid_t m_pid = -1;
};

}  // namespace Veltra::Testing

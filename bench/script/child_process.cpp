/*
 * Starts a program with posix_spawn and reads its merged output through a pipe, cutting it into
 * time-stamped lines. ReadLine does the reading for WaitFor and Drain and records each line in
 * lines_, which supplies the error text when a wait fails. Stop and Wait share pid_, which becomes
 * -1 once the child is reaped, so later calls return the stored status and send no signal.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace Bench {
namespace {

// The -1 defaults matter: without a keyboard the input pipe is never made, and keyboard_ takes
// over the -1 that Type and the destructor test for.
struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe MakePipe() {
  int fds[2];
  // Close-on-exec keeps our ends out of the child; dup2 clears the flag on the child's copies.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
  return {fds[0], fds[1]};
}

// Clamped at 0 because poll takes a negative timeout as "wait forever"; with 0 it still reports
// output that is already there.
int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, bool keyboard) : name_(argv.at(0)) {
  const Pipe output = MakePipe();
  Pipe input;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (keyboard) {
    input = MakePipe();
    posix_spawn_file_actions_adddup2(&actions, input.read, STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, output.write, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output.write, STDERR_FILENO);

  std::vector<char*> args;
  // The pointers borrow the strings of argv, which outlive the spawn call; the list must end in a
  // null pointer.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  started_ = Clock::now();
  // The error number is the return value, so it is kept in a variable and not read from errno.
  const int failed = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end open, the pipe would not report end of file after the
  // child's exit, and reads would run to their deadline.
  close(output.write);
  if (keyboard) close(input.read);
  output_ = output.read;
  keyboard_ = input.write;
  // A constructor that throws gets no destructor call, so the ends still open are closed here.
  if (failed != 0) {
    close(output_);
    if (keyboard) close(keyboard_);
    throw std::runtime_error("could not start " + name_ + ": " + std::strerror(failed));
  }
}

ChildProcess::~ChildProcess() {
  Stop(SIGKILL);
  if (output_ >= 0) close(output_);
  if (keyboard_ >= 0) close(keyboard_);
}

// Lines already buffered are returned first, even after the deadline. The time is taken when a
// line is cut from the buffer, so lines that came in one read get nearly the same time. Text
// without a closing line feed stays in pending_.
std::optional<OutputLine> ChildProcess::ReadLine(Clock::time_point deadline) {
  for (;;) {
    if (const size_t end = pending_.find('\n'); end != std::string::npos) {
      OutputLine line{pending_.substr(0, end), Clock::now()};
      pending_.erase(0, end + 1);
      lines_.push_back(line);
      return line;
    }
    pollfd ready{output_, POLLIN, 0};
    const int polled = poll(&ready, 1, RemainingMs(deadline));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return std::nullopt;
    char buffer[4096];
    const ssize_t got = read(output_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<size_t>(got));
  }
}

OutputLine ChildProcess::WaitFor(std::string_view text, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (std::optional<OutputLine> line = ReadLine(deadline)) {
    if (line->text.find(text) != std::string::npos) return *line;
  }
  std::string output;
  for (const OutputLine& line : lines_) output += "  | " + line.text + "\n";
  throw std::runtime_error(name_ + " did not write '" + std::string(text) + "' within " +
                           std::to_string(timeout.count()) + " ms; its output:\n" + output);
}

// The wait restarts after each line: with 100 ms of quiet and lines at 0, 80 and 160 ms, it
// returns at about 260 ms, or sooner if the output ends.
std::vector<OutputLine> ChildProcess::Drain(std::chrono::milliseconds quiet) {
  std::vector<OutputLine> drained;
  while (std::optional<OutputLine> line = ReadLine(Clock::now() + quiet)) drained.push_back(*line);
  return drained;
}

void ChildProcess::Type(std::string_view keys) {
  if (keyboard_ < 0 || write(keyboard_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    throw std::runtime_error("could not type into " + name_);
  }
}

int ChildProcess::Stop(int signal) {
  // Never kill(-1, ...): that would signal every process of the user.
  if (pid_ > 0) kill(pid_, signal);
  return Wait();
}

int ChildProcess::Wait() {
  if (pid_ <= 0) return exitStatus_;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Forgetting the pid keeps a later Stop from signalling another process that has been given the
  // same number.
  pid_ = -1;
  // A child killed by SIGKILL, signal 9, gives 137.
  exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return exitStatus_;
}

}  // namespace Bench

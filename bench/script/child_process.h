#pragma once
// A child process for the start-up benchmark: its standard output and error come back through one
// pipe and are read line by line, each line with the monotonic time at which it arrived, so the
// time from exec to a given log line can be measured from outside the process.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Bench {

using Clock = std::chrono::steady_clock;

struct OutputLine {
  std::string text;
  Clock::time_point arrived;
};

class ChildProcess {
 public:
  // Starts argv[0] (a path) with the arguments. With `keyboard` its standard input is a pipe that
  // Type writes to; otherwise /dev/null. Throws std::runtime_error when the start fails.
  explicit ChildProcess(const std::vector<std::string>& argv, bool keyboard = false);
  // Kills a child still running and reaps it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The moment just before the spawn.
  [[nodiscard]] Clock::time_point Started() const { return started_; }
  // Every line read so far.
  [[nodiscard]] const std::vector<OutputLine>& Lines() const { return lines_; }

  // The next line, or nullopt when the output ended or `deadline` passed first.
  std::optional<OutputLine> ReadLine(Clock::time_point deadline);
  // Reads until a line containing `text`; throws std::runtime_error, with the output so far, when
  // the output ends or `timeout` passes first.
  OutputLine WaitFor(std::string_view text, std::chrono::milliseconds timeout);
  // The lines that arrive within `quiet` of each other, without blocking longer.
  std::vector<OutputLine> Drain(std::chrono::milliseconds quiet);

  void Type(std::string_view keys);
  // Waits for the exit; returns the exit status (128 + signal when killed). Once the child has
  // been reaped, returns that status again.
  int Wait();
  // Sends `signal` to a child not yet reaped, then Wait.
  int Stop(int signal);

 private:
  pid_t pid_ = -1;  // -1 once reaped
  int exitStatus_ = 0;
  int output_ = -1;
  int keyboard_ = -1;
  Clock::time_point started_;
  std::string pending_;  // read, not yet ended by a line feed
  std::vector<OutputLine> lines_;
  std::string name_;
};

}  // namespace Bench

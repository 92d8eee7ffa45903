#pragma once
// Keys from a file descriptor without ever waiting for them, and the terminal mode that delivers
// them one at a time.
#include <optional>
#include <string>

#include <termios.h>

namespace Engine {

class KeyReader {
 public:
  explicit KeyReader(int fd) : m_fd(fd) {}
  // Whatever has arrived since the last call (a zero-timeout poll and at most one read). After end
  // of file or a read error it answers empty for good.
  std::string ReadAvailable();

 private:
  int m_fd;
};

// While it lives, a terminal on `fd` hands over each key as it is typed, without echoing it.
// Does nothing when `fd` is not a terminal.
class KeyAtATimeMode {
 public:
  explicit KeyAtATimeMode(int fd);
  ~KeyAtATimeMode();
  KeyAtATimeMode(const KeyAtATimeMode&) = delete;
  KeyAtATimeMode& operator=(const KeyAtATimeMode&) = delete;

 private:
  int m_fd;
  std::optional<termios> m_saved;
};

}  // namespace Engine

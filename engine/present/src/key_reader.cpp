/*
 * Polls a descriptor for typed keys without blocking, and switches a terminal out of line mode for
 * as long as an object lives.
 */
#include "key_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace Engine {

std::string KeyReader::ReadAvailable() {
  if (m_fd < 0) return {};
  pollfd request{m_fd, POLLIN, 0};
  if (::poll(&request, 1, 0) <= 0) return {};
  char buffer[256];
  const ssize_t count = ::read(m_fd, buffer, sizeof buffer);
  if (count > 0) return std::string(buffer, static_cast<size_t>(count));
  // EAGAIN and EINTR pass, so the descriptor is kept; otherwise -1 makes later calls return before
  // polling.
  if (count == 0 || (errno != EAGAIN && errno != EINTR)) m_fd = -1;
  return {};
}

KeyAtATimeMode::KeyAtATimeMode(int fd) : m_fd(fd) {
  termios mode;
  if (fd < 0 || ::tcgetattr(fd, &mode) != 0) return;
  m_saved = mode;
  mode.c_lflag &= ~(ICANON | ECHO);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &mode);
}

KeyAtATimeMode::~KeyAtATimeMode() {
  if (m_saved) ::tcsetattr(m_fd, TCSANOW, &*m_saved);
}

}  // namespace Engine

#include "streamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace Veltra {
namespace {

std::string SystemReason(int error) { return std::strerror(error); }

void MakeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw std::runtime_error("cannot make the folder " + folder.string() + ": " + error.message());
}

}  // namespace

StreamedFile::StreamedFile(std::filesystem::path target, std::filesystem::path temporary)
    : m_target(std::move(target)), m_temporary(std::move(temporary)) {
  MakeFolder(m_target.parent_path());
  MakeFolder(m_temporary.parent_path());
  m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (m_fd < 0) throw std::runtime_error("cannot create " + m_temporary.string() + ": " + SystemReason(errno));
}

StreamedFile::~StreamedFile() {
  CloseFile();
  if (!m_committed) ::unlink(m_temporary.c_str());
}

void StreamedFile::CloseFile() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

void StreamedFile::Append(std::span<const uint8_t> piece) {
  m_hasher.Update(piece);
  while (!piece.empty()) {
    const ssize_t written = ::write(m_fd, piece.data(), piece.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) throw std::runtime_error("cannot write " + m_temporary.string() + ": " + SystemReason(errno));
    piece = piece.subspan(static_cast<size_t>(written));
  }
}

std::string StreamedFile::FinishDigest() { return m_hasher.FinishHex(); }

std::future<std::string> StreamedFile::Commit() {
  return std::async(std::launch::async, [this] { return FinishOnDisk(); });
}

std::string StreamedFile::FinishOnDisk() {
  // The bytes must be on disk before the name points at them, or a crash could leave the target
  // holding a file of the right name and the wrong content.
  if (::fdatasync(m_fd) != 0) return "cannot sync " + m_temporary.string() + ": " + SystemReason(errno);
  const int closed = ::close(m_fd);
  m_fd = -1;
  if (closed != 0) return "cannot close " + m_temporary.string() + ": " + SystemReason(errno);
  if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
    return "cannot rename " + m_temporary.string() + " to " + m_target.string() + ": " + SystemReason(errno);
  m_committed = true;
  return "";
}

}  // namespace Veltra

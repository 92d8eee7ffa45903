#include "streamed_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace Veltra {
namespace {

std::string SystemReason(int error) { return std::strerror(error); }

// Makes `folder` and any missing folder between `base` and it. A link on the way is refused: it
// would lead the file somewhere outside the data folder.
void MakeFolderBelow(const std::filesystem::path& base, const std::filesystem::path& folder) {
  const std::filesystem::path root = (base / "").parent_path();  // without a trailing separator
  std::error_code error;
  std::filesystem::create_directories(root, error);
  if (error) throw std::runtime_error("cannot make the folder " + root.string() + ": " + error.message());
  std::filesystem::path current = root;
  for (const std::filesystem::path& segment : folder.lexically_relative(root)) {
    if (segment == ".") continue;
    current /= segment;
    const std::filesystem::file_status status = std::filesystem::symlink_status(current, error);
    if (std::filesystem::is_symlink(status)) throw std::runtime_error("the folder " + current.string() + " is a link");
    if (std::filesystem::is_directory(status)) continue;
    if (!std::filesystem::create_directory(current, error) || error) {
      throw std::runtime_error("cannot make the folder " + current.string() + ": " + error.message());
    }
  }
}

}  // namespace

StreamedFile::StreamedFile(const std::filesystem::path& base, std::filesystem::path target, std::filesystem::path temporary)
    : m_target(std::move(target)), m_temporary(std::move(temporary)) {
  MakeFolderBelow(base, m_target.parent_path());
  MakeFolderBelow(base, m_temporary.parent_path());
  // A fresh file of this process's own: whatever was left or planted under the name (a link to a
  // file elsewhere included) is taken away, and the open refuses anything that appears meanwhile.
  if (::unlink(m_temporary.c_str()) != 0 && errno != ENOENT) {
    throw std::runtime_error("cannot remove " + m_temporary.string() + ": " + SystemReason(errno));
  }
  m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (m_fd < 0) throw std::runtime_error("cannot create " + m_temporary.string() + ": " + SystemReason(errno));
}

StreamedFile::StreamedFile(ResumeTag, const std::filesystem::path& base, std::filesystem::path target,
                           std::filesystem::path temporary)
    : m_target(std::move(target)), m_temporary(std::move(temporary)) {
  MakeFolderBelow(base, m_target.parent_path());
  MakeFolderBelow(base, m_temporary.parent_path());
  m_fd = ::open(m_temporary.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (m_fd < 0) throw std::runtime_error("cannot open " + m_temporary.string() + ": " + SystemReason(errno));
  struct stat status {};
  if (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    CloseFile();
    throw std::runtime_error(m_temporary.string() + " is no regular file");
  }
  std::vector<uint8_t> buffer(1 << 16);
  while (true) {
    const ssize_t got = ::read(m_fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      CloseFile();
      throw std::runtime_error("cannot read " + m_temporary.string() + ": " + SystemReason(error));
    }
    if (got == 0) break;
    m_hasher.Update(std::span(buffer.data(), static_cast<size_t>(got)));
    m_size += static_cast<uint64_t>(got);
  }
  m_keep = true;  // it was kept before; it stays so until a failure discards it
}

StreamedFile::~StreamedFile() {
  CloseFile();
  if (!m_committed && !m_keep) ::unlink(m_temporary.c_str());
}

void StreamedFile::Restart() {
  if (::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0)
    throw std::runtime_error("cannot empty " + m_temporary.string() + ": " + SystemReason(errno));
  (void)m_hasher.FinishHex();  // starts the digest afresh
  m_size = 0;
}

void StreamedFile::Discard() {
  CloseFile();
  m_keep = false;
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
    m_size += static_cast<uint64_t>(written);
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

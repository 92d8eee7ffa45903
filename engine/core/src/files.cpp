/*
 * Reads whole files and replaces whole files in one step. New content goes to a temporary file
 * beside the target, is flushed and closed, and is then renamed over the target, so a reader sees
 * either the old content or the new, never a mixture. Failures other than that of the final folder
 * sync throw a system_error with the path.
 */
#include "engine/core/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace Engine::Files {
namespace {

// Reads errno, so call it right after the failed call, before anything else can overwrite it.
[[noreturn]] void ThrowErrno(const std::string& what, const std::filesystem::path& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

// Closes the descriptor on every path out; Close() reports the error that a plain close would hide.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return m_fd; }
  // The member becomes -1 before the result is known, so the destructor never closes the number
  // again; by then it might belong to a file opened by another thread.
  bool Close() { return ::close(std::exchange(m_fd, -1)) == 0; }

 private:
  int m_fd;
};

// Unique among threads and processes writing the same target at once.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
  // The process id separates processes and the counter separates calls within one: settings.json
  // may become settings.json.tmp.412.0. Staying in the target's folder matters, as rename cannot
  // cross file systems.
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temporary = path;
  temporary += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
  return temporary;
}

void WriteFully(int fd, std::string_view bytes, const std::filesystem::path& path) {
  while (!bytes.empty()) {
    // A write may take only part of the bytes: if 4 of 10 are taken, the next round offers the
    // other 6.
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("cannot write", path);
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void WriteAndSync(const std::filesystem::path& temporary, std::string_view bytes) {
  FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (file.Get() < 0) ThrowErrno("cannot create", temporary);
  WriteFully(file.Get(), bytes, temporary);
  // Has to come before the rename; otherwise a power loss could leave the target's name on
  // incomplete data.
  if (::fsync(file.Get()) != 0) ThrowErrno("cannot flush", temporary);
  if (!file.Close()) ThrowErrno("cannot close", temporary);
}

// Makes the rename itself durable; where a folder can not be synced the file is still whole.
void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  FileDescriptor directory(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.Get() >= 0) ::fsync(directory.Get());
}

}  // namespace

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) ThrowErrno("cannot read", path);
  std::ostringstream bytes;
  // An empty file inserts nothing and so sets failbit on bytes, not on file; the check below looks
  // at file, and the result is an empty string.
  bytes << file.rdbuf();
  if (file.bad()) ThrowErrno("cannot read", path);
  return std::move(bytes).str();
}

void WriteAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path temporary = TemporaryPathFor(path);
  try {
    WriteAndSync(temporary, bytes);
    if (::rename(temporary.c_str(), path.c_str()) != 0) ThrowErrno("cannot replace", path);
  } catch (...) {
    ::unlink(temporary.c_str());
    // The target still has its old content here, as the rename is the last step that can throw in
    // this block.
    throw;
  }
  SyncFolder(path.parent_path());
}

}  // namespace Engine::Files

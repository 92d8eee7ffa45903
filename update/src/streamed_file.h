#pragma once
// A file received in pieces: every piece is hashed and appended to a staging file of its own (on
// the target's file system), and only a complete, verified file is moved over the target. The slow part of finishing
// (pushing the bytes to disk before the rename) runs on a thread of its own, so it never holds up
// a frame.
#include <cstdint>
#include <filesystem>
#include <future>
#include <span>
#include <string>

#include "engine/assets/content_hash.h"

namespace Veltra {

class StreamedFile {
 public:
  // Creates the folders of the target and of `temporary` below `base`, none of them a link, and
  // `temporary` afresh. Throws std::runtime_error with the system's reason when any of them cannot
  // be made.
  StreamedFile(const std::filesystem::path& base, std::filesystem::path target, std::filesystem::path temporary);
  // Opens `temporary` as an earlier attempt left it, to go on after its bytes, which are hashed now
  // (slow for a large file: off the main thread). Throws std::runtime_error when it is no regular
  // file (a link included), or cannot be read.
  struct ResumeTag {};
  StreamedFile(ResumeTag, const std::filesystem::path& base, std::filesystem::path target, std::filesystem::path temporary);
  // Removes the temporary file unless Commit moved it over the target or it is kept for resuming.
  ~StreamedFile();
  StreamedFile(const StreamedFile&) = delete;
  StreamedFile& operator=(const StreamedFile&) = delete;

  // Throws std::runtime_error when the piece cannot be written.
  void Append(std::span<const uint8_t> piece);
  // Bytes in the file.
  [[nodiscard]] uint64_t Size() const { return m_size; }
  // Empties the file and its digest: the whole file comes after all.
  void Restart();
  // Leaves the file in place should this object end without Commit: a later attempt goes on from it.
  void KeepForResume() { m_keep = true; }
  // Removes the file now; nothing resumes from it.
  void Discard();
  // The digest of every piece appended, as 32 lower-case hexadecimal digits. Call once.
  [[nodiscard]] std::string FinishDigest();
  // Syncs the temporary file to disk and renames it over the target, on a thread of its own. The
  // future holds "" on success, else the reason. The object must live until the future is ready.
  [[nodiscard]] std::future<std::string> Commit();

 private:
  std::string FinishOnDisk();
  void CloseFile();

  std::filesystem::path m_target;
  std::filesystem::path m_temporary;
  int m_fd = -1;
  uint64_t m_size = 0;
  bool m_committed = false;
  bool m_keep = false;
  Engine::Md5Hasher m_hasher;
};

}  // namespace Veltra

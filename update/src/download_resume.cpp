/*
 * Keeps a staging file's resume record as three newline-ended lines (validator, MD5, size) and
 * checks the server's answer to a range request. A download writes the record once its answer
 * names a validator, reads it at the next attempt and removes it when the bytes are dropped or
 * committed. Reading treats a damaged record like an absent one, whereas writing throws.
 */
#include "download_resume.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace Veltra {

std::filesystem::path ResumeRecordPath(const std::filesystem::path& staging) {
  return std::filesystem::path(staging.string() + std::string(ResumeRecordSuffix));
}

void WriteResumeRecord(const std::filesystem::path& staging, const ResumeRecord& record) {
  const std::filesystem::path path = ResumeRecordPath(staging);
  const std::string text = record.validator + "\n" + record.md5 + "\n" + std::to_string(record.size) + "\n";
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path.string() + ": " + std::strerror(errno));
  const ssize_t written = ::write(fd, text.data(), text.size());
  ::close(fd);
  // A short write leaves its file behind, but without the final newline, so ReadResumeRecord
  // refuses it.
  if (written != static_cast<ssize_t>(text.size())) throw std::runtime_error("cannot write " + path.string());
}

std::optional<ResumeRecord> ReadResumeRecord(const std::filesystem::path& staging) {
  const std::filesystem::path path = ResumeRecordPath(staging);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buffer[4096];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  if (got <= 0) return std::nullopt;
  std::string_view text(buffer, static_cast<size_t>(got));
  std::string_view lines[3];
  for (std::string_view& line : lines) {
    const size_t end = text.find('\n');
    // Each line needs its newline: a size cut from 1000 to 10 would otherwise pass as a number.
    if (end == std::string_view::npos) return std::nullopt;
    line = text.substr(0, end);
    text.remove_prefix(end + 1);
  }
  ResumeRecord record{std::string(lines[0]), std::string(lines[1]), 0};
  const auto [last, error] = std::from_chars(lines[2].data(), lines[2].data() + lines[2].size(), record.size);
  // The size must fill its whole line, and If-Range needs a validator.
  if (error != std::errc() || last != lines[2].data() + lines[2].size() || record.validator.empty()) return std::nullopt;
  return record;
}

// The result is ignored because having no record is normal here.
void RemoveResumeRecord(const std::filesystem::path& staging) { ::unlink(ResumeRecordPath(staging).c_str()); }

bool ContinuesAt(std::string_view contentRange, uint64_t offset) {
  constexpr std::string_view unit = "bytes ";
  if (!contentRange.starts_with(unit)) return false;
  contentRange.remove_prefix(unit.size());
  uint64_t first = 0;
  const auto [last, error] = std::from_chars(contentRange.data(), contentRange.data() + contentRange.size(), first);
  return error == std::errc() && last != contentRange.data() + contentRange.size() && *last == '-' && first == offset;
}

}  // namespace Veltra

#pragma once
// What an interrupted download leaves for the next attempt (in this run or the next) to go on
// from: its staging file, and beside it a record of the entry it belongs to and of the validator
// (ETag, else Last-Modified) of the answer its bytes came from. The next attempt asks for the rest
// with a Range request guarded by If-Range, so a server whose file changed meanwhile sends the
// whole file instead. The record's name ends in "|resume": no bundle name holds "|", so no staging
// file can take it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Veltra {

struct ResumeRecord {
  std::string validator;
  std::string md5;
  uint64_t size = 0;
};

inline constexpr std::string_view ResumeRecordSuffix = "|resume";

std::filesystem::path ResumeRecordPath(const std::filesystem::path& staging);
// Throws std::runtime_error when it cannot be written. A link planted at its name is replaced.
void WriteResumeRecord(const std::filesystem::path& staging, const ResumeRecord& record);
// The record beside `staging`, or nothing when there is none that reads.
std::optional<ResumeRecord> ReadResumeRecord(const std::filesystem::path& staging);
void RemoveResumeRecord(const std::filesystem::path& staging);

// Whether a Content-Range header ("bytes 100-999/1000") says the body starts at `offset`.
bool ContinuesAt(std::string_view contentRange, uint64_t offset);

}  // namespace Veltra

#pragma once
// MD5 digests of bundle files as 32 lower-case hexadecimal digits, the form ABFiles.txt carries.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace Veltra {

class MD5Utils {
 public:
  MD5Utils() = delete;

  [[nodiscard]] static std::string MD5ByteFile(std::span<const uint8_t> data);
  // Reads the file in pieces, so memory stays bounded; `size` gets its length in bytes. Throws
  // std::runtime_error when the file cannot be opened or read.
  [[nodiscard]] static std::string MD5File(const std::filesystem::path& file, int64_t& size);
  // The digest of the bytes of `source` (UTF-8 text).
  [[nodiscard]] static std::string MD5(std::string_view source);
};

}  // namespace Veltra

#pragma once
// Content hashes of bundle files: MD5, written as 32 lower-case hexadecimal digits.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

// Hashes bytes that arrive in pieces.
class Md5Hasher {
 public:
  Md5Hasher();
  ~Md5Hasher();
  Md5Hasher(const Md5Hasher&) = delete;
  Md5Hasher& operator=(const Md5Hasher&) = delete;

  void Update(std::span<const uint8_t> bytes);
  // The digest of everything given so far; the hasher starts afresh afterwards.
  std::string FinishHex();

 private:
  struct Context;
  std::unique_ptr<Context> m_context;
};

std::string Md5Hex(std::span<const uint8_t> bytes);
// 32 hexadecimal digits, lower-case.
bool IsContentHash(std::string_view text);

}  // namespace Engine

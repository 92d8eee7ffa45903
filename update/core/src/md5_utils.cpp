#include "update/md5_utils.h"

#include <array>
#include <fstream>
#include <stdexcept>

#include "engine/assets/content_hash.h"

namespace Veltra {

std::string MD5Utils::MD5ByteFile(std::span<const uint8_t> data) { return Engine::Md5Hex(data); }

std::string MD5Utils::MD5File(const std::filesystem::path& file, int64_t& size) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + file.string() + " to hash it");
  Engine::Md5Hasher hasher;
  std::array<char, 64 * 1024> buffer;
  int64_t total = 0;
  while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
    const auto count = static_cast<size_t>(in.gcount());
    hasher.Update({reinterpret_cast<const uint8_t*>(buffer.data()), count});
    total += static_cast<int64_t>(count);
  }
  if (in.bad()) throw std::runtime_error("cannot read " + file.string() + " to hash it");
  size = total;
  return hasher.FinishHex();
}

std::string MD5Utils::MD5(std::string_view source) {
  return Engine::Md5Hex({reinterpret_cast<const uint8_t*>(source.data()), source.size()});
}

}  // namespace Veltra

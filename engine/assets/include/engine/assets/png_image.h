#pragma once
// PNG files as 8-bit RGBA pixels, rows from the top, over libpng.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace Engine {

struct PixelImage {
  int width = 0;
  int height = 0;
  // width * height * 4 bytes: red, green, blue, alpha; the top row first.
  std::vector<uint8_t> rgba;

  [[nodiscard]] bool Empty() const noexcept { return width == 0 || height == 0; }
};

// Throws std::runtime_error with libpng's reason when `bytes` is not a PNG it can read.
PixelImage DecodePng(std::span<const uint8_t> bytes);
[[nodiscard]] bool LooksLikePng(std::span<const uint8_t> bytes) noexcept;
std::vector<uint8_t> EncodePng(const PixelImage& image);
// Throws std::runtime_error when the file can not be read or written, or is not a PNG.
PixelImage ReadPngFile(const std::filesystem::path& path);
void WritePngFile(const std::filesystem::path& path, const PixelImage& image);

}  // namespace Engine

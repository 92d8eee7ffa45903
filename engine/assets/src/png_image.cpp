/*
 * Converts between PNG data and 8-bit RGBA pixels through libpng's simplified API, in memory or by
 * way of files. The file functions wrap the memory ones, and failures are thrown as
 * std::runtime_error.
 */
#include "engine/assets/png_image.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace Engine {
namespace {

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// png_image must be freed on every path once begun.
struct ImageGuard {
  png_image& image;
  ~ImageGuard() { png_image_free(&image); }
};

// libpng requires the version to be set and the other fields to be zero before its first call.
png_image NewImage() {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  return image;
}

}  // namespace

bool LooksLikePng(std::span<const uint8_t> bytes) noexcept {
  // The size test comes first, as the comparison would otherwise read past the end of a short
  // input.
  return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

PixelImage DecodePng(std::span<const uint8_t> bytes) {
  png_image image = NewImage();
  // Declared after the image, so it is destroyed before it, also when an exception leaves the
  // function.
  ImageGuard guard{image};
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    throw std::runtime_error(std::string("not a readable PNG: ") + image.message);
  }
  // The format must be set before the buffer is sized, because PNG_IMAGE_SIZE depends on it: a 2
  // by 3 image needs 2 * 3 * 4 = 24 bytes. libpng converts other colour layouts to it while
  // reading.
  image.format = PNG_FORMAT_RGBA;
  PixelImage pixels;
  pixels.width = static_cast<int>(image.width);
  pixels.height = static_cast<int>(image.height);
  pixels.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr)) {
    throw std::runtime_error(std::string("not a readable PNG: ") + image.message);
  }
  return pixels;
}

std::vector<uint8_t> EncodePng(const PixelImage& pixels) {
  png_image image = NewImage();
  ImageGuard guard{image};
  image.width = static_cast<png_uint_32>(pixels.width);
  image.height = static_cast<png_uint_32>(pixels.height);
  image.format = PNG_FORMAT_RGBA;
  // libpng gets only a pointer to the pixels, so a short buffer would be read past its end. The
  // cast makes the product be computed in size_t rather than int.
  if (pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4) {
    throw std::runtime_error("the pixels do not fill the image");
  }
  png_alloc_size_t size = 0;
  // With no output buffer this call only works out the size needed; the second call writes the
  // data.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.rgba.data(), 0, nullptr)) {
    throw std::runtime_error(std::string("cannot write a PNG: ") + image.message);
  }
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.rgba.data(), 0, nullptr)) {
    throw std::runtime_error(std::string("cannot write a PNG: ") + image.message);
  }
  // The second call stores the number of bytes it really wrote in size.
  bytes.resize(size);
  return bytes;
}

PixelImage ReadPngFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return DecodePng(bytes);
}

void WritePngFile(const std::filesystem::path& path, const PixelImage& image) {
  // Encoding comes before opening, so pixels that can not be encoded leave an existing file
  // untouched.
  const std::vector<uint8_t> bytes = EncodePng(image);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace Engine

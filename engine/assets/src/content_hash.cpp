/*
 * Computes MD5 digests as lowercase hex text and checks whether a text has that form. Bytes may be
 * fed in several Update calls before FinishHex; Md5Hex does it in one step for a single buffer.
 * OpenSSL failures are thrown as std::runtime_error.
 */
#include "engine/assets/content_hash.h"

#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

namespace Engine {

struct Md5Hasher::Context {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  ~Context() { EVP_MD_CTX_free(context); }
};

Md5Hasher::Md5Hasher() : m_context(std::make_unique<Context>()) {
  if (!m_context->context || EVP_DigestInit_ex(m_context->context, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("cannot start an MD5 digest");
  }
}

Md5Hasher::~Md5Hasher() = default;

void Md5Hasher::Update(std::span<const uint8_t> bytes) {
  if (EVP_DigestUpdate(m_context->context, bytes.data(), bytes.size()) != 1) throw std::runtime_error("MD5 digest failed");
}

std::string Md5Hasher::FinishHex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // Starting a new digest right after the final one lets the same hasher be used again.
  if (EVP_DigestFinal_ex(m_context->context, digest, &length) != 1 ||
      EVP_DigestInit_ex(m_context->context, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("MD5 digest failed");
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0xAF becomes "af", so 16 digest bytes give 32 characters.
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0xF];
  }
  return hex;
}

std::string Md5Hex(std::span<const uint8_t> bytes) {
  Md5Hasher hasher;
  hasher.Update(bytes);
  return hasher.FinishHex();
}

// Uppercase digits are refused, matching what FinishHex writes.
bool IsContentHash(std::string_view text) {
  return text.size() == 32 && std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace Engine

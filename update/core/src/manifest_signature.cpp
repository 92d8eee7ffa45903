#include "update/manifest_signature.h"

#include <sodium.h>

#include <array>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/application.h"
#include "text_fields.h"

namespace Veltra {
namespace {

using Internal::ParseNumber;
using Internal::Trim;

void InitSodium() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

template <size_t N>
std::optional<std::array<unsigned char, N>> FromHex(std::string_view text) {
  text = Trim(text);
  std::array<unsigned char, N> bytes;
  size_t length = 0;
  const char* end = nullptr;
  if (text.size() != 2 * N) return std::nullopt;
  if (sodium_hex2bin(bytes.data(), N, text.data(), text.size(), nullptr, &length, &end) != 0 || length != N) return std::nullopt;
  return bytes;
}

std::string ToHex(const unsigned char* bytes, size_t size) {
  std::string hex(2 * size + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool IsLoopbackIpv4(std::string_view host) {
  const std::vector<std::string_view> parts = Internal::Split(host, '.');
  if (parts.size() != 4) return false;
  for (const std::string_view part : parts) {
    if (part.empty() || part.size() > 3 || Trim(part) != part || part.starts_with('+')) return false;
    const std::optional<unsigned> value = ParseNumber<unsigned>(part);
    if (!value || *value > 255) return false;
  }
  return parts[0] == "127";
}

}  // namespace

ManifestKeyPair GenerateManifestKeyPair() {
  InitSodium();
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey;
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey;
  crypto_sign_keypair(publicKey.data(), secretKey.data());
  ManifestKeyPair pair{ToHex(publicKey.data(), publicKey.size()), ToHex(secretKey.data(), secretKey.size())};
  sodium_memzero(secretKey.data(), secretKey.size());
  return pair;
}

std::string SignManifest(std::string_view manifestBytes, std::string_view secretKeyHex) {
  InitSodium();
  auto secretKey = FromHex<crypto_sign_SECRETKEYBYTES>(secretKeyHex);
  if (!secretKey) throw std::invalid_argument("the secret key is not " + std::to_string(2 * crypto_sign_SECRETKEYBYTES) + " hexadecimal digits");
  std::array<unsigned char, crypto_sign_BYTES> signature;
  crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(manifestBytes.data()), manifestBytes.size(),
                       secretKey->data());
  sodium_memzero(secretKey->data(), secretKey->size());
  return ToHex(signature.data(), signature.size()) + "\n";
}

Engine::Result<> CheckManifestSignature(std::string_view manifestBytes, std::string_view signatureFileBytes,
                                        std::string_view publicKeyHex) noexcept {
  using Engine::Failure;
  if (sodium_init() < 0) return Failure("libsodium cannot start");
  const auto publicKey = FromHex<crypto_sign_PUBLICKEYBYTES>(publicKeyHex);
  if (!publicKey) return Failure("the manifest public key is not 64 hexadecimal digits");
  const auto signature = FromHex<crypto_sign_BYTES>(signatureFileBytes);
  if (!signature) return Failure("ABFiles.txt.sig is not 128 hexadecimal digits");
  if (crypto_sign_verify_detached(signature->data(), reinterpret_cast<const unsigned char*>(manifestBytes.data()), manifestBytes.size(),
                                  publicKey->data()) != 0) {
    return Failure("the signature in ABFiles.txt.sig does not match ABFiles.txt and the manifest public key");
  }
  return {};
}

ManifestTrustSettings ManifestTrustSettings::FromPackage() {
  return {Engine::Application::PackageSetting("ManifestPublicKey"),
          EqualsIgnoringCase(Trim(Engine::Application::PackageSetting("AllowUnsignedManifestFromLocalServer")), "true")};
}

bool IsLoopbackUrl(std::string_view url) {
  const size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return false;
  const std::string_view scheme = url.substr(0, schemeEnd);
  if (!EqualsIgnoringCase(scheme, "http") && !EqualsIgnoringCase(scheme, "https")) return false;
  std::string_view authority = url.substr(schemeEnd + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // "http://127.0.0.1@example.com/" goes to example.com: user info makes the host unclear.
  if (authority.find('@') != std::string_view::npos) return false;
  if (authority.starts_with("[::1]")) {
    authority.remove_prefix(5);
    return authority.empty() || authority.starts_with(':');
  }
  const std::string_view host = authority.substr(0, authority.find(':'));
  return EqualsIgnoringCase(host, "localhost") || IsLoopbackIpv4(host);
}

bool IsManifestSignatureRequired(const ManifestTrustSettings& settings, std::string_view manifestUrl) {
  return !(settings.allowUnsignedFromLocalServer && IsLoopbackUrl(manifestUrl));
}

}  // namespace Veltra

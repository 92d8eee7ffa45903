#pragma once
// Ed25519 signatures of the remote manifest. veltra-bundle signs the exact bytes of ABFiles.txt
// and writes ABFiles.txt.sig beside it; the shell checks that signature against the public key
// of its package before it trusts a byte of the manifest.
//
// Text forms, all lower-case hexadecimal (upper case is read too), white space around the digits
// ignored, one line ending in a line feed when written:
//   ABFiles.txt.sig  the 64-byte detached signature: 128 digits
//   public key       32 bytes: 64 digits (the package setting "ManifestPublicKey", manifest.pub)
//   secret key       64 bytes: 128 digits (manifest.key; kept out of the package and the sources)
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace Veltra {

struct ManifestKeyPair {
  std::string publicKeyHex;
  std::string secretKeyHex;
};

// A fresh key pair from the system's random source.
[[nodiscard]] ManifestKeyPair GenerateManifestKeyPair();

// The text of ABFiles.txt.sig for `manifestBytes`. Throws std::invalid_argument when the secret key
// text is not a key.
[[nodiscard]] std::string SignManifest(std::string_view manifestBytes, std::string_view secretKeyHex);

// Whether the signature is valid, or why not (for the log). Never throws: malformed signature or
// key text is an invalid signature with its reason.
[[nodiscard]] Engine::Result<> CheckManifestSignature(std::string_view manifestBytes, std::string_view signatureFileBytes,
                                                      std::string_view publicKeyHex) noexcept;

// The package settings that decide whether the remote manifest must be signed.
struct ManifestTrustSettings {
  std::string publicKeyHex;                   // "ManifestPublicKey"
  bool allowUnsignedFromLocalServer = false;  // "AllowUnsignedManifestFromLocalServer" is "true"

  // From the running application's package settings (app.json "settings").
  [[nodiscard]] static ManifestTrustSettings FromPackage();
};

// True for http(s) URLs whose host is a loopback address: 127.x.x.x, [::1] or localhost.
[[nodiscard]] bool IsLoopbackUrl(std::string_view url);

// Whether the manifest at `manifestUrl` must carry a valid signature: always, except when the
// development switch is on and the URL names this machine.
[[nodiscard]] bool IsManifestSignatureRequired(const ManifestTrustSettings& settings, std::string_view manifestUrl);

}  // namespace Veltra

#pragma once
// The key files of `veltra-bundle keygen` and `build --key`: manifest.key holds the secret key
// (128 hexadecimal digits, owner-only permissions), manifest.pub the public key (64 digits), each
// one line. The public key goes into the package's app.json as the setting "ManifestPublicKey".
#include <filesystem>
#include <string>

namespace BundleTool {

struct KeyFiles {
  std::filesystem::path secretKey;
  std::filesystem::path publicKey;
};

// Writes a fresh key pair into `folder` (created if missing). Refuses, with BuildError, to replace
// an existing manifest.key: the manifests signed with it could not be signed again.
KeyFiles WriteKeyPair(const std::filesystem::path& folder);

// The secret key text of `file`; throws BuildError when it cannot be read or is not a key.
std::string ReadSecretKey(const std::filesystem::path& file);

// Writes `manifest` + ".sig", the signature of the file's exact bytes; throws BuildError.
void SignManifestFile(const std::filesystem::path& manifest, const std::string& secretKeyHex);

}  // namespace BundleTool

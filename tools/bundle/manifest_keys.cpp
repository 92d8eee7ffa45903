/*
 * Creates, checks and uses the key files for signing manifests. Key generation and signing
 * themselves come from the Veltra functions; the code here adds the file handling and turns the
 * failures it catches into BuildError with the path in the text. A key passes through
 * ReadSecretKey before SignManifestFile uses it.
 */
#include "manifest_keys.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "bundle_builder.h"
#include "engine/core/files.h"
#include "update/manifest_signature.h"

namespace BundleTool {
namespace {

// Created with owner-only permissions from the start, and never over an existing file, so the
// secret is not readable by others even for a moment.
void WriteNewSecretFile(const std::filesystem::path& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) throw BuildError(path.string() + " exists already; a key pair is never replaced (remove it yourself)");
    throw BuildError("cannot create " + path.string() + ": " + std::strerror(errno));
  }
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  // A statement of its own, so the descriptor is closed even when the write failed.
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    // A partial key left behind would make the next keygen stop at "exists already".
    std::filesystem::remove(path);
    throw BuildError("cannot write " + path.string());
  }
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  try {
    Engine::Files::WriteAtomically(path, text);
  } catch (const std::exception& problem) {
    throw BuildError("cannot write " + path.string() + ": " + problem.what());
  }
}

std::string ReadWhole(const std::filesystem::path& file, const std::string& what) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in.is_open() || in.bad()) throw BuildError(what + ": cannot read " + file.string());
  return std::move(text).str();
}

}  // namespace

KeyFiles WriteKeyPair(const std::filesystem::path& folder) {
  const KeyFiles files{folder / "manifest.key", folder / "manifest.pub"};
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw BuildError("cannot create " + folder.string() + ": " + error.message());
  const Veltra::ManifestKeyPair pair = Veltra::GenerateManifestKeyPair();
  // The secret goes first: if manifest.key exists this throws, and the manifest.pub belonging to
  // it isn't overwritten.
  WriteNewSecretFile(files.secretKey, pair.secretKeyHex + "\n");
  WriteText(files.publicKey, pair.publicKeyHex + "\n");
  return files;
}

std::string ReadSecretKey(const std::filesystem::path& file) {
  std::string text = ReadWhole(file, "--key");
  // A trial signature of an empty manifest checks the key's form, so a bad key is reported here
  // with its file name.
  try {
    (void)Veltra::SignManifest("", text);
  } catch (const std::invalid_argument& problem) {
    throw BuildError("--key: " + file.string() + ": " + problem.what());
  }
  return text;
}

void SignManifestFile(const std::filesystem::path& manifest, const std::string& secretKeyHex) {
  std::filesystem::path target = manifest;
  // Appends to the name, giving "ABFiles.txt.sig"; replace_extension would drop ".txt".
  target += ".sig";
  WriteText(target, Veltra::SignManifest(ReadWhole(manifest, "--manifest"), secretKeyHex));
}

}  // namespace BundleTool

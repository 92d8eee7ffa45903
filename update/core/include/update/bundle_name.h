#pragma once
// Bundle names arrive in manifests from the network and later become paths in persistent storage,
// so every name is checked before any code may join it to a folder.
//
// A valid name is relative, with "/" between segments: no empty segment ("a//b", "a/"), no "." or
// ".." segment, no leading "/", no "\", no ":" (drive letters, alternate streams), no "|" and no
// control character (NUL included).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Veltra {

// Why `name` is not a valid bundle name, or nothing when it is.
[[nodiscard]] std::optional<std::string> BundleNameProblem(std::string_view name);

// Throws ManifestError, saying what is wrong, when `name` is not a valid bundle name.
void CheckBundleName(std::string_view name);

// `folder` / `name` after checking `name`; throws ManifestError when it is not valid. The only way
// a bundle name becomes a path.
[[nodiscard]] std::filesystem::path BundlePath(const std::filesystem::path& folder, std::string_view name);

}  // namespace Veltra

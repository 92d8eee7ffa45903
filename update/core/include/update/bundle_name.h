#pragma once
// Bundle names arrive in manifests from the network and later become paths in persistent storage,
// so every name is checked before any code may join it to a folder.
//
// A valid name is relative, with "/" between segments: no empty segment ("a//b", "a/"), no "." or
// ".." segment, no leading "/", no "\", no ":" (drive letters, alternate streams), no "|" and no
// control character (NUL included). Its first segment is none of the names the update keeps
// beside the bundles (ReservedNames), in any letter case.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Veltra {

// The folder below the bundles' folder where downloads are received until verified; no bundle
// name can lead into it, so a file being received never lands on a bundle.
inline constexpr std::string_view StagingFolder = ".staging";
// First segments no bundle name may have: the local manifest, the signature published beside the
// server's manifest, and the staging folder.
inline constexpr std::string_view ReservedNames[] = {"ABFiles.txt", "ABFiles.txt.sig", StagingFolder};

// Why `name` is not a valid bundle name, or nothing when it is.
[[nodiscard]] std::optional<std::string> BundleNameProblem(std::string_view name);

// Throws ManifestError, saying what is wrong, when `name` is not a valid bundle name.
void CheckBundleName(std::string_view name);

// `folder` / `name` after checking `name`; throws ManifestError when it is not valid. The only way
// a bundle name becomes a path.
[[nodiscard]] std::filesystem::path BundlePath(const std::filesystem::path& folder, std::string_view name);
// The URL of the bundle `name` below `rootURL` (which ends in "/"): every byte of each segment
// other than letters, digits and "-._~" percent-encoded, so that a name holding " ", "#", "?" or
// "%" still names its file.
[[nodiscard]] std::string BundleURL(std::string_view rootURL, std::string_view name);
// Where the bundle `name` of `folder` is received before it replaces BundlePath(folder, name).
[[nodiscard]] std::filesystem::path StagingPath(const std::filesystem::path& folder, std::string_view name);

}  // namespace Veltra

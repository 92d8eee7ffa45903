#pragma once
// File helpers for everything the engine and the shell write to storage.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine::Files {

// The whole file. Throws std::runtime_error naming the file when it can not be read.
std::string ReadAll(const std::filesystem::path& path);

// Replaces `path` with `bytes` so that a crash at any moment leaves either the old file or the new
// one, never a torn one: the bytes go to a temporary file beside the target, which is flushed to
// the disk and then renamed over it. The folder must exist. Throws std::system_error naming the
// file on failure, after removing the temporary file.
void WriteAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace Engine::Files

/*
 * Finds assets by name and type below the package's Resources folder, and also decodes single
 * source files given by path. A named load first asks the cache in the running player's store,
 * then turns the name into a relative path, searches that one folder and decodes the match. Both
 * ways end in the same decoding step, which hands the asset to the store and turns failures into a
 * logged error and null.
 */
#include "engine/assets/builtin_resources.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "asset_codec_private.h"
#include "asset_store_private.h"
#include "engine/assets/asset_sources.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// The folder part of `name` below Resources/, refused when it could leave that folder.
std::optional<fs::path> SafeRelativePath(std::string_view name) {
  if (name.empty() || name.find('\\') != std::string_view::npos) return std::nullopt;
  fs::path relative;
  size_t start = 0;
  // Runs once more when start equals the size, so a trailing slash is seen as an empty segment.
  // "ui/icon" gives "ui" and "icon"; "ui/" gives "ui" and then an empty segment, which refuses the
  // name, as a leading or doubled slash does.
  while (start <= name.size()) {
    const size_t slash = std::min(name.find('/', start), name.size());
    const std::string_view segment = name.substr(start, slash - start);
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    relative /= segment;
    start = slash + 1;
  }
  return relative;
}

// The first file, in name order, whose name without its extension is the path's last segment and
// whose extension gives `type`.
std::optional<fs::path> FindResourceFile(const fs::path& relative, AssetType type) {
  const fs::path folder = fs::path(Application::PackagePath()) / "Resources" / relative.parent_path();
  std::error_code error;
  std::vector<fs::path> matches;
  // With the error code, a folder that can not be opened gives an empty range, so a missing folder
  // simply means no match.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const fs::path& file = entry.path();
    if (entry.is_regular_file(error) && file.stem() == relative.filename() && AssetTypeForExtension(file.extension().string()) == type) {
      matches.push_back(file);
    }
  }
  if (matches.empty()) return std::nullopt;
  // Directory order is unspecified; taking the smallest path makes the choice the same on each
  // run.
  return *std::ranges::min_element(matches);
}

// The asset of `type` decoded from `file`, adopted by the store; null with the error logged.
Asset* Decoded(const fs::path& file, AssetType type, std::string name, const std::string& source) {
  try {
    const std::string bytes = Files::ReadAll(file);
    return Internal::AssetStore::Current().Adopt(
        Internal::AssetCodec::Decode(type, std::move(name), std::vector<uint8_t>(bytes.begin(), bytes.end()), source));
  } catch (const std::exception& problem) {
    Log::Error(source + ": " + problem.what());
    return nullptr;
  }
}

}  // namespace

Asset* BuiltinResources::Load(std::string_view name, AssetType type) {
  Internal::AssetStore& store = Internal::AssetStore::Current();
  // This creates the entry even if the load then fails. An empty entry does not count as a hit, so
  // the next call searches again.
  Ref<Asset>& cached = store.BuiltinCache()[{std::string(name), type}];
  if (Asset* alive = cached.Get()) return alive;

  const std::optional<fs::path> relative = SafeRelativePath(name);
  if (!relative) return nullptr;
  const std::optional<fs::path> file = FindResourceFile(*relative, type);
  if (!file) return nullptr;
  // The asset is named after the last segment only: "ui/icon" is cached under its full name but
  // the asset is called "icon".
  cached = Decoded(*file, type, relative->filename().string(), "built-in resource " + file->string());
  return cached.Get();
}

// Bypasses the cache, so each call decodes the file anew and gives the store another asset.
Asset* LoadSourceFile(const std::filesystem::path& file, std::string name) {
  return Decoded(file, AssetTypeForExtension(file.extension().string()), std::move(name), file.string());
}

}  // namespace Engine

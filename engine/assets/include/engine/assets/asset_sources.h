#pragma once
// How source files become assets, shared by the bundle builder and the built-in resources: the
// asset type a file's extension gives, and the check that a payload decodes as its type.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/assets/asset.h"

namespace Engine {

// By extension, dot included and compared as written: .prefab ObjectTemplate, .scene Scene,
// .spriteatlas SpriteAtlas, .sprite Sprite, .mat Material, .texture Texture, .audio AudioClip,
// .asset DataAsset; everything else (.txt, .json, .csv, .bytes, none, ...) TextAsset.
AssetType AssetTypeForExtension(std::string_view extension);

// "" when `payload` decodes as an asset of `type`, else the reason it does not.
std::string CheckAssetPayload(AssetType type, std::span<const uint8_t> payload);

// The asset the source file `file` makes (of the type its extension gives), named `name`: decoded
// now and kept by the engine as a loaded asset is, until it is destroyed. Null, with an error logged
// that names the file, when the file can not be read or does not decode. Needs a running Player.
Asset* LoadSourceFile(const std::filesystem::path& file, std::string name);

}  // namespace Engine

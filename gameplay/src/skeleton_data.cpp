/*
 * Reads a skeleton description from JSON into typed lists and checks it while doing so. The
 * constructor does all the reading and throws on the first problem, so an asset that exists has
 * passed the checks. Bones are read before slots because slots are checked against the bone names.
 * The remaining functions look up an animation by name and compose asset names and paths.
 */
#include "gameplay/skeleton_data.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/serialize/json_values.h"
#include "shell/app_setting.h"

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("skeleton data: " + what); }

template <Engine::JsonValueType T>
void ReadOptional(const json& record, const char* member, T& out, const std::string& where) {
  const auto value = record.find(member);
  // An absent member keeps its default; one that is present but of the wrong type is an error.
  if (value != record.end() && !Engine::ReadJsonValue(*value, out))
    Fail(where + "\"" + member + "\" must be " + std::string(Engine::JsonTypeDescription<T>()));
}

// Each item of the optional array `member`, read by `readItem` from a JSON object.
template <class Item, class ReadItem>
void ReadList(const json& record, const char* member, std::vector<Item>& out, ReadItem readItem) {
  const auto value = record.find(member);
  if (value == record.end()) return;
  if (!value->is_array()) Fail(std::string("\"") + member + "\" must be an array of records");
  // Sized once before reading, so items do not move while the callbacks run. The bone name views
  // taken in the constructor depend on this.
  out.assign(value->size(), Item{});
  for (size_t i = 0; i < value->size(); ++i) {
    // Puts the position into the error text, for example "bones[2]: ".
    const std::string where = std::string(member) + "[" + std::to_string(i) + "]: ";
    if (!(*value)[i].is_object()) Fail(where + "must be a record");
    readItem((*value)[i], out[i], where);
  }
}

// The names of `items` are unique; `kind` names them in the error.
template <class Item>
void CheckUnique(const std::vector<Item>& items, const char* kind) {
  // The set holds views into the items' names, so nothing is copied. Two items that both leave out
  // their name share the default and count as duplicates.
  std::unordered_set<std::string_view> seen;
  for (const Item& item : items)
    if (!seen.insert(item.name).second) Fail("two " + std::string(kind) + " named \"" + item.name + "\"");
}

}  // namespace

SkeletonDataAsset::SkeletonDataAsset(std::string name, json data) : DataAsset(std::move(name), std::move(data)) {
  // Read back from the base class, since the `data` parameter has been moved from by now.
  const json& record = Data();
  ReadOptional(record, "scale", scale, "");
  ReadOptional(record, "defaultMix", defaultMix, "");
  // The contains() test has to come first: indexing a const JSON object with a missing key is
  // undefined.
  if (record.contains("atlasAssets") && !Engine::ReadJsonValue(record["atlasAssets"], atlasAssets))
    Fail("\"atlasAssets\" must be an array of strings");
  if (record.contains("skins") && !Engine::ReadJsonValue(record["skins"], skins)) Fail("\"skins\" must be an array of strings");

  std::unordered_set<std::string_view> boneNames;
  ReadList(record, "bones", bones, [&](const json& item, Bone& bone, const std::string& where) {
    ReadOptional(item, "name", bone.name, where);
    ReadOptional(item, "parent", bone.parent, where);
    // Parents must come before their children, so "root" followed by "arm" with parent "root"
    // passes and the reverse order fails. This also rules out cycles and lets a single forward
    // pass meet parents first.
    if (!bone.parent.empty() && !boneNames.contains(bone.parent))
      Fail(where + "the parent \"" + bone.parent + "\" is no bone listed before it");
    // Added after the parent check, so a bone cannot name itself as its parent.
    boneNames.insert(bone.name);
  });
  CheckUnique(bones, "bones");
  ReadList(record, "slots", slots, [&](const json& item, Slot& slot, const std::string& where) {
    ReadOptional(item, "name", slot.name, where);
    ReadOptional(item, "bone", slot.bone, where);
    ReadOptional(item, "attachment", slot.attachment, where);
    // Unlike a bone's parent, the slot's bone may not be left empty unless a bone has that very
    // name.
    if (!boneNames.contains(slot.bone)) Fail(where + "the bone \"" + slot.bone + "\" is none of the skeleton's");
  });
  CheckUnique(slots, "slots");
  ReadList(record, "animations", animations, [](const json& item, Animation& animation, const std::string& where) {
    ReadOptional(item, "name", animation.name, where);
    ReadOptional(item, "duration", animation.duration, where);
    if (animation.duration < 0) Fail(where + "\"duration\" must not be negative");
  });
  CheckUnique(animations, "animations");
}

const SkeletonDataAsset::Animation* SkeletonDataAsset::FindAnimation(std::string_view animationName) const {
  // A linear search for the exact name. The pointer refers into the list, so it is valid only
  // while the asset lives and the list is unchanged.
  const auto found = std::ranges::find(animations, animationName, &Animation::name);
  return found == animations.end() ? nullptr : &*found;
}

std::string SkeletonDataAsset::AssetName(std::string_view skeletonName) {
  return std::string(skeletonName) + std::string(Veltra::AppSetting::SkeletonDataName);
}

std::string SkeletonDataAsset::BundlePath(std::string_view skeletonName) {
  // The parts are joined without separators, so the directory constant has to bring its own
  // trailing one.
  return std::string(Veltra::AppSetting::SkeletonDataAssetDir) + AssetName(skeletonName) +
         std::string(Veltra::AppSetting::SkeletonDataExtName);
}

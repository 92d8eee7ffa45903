#pragma once
// Skeletal-animation data as an asset: what a skeleton is made of (bones, slots, skins), the
// animations it has and how long each runs, the atlases its attachments are drawn from, and the
// scale and mix time it is shown with. The data only: nothing here poses or plays a skeleton.
//
// A skeleton's data lies in the bundle folder AppSetting::SkeletonDataAssetDir, named after the
// skeleton with AppSetting::SkeletonDataName and AppSetting::SkeletonDataExtName appended
// ("SkeletonAnimation/Hero_SkeletonData.asset", asset "Hero_SkeletonData"). It is a data asset
// record:
//
//   { "class": "SkeletonDataAsset", "scale": 0.01, "defaultMix": 0.2, "atlasAssets": ["Hero"],
//     "bones": [ { "name": "root" }, { "name": "body", "parent": "root" } ],
//     "slots": [ { "name": "body", "bone": "body", "attachment": "body_0" } ],
//     "skins": ["default"],
//     "animations": [ { "name": "walk", "duration": 0.8 } ] }
//
// Every member is optional. A bone's parent must be a bone listed before it, a slot's bone a bone
// of the skeleton, a duration not negative, and names unique within their list; a record that
// breaks this (or has a member of the wrong shape) fails the load.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_types.h"

class SkeletonDataAsset : public Engine::DataAsset {
 public:
  static constexpr const char* kClassName = "SkeletonDataAsset";

  struct Bone {
    std::string name;
    std::string parent;  // "" for the root
  };
  struct Slot {
    std::string name;
    std::string bone;
    std::string attachment;  // shown at setup; "" for none
  };
  struct Animation {
    std::string name;
    float duration = 0;  // seconds
  };

  // Throws std::runtime_error naming what is wrong.
  SkeletonDataAsset(std::string name, nlohmann::json data);

  float scale = 1;
  // Seconds over which one animation blends into the next unless a pair says otherwise.
  float defaultMix = 0;
  std::vector<std::string> atlasAssets;
  std::vector<Bone> bones;
  std::vector<Slot> slots;
  std::vector<std::string> skins;
  std::vector<Animation> animations;

  // The animation of that name, or null.
  [[nodiscard]] const Animation* FindAnimation(std::string_view animationName) const;

  // Where the data of the skeleton `skeletonName` lies, by the settings' folder and names.
  [[nodiscard]] static std::string AssetName(std::string_view skeletonName);
  [[nodiscard]] static std::string BundlePath(std::string_view skeletonName);
};

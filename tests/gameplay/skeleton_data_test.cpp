// Skeleton data records read into SkeletonDataAsset: defaults, and the records that fail the load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "gameplay/skeleton_data.h"

namespace {

using ::testing::HasSubstr;

// Parses a JSON text and builds a skeleton asset from it under a fixed asset name, so each test
// needs only the record. A good record is checked through the asset's fields, while a bad one must
// make the constructor throw a std::runtime_error whose message holds the expected reason.
SkeletonDataAsset Read(std::string_view record) { return SkeletonDataAsset("Hero_SkeletonData", nlohmann::json::parse(record)); }

TEST(SkeletonDataTest, AnEmptyRecordIsAnEmptySkeletonAtScaleOne) {
  // Only the class is given, so the values checked below are the defaults for absent fields.
  const SkeletonDataAsset skeleton = Read(R"({ "class": "SkeletonDataAsset" })");
  EXPECT_EQ(skeleton.scale, 1);
  EXPECT_EQ(skeleton.defaultMix, 0);
  EXPECT_TRUE(skeleton.bones.empty());
  EXPECT_EQ(skeleton.FindAnimation("walk"), nullptr);
}

TEST(SkeletonDataTest, ItsPlaceFollowsTheSettings) {
  EXPECT_EQ(SkeletonDataAsset::BundlePath("Hero"), "SkeletonAnimation/Hero_SkeletonData.asset");
  EXPECT_EQ(SkeletonDataAsset::AssetName("Hero"), "Hero_SkeletonData");
}

TEST(SkeletonDataTest, RecordsThatBreakTheSkeletonsRulesFailWithTheReason) {
  // Each row pairs a record that breaks one rule with the part of the message that must name it.
  const struct {
    const char* record;
    const char* reason;
  } cases[] = {
      {R"({ "bones": [ { "name": "arm", "parent": "body" }, { "name": "body" } ] })",
       "bones[0]: the parent \"body\" is no bone listed before it"},
      {R"({ "bones": [ { "name": "root" }, { "name": "root" } ] })", "two bones named \"root\""},
      {R"({ "slots": [ { "name": "hat", "bone": "head" } ] })", "slots[0]: the bone \"head\" is none of the skeleton's"},
      {R"({ "animations": [ { "name": "walk", "duration": -1 } ] })", "animations[0]: \"duration\" must not be negative"},
      {R"({ "animations": [ { "name": "walk" }, { "name": "walk" } ] })", "two animations named \"walk\""},
      {R"({ "scale": "big" })", "\"scale\" must be a number"},
      {R"({ "skins": "default" })", "\"skins\" must be an array of strings"},
      {R"({ "bones": {} })", "\"bones\" must be an array of records"},
  };
  for (const auto& c : cases) {
    try {
      Read(c.record);
      // Reached only when the constructor accepted the record. An exception of another type, such
      // as the JSON library's own parse error, is not caught below and fails the test as well.
      ADD_FAILURE() << c.record << " was read";
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.reason)) << c.record;
    }
  }
}

}  // namespace

// ImageSpriteIndex and SpriteColorGroup: groups of UI images and world sprites switched together.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/renderers.h"
#include "ui/image_sprite_index.h"
#include "ui/sprite_color_group.h"
#include "widget_test_support.h"

namespace Engine::Testing {
namespace {

// Checks two group components that switch several targets through one call, each target with its
// own list of names. The tests build the objects, call the setter and read back the sprite of each
// target. Lists may differ in length, so an index can fit one target and be out of range for the
// next; the setter then throws with the earlier targets already switched.
class SpriteSwitchTest : public WidgetTest {};

TEST_F(SpriteSwitchTest, ImagesSwitchToTheIndexedSpriteInListOrder) {
  auto* icon = MakeImage("Icon", canvasObject, {0, 0}, {50, 50})->GetComponent<Image>();
  auto* frame = MakeImage("Frame", canvasObject, {0, 0}, {60, 60})->GetComponent<Image>();
  auto* group = SceneObject::Create("Tab")->AddComponent<ImageSpriteIndex>();
  group->ImageList = {{icon, {"icon_off", "icon_on", "icon_locked"}}, {frame, {"frame_off", "frame_on"}}};

  group->SetIndex(1);
  EXPECT_EQ(group->Index, 1);
  EXPECT_EQ(icon->Sprite(), "icon_on");
  EXPECT_EQ(frame->Sprite(), "frame_on");

  // Beyond the second list: the first entry has switched, the second has not.
  EXPECT_THROW(group->SetIndex(2), std::out_of_range);
  // Index already holds 2 although the call threw, so the new value is stored before the walk over
  // the list fails.
  EXPECT_EQ(group->Index, 2);
  EXPECT_EQ(icon->Sprite(), "icon_locked");
  EXPECT_EQ(frame->Sprite(), "frame_on");
  EXPECT_THROW(group->SetIndex(-1), std::out_of_range);

  // An entry whose image is gone is passed over.
  SceneObject::Destroy(&icon->Owner());
  group->SetIndex(0);
  EXPECT_EQ(frame->Sprite(), "frame_off");
}

TEST_F(SpriteSwitchTest, SpritesSwitchWithoutKeepingTheIndex) {
  auto* body = SceneObject::Create("Body")->AddComponent<SpriteRenderer>();
  auto* hat = SceneObject::Create("Hat")->AddComponent<SpriteRenderer>();
  auto* group = SceneObject::Create("Skin")->AddComponent<SpriteColorGroup>();
  group->ColorList = {{body, {{"units", "body_red"}, {"units", "body_blue"}}}, {hat, {{"", "hat_red"}}}};

  group->SetColorIndex(0);
  EXPECT_EQ(body->Sprite(), (SpriteReference{"units", "body_red"}));
  EXPECT_EQ(hat->Sprite(), (SpriteReference{"", "hat_red"}));

  // Index 1 fits the body's list of two but not the hat's list of one. The body turns blue before
  // the throw and the hat keeps red.
  EXPECT_THROW(group->SetColorIndex(1), std::out_of_range);
  EXPECT_EQ(body->Sprite(), (SpriteReference{"units", "body_blue"}));
  EXPECT_EQ(hat->Sprite(), (SpriteReference{"", "hat_red"}));
}

}  // namespace
}  // namespace Engine::Testing

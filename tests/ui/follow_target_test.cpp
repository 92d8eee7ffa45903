// UIFollowTarget: a label placed over a world object through the world camera, frame by frame.
#include <gtest/gtest.h>

#include "ui/ui_follow_target.h"
#include "widget_test_support.h"

namespace Engine::Testing {
namespace {

// Each test moves the target, the camera or the label's parent, steps the player once and compares
// the label's anchored position with the projected point. In this setup one world unit is 200
// canvas units, measured from the canvas centre. The follower updates during the step, so changes
// made between steps show only after the next one.
class FollowTargetTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    target = SceneObject::Create("Enemy");
    label = MakePanel("HpBar", canvasObject, {0, 0}, {80, 20});
    follow = label->AddComponent<UIFollowTarget>();
  }

  RectTransform* LabelRect() const { return label->GetComponent<RectTransform>(); }

  SceneObject* target = nullptr;
  SceneObject* label = nullptr;
  UIFollowTarget* follow = nullptr;
};

TEST_F(FollowTargetTest, TakesItsPartsBeforeTheFirstFrame) {
  auto* uiCamera = SceneObject::Create("UI Camera")->AddComponent<Camera>();
  canvas->SetCamera(uiCamera);
  player->Step(kFrame);
  EXPECT_EQ(follow->owner.Get(), LabelRect());
  EXPECT_EQ(follow->mainCamera.Get(), camera);
  EXPECT_EQ(follow->uiCamera.Get(), uiCamera);
}

TEST_F(FollowTargetTest, StaysOverTheTargetWhileItAndTheCameraMove) {
  follow->Target = target;
  target->GetTransform().SetPosition({1, 2, 0});
  player->Step(kFrame);
  // World (1, 2) times 200 gives (200, 400).
  ExpectNear(follow->pos, {200, 400});
  ExpectNear(LabelRect()->AnchoredPosition(), {200, 400});

  follow->OffSet = {0, -1, 0};
  target->GetTransform().SetPosition({-1, 2, 0});
  player->Step(kFrame);
  // The offset is added in world space before projection: (-1, 2 - 1) gives (-200, 200).
  ExpectNear(LabelRect()->AnchoredPosition(), {-200, 200});

  camera->GetTransform().SetPosition({-1, 0, -10});
  player->Step(kFrame);
  // The camera now has the target's x, so the label is centred horizontally.
  ExpectNear(LabelRect()->AnchoredPosition(), {0, 200});
}

TEST_F(FollowTargetTest, PositionIsInTheParentRectsSpace) {
  SceneObject* panel = MakePanel("Panel", canvasObject, {100, -300}, {400, 400});
  LabelRect()->SetParent(panel, false);
  follow->Target = target;
  target->GetTransform().SetPosition({1, 0, 0});
  player->Step(kFrame);
  // The target projects to (200, 0) on the canvas; taking off the panel's (100, -300) leaves (100,
  // 300).
  ExpectNear(LabelRect()->AnchoredPosition(), {100, 300});
  // The label's world position is the target's screen point.
  const Vector3 world = label->GetTransform().Position();
  ExpectNear({world.x, world.y}, {700, 1000});
}

TEST_F(FollowTargetTest, ResetMainCameraTakesTheNewPrimaryCamera) {
  follow->Target = target;
  player->Step(kFrame);
  auto* cutscene = SceneObject::Create("Cutscene Camera")->AddComponent<Camera>();
  cutscene->SetPrimary(true);
  cutscene->GetTransform().SetPosition({2, 0, -10});
  player->Step(kFrame);
  // The follower keeps the camera it took at first, even when another becomes primary, until
  // ResetMainCamera is called.
  ExpectNear(LabelRect()->AnchoredPosition(), {0, 0});  // still the old camera
  follow->ResetMainCamera();
  player->Step(kFrame);
  EXPECT_EQ(follow->mainCamera.Get(), cutscene);
  // The new camera stands at x = 2 and the target at 0, so the label lands at -2 * 200 = -400.
  ExpectNear(LabelRect()->AnchoredPosition(), {-400, 0});
}

TEST_F(FollowTargetTest, WithoutTargetOrCameraTheElementStaysWhereItIs) {
  LabelRect()->SetAnchoredPosition({30, 40});
  player->Step(kFrame);
  ExpectNear(LabelRect()->AnchoredPosition(), {30, 40});

  // A destroyed target is no target.
  follow->Target = target;
  SceneObject::Destroy(target);
  player->Step(kFrame);
  ExpectNear(LabelRect()->AnchoredPosition(), {30, 40});

  // A live target at the world origin would pull the label to (0, 0), so staying at (30, 40) shows
  // that the lost camera alone stops the update.
  follow->Target = SceneObject::Create("Other");
  SceneObject::Destroy(camera);
  player->Step(kFrame);
  ExpectNear(LabelRect()->AnchoredPosition(), {30, 40});
}

}  // namespace
}  // namespace Engine::Testing

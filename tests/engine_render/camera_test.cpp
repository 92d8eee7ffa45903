// The camera's conversions between screen, viewport and world, and which camera is the primary one.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine_test_support.h"

namespace Engine {
namespace {

// Checks an orthographic camera's coordinate conversions against values worked out by hand, then
// walks the choice of primary camera through flagging, disabling, deactivating and destroying.
// Conversions depend on the camera's world position, its size and the global screen resolution, so
// tests set these before converting. This helper allows x and y a rounding error of 1e-3 but holds
// z to 1e-6, because the conversions are expected to pass z through unchanged.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

class CameraTest : public Testing::PlayerTest {
 protected:
  Camera* MakeCamera(const std::string& name) { return SceneObject::Create(name)->AddComponent<Camera>(); }
};

TEST_F(CameraTest, ConvertsKnownPointsForSeveralScreensAndSizes) {
  struct Case {
    int width, height;
    float size;
    Vector3 position;
  };
  // Portrait, landscape and square screens, so that a swapped width and height would show.
  const Case cases[] = {
      {1080, 1920, 5, {0, 0, -10}},
      {1920, 1080, 3.2f, {12.5f, -4, 0}},
      {800, 800, 10, {-100, 250, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " size " << c.size);
    Screen::SetResolution(c.width, c.height);
    Camera* camera = MakeCamera("camera");
    camera->SetOrthographicSize(c.size);
    camera->GetTransform().SetPosition(c.position);
    const float w = static_cast<float>(c.width);
    const float h = static_cast<float>(c.height);
    // The size is half the view's height; the width follows from the aspect. In the first case 5 *
    // 1080 / 1920 gives 2.8125.
    const float halfWidth = c.size * w / h;

    // The screen's centre is the camera's position; its edges lie `size` and `size * aspect` away.
    ExpectNear(camera->ScreenToWorldPoint({w / 2, h / 2, 7}), {c.position.x, c.position.y, 7});
    ExpectNear(camera->ScreenToWorldPoint({w / 2, h, 0}), {c.position.x, c.position.y + c.size, 0});
    ExpectNear(camera->ScreenToWorldPoint({0, 0, 0}), {c.position.x - halfWidth, c.position.y - c.size, 0});
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 2}), {c.position.x + halfWidth, c.position.y + c.size, 2});
    // Viewport coordinates run from 0 at the bottom left to 1 at the top right, so the middle of
    // the top edge is (0.5, 1).
    ExpectNear(camera->WorldToViewportPoint({c.position.x, c.position.y + c.size, -1}), {0.5f, 1, -1});
    ExpectNear(camera->ScreenToViewportPoint({w / 4, h, 1}), {0.25f, 1, 1});

    const Rect view = camera->WorldView();
    EXPECT_NEAR(view.width, 2 * halfWidth, 1e-3f);
    EXPECT_NEAR(view.YMax(), c.position.y + c.size, 1e-3f);

    // Round trips both ways.
    for (const Vector3 screen : {Vector3{0, 0, 1}, Vector3{w * 0.3f, h * 0.8f, -2}, Vector3{w, h, 0}}) {
      ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen)), screen);
    }
    // In the first case a world unit is 1920 / (2 * 5) = 192 pixels, so this point lands on screen
    // pixel (828, 528) before coming back.
    const Vector3 world{c.position.x + 1.5f, c.position.y - 2.25f, 4};
    ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world);
    SceneObject::Destroy(&camera->Owner());
  }
}

TEST_F(CameraTest, FollowsItsWorldPositionAndTheCurrentScreenSize) {
  Screen::SetResolution(1000, 500);
  SceneObject* rig = SceneObject::Create("rig");
  rig->GetTransform().SetPosition({10, 20, 0});
  Camera* camera = MakeCamera("camera");
  camera->Owner().SetParent(rig, false);
  // Local to the rig, so the camera's world position is (11, 22).
  camera->GetTransform().SetLocalPosition({1, 2, 0});
  camera->SetOrthographicSize(2);

  ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, 0}), {11, 22, 0});
  // Half the view's width is 2 * 1000 / 500 = 4, which puts the right edge at 11 + 4 = 15.
  ExpectNear(camera->ViewportToWorldPoint({1, 0.5f, 0}), {15, 22, 0});
  Screen::SetResolution(500, 1000);
  // Nothing on the camera was touched, yet the half width is now 2 * 500 / 1000 = 1: the aspect
  // must be read at each conversion, not kept from an earlier one.
  ExpectNear(camera->ViewportToWorldPoint({1, 0.5f, 0}), {12, 22, 0});
}

TEST_F(CameraTest, PrimaryIsTheFirstFlaggedEnabledCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::Primary(), nullptr);
  Camera* first = MakeCamera("first");
  Camera* second = MakeCamera("second");
  Camera* third = MakeCamera("third");
  EXPECT_EQ(Camera::Primary(), first);

  // Flagged in reverse of creation order, so the two orders give different answers.
  third->SetPrimary(true);
  second->SetPrimary(true);
  EXPECT_EQ(Camera::Primary(), second);  // creation order, not flagging order
  // A disabled camera keeps its flag but is passed over.
  second->SetEnabled(false);
  EXPECT_EQ(Camera::Primary(), third);
  // Deactivating the owner rules a camera out just as disabling it does; with no flagged candidate
  // left, the unflagged first one is chosen.
  third->Owner().SetActive(false);
  EXPECT_EQ(Camera::Primary(), first);

  // Destroys the component alone. It must stop counting at once, before a frame runs, and the
  // other two are still disabled or inactive, so none remains.
  SceneObject::Destroy(first);
  EXPECT_EQ(Camera::Primary(), nullptr);
  // After the frame has released `first`, the list must not hold it any more.
  player->Step(Testing::kShortFrame);
  EXPECT_EQ(Camera::Primary(), nullptr);
  second->SetEnabled(true);
  EXPECT_EQ(Camera::Primary(), second);
}

}  // namespace
}  // namespace Engine

// UIPolygonImage: a polygon-shaped hit area, reached through the event router.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "ui/polygon_collider.h"
#include "ui/ui_polygon_image.h"
#include "widget_test_support.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

// The lower-left half of a 200 x 200 square centred on the screen.
const std::vector<Vector2> kTriangle{{-100, -100}, {100, -100}, {-100, 100}};
// Relative to the centre the triangle covers the part of the square where x + y <= 0. (-50, -50)
// sums to -100 and is inside; (50, 50) sums to 100 and is outside, though still within the 200 x
// 200 rectangle.
const Vector2 kInTriangle = kScreenCentre + Vector2{-50, -50};
const Vector2 kInRectOnly = kScreenCentre + Vector2{50, 50};

// The area lies over a larger background, and each has a Probe that writes to the shared journal.
// A click that the polygon doesn't take reaches the background, so the name in the journal tells a
// hit from a miss.
class PolygonImageTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    SceneObject* background = MakeImage("Background", canvasObject, {0, 0}, {600, 600});
    background->AddComponent<Probe>(journal, "background");
    area = MakePanel("Area", canvasObject, {0, 0}, {200, 200});
    image = area->AddComponent<UIPolygonImage>();
    area->AddComponent<Probe>(journal, "area");
  }

  void Click(Vector2 at) {
    MouseFrame(at);
    MouseButtonFrame(at, true);
    MouseButtonFrame(at, false);
  }
  // Taking the journal also empties it, so each call reports just the clicks since the last one.
  // Other recorded events are dropped.
  std::vector<std::string> Clicks() {
    std::vector<std::string> clicks;
    for (const std::string& entry : Take(journal)) {
      if (entry.ends_with(".click")) clicks.push_back(entry);
    }
    return clicks;
  }

  SceneObject* area = nullptr;
  UIPolygonImage* image = nullptr;
};

TEST_F(PolygonImageTest, OnlyThePolygonTakesTheClick) {
  area->AddComponent<PolygonCollider>()->points = kTriangle;
  // Overlay and camera canvases alike: the engine lays both out in screen pixels.
  for (Camera* eventCamera : {static_cast<Camera*>(nullptr), camera}) {
    SCOPED_TRACE(eventCamera ? "camera canvas" : "overlay canvas");
    canvas->SetCamera(eventCamera);
    Click(kInTriangle);
    EXPECT_THAT(Clicks(), ElementsAre("area.click"));
    Click(kInRectOnly);
    EXPECT_THAT(Clicks(), ElementsAre("background.click"));
  }
  // Nothing was assigned, so the image found the collider on its own object and stored it.
  EXPECT_EQ(image->areaPolygon.Get(), area->GetComponent<PolygonCollider>());
}

TEST_F(PolygonImageTest, FollowsThePolygonWhenTheAreaMoves) {
  area->AddComponent<PolygonCollider>()->points = kTriangle;
  // Relative to the moved area, (50, 50) becomes (-50, -50) and is now inside, while (-50, -50)
  // becomes (-150, -150) and is outside.
  area->GetComponent<RectTransform>()->SetAnchoredPosition({100, 100});
  Click(kInTriangle);
  EXPECT_THAT(Clicks(), ElementsAre("background.click"));
  Click(kInRectOnly);
  EXPECT_THAT(Clicks(), ElementsAre("area.click"));
}

// Without a polygon the image takes no clicks at all; it doesn't fall back to its rectangle.
TEST_F(PolygonImageTest, AnAssignedPolygonIsUsedAndNoPolygonIsNoHit) {
  Click(kInTriangle);
  EXPECT_THAT(Clicks(), ElementsAre("background.click"));

  // A polygon kept on another object, offset so that its triangle is the upper-right half.
  SceneObject* shapes = MakePanel("Shapes", canvasObject, {0, 0}, {0, 0});
  auto* polygon = shapes->AddComponent<PolygonCollider>();
  polygon->points = {{100, 100}, {-100, 100}, {100, -100}};
  image->areaPolygon = polygon;
  Click(kInRectOnly);
  EXPECT_THAT(Clicks(), ElementsAre("area.click"));
  Click(kInTriangle);
  EXPECT_THAT(Clicks(), ElementsAre("background.click"));
}

TEST_F(PolygonImageTest, TheOffsetShiftsThePolygon) {
  auto* polygon = area->AddComponent<PolygonCollider>();
  polygon->points = kTriangle;
  // The rectangle stays put this time and only the polygon moves. (50, 50) minus the offset is
  // (-50, -50), which is inside.
  polygon->offset = {100, 100};
  Click(kInRectOnly);
  EXPECT_THAT(Clicks(), ElementsAre("area.click"));
  Click(kInTriangle);
  EXPECT_THAT(Clicks(), ElementsAre("background.click"));
}

}  // namespace
}  // namespace Engine::Testing

// Rect layout: anchors, offsets and pivots in nested rects, re-parenting, the canvas and its
// scaler, and the aspect-ratio fitter. The screen is 1000 x 2000, so the canvas centre is at
// (500, 1000) and world space is screen pixels.
#include <gtest/gtest.h>

#include "engine/ui/aspect_ratio_fitter.h"
#include "ui_test_support.h"

namespace Engine::Testing {
namespace {

struct Corners {
  Vector2 bottomLeft, topRight;
};

// Corners 0 and 2 are the bottom-left and top-right, which fully describe a rect that is not
// rotated.
Corners CornersOf(const RectTransform& rect) {
  const auto corners = rect.WorldCorners();
  return {{corners[0].x, corners[0].y}, {corners[2].x, corners[2].y}};
}

void ExpectCorners(const RectTransform& rect, Corners expected) {
  const Corners actual = CornersOf(rect);
  ExpectNear(actual.bottomLeft, expected.bottomLeft);
  ExpectNear(actual.topRight, expected.topRight);
}

class LayoutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Centred on the canvas, the parent covers (300, 900) to (700, 1100), the base for the
    // expected corners in the tests below.
    parentObject = MakePanel("Parent", canvasObject, {0, 0}, {400, 200});
    parent = parentObject->GetComponent<RectTransform>();
    childObject = MakePanel("Child", parentObject, {0, 0}, {100, 100});
    child = childObject->GetComponent<RectTransform>();
  }

  SceneObject* parentObject = nullptr;
  RectTransform* parent = nullptr;
  SceneObject* childObject = nullptr;
  RectTransform* child = nullptr;
};

TEST_F(LayoutTest, CanvasCoversTheScreen) {
  const auto* rect = canvasObject->GetComponent<RectTransform>();
  // A rect is given relative to its own pivot, so a centred canvas starts at minus half its size,
  // while its corners are in screen pixels.
  ExpectRect(rect->GetRect(), {-500, -1000, 1000, 2000});
  ExpectCorners(*rect, {{0, 0}, {1000, 2000}});
  // The parent (400 x 200, centred) has its rect around its pivot.
  ExpectRect(parent->GetRect(), {-200, -100, 400, 200});
}

struct LayoutCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Corners world;
};

TEST_F(LayoutTest, AnchorsPivotAndPositionPlaceTheRectInsideItsParent) {
  // The parent spans (300, 900) to (700, 1100) on screen.
  const LayoutCase cases[] = {
      {"pinned bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {{310, 920}, {360, 980}}},
      {"pinned top-right by its top-right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 20}, {{675, 1075}, {695, 1095}}},
      {"stretched both ways", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {{310, 920}, {670, 1060}}},
      {"stretched across, pivot at the bottom", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 0}, {-100, 30}, {{350, 1000}, {650, 1030}}},
  };
  // Case three as an example: the size is the parent's 400 x 200 plus (-40, -60), or 360 x 140,
  // and the centre is (500, 1000) + (-10, -10) = (490, 990), giving (310, 920) to (670, 1060). The
  // cases share one child, so each sets all five properties.
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    child->SetAnchorMin(c.anchorMin);
    child->SetAnchorMax(c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetAnchoredPosition(c.anchoredPosition);
    child->SetSizeDelta(c.sizeDelta);
    ExpectCorners(*child, c.world);
  }
}

TEST_F(LayoutTest, OffsetsMoveOneCornerAndKeepTheOther) {
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 1});
  child->SetOffsetMin({10, 20});
  child->SetOffsetMax({-30, -40});
  // The size delta is the max offset minus the min offset: (-30 - 10, -40 - 20). With a centred
  // pivot the position is the min offset plus half of that: (10 - 20, 20 - 30) = (-10, -10).
  ExpectNear(child->SizeDelta(), {-40, -60});
  ExpectNear(child->AnchoredPosition(), {-10, -10});
  ExpectNear(child->OffsetMin(), {10, 20});
  ExpectNear(child->OffsetMax(), {-30, -40});
  ExpectCorners(*child, {{310, 920}, {670, 1060}});

  // Only the bottom-left corner goes back to the parent's corner; size and position both change to
  // hold the top-right in place.
  child->SetOffsetMin({0, 0});
  ExpectCorners(*child, {{300, 900}, {670, 1060}});
}

TEST_F(LayoutTest, StretchedChildrenFollowTheirParentAndTheScreen) {
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 1});
  child->SetSizeDelta({-20, -20});
  // The child follows at once, with no frame stepped. The parent now spans x from 100 to 900, and
  // a size delta of -20 takes 10 off each side.
  parent->SetSizeDelta({800, 200});
  ExpectCorners(*child, {{110, 910}, {890, 1090}});

  // A full-screen parent, then a smaller screen: the canvas catches up in the next frame.
  parent->SetAnchorMin({0, 0});
  parent->SetAnchorMax({1, 1});
  parent->SetSizeDelta({0, 0});
  Screen::SetResolution(500, 1000);
  player->Step(kFrame);
  ExpectRect(canvasObject->GetComponent<RectTransform>()->GetRect(), {-250, -500, 500, 1000});
  ExpectCorners(*child, {{10, 10}, {490, 990}});
}

TEST_F(LayoutTest, ReparentingKeepingWorldPlacementKeepsTheRectOnScreen) {
  // The new parent is elsewhere and scaled twice, so both position and size must be re-expressed.
  SceneObject* other = MakePanel("Other", canvasObject, {200, 300}, {400, 400});
  // On screen the new parent is 800 x 800, centred on (700, 1300).
  other->GetTransform().SetLocalScale({2, 2, 2});
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 1});
  child->SetSizeDelta({-20, -20});
  const Corners before = CornersOf(*child);

  // The child's scale becomes 0.5 to cancel the new parent's 2, so its width stays 380 in local
  // units and on screen. The anchors are kept, which means that the size delta has to absorb the
  // different parent size: the height needs 180 - 400 = -220.
  child->SetParent(other, true);
  EXPECT_EQ(childObject->Parent(), other);
  ExpectCorners(*child, before);
  ExpectNear(child->AnchorMax(), {1, 1});
  EXPECT_NEAR(child->GetRect().width, 380, 1e-3f);
  EXPECT_NEAR(childObject->GetTransform().LocalScale().x, 0.5f, 1e-6f);
}

TEST_F(LayoutTest, ReparentingKeepingLocalPlacementLaysTheRectOutInTheNewParent) {
  SceneObject* other = MakePanel("Other", canvasObject, {200, 300}, {400, 400});
  other->GetTransform().SetLocalScale({2, 2, 2});
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 1});
  child->SetSizeDelta({-20, -20});

  // Anchors, position and size delta are kept as numbers and applied to the new parent: 400 - 20 =
  // 380 local units, or 760 pixels at scale 2, so x runs over 700 ± 380.
  child->SetParent(other, false);
  ExpectNear(child->SizeDelta(), {-20, -20});
  ExpectNear(child->AnchoredPosition(), {0, 0});
  // Other's centre is at (700, 1300); its rect is 400 x 400 local, 800 x 800 on screen.
  ExpectCorners(*child, {{320, 920}, {1080, 1680}});
}

struct ScaleCase {
  Vector2 screen;
  float match;
  float scale;
};

// The blend is a weighted geometric mean of the two ratios. For 800 x 2400 at match 0.25 the
// ratios are 1 and 4, and 4 to the power 0.25 is 1.41421. No fixture is needed because the
// function works on its arguments alone.
TEST(CanvasScalerBlend, BlendsTheWidthAndHeightRatiosInLogSpace) {
  const Vector2 reference{800, 600};
  const ScaleCase cases[] = {
      {{1600, 1200}, 0, 2},          {{1600, 1200}, 1, 2},    // same ratio on both axes
      {{1600, 600}, 0, 2},           {{1600, 600}, 1, 1},     // the matched axis decides
      {{1600, 600}, 0.5f, 1.41421f},                          // geometric mean, not 1.5
      {{400, 1200}, 0.5f, 1},                                 // halves and doubles cancel
      {{800, 2400}, 0.25f, 1.41421f},
      {{1600, 600}, 7, 1},                                    // match is clamped to 1
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    EXPECT_NEAR(CanvasScaler::BlendedScale(c.screen, reference, c.match), c.scale, 1e-4f);
  }
  // A reference size of zero on one axis gives scale 1 instead of a division by zero.
  EXPECT_EQ(CanvasScaler::BlendedScale({1600, 600}, {0, 600}, 0), 1);
}

TEST_F(LayoutTest, ScalerSizesTheCanvasInReferenceUnits) {
  auto* scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler->SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({500, 1000});
  // Both axes have the ratio 2 here (1000 / 500 and 2000 / 1000), so the match setting has no
  // influence on this result.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
  ExpectRect(canvasObject->GetComponent<RectTransform>()->GetRect(), {-250, -500, 500, 1000});
  // A 100 x 100 panel in reference units covers 200 x 200 pixels.
  ExpectCorners(*child, {{400, 900}, {600, 1100}});

  Screen::SetResolution(2000, 2000);
  player->Step(kFrame);
  // The ratios now differ, 2000 / 500 = 4 and 2000 / 1000 = 2, and with match left at its default
  // the width decides. The canvas then measures 2000 / 4 = 500 units each way.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 4);
  ExpectRect(canvasObject->GetComponent<RectTransform>()->GetRect(), {-250, -250, 500, 500});

  // Disabling the scaler takes effect without a frame: the factor returns to 1 and the canvas is
  // measured in pixels again.
  scaler->SetEnabled(false);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
  ExpectRect(canvasObject->GetComponent<RectTransform>()->GetRect(), {-1000, -1000, 2000, 2000});
}

struct FitCase {
  AspectMode mode;
  float ratio;
  Vector2 size;
};

TEST_F(LayoutTest, AspectFitterModes) {
  // The parent is 400 x 200 (ratio 2); the child starts 100 x 100.
  const FitCase cases[] = {
      {AspectMode::None, 4, {100, 100}},
      {AspectMode::WidthControlsHeight, 4, {100, 25}},
      {AspectMode::HeightControlsWidth, 0.5f, {50, 100}},
      {AspectMode::FitInParent, 1, {200, 200}},
      {AspectMode::FitInParent, 4, {400, 100}},
      {AspectMode::EnvelopeParent, 1, {400, 400}},
      {AspectMode::EnvelopeParent, 4, {800, 200}},
  };
  // Fitting takes the largest size inside the parent: ratio 4 is limited by the width, 400 / 4 =
  // 100. Enveloping takes the smallest size that covers it: ratio 4 is limited by the height, 200
  // x 4 = 800.
  for (const FitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " ratio " << c.ratio);
    // Each case gets a new object because the fitter changes the size, and the modes driven by one
    // side start from 100 x 100.
    SceneObject* object = MakePanel("Fitted", parentObject, {0, 0}, {100, 100});
    auto* fitter = object->AddComponent<AspectRatioFitter>();
    fitter->SetAspectRatio(c.ratio);
    fitter->SetMode(c.mode);
    // The rect is read without stepping a frame, so setting the mode has to apply the fit
    // immediately.
    const Rect rect = object->GetComponent<RectTransform>()->GetRect();
    ExpectNear({rect.width, rect.height}, c.size);
    ExpectNear(rect.Center(), {0, 0});
    SceneObject::Destroy(object);
  }
}

TEST_F(LayoutTest, AspectFitterFollowsItsParentFrameByFrame) {
  auto* fitter = childObject->AddComponent<AspectRatioFitter>();
  fitter->SetAspectRatio(4);
  fitter->SetMode(AspectMode::FitInParent);
  parent->SetSizeDelta({200, 200});
  // The fitter picks up the parent's new size during the frame: at ratio 4 the width of 200 gives
  // a height of 50.
  player->Step(kFrame);
  ExpectRect(child->GetRect(), {-100, -25, 200, 50});
}

}  // namespace
}  // namespace Engine::Testing

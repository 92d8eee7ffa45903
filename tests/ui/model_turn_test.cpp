// ImageScrol and ModelScrol: drags that turn a model, driven by fed mouse and touch input.
#include <gtest/gtest.h>

#include "ui/image_scrol.h"
#include "ui/model_scrol.h"
#include "ui/polygon_collider.h"
#include "widget_test_support.h"

namespace Engine::Testing {
namespace {

// Drives two ways of turning a model and compares the final rotation with one composed by hand.
// ImageScrol sits on a UI image and turns a separate Target, while ModelScrol sits on the model
// itself and needs the press to begin on its polygon. In both, moving right turns about y by a
// negative angle and moving up turns about x by a positive one. Each step is multiplied on the
// left of the current rotation, so the order of the drags matters.
class ImageScrolTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    model = SceneObject::Create("Model");
    scrol = MakeImage("Preview", canvasObject, {0, 0}, {400, 400})->AddComponent<ImageScrol>();
  }
  // Presses at the centre, drags 30 pixels right, then 20 up, and releases.
  void Drag() {
    MouseFrame(kScreenCentre);
    MouseButtonFrame(kScreenCentre, true);
    MouseFrame(kScreenCentre + Vector2{30, 0});
    MouseFrame(kScreenCentre + Vector2{30, 20});
    MouseButtonFrame(kScreenCentre + Vector2{30, 20}, false);
  }

  SceneObject* model = nullptr;
  ImageScrol* scrol = nullptr;
};

TEST_F(ImageScrolTest, DragsTurnTheTargetOneDegreePerPixelTimesSpeed) {
  // The starting tilt about z makes the order of multiplication visible: turns applied on the
  // right of it would give another rotation.
  const Quaternion start = Quaternion::Euler(0, 0, 10);
  // Drag moves 30 pixels right before it moves 20 up. At speed 2 that is -60 degrees about y and
  // then 40 about x, so the x turn stands leftmost in the product.
  const struct {
    bool horizontal, vertical;
    float speed;
    Quaternion expected;
  } cases[] = {
      {true, false, 1, Quaternion::Euler(0, -30, 0) * start},
      {false, true, 1, Quaternion::Euler(20, 0, 0) * start},
      {true, true, 2, Quaternion::Euler(40, 0, 0) * Quaternion::Euler(0, -60, 0) * start},
      {false, false, 1, start},
  };
  scrol->Target = model;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.horizontal << c.vertical << c.speed);
    // Turns accumulate on the model, so each case has to start from the same rotation.
    model->GetTransform().SetLocalRotation(start);
    scrol->Horizontal = c.horizontal;
    scrol->Vertical = c.vertical;
    scrol->speed = c.speed;
    Drag();
    ExpectSameRotation(model->GetTransform().LocalRotation(), c.expected);
  }
}

TEST_F(ImageScrolTest, WithoutTargetADragDoesNothing) {
  scrol->Horizontal = true;
  Drag();
  ExpectSameRotation(model->GetTransform().LocalRotation(), Quaternion::Identity());
}

class ModelScrolTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    model = SceneObject::Create("Hero");
    // Two world units square around the origin: screen (300..700, 800..1200).
    model->AddComponent<PolygonCollider>()->points = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    scrol = model->AddComponent<ModelScrol>();
    scrol->Horizontal = true;
    scrol->Vertical = true;
  }
  void Frame() { player->Step(kFrame); }
  Quaternion Rotation() const { return model->GetTransform().Rotation(); }

  SceneObject* model = nullptr;
  ModelScrol* scrol = nullptr;
};

TEST_F(ModelScrolTest, AOneFingerDragThatBeganOnTheModelTurnsItInWorldSpace) {
  Input::FeedTouchDown(0, kScreenCentre);
  Frame();
  EXPECT_TRUE(scrol->inmod);
  Input::FeedTouchMove(0, kScreenCentre + Vector2{20, 10});
  Frame();
  // The drag of (20, 10) pixels gives -3 degrees about y and 1.5 about x, which is 0.15 degrees
  // per pixel at the default speed.
  const Quaternion turned = Quaternion::Euler(1.5f, 0, 0) * Quaternion::Euler(0, -3, 0);
  ExpectSameRotation(Rotation(), turned);

  // A second finger pauses the turn and keeps the press.
  Input::FeedTouchDown(1, {100, 100});
  Frame();
  // Another 40 pixels while two fingers are down would add 6 degrees if the turn weren't paused.
  Input::FeedTouchMove(0, kScreenCentre + Vector2{60, 10});
  Frame();
  EXPECT_TRUE(scrol->inmod);
  ExpectSameRotation(Rotation(), turned);

  Input::FeedTouchUp(0, kScreenCentre);
  Input::FeedTouchUp(1, {100, 100});
  Frame();
  Frame();
  EXPECT_FALSE(scrol->inmod);
}

TEST_F(ModelScrolTest, ADragThatBeganElsewhereDoesNotTurnIt) {
  // The model's right edge is at x = 700, so this touch begins 200 pixels outside it.
  Input::FeedTouchDown(0, {900, 1000});
  Frame();
  EXPECT_FALSE(scrol->inmod);
  // Sliding onto the model is still not a press on it.
  Input::FeedTouchMove(0, kScreenCentre);
  Frame();
  // This move starts with the finger already over the model, so it would turn it by 3 degrees if
  // sliding on counted as a press.
  Input::FeedTouchMove(0, kScreenCentre + Vector2{20, 0});
  Frame();
  EXPECT_FALSE(scrol->inmod);
  ExpectSameRotation(Rotation(), Quaternion::Identity());
}

}  // namespace
}  // namespace Engine::Testing

// Pointer-driven movement fed mouse and touch input step by step, and the follow camera frame by
// frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "gameplay/mouse_move_component.h"
#include "gameplay_test_support.h"
#include "ui_test_support.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One physics step per frame.
constexpr float kStep = 0.02f;

struct Move {
  Vector3 wanted;
  float step;
};

// A 1000 x 2000 screen seen by a camera of size 5 at the origin, so a pixel is 0.005 world units
// and the screen centre (500, 1000) is world (0, 0); a 200 x 200 button covers pixels 400..600 x
// 100..300. The player object stands at world (1, 1).
class MouseMoveTest : public UiTest {
 protected:
  PlayerOptions Options() const override {
    PlayerOptions options = UiTest::Options();
    options.fixedDeltaTime = kStep;
    return options;
  }
  void SetUp() override {
    UiTest::SetUp();
    camera = SceneObject::Create("Main Camera")->AddComponent<Camera>();
    camera->GetTransform().SetPosition({0, 0, -10});
    MakeImage("Button", canvasObject, {0, -800}, {200, 200});
    target = SceneObject::Create("Player");
    target->GetTransform().SetPosition({1, 1, 0});
    mover = SceneObject::Create("Level")->AddComponent<MouseMoveComponent>();
    mover->onDragState = [this](bool dragging) { states.push_back(dragging); };
    mover->onMove = [this](Vector3 wanted, float step) { moves.push_back({wanted, step}); };
    mover->Initialize(target);
    Step();  // the component's first frame; physics steps begin with the next
  }

  void Step() { player->Step(kStep); }
  // Feeds the mouse and runs one frame.
  void Mouse(Vector2 pixel, bool held) {
    Input::FeedMousePosition(pixel);
    Input::FeedMouseButton(MouseButton::Left, held);
    Step();
  }
  Vector3 LastWanted() const { return moves.empty() ? Vector3{} : moves.back().wanted; }

  Camera* camera = nullptr;
  SceneObject* target = nullptr;
  MouseMoveComponent* mover = nullptr;
  std::vector<bool> states;
  std::vector<Move> moves;
};

TEST_F(MouseMoveTest, InitializeTakesThePrimaryCameraAndTheScreenCornersOnce) {
  EXPECT_EQ(mover->mCamera.Get(), camera);
  EXPECT_EQ(mover->moveTarget.Get(), target);
  EXPECT_TRUE(mover->isInitialize);
  ExpectNear(mover->bottonLeft, {-2.5f, -5, 10});  // depth 0 minus the camera's -10
  ExpectNear(mover->topRight, {2.5f, 5, 10});

  camera->SetOrthographicSize(10);
  mover->Initialize(target);
  ExpectNear(mover->topRight, {2.5f, 5, 10});
}

TEST_F(MouseMoveTest, ADragAsksForTheFingerPositionMinusItsStartOffsetUntilReleased) {
  Mouse({600, 1000}, true);  // world (0.5, 0): offset (-0.5, -1) from the player
  EXPECT_THAT(states, ElementsAre(true));
  EXPECT_THAT(moves, IsEmpty()) << "the step that starts a drag asks for no move";
  EXPECT_TRUE(mover->isDrag);
  ExpectNear(mover->distanceVector, {-0.5f, -1, 0});

  Mouse({700, 1200}, true);  // world (1, 1)
  ASSERT_EQ(moves.size(), 1u);
  ExpectNear(moves[0].wanted, {1.5f, 2, 0});
  EXPECT_FLOAT_EQ(moves[0].step, kStep);
  Step();
  ASSERT_EQ(moves.size(), 2u) << "every step of a held drag asks, moved or not";
  ExpectNear(moves[1].wanted, {1.5f, 2, 0});

  Mouse({700, 1200}, false);
  Mouse({700, 1200}, false);
  EXPECT_THAT(states, ElementsAre(true, false)) << "one release report";
  EXPECT_EQ(moves.size(), 2u);
  EXPECT_FALSE(mover->isDrag);
}

TEST_F(MouseMoveTest, After035SecondsOfDraggingTheOffsetIsTakenAgainFromTheTarget) {
  Mouse({600, 1000}, true);   // offset (-0.5, -1)
  Mouse({700, 1000}, true);   // world (1, 0): wanted (1.5, 1); the player does not move
  // 0.02 s steps reach 0.35 s on the 18th move; the offset is then (1, 0) - (1, 1).
  while (moves.size() < 17) Step();
  ExpectNear(mover->distanceVector, {-0.5f, -1, 0});
  Step();
  ExpectNear(LastWanted(), {1.5f, 1, 0});
  ExpectNear(mover->distanceVector, {0, -1, 0});
  EXPECT_FLOAT_EQ(mover->time, 0);

  Mouse({800, 1000}, true);  // the finger moves 0.5 right since the re-anchoring
  ExpectNear(LastWanted(), {1.5f, 1, 0});
}

TEST_F(MouseMoveTest, APressThatBeginsOnTheUiNeverBecomesADragUntilReleased) {
  Mouse({500, 200}, true);  // on the button
  Mouse({500, 1000}, true);  // off it, still held
  Mouse({700, 1200}, true);
  Mouse({700, 1200}, false);
  EXPECT_THAT(states, IsEmpty());
  EXPECT_THAT(moves, IsEmpty());

  Mouse({700, 1200}, true);
  EXPECT_THAT(states, ElementsAre(true));
  Mouse({700, 1200}, false);

  // A release while there is no target still frees the next press.
  mover->moveTarget = nullptr;
  Mouse({500, 200}, true);
  Mouse({500, 200}, false);
  mover->moveTarget = target;
  Mouse({700, 1200}, true);
  EXPECT_THAT(states, ElementsAre(true, false, true));
}

TEST_F(MouseMoveTest, TheFirstTouchDrivesTheDragAndItsFingerIsCheckedAgainstTheUi) {
  Input::FeedTouchDown(4, {500, 200});  // on the button
  Step();
  Input::FeedTouchUp(4, {500, 200});
  Step();
  Step();
  EXPECT_THAT(states, IsEmpty());

  Input::FeedTouchDown(7, {600, 1000});
  Step();
  Input::FeedTouchMove(7, {700, 1200});
  Step();
  EXPECT_THAT(states, ElementsAre(true));
  ExpectNear(LastWanted(), {1.5f, 2, 0});
  ExpectNear(mover->getMousePosition(), {700, 1200});
  Input::FeedTouchUp(7, {700, 1200});
  Step();
  EXPECT_THAT(states, ElementsAre(true, false));
}

TEST_F(MouseMoveTest, LosingTheTargetEndsTheDragSilentlyAndANewCameraIsTakenOnRequest) {
  Mouse({600, 1000}, true);
  SceneObject::Destroy(target);
  Step();
  EXPECT_FALSE(mover->isDrag);
  EXPECT_THAT(states, ElementsAre(true));

  SceneObject* other = SceneObject::Create("Other");
  mover->Initialize(other);
  Step();
  EXPECT_THAT(states, ElementsAre(true, true)) << "the held button starts a new drag";
  ExpectNear(mover->distanceVector, {0.5f, 0, 0});

  auto* second = SceneObject::Create("Second Camera")->AddComponent<Camera>();
  second->GetTransform().SetPosition({10, 0, -10});
  camera->SetEnabled(false);
  mover->ResetMainCamera();
  EXPECT_EQ(mover->mCamera.Get(), second);
  mover->SetDistanceVector();
  ExpectNear(mover->distanceVector, {10.5f, 0, 0});
}

TEST_F(MouseMoveTest, HandlersMayDestroyTheTargetAndTheCameraMidDrag) {
  mover->onDragState = [this](bool dragging) {
    states.push_back(dragging);
    if (dragging) SceneObject::Destroy(target);
  };
  Mouse({600, 1000}, true);
  ExpectNear(mover->distanceVector, {0, 0, 0});  // no offset from a target that is gone
  Step();
  EXPECT_FALSE(mover->isDrag);

  SceneObject* other = SceneObject::Create("Other");
  mover->onDragState = nullptr;
  mover->onMove = [this](Vector3 wanted, float step) {
    moves.push_back({wanted, step});
    SceneObject::Destroy(&camera->Owner());
  };
  mover->Initialize(other);
  Step();  // a new drag
  mover->time = 0.34f;  // the next move takes the offset again, after its handler
  Step();
  Step();
  EXPECT_EQ(moves.size(), 1u);
  EXPECT_FALSE(mover->isDrag);
}

// The follow camera on a 1080 x 1920 screen.
class CameraFollowTest : public GameplayTest {
 protected:
  SceneObject* MakeFollower(std::string_view fields) {
    std::string document = R"({ "name": "Camera", "position": [0, 0, -10], "components": [ { "type": "Camera" },
        { "type": "CameraFollowComponent", "fields": )";
    document += fields;
    document += " } ] }";
    return Build(document);
  }
};

TEST_F(CameraFollowTest, FromATemplateItTakesItsCameraAndGoalAndFitsTheViewToTheScreen) {
  SceneObject* object = MakeFollower(R"({ "Position": [0, 2, -10], "smooth": 3, "IsFollow": false })");
  auto* follow = object->GetComponent<CameraFollowComponent>();
  EXPECT_EQ(follow->Camera.Get(), object->GetComponent<Camera>());
  ExpectNear(follow->movePosition, {0, 2, -10});
  EXPECT_FLOAT_EQ(follow->smooth, 3);
  player->Step(0.016f);
  EXPECT_FLOAT_EQ(object->GetComponent<Camera>()->OrthographicSize(), 10.5f);
  ExpectNear(object->GetTransform().Position(), {0, 0, -10});  // not following

  Screen::SetResolution(1000, 2000);
  player->Step(0.016f);
  EXPECT_FLOAT_EQ(object->GetComponent<Camera>()->OrthographicSize(), 11.8125f);
}

TEST_F(CameraFollowTest, TheCameraCoversDeltaTimesSmoothOfTheRemainingWayEachFrame) {
  const struct {
    float smooth;
    float frame;
    float share;  // of the way covered in one frame
  } cases[] = {{1, 0.016f, 0.016f}, {1, 0.5f, 0.5f}, {100, 0.016f, 1}, {0, 0.016f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "smooth " << c.smooth << ", frame " << c.frame);
    SceneObject* object = MakeFollower(R"({ "Position": [0, 0, -10] })");
    auto* follow = object->GetComponent<CameraFollowComponent>();
    SceneObject* target = SceneObject::Create("Target");
    target->GetTransform().SetPosition({10, 20, 0});
    follow->target = target;
    follow->smooth = c.smooth;
    player->Step(c.frame);
    ExpectNear(follow->movePosition, {10, 20, -10});
    ExpectNear(object->GetTransform().Position(), {10 * c.share, 20 * c.share, -10});
    player->Step(c.frame);
    const float covered = 1 - (1 - c.share) * (1 - c.share);
    ExpectNear(object->GetTransform().Position(), {10 * covered, 20 * covered, -10});
    SceneObject::Destroy(object);
    SceneObject::Destroy(target);
  }
}

TEST_F(CameraFollowTest, ImmediatelyJumpsToTheLastGoalAtTheTargetsDepthNow) {
  SceneObject* object = MakeFollower(R"({ "Position": [0, 1, -10] })");
  auto* follow = object->GetComponent<CameraFollowComponent>();
  SceneObject* target = SceneObject::Create("Target");
  target->GetTransform().SetPosition({4, 0, 0});
  follow->target = target;
  player->Step(0.016f);
  target->GetTransform().SetPosition({8, 0, 3});
  follow->Immediately();
  ExpectNear(object->GetTransform().Position(), {4, 1, -7});

  follow->target = nullptr;
  follow->Immediately();
  player->Step(0.016f);
  ExpectNear(object->GetTransform().Position(), {4, 1, -7});  // without a target it stays
}

}  // namespace
}  // namespace Engine::Testing

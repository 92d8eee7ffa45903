// The gameplay components and data assets from scripts, through the real runtime and the test
// hot-fix (cs/AnimatorTests.cs): a joystick dragged through fed input raises the script's handlers
// (and a throwing handler only costs an error line), the sprite animation and LookRotation steered
// from the script, and behaviour trees and skeleton data built by veltra-bundle, served on loopback
// and read by the script.
#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "assets/assetbundle_mgr.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/registry.h"
#include "engine/render/renderers.h"
#include "engine/serialize/object_tree.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_router.h"
#include "engine/ui/graphic.h"
#include "gameplay/behavior_tree.h"
#include "gameplay/joystick.h"
#include "gameplay/rotators.h"
#include "gameplay/sprite_animators.h"
#include "script_api_test.h"
#include "scripthost/script_tasks.h"
#include "ui_test_support.h"

namespace Veltra::Testing {
namespace {

using Engine::SceneObject;
using Engine::Vector2;
using ::testing::AllOf;
using ::testing::HasSubstr;

constexpr std::string_view kTests = "AnimatorTests";

class AnimatorsTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    Engine::RegisterRenderComponents();
  }

  // The script records what it saw as one line of text, which lets a test check the values and
  // their order in a single comparison.
  std::string Notes() { return Call(kTests, "Notes").As<std::string>(); }

  // The JSON is parsed into an object record first, and the tree is built from that record in the
  // active scene. Component fields such as `interval` thus come from the document and not from
  // setters.
  static SceneObject* Build(std::string_view document) {
    return Engine::BuildObjectTree(Engine::ParseObjectRecord(nlohmann::json::parse(document), "test"),
                                   Engine::SceneManager::ActiveScene(), nullptr, "test");
  }
};

// A screen-wide touch area on a canvas carrying the joystick: a 200-wide ring (radius 60) with a
// knob and an arrow in it.
class JoystickApiTest : public AnimatorsTest {
 protected:
  void SetUp() override {
    AnimatorsTest::SetUp();
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    SceneObject::Create("Router")->AddComponent<Engine::EventRouter>();
    SceneObject* area = Engine::Testing::MakeImage("Joystick", canvas, {0, 0}, {1080, 1920});
    SceneObject* ring = Engine::Testing::MakePanel("Bg", area, {0, -500}, {200, 200});
    // The component sits on the touch area, not on the ring. Its references are wired by hand
    // before the first frame, so it does not run with them unset.
    stick = area->AddComponent<JoystickComponent>();
    stick->rectJoyBg = ring->GetComponent<Engine::RectTransform>();
    stick->rectJoyTouch = Engine::Testing::MakeImage("Touch", ring, {0, 0}, {40, 40})->GetComponent<Engine::RectTransform>();
    // Unlike the two fields above, this one takes the object itself and not its RectTransform.
    stick->rectJoyTouchDir = Engine::Testing::MakePanel("Dir", ring, {0, 0}, {10, 50});
    Frame();
  }

  void Press(Vector2 at) { PointerFrame(at, true); }
  void Release(Vector2 at) { PointerFrame(at, false); }
  // Leaves the mouse button as the last Press or Release set it, so it is a drag only between
  // those two.
  void DragTo(Vector2 at) {
    Engine::Input::FeedMousePosition(at);
    Frame();
  }
  // Position and button are fed before the same frame, so the press or release takes place at `at`
  // and not where the pointer was before.
  void PointerFrame(Vector2 at, bool down) {
    Engine::Input::FeedMousePosition(at);
    Engine::Input::FeedMouseButton(Engine::MouseButton::Left, down);
    Frame();
  }

  JoystickComponent* stick = nullptr;
};

TEST_F(JoystickApiTest, ADragThroughFedInputReachesTheScriptsHandlersAndItsSettings) {
  Call(kTests, "Steer", ScriptOf(stick));
  EXPECT_TRUE(stick->IsConstantSpeed) << "set by the script";
  Press({300, 400});
  DragTo({330, 400});  // half the radius: graded (0.6, 0), reported as a unit vector
  Frame();
  Release({330, 400});
  Frame();
  // The pointer moves only once while pressed, yet two moves are reported: the handler runs per
  // frame while the stick is held out, not per pointer movement. Letting go ends the moves with a
  // drag False.
  EXPECT_EQ(Notes(),
            "constant True, follow False; drag True True; move 1,0 dt 0.017; move 1,0 dt 0.017; drag False False");
  // The count equals the two moves noted above. C++ holds a single function, and calling it runs
  // all handlers the script has combined in the event.
  EXPECT_EQ(Call(kTests, "ExtraMoves").As<int32_t>(), 2) << "the handler added with += ran too";

  Call(kTests, "LetGo", ScriptOf(stick));
  EXPECT_THAT(Notes(), HasSubstr("handler True"));
  EXPECT_FALSE(stick->onMove) << "a null handler clears the event";
}

TEST_F(JoystickApiTest, AHandlerThatThrowsIsLoggedAndTheFramesGoOn) {
  Call(kTests, "SteerFaultily", ScriptOf(stick));
  // Captures from here on, so the lines counted below come from the drag and not from the script's
  // setup.
  LogCapture log;
  Press({300, 400});
  DragTo({330, 400});
  // Holding the stick out for five more frames makes the handler throw more often than the three
  // lines written within one second.
  for (int i = 0; i < 5; ++i) Frame();
  Release({330, 400});
  // The drag False comes from the release, after onMove has thrown many times, so one event's
  // failures do not silence the other.
  EXPECT_EQ(Notes(), "drag True; drag False") << "the other event still reached the script";
  const std::vector<std::string> errors = log.Errors();
  ASSERT_EQ(errors.size(), 3u) << "further throws in the same second are counted, not written";
  EXPECT_THAT(errors[0], AllOf(HasSubstr("JoystickComponent.onMove threw"), HasSubstr("no way to go")));
}

TEST_F(JoystickApiTest, AHandlerMayTakeItselfOffTheEventItRunsFor) {
  // The handler replaces the function that is being called at that moment, so the joystick must
  // cope with onDragState changing during its own call. The release then finds no handler, which
  // is why Notes has no second entry.
  Call(kTests, "SteerOnce", ScriptOf(stick));
  Press({300, 400});
  DragTo({330, 400});
  Release({330, 400});
  EXPECT_EQ(Notes(), "once True");
  EXPECT_FALSE(stick->onDragState);
}

TEST_F(AnimatorsTest, TheScriptStopsTheSpriteAnimationAtAFrameAndPlaysItAgain) {
  SceneObject* walker = Build(R"({ "name": "Walker", "components": [ { "type": "SpriteRenderer" },
      { "type": "SpriteAnimation", "fields": { "interval": 0.1, "Sprites": [
        { "name": "Walk_0" }, { "name": "Walk_1" }, { "name": "Walk_2" }, { "name": "Walk_3" } ] } } ] })");
  auto* animation = walker->GetComponent<SpriteAnimation>();
  const auto shown = [&] { return walker->GetComponent<Engine::SpriteRenderer>()->Sprite().spriteName; };
  // Neither step reaches the 0.1 interval alone. Together they make 0.12, which moves the
  // animation on by exactly one sprite.
  Frame(0.06f);
  Frame(0.06f);
  EXPECT_EQ(shown(), "Walk_1");

  // The frame index wraps around the four sprites: 6 % 4 = 2, hence Walk_2.
  Call(kTests, "StopAnimation", ScriptOf(animation), int32_t{6});
  EXPECT_EQ(shown(), "Walk_2") << "frame 6 of 4";
  // One second passes, or ten intervals. An animation still running would show another sprite:
  // five steps from Walk_2 lead to Walk_3 and ten lead to Walk_0.
  for (int i = 0; i < 5; ++i) Frame(0.2f);
  EXPECT_EQ(shown(), "Walk_2");
  EXPECT_EQ(Notes(), "stopped at 6 of 4, playing False");

  // Play goes on from the sprite it stopped at, with the new interval: after 0.3 seconds Walk_2 is
  // still shown, and after 0.6 the 0.5 interval has passed and Walk_3 follows.
  Call(kTests, "PlayAnimation", ScriptOf(animation), 0.5f);
  EXPECT_FLOAT_EQ(animation->interval, 0.5f);
  Frame(0.3f);
  EXPECT_EQ(shown(), "Walk_2");
  Frame(0.3f);
  EXPECT_EQ(shown(), "Walk_3");

  // Taken while the component is still alive. The script object outlives it, and its later use
  // must raise an error in the script and not reach the destroyed component.
  const Scripting::ScriptObject script = ScriptOf(animation);
  SceneObject::Destroy(walker);
  Frame();
  EXPECT_THAT(RaisedBy(kTests, "StopAnimation", script, int32_t{0}), HasSubstr("destroyed"));
}

TEST_F(AnimatorsTest, TheScriptReadsAndTurnsLookRotation) {
  auto* look = SceneObject::Create("Eye")->AddComponent<LookRotation>();
  Call(kTests, "Aim", ScriptOf(look));
  // The script notes the old values before it sets its own, so this line covers reading and the
  // two checks below cover writing.
  EXPECT_EQ(Notes(), "was -90 / 1");
  EXPECT_EQ(look->Forward, (Engine::Vector3{1, 0, 0}));
  EXPECT_EQ(look->Upwards, (Engine::Vector3{0, 0, 1}));
  Frame();
  // Turns the object's local forward axis, +Z, into world space to see where it points. The new
  // direction reaches the transform in the frame above, not when the script assigns it.
  const Engine::Vector3 forward = look->GetTransform().Rotation() * Engine::Vector3{0, 0, 1};
  EXPECT_NEAR(forward.x, 1, 1e-4f) << "the object now looks along the script's direction";
}

// Data assets in bundles that veltra-bundle builds once for the suite, served on loopback and
// loaded through the bundle loader as the start-up leaves it.
class DataAssetsTest : public AnimatorsTest {
 protected:
  static void SetUpTestSuite() {
    s_built = std::make_unique<TempDir>();
    const std::filesystem::path src = s_built->Path() / "src";
    // The tree is put together from the leaves up, because each childNodeList receives copies. A
    // change to a node after it has been placed in its parent would not reach the written asset.
    BTNodeValue attack;
    attack.isRootNode = false;
    attack.NodeType = BehaviorTree::BTNodeType::Action;
    attack.scriptName = "Attack";
    attack.isRelease = true;
    // Starts as a copy of `attack`, so isRootNode is already false. isRelease has to be set back,
    // which leaves Attack as the released node that the script reports.
    BTNodeValue near = attack;
    near.NodeType = BehaviorTree::BTNodeType::Condition;
    near.scriptName = "IsPlayerNear";
    near.sacriptArgs = std::vector<float>{3.5f, -1};
    near.isRelease = false;
    BTNodeValue sequence;
    sequence.isRootNode = false;
    sequence.NodeType = BehaviorTree::BTNodeType::Sequence;
    // The script reads the first and last of these four numbers back, as "at 120,60". The other
    // nodes keep the default position.
    sequence.position = {120, 40, 80, 60};
    sequence.childNodeList = {near, attack};
    // isRootNode is left at its default, which the script reads back as "root True". That is why
    // the other nodes clear it explicitly.
    BTNodeValue root;
    root.NodeType = BehaviorTree::BTNodeType::ActiveSelector;
    root.childNodeList = {sequence};
    WriteFile(src / "Data/BT/Monster.asset", BTNodeAsset::Record(root).dump());
    WriteFile(src / "SkeletonAnimation/Hero_SkeletonData.asset", R"({ "class": "SkeletonDataAsset", "scale": 0.01,
        "defaultMix": 0.2, "atlasAssets": ["Hero"], "bones": [ { "name": "root" }, { "name": "body", "parent": "root" } ],
        "slots": [ { "name": "body", "bone": "body", "attachment": "body_0" } ], "skins": ["default", "gold"],
        "animations": [ { "name": "idle", "duration": 1.5 }, { "name": "walk", "duration": 0.8 } ] })");
    // The slot names the bone "head", but the record has no bones. The bundle tool still has to
    // accept the file, since the build must exit with 0; the error is due when the asset is
    // loaded.
    WriteFile(src / "SkeletonAnimation/Broken_SkeletonData.asset",
              R"({ "class": "SkeletonDataAsset", "slots": [ { "name": "hat", "bone": "head" } ] })");
    // The tool's output goes to build.log in the temporary directory, which TearDownTestSuite
    // removes together with the bundles.
    const std::string command = std::string(VELTRA_BUNDLE_PATH) + " build --src " + src.string() + " --out " +
                                (s_built->Path() / "out").string() + " --platform Android --version 1 > " +
                                (s_built->Path() / "build.log").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  static void TearDownTestSuite() { s_built.reset(); }

  void SetUp() override {
    AnimatorsTest::SetUp();
    const std::filesystem::path built = s_built->Path() / "out";
    // The order matters here: the server is up and the bundles are registered before Initialize
    // runs, and Initialize must end without an exception before a test asks for an asset.
    bundles = std::make_unique<Engine::Testing::LoopbackHttpServer>(built);
    AppSetting::IsRelease = true;
    RegisterBundles(built, *bundles);
    Tasks::CTask<> initialize = Mgr::Assetbundle->Initialize();
    ASSERT_EQ(RunToEnd(initialize), nullptr);
  }
  void TearDown() override {
    // The server goes last, so it is still there while the base class tears down.
    AnimatorsTest::TearDown();
    bundles.reset();
  }

  // Calls a script method that returns a task and drives that task to its end. The result is null
  // on success and otherwise the exception the task ended with. An empty argument selects the call
  // without parameters, so an empty string cannot be passed on to the script.
  std::exception_ptr RunScript(std::string_view method, std::string_view argument = {}) {
    Scripting::ScriptValue task = argument.empty() ? Call(kTests, method) : Call(kTests, method, std::string(argument));
    return RunToEnd(ScriptTasks::TaskOf<void>(task));
  }

  // Made anew for each test, while the bundles it serves are built once and shared through
  // s_built.
  std::unique_ptr<Engine::Testing::LoopbackHttpServer> bundles;

 private:
  static inline std::unique_ptr<TempDir> s_built;
};

TEST_F(DataAssetsTest, TheScriptReadsABehaviourTreeFromItsBundle) {
  const std::exception_ptr failed = RunScript("ReadTree");
  ASSERT_EQ(failed, nullptr) << Describe(failed);
  EXPECT_EQ(Notes(),
            "Monster: ActiveSelector [Sequence [Condition IsPlayerNear(3.5,-1) Action Attack]]; "
            "root True, attack released True, at 120,60, default at 400; same nodes True");
}

TEST_F(DataAssetsTest, ADataAssetOfAnotherClassIsNullWithAnErrorLine) {
  LogCapture log;
  const std::exception_ptr failed = RunScript("ReadTreeAsSkeleton");
  // A wrong class does not fail the script's task. The load yields null, and the reason is found
  // only in the error log.
  ASSERT_EQ(failed, nullptr) << Describe(failed);
  EXPECT_EQ(Notes(), "as skeleton True");
  EXPECT_THAT(log.Errors(), ::testing::Contains(HasSubstr("is of another class")));
}

TEST_F(DataAssetsTest, TheScriptReadsSkeletonDataNamedAfterTheSettings) {
  const std::exception_ptr failed = RunScript("ReadSkeleton", "Hero");
  ASSERT_EQ(failed, nullptr) << Describe(failed);
  // The script is given "Hero" and arrives at the asset Hero_SkeletonData. The last part is the
  // message for "fly", an animation that the record does not contain.
  EXPECT_EQ(Notes(),
            "Hero_SkeletonData x0.01 mix 0.2 atlas Hero; bones root,body slots body skins default,gold; idle 1.5s, walk 0.8s; "
            "the skeleton Hero_SkeletonData has no animation \"fly\"");
}

TEST_F(DataAssetsTest, SkeletonDataOfABrokenRecordFailsItsLoad) {
  LogCapture log;
  const std::exception_ptr failed = RunScript("ReadSkeleton", "Broken");
  // The script's task ends normally although the load failed: the script sees no skeleton, and the
  // log names the bone that could not be found.
  ASSERT_EQ(failed, nullptr) << Describe(failed);
  EXPECT_EQ(Notes(), "no skeleton");
  EXPECT_THAT(log.Errors(), ::testing::Contains(HasSubstr("the bone \"head\" is none of the skeleton's")));
}

}  // namespace
}  // namespace Veltra::Testing

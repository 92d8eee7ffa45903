// The gameplay components, level data and pools from scripts, through the real runtime and the
// test hot-fix (cs/GameplayTests.cs), with the sample bundles on loopback: the sample level's data
// and map template, its path stepped frame by frame with the script hearing each waypoint, trigger
// reports from colliders, pointer drags, part lists and pooled objects.
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/registry.h"
#include "gameplay/collider_relays.h"
#include "gameplay/mouse_move_component.h"
#include "gameplay/part_lists.h"
#include "gameplay/terrain_component.h"
#include "pool/pool_mgr.h"
#include "script_api_test.h"
#include "scripthost/script_tasks.h"
#include "test_support/step_until.h"

namespace Veltra::Testing {
namespace {

using Engine::SceneObject;
using Engine::Vector2;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Call and RaisedBy look the script's methods up by name in this class, so a renamed C# method
// breaks these tests when they run, not when they compile.
constexpr std::string_view kTests = "GameplayTests";
// One physics step per frame.
constexpr float kStep = 0.02f;

class GameplayApiTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    Engine::RegisterRenderComponents();
    // The expected coordinates below rest on this 9:16 size: the map's view comes out 11.25 by 20
    // units, and in the drag test 1920 pixels span 10 units. Another resolution changes both.
    Engine::Screen::SetResolution(1080, 1920);
    PrepareBundleLoad();
  }

  // Calls a script method that returns a task and runs frames until that task ends. The ASSERT
  // leaves only this helper: after a failure the calling test still goes on with its next line.
  template <class... Args>
  void RunScript(std::string_view method, Args&&... args) {
    const std::exception_ptr failed = RunToEnd(ScriptTasks::TaskOf<void>(Call(kTests, method, std::forward<Args>(args)...)));
    ASSERT_EQ(failed, nullptr) << Describe(failed);
  }
  // Reading also empties the journal: the tests expect "" when nothing has happened since the last
  // read. Each expectation therefore covers only the time since the previous one, and an extra
  // read would swallow entries.
  std::string Journal() { return Call(kTests, "Journal").As<std::string>(); }
  std::string Text(std::string_view method) { return Call(kTests, method).As<std::string>(); }

  // Keeps the warnings in the order they were logged, so that a test can compare the whole list
  // and notice an extra one.
  static std::vector<std::string> Warnings(const LogCapture& log) {
    std::vector<std::string> warnings;
    for (const auto& [type, message] : log.Lines()) {
      if (type == Engine::LogType::Warning) warnings.push_back(message);
    }
    return warnings;
  }

  static SceneObject* At(const std::string& name, Vector2 position) {
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform().SetPosition({position.x, position.y, 0});
    return object;
  }
  // Sets the position outright, with no travel between. The contacts of the new place are reported
  // by the next Frame, so two moves without a frame between them would skip the first place.
  static void MoveTo(SceneObject* object, Vector2 position) { object->GetTransform().SetPosition({position.x, position.y, 0}); }
};

// [SECTION] Level data

TEST_F(GameplayApiTest, AScriptReadsTheSampleLevelsDataAsCopiesOfTheShellsValues) {
  // ReadLevel has nothing to read until LoadLevel has run to its end. In the expected text,
  // waypoints 1:1/0 and 2:2/3 are the two that the path test below stops at, the second for its 3
  // seconds.
  RunScript("LoadLevel");
  EXPECT_EQ(Text("ReadLevel"),
            "level 3 type 1 from 0,-6 Up; 0:0/0 1:1/0 2:2/3 3:0/0; "
            "spawn at 1 trigger 0 after 0 kind 1 sides All around 10,10,18,18 range 10,20 init 0,0 dis 0.75,1 waves 2x4 "
            "every 1 left 0 random False monsters 1001,1002; "
            "spawn at 2 trigger 1 after 1.5 kind 2 sides Up, Left around 8,8,12,12 range 10,20 init 0,30 dis 0.75,1 waves 1x1 "
            "every 1 left 0 random True monsters 1003; "
            "thing 1 at -3,20 turned 45 trigger -1; again 0 2");
}

TEST_F(GameplayApiTest, ALoadOfAMapLevelSettingKeepsOnlyAnAssetOfThatClass) {
  LogCapture log;
  // The prefab exists but is of another class. The load still ends normally, since RunScript would
  // report an exception; the mismatch shows only in the script's note and in an error line naming
  // the asset.
  RunScript("LoadSettingOfAnotherClass", "UI/UIRoot.prefab", "UIRoot");
  EXPECT_EQ(Journal(), "setting True");
  EXPECT_THAT(log.Errors(), Contains(HasSubstr("UIRoot")));
}

// [SECTION] Terrain

// The script enters the sample level, plays its path and hears every waypoint: 1 waits for the
// script, 2 waits 3 seconds by itself; a failing handler is logged and the path goes on.
TEST_F(GameplayApiTest, AScriptPlaysTheSampleLevelsPathAndHearsEachWaypoint) {
  RunScript("LoadLevel");
  RunScript("EnterLevel");
  SceneObject* map = SceneObject::Find("Forest01");
  ASSERT_NE(map, nullptr);
  TerrainComponent* terrain = map->GetComponent<TerrainComponent>();
  Frame(kStep);  // the map's first frame fits its camera
  EXPECT_EQ(Text("ReadTerrain"),
            "gate @Gate, camera Camera, path @Path, log walkable False flyable True, speed 1, waypoints 4 last 0, "
            "screen -5.625,-10 to 5.625,10");
  // The clamped x of 4.875 lies 0.75 inside the right edge at 5.625 read above, so this text
  // depends on the camera having been fitted by the frame before.
  EXPECT_EQ(Text("Queries"),
            "clamped True to 4.875,0, out False/True, in map False/True, direction 0,0.5, free up 6.5, valid True, "
            "random valid True");

  EXPECT_EQ(Text("SetPlayer"), "under @Path, near True");

  // Capturing starts only here, so the single error counted at the end comes from playing the path
  // and not from loading or entering the level.
  LogCapture log;
  Call(kTests, "PathPlay");
  const auto paused = [&] { return terrain->PathIsPause(); };
  ASSERT_TRUE(Engine::Testing::StepUntil(*player, paused, {.deltaSeconds = 0.1f}, "the kill-all waypoint"));
  EXPECT_EQ(Journal(), "start 0; arrive 0; arrive 1 paused");
  // A whole second passes without an entry, which shows that this waypoint has no time limit of
  // its own and goes on only through PathContinue.
  Frame(1);
  EXPECT_EQ(Journal(), "") << "waits for the script";
  Call(kTests, "PathContinue");
  ASSERT_TRUE(Engine::Testing::StepUntil(*player, paused, {.deltaSeconds = 0.1f}, "the timed waypoint"));
  EXPECT_EQ(Journal(), "start 1; arrive 2 paused");
  // 2.9 seconds stay below the 3 of the waypoint; the 0.2 that follow make 3.1 and pass it. The
  // next leg starts in that same frame, hence "start 2" without a call from the script.
  Frame(2.9f);
  EXPECT_TRUE(terrain->PathIsPause()) << "still waiting its 3 seconds";
  Frame(0.2f);
  EXPECT_FALSE(terrain->PathIsPause());
  EXPECT_EQ(Journal(), "start 2");
  ASSERT_TRUE(Engine::Testing::StepUntil(*player, [&] { return terrain->PathIsComplete(); }, {.deltaSeconds = 0.1f}));
  // The level has waypoints 0 to 3, so "arrive 4" is one past the last and marks the path's end.
  // It follows "arrive 3" although that handler threw, so an exception in a handler does not stop
  // the path.
  EXPECT_EQ(Journal(), "arrive 3; arrive 4; complete True");
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_THAT(log.Errors()[0], StartsWith("TerrainComponent.onArriveWaypoint threw: System.InvalidOperationException: no monsters at 3"));
  EXPECT_EQ(map->FindDescendant("@Gate/LevelNo")->GetComponent<Engine::TextLabel>()->Text(), "3");
  // The script still holds its reference after the engine's object is gone. The call must raise at
  // once, with no frame in between; `terrain` and `map` must not be used from here on.
  SceneObject::Destroy(map);
  EXPECT_THAT(RaisedBy(kTests, "PathPlay"), HasSubstr("the TerrainComponent has been destroyed"));
}

TEST_F(GameplayApiTest, TerrainFailuresRaiseScriptExceptions) {
  RunScript("LoadLevel");
  RunScript("EnterLevel");
  EXPECT_EQ(RaisedBy(kTests, "RaycastWithoutStep"), "System.InvalidOperationException: TerrainComponent::RaycastLen needs a positive step");
  // This test never calls SetPlayer, which is what leaves the precondition unmet.
  EXPECT_EQ(RaisedBy(kTests, "RandomPointWithoutPlayer"),
            "System.InvalidOperationException: TerrainComponent::RandomPointByPlayer needs SetMainPlayer first");
  // A terrain whose template lacks its parts: creation fails (logged), and so does every use.
  LogCapture log;
  SceneObject::Create("Bare")->AddComponent<TerrainComponent>();
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(RaisedBy(kTests, "PlayBrokenTerrain", "Bare"),
            "System.InvalidOperationException: the terrain on \"Bare\" is not set up: its map template lacks a part (see the log)");
  // A component that failed to set up still gets its frames. The count staying at 1 shows that the
  // failure is logged once at creation and not again each frame.
  Frame(kStep);
  EXPECT_EQ(log.Lines().size(), 1u) << "its frames do nothing";
}

// [SECTION] Collision relays

TEST_F(GameplayApiTest, ScriptsHearTheRelaysContactsAsTheOtherSidesTags) {
  // The monster carries a ColliderData tag and the wall has none, so a bullet touching them
  // reaches different handlers: enter, stay and exit with the tag's id, or the other-handler with
  // the object itself. Bullet and hero start 50 units away on either side, so that nothing touches
  // before the handlers are armed.
  SceneObject* monster = At("Monster", {0, 0});
  monster->AddComponent<Engine::BoxCollider2D>()->SetSize({1, 1});
  auto* monsterTag = monster->AddComponent<ColliderData>();
  SceneObject* wall = At("Wall", {0, 5});
  wall->AddComponent<Engine::BoxCollider2D>()->SetSize({1, 1});
  SceneObject* bulletObject = At("Bullet", {50, 0});
  bulletObject->AddComponent<ColliderData>();
  auto* bullet = bulletObject->AddComponent<BulletCollider>();
  SceneObject* heroObject = At("Hero", {-50, 0});
  // A weightless dynamic body: the monster has none, and a static collider meets only those.
  heroObject->AddComponent<Engine::Rigidbody2D>()->SetGravityScale(0);
  heroObject->AddComponent<ColliderData>();
  auto* hero = heroObject->AddComponent<PlayerCollider>();
  Call(kTests, "Arm", ScriptOf(bullet), ScriptOf(hero));
  Call(kTests, "TagMonster", ScriptOf(monsterTag), 7, 2);
  EXPECT_EQ(monsterTag->Id, 7);
  // Neither argument, 7 or 2, is stored here unchanged.
  EXPECT_EQ(monsterTag->Layer, 9);
  EXPECT_EQ(Call(kTests, "ReadRelays", ScriptOf(bullet)).As<std::string>(), "own 0 group 1, stay every 0.03, enter set True");
  Frame(kStep);

  MoveTo(bulletObject, {0, 0});
  // The first frame brings the enter and the next three are stay steps. With steps of 0.02 against
  // an interval of 0.03 that gives exactly one stay report; a different kStep or frame count can
  // change it.
  for (int i = 0; i < 4; ++i) Frame(kStep);
  EXPECT_EQ(Journal(), "enter 7 of Monster; stay 7") << "a stay report on the third stay step";
  MoveTo(bulletObject, {0, 5});
  Frame(kStep);
  EXPECT_EQ(Journal(), "exit 7; other Wall trigger False");
  // Leaves the wall and comes back, so that a handler still set would report a second time. The
  // empty journal also shows that leaving an untagged collider writes nothing.
  MoveTo(bulletObject, {50, 0});
  Frame(kStep);
  MoveTo(bulletObject, {0, 5});
  Frame(kStep);
  EXPECT_EQ(Journal(), "") << "the other-handler cleared itself";
  MoveTo(heroObject, {0, 0});
  Frame(kStep);
  MoveTo(heroObject, {-50, 0});
  Frame(kStep);
  EXPECT_EQ(Journal(), "hero meets 7; hero leaves 7");
}

// [SECTION] Pointer movement

TEST_F(GameplayApiTest, ADragReachesTheScriptsMoveHandlers) {
  SceneObject::Create("Main Camera")->AddComponent<Engine::Camera>()->GetTransform().SetPosition({0, 0, -10});
  SceneObject* target = At("Player", {1, 1});
  auto* mover = SceneObject::Create("Level")->AddComponent<MouseMoveComponent>();
  Call(kTests, "Follow", ScriptOf(mover), ScriptOf(target));
  EXPECT_EQ(mover->moveTarget.Get(), target);
  Frame(kStep);
  // The input is fed before the frame that reads it, so each call is one frame of pointer state.
  const auto mouse = [&](Vector2 pixel, bool held) {
    Engine::Input::FeedMousePosition(pixel);
    Engine::Input::FeedMouseButton(Engine::MouseButton::Left, held);
    Frame(kStep);
  };
  mouse({540, 960}, true);  // the screen's centre: the world's origin, 1 unit left of and below the target
  mouse({648, 960}, true);  // 108 pixels are 0.5625 units
  // The target keeps its distance to the pointer: from 0,0 the pointer goes to 0.5625,0, and
  // adding the 1,1 between them gives 1.5625,1. The 0.02 is the frame's time.
  EXPECT_EQ(Journal(), "drag True; move 1.5625,1 in 0.02");
  MoveTo(target, {3, 3});
  // Takes the distance anew after the target was moved by other means. The pointer has not moved
  // since, so the next report is 3,3; with the old distance it would be 1.5625,1 and the target
  // would jump back.
  Call(kTests, "Reanchor", ScriptOf(mover));
  mouse({648, 960}, true);
  mouse({648, 960}, false);
  EXPECT_EQ(Journal(), "move 3,3 in 0.02; drag False");
}

// [SECTION] Part lists

TEST_F(GameplayApiTest, ScriptsReadAModelsPartLists) {
  SceneObject* model = SceneObject::Create("Model");
  SceneObject* muzzle = At("Muzzle", {0, 1});
  SceneObject* glow = At("Glow", {0, 0});
  SceneObject* head = At("Head", {0, 2});
  SceneObject* eye = At("Eye", {0, 2});
  for (SceneObject* part : {muzzle, glow, head, eye}) part->SetParent(model);
  model->AddComponent<AnchorPointData>()->AnchorList = {muzzle};
  model->AddComponent<EffectNodeData>()->EffectList = {glow};
  // One part: its collider, then the nodes belonging to it. The head is listed among its own
  // nodes, which makes the 2 that the script reads.
  model->AddComponent<CombineMonsterData>()->PartsList = {{head->AddComponent<Engine::CircleCollider2D>(), {head, eye}}};
  EXPECT_EQ(Call(kTests, "ReadParts", ScriptOf(model)).As<std::string>(), "anchor Muzzle; effect Glow True; part Head with 2 nodes");
}

// [SECTION] Pools

TEST_F(GameplayApiTest, ScriptsTakeAndGiveBackPooledObjectsThatNeverGrow) {
  LogCapture log;
  RunScript("PoolMonsters");
  EXPECT_EQ(Journal(),
            "pool Monster of 3 up to 5 under __PoolRoot__ from UIRoot, same manager True; taken 3, fourth null True; "
            "parked True under __PoolRoot__, kept True, no pool True, next is second True");
  // Create hands back the manager the script already used, not a fresh one, or the pool made by
  // the script would not be found in it.
  PoolMgr* pools = BaseMgr<PoolMgr>::Create();
  ASSERT_NE(pools->GetPool("Monster"), nullptr);
  // Objects come back last in, first out: the first and second were returned in that order, the
  // next take got the second, and the first remains.
  EXPECT_EQ(pools->GetPool("Monster")->availableObjStack.size(), 1u) << "the first one given back";
  EXPECT_EQ(Warnings(log), (std::vector<std::string>{"No object available & cannot grow pool: Monster",
                                                      "No object available in pool. Consider setting fixedSize to false.: Monster",
                                                      "No pool available with name: Boss"}));
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Trying to add object to incorrect pool Monster "}));
}

TEST_F(GameplayApiTest, TypedPoolsOfScriptObjectsAreKeyedByTheirTypesSimpleName) {
  LogCapture log;
  EXPECT_EQ(Text("PoolBullets"), "parked 3 of 3, got second True shot 1, active 1, first kind gone True default True");
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Internal error. Trying to destroy object that is already released to pool."}));
  // An empty typed pool raises, whereas the object pool above answers null and logs warnings.
  EXPECT_EQ(RaisedBy(kTests, "TakeFromEmptyPool"), "System.InvalidOperationException: Stack empty.");
  EXPECT_THAT(RaisedBy(kTests, "CreateRegistryManager"), StartsWith("System.ArgumentException: scripts make no manager of the type"));
}

}  // namespace
}  // namespace Veltra::Testing

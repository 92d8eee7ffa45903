// The player's frame: callback order across components, physics steps, frame hooks, quitting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/player.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/stored_settings.h"
#include "engine/core/time.h"
#include "engine_test_support.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::kShortFrame;
using Testing::Recorder;
using Testing::Take;

// Checks the order in which one player frame calls into components, hooks and services. Each test
// puts recorders on objects, drives the player with Step, and compares the shared journal with the
// exact sequence expected. Step's argument is the frame's length in seconds, and unused time
// carries over towards the next 0.02 s physics step, so the lengths decide whether physics entries
// appear. Take empties the journal between checks, and a forgotten Take leaves older entries in
// the next comparison.
class FrameTest : public Testing::PlayerTest {
 protected:
  // The object owns the recorder, so the returned pointer is good only until the end of the frame
  // in which either is destroyed.
  Recorder* AddRecorder(const std::string& name) {
    return SceneObject::Create(name)->AddComponent<Recorder>(journal, name);
  }

  // Recorders hold a reference to this vector and still write OnDisable and OnDestroy when the
  // player ends. TearDown resets the player before the fixture's members go, so the journal
  // outlives them.
  std::vector<std::string> journal;
};

TEST_F(FrameTest, RunsFirstFrameThenAllUpdatesThenAllLateUpdates) {
  AddRecorder("a");
  AddRecorder("b");
  EXPECT_THAT(Take(journal), ElementsAre("a.OnCreate", "a.OnEnable", "b.OnCreate", "b.OnEnable"));

  // 0.015 s is less than one physics step of 0.02, so no OnPhysicsStep appears, but the time is
  // kept for the next frame.
  player->Step(0.015f);
  EXPECT_THAT(Take(journal), ElementsAre("a.OnFirstFrame", "b.OnFirstFrame", "a.OnUpdate", "b.OnUpdate",
                                         "a.OnLateUpdate", "b.OnLateUpdate"));
  // 0.03 s have passed: one physics step of 0.02, before the updates.
  player->Step(0.015f);
  EXPECT_THAT(Take(journal), ElementsAre("a.OnPhysicsStep", "b.OnPhysicsStep", "a.OnUpdate", "b.OnUpdate",
                                         "a.OnLateUpdate", "b.OnLateUpdate"));
}

// A component added during the update phase gets OnCreate and OnEnable at once, inside the
// callback that adds it, but neither OnUpdate nor OnLateUpdate in that frame.
TEST_F(FrameTest, ComponentAddedDuringUpdateWaitsForTheNextFrame) {
  Recorder* a = AddRecorder("a");
  AddRecorder("b");
  player->Step(kShortFrame);
  Take(journal);
  bool added = false;
  a->On("OnUpdate", [&] {
    // OnUpdate comes again in the second step, and the flag keeps the action from adding another
    // "c" then.
    if (!std::exchange(added, true)) a->Owner().AddComponent<Recorder>(journal, "c");
  });

  player->Step(kShortFrame);
  EXPECT_THAT(Take(journal), ElementsAre("a.OnUpdate", "c.OnCreate", "c.OnEnable", "b.OnUpdate", "a.OnLateUpdate",
                                         "b.OnLateUpdate"));
  player->Step(kShortFrame);
  // "c" sits on a's object yet updates after "b": the order follows when components were added,
  // not which object holds them.
  EXPECT_THAT(Take(journal), ElementsAre("c.OnFirstFrame", "a.OnUpdate", "b.OnUpdate", "c.OnUpdate",
                                         "a.OnLateUpdate", "b.OnLateUpdate", "c.OnLateUpdate"));
}

// The first-frame phase also picks up components added while it runs. "c" therefore gets its
// OnFirstFrame after b's, and takes part in the updates of the same frame.
TEST_F(FrameTest, ComponentAddedDuringFirstFrameStartsInTheSameFrame) {
  Recorder* a = AddRecorder("a");
  AddRecorder("b");
  Take(journal);
  // No guard against repeated adding is needed, since OnFirstFrame comes once per component.
  a->On("OnFirstFrame", [&] { a->Owner().AddComponent<Recorder>(journal, "c"); });

  player->Step(kShortFrame);
  EXPECT_THAT(Take(journal), ElementsAre("a.OnFirstFrame", "c.OnCreate", "c.OnEnable", "b.OnFirstFrame",
                                         "c.OnFirstFrame", "a.OnUpdate", "b.OnUpdate", "c.OnUpdate",
                                         "a.OnLateUpdate", "b.OnLateUpdate", "c.OnLateUpdate"));
}

TEST_F(FrameTest, ComponentDestroyedMidPhaseGetsOnlyItsEndCallbacks) {
  Recorder* a = AddRecorder("a");
  Recorder* b = AddRecorder("b");
  Recorder* c = AddRecorder("c");
  player->Step(kShortFrame);
  Take(journal);
  // a removes b before b's turn, and c removes itself during its own update.
  const Ref<Recorder> bRef = b;
  // This action runs again in the second step, when b's memory is gone. The Ref is null by then,
  // while the plain pointer b would dangle.
  a->On("OnUpdate", [&] {
    if (bRef) SceneObject::Destroy(&bRef->Owner());
  });
  // Only the component is destroyed here, not its object. It can do this from inside its own
  // callback because its memory stays until the end of the frame.
  c->On("OnUpdate", [&] { SceneObject::Destroy(c); });

  player->Step(kShortFrame);
  // The end callbacks follow the late updates, in the order of the Destroy calls: b first, then c.
  EXPECT_THAT(Take(journal), ElementsAre("a.OnUpdate", "c.OnUpdate", "a.OnLateUpdate", "b.OnDisable",
                                         "b.OnDestroy", "c.OnDisable", "c.OnDestroy"));
  player->Step(kShortFrame);
  EXPECT_THAT(Take(journal), ElementsAre("a.OnUpdate", "a.OnLateUpdate"));
}

TEST_F(FrameTest, CallbacksFollowEnabledAndActiveInHierarchy) {
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* child = SceneObject::Create("child");
  child->SetParent(parent);
  parent->SetActive(false);
  Recorder* recorder = child->AddComponent<Recorder>(journal, "r");
  EXPECT_THAT(Take(journal), IsEmpty()) << "an inactive object's component waits even for OnCreate";

  parent->SetActive(true);
  EXPECT_THAT(Take(journal), ElementsAre("r.OnCreate", "r.OnEnable"));
  // This happens before the component has had a first frame, so OnFirstFrame is still owed to it
  // when it is enabled again.
  recorder->SetEnabled(false);
  EXPECT_THAT(Take(journal), ElementsAre("r.OnDisable"));
  player->Step(kShortFrame);
  EXPECT_THAT(Take(journal), IsEmpty()) << "a disabled component keeps waiting for its first frame";

  recorder->SetEnabled(true);
  player->Step(kShortFrame);
  // Enabling again repeats OnEnable but not OnCreate, which a component gets once.
  EXPECT_THAT(Take(journal), ElementsAre("r.OnEnable", "r.OnFirstFrame", "r.OnUpdate", "r.OnLateUpdate"));
  child->SetParent(nullptr);
  parent->SetActive(false);
  EXPECT_THAT(Take(journal), IsEmpty()) << "no longer below the inactive parent";
  // Moving below an inactive parent is enough to raise OnDisable, though the recorder's own
  // enabled flag stays true.
  child->SetParent(parent);
  EXPECT_THAT(Take(journal), ElementsAre("r.OnDisable"));
  EXPECT_FALSE(recorder->IsEnabledInHierarchy());
}

// Batches nest: closing the inner one releases nothing, not even for "a", which was added inside
// it. When the outer one closes, each component gets its OnCreate and OnEnable as a pair before
// the next component's turn, in the order they were added.
TEST_F(FrameTest, CreationBatchHoldsOnCreateUntilTheOutermostBatchCloses) {
  SceneObject* object = SceneObject::Create("batched");
  {
    CreationBatch outer;
    {
      CreationBatch inner;
      object->AddComponent<Recorder>(journal, "a");
    }
    object->AddComponent<Recorder>(journal, "b");
    EXPECT_THAT(journal, IsEmpty());
  }
  EXPECT_THAT(Take(journal), ElementsAre("a.OnCreate", "a.OnEnable", "b.OnCreate", "b.OnEnable"));
}

TEST_F(FrameTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  // Takes the place of the log handler until the end of the test body, so the player's teardown
  // logs to the previous handler again.
  Testing::LogCapture log;
  Recorder* a = AddRecorder("a");
  AddRecorder("b");
  a->On("OnUpdate", [] { throw std::runtime_error("boom"); });
  player->Step(kShortFrame);
  EXPECT_THAT(journal, testing::Contains("b.OnUpdate"));
  // ASSERT ends the test here on a mismatch, which keeps the indexing below from reading an empty
  // vector. One step with one throwing callback gives one line.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].first, LogType::Exception);
  EXPECT_EQ(log.Lines()[0].second, "boom");
}

// One row of the physics table. expectedSteps needs one entry for each delta, because the two
// lists are compared as a whole.
struct PhysicsCase {
  const char* name;
  float timeScale;
  std::vector<float> deltas;
  std::vector<int> expectedSteps;
};

class PhysicsStepTest : public Testing::PlayerTest, public ::testing::WithParamInterface<PhysicsCase> {};

TEST_P(PhysicsStepTest, StepsAtTheFixedRate) {
  const PhysicsCase& c = GetParam();
  // Each case sets its own scale before the first step, so no case relies on the one before it.
  Time::SetTimeScale(c.timeScale);
  int steps = 0;
  // The hook runs once per physics step, so counting its calls counts the steps without a
  // component.
  player->AddFrameHook(FrameHook::PhysicsStep, [&steps] { ++steps; });
  std::vector<int> perFrame;
  for (float delta : c.deltas) {
    // Starting from zero each frame gives steps per frame, not a running total.
    steps = 0;
    player->Step(delta);
    perFrame.push_back(steps);
  }
  EXPECT_EQ(perFrame, c.expectedSteps);
}

// With a step of 0.02, a frame of 0.05 gives 2 steps and keeps 0.01; the next 0.05 makes 0.06,
// which gives 3. A frame of 1.0 would need 50 steps but stops at 8, and the rest is dropped, so
// the following zero-length frame runs none. At half speed 0.04 counts as 0.02, one step per
// frame.
INSTANTIATE_TEST_SUITE_P(
    Deltas, PhysicsStepTest,
    ::testing::Values(PhysicsCase{"SeveralPerFrameWithCarry", 1, {0.05f, 0.05f}, {2, 3}},
                      PhysicsCase{"HalfStepsAddUp", 1, {0.01f, 0.01f, 0.01f}, {0, 1, 0}},
                      PhysicsCase{"ZeroDelta", 1, {0, 0}, {0, 0}},
                      PhysicsCase{"LongFrameCappedAndBacklogDropped", 1, {1.0f, 0.0f}, {8, 0}},
                      PhysicsCase{"FollowsScaledTime", 0.5f, {0.04f, 0.04f}, {1, 1}},
                      PhysicsCase{"PausedTime", 0, {0.1f}, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, FrameHooksRunAroundTheComponentPhases) {
  Recorder* a = AddRecorder("a");
  // Gets OnFirstFrame out of the way, so that the journal below holds just the repeating phases.
  player->Step(kShortFrame);
  Take(journal);
  player->AddFrameHook(FrameHook::FrameStart, [&] { journal.push_back("FrameStart"); });
  player->AddFrameHook(FrameHook::PhysicsStep, [&] { journal.push_back("PhysicsStep"); });
  const int end = player->AddFrameHook(FrameHook::FrameEnd, [&] { journal.push_back("FrameEnd"); });
  // Destroying the component here shows where cleanup falls: its end callbacks come after the
  // FrameEnd hook.
  a->On("OnUpdate", [&] { SceneObject::Destroy(a); });

  // With 0.001 left from the frame before, 0.021 s are due: one physics step, and 0.001 carried
  // on.
  player->Step(0.02f);
  EXPECT_THAT(Take(journal), ElementsAre("FrameStart", "a.OnPhysicsStep", "PhysicsStep", "a.OnUpdate", "FrameEnd",
                                         "a.OnDisable", "a.OnDestroy"));
  player->RemoveFrameHook(end);
  player->Step(kShortFrame);
  // The component is gone, the FrameEnd hook is removed, and 0.002 s is too little for a physics
  // step, so one hook is left to run.
  EXPECT_THAT(Take(journal), ElementsAre("FrameStart"));
}

// A service that writes its name into a journal when it runs and when it ends.
class JournalService final : public PlayerService {
 public:
  JournalService(std::vector<std::string>& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
  ~JournalService() override { m_journal.push_back(m_name + " ends"); }
  void Run() override { m_journal.push_back(m_name); }

 private:
  // The player owns the service and destroys it when it ends, so the journal must outlive the
  // player.
  std::vector<std::string>& m_journal;
  std::string m_name;
};

// Installed in the reverse of their order, part way through a run, the services still run in
// their slots' order: the frame's order does not depend on which module was used first.
TEST_F(FrameTest, EngineServicesRunInTheirSlotsOrderWhateverOrderTheyCameIn) {
  AddRecorder("a");
  player->AddFrameHook(FrameHook::FrameStart, [&] { journal.push_back("FrameStart hook"); });
  player->AddFrameHook(FrameHook::PhysicsStep, [&] { journal.push_back("PhysicsStep hook"); });
  const std::vector<std::pair<EngineService, const char*>> reversed = {
      {EngineService::Physics2D, "Physics2D"}, {EngineService::Navigation, "Navigation"},
      {EngineService::Tweens, "Tweens"},       {EngineService::AssetLoads, "AssetLoads"},
      {EngineService::WebRequests, "WebRequests"}, {EngineService::HostMessages, "HostMessages"},
      {EngineService::Input, "Input"}};
  for (const auto& [slot, name] : reversed) {
    player->InstallService(slot, std::make_unique<JournalService>(journal, name));
    // Stepping after each install makes the services join a player that is already running. The
    // seven short frames add up to 0.007 s, too little for a physics step.
    player->Step(kShortFrame);
  }
  EXPECT_NE(player->FindService<JournalService>(EngineService::Tweens), nullptr);
  // A slot takes one service. The refused one is destroyed on the spot and writes "again ends",
  // which the Take below discards.
  EXPECT_THROW(player->InstallService(EngineService::Tweens, std::make_unique<JournalService>(journal, "again")),
               std::logic_error);
  Take(journal);

  player->Step(0.02f);
  // Six services run before the FrameStart hook. Physics2D runs inside the physics step instead,
  // between the components' OnPhysicsStep and the hook, and so would run once per step. Here 0.027
  // s are due, which is one step.
  EXPECT_THAT(Take(journal), ElementsAre("Input", "HostMessages", "WebRequests", "AssetLoads", "Tweens", "Navigation",
                                         "FrameStart hook", "a.OnPhysicsStep", "Physics2D", "PhysicsStep hook",
                                         "a.OnUpdate", "a.OnLateUpdate"));
  // They end after the world, the later ones first.
  player.reset();
  // TearDown resets the player again later, which does nothing on an empty pointer.
  EXPECT_THAT(Take(journal), ElementsAre("a.OnDisable", "a.OnDestroy", "Physics2D ends", "Navigation ends",
                                         "Tweens ends", "AssetLoads ends", "WebRequests ends", "HostMessages ends",
                                         "Input ends"));
}

TEST_F(FrameTest, QuitRunsQuitCallbacksAtTheEndOfTheFrameAndSaves) {
  Recorder* a = AddRecorder("a");
  // Quit only asks for the end: the frame still finishes its late updates before
  // OnApplicationQuit.
  a->On("OnUpdate", [] { Application::Quit(); });
  // Finding this value in the file shows that settings are saved after the quit callbacks have
  // run.
  a->On("OnApplicationQuit", [] { StoredSettings::SetInt("quitSeen", 1); });
  Take(journal);

  player->Step(kShortFrame);
  EXPECT_TRUE(player->IsQuitting());
  EXPECT_TRUE(player->HasQuit());
  // No OnDisable or OnDestroy appears: quitting stops the frames, but the objects live until the
  // player itself is destroyed.
  EXPECT_THAT(Take(journal), ElementsAre("a.OnFirstFrame", "a.OnUpdate", "a.OnLateUpdate", "a.OnApplicationQuit"));
  EXPECT_THAT(Testing::ReadFile(DataDir() / "settings.json"), testing::HasSubstr("quitSeen"));

  player->Step(kShortFrame);
  EXPECT_THAT(journal, IsEmpty()) << "no frame runs after quitting";
}

struct RunCase {
  const char* name;
  // Empty means no limit, so such a case must end by a quit or the interrupt flag.
  std::optional<int64_t> maxFrames;
  bool interruptBefore;
  int quitInFrame;  // 0: never
  int expectedFrames;
};

// Builds on FrameTest for its journal and AddRecorder.
class RunRealTimeTest : public FrameTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunRealTimeTest, EndsByQuittingCleanly) {
  const RunCase& c = GetParam();
  Recorder* recorder = AddRecorder("r");
  int frames = 0;
  recorder->On("OnUpdate", [&] {
    // The count is at least 1 when compared, so a quitInFrame of 0 never matches.
    if (++frames == c.quitInFrame) player->Quit();
  });
  std::atomic<bool> interrupt = c.interruptBefore;

  // A target rate of 0 runs frames back to back, so the test never sleeps.
  EXPECT_EQ(player->RunRealTime(c.maxFrames, interrupt, 0), 0);
  EXPECT_EQ(frames, c.expectedFrames);
  // This holds only if the count starts again at zero with each new player.
  EXPECT_EQ(Time::FrameCount(), c.expectedFrames);
  EXPECT_TRUE(player->HasQuit());
  // The journal is never empty here: even with no frames it holds OnCreate and OnEnable from
  // adding the recorder, then the quit callback.
  EXPECT_EQ(journal.back(), "r.OnApplicationQuit");
}

// A quit in frame 2 still counts that frame, giving 2. An interrupt set beforehand gives 0 frames,
// yet the quit callbacks run all the same.
INSTANTIATE_TEST_SUITE_P(Endings, RunRealTimeTest,
                         ::testing::Values(RunCase{"FrameLimit", 3, false, 0, 3},
                                           RunCase{"QuitFromAComponent", std::nullopt, false, 2, 2},
                                           RunCase{"Interrupted", std::nullopt, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine

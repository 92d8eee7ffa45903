// The running player's agents: its Navigation service, stepped with each frame's game time before
// any component runs.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/nav/nav_agents.h"
#include "engine_test_support.h"

namespace Engine::Testing {
namespace {

NavMap OpenSquare() { return NavMap(NavMapSettings{.outer = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, .obstacles = {}}); }

// Writes down where an agent stands when the components' updates run.
class AgentWatcher : public Component {
 public:
  // Keeps a reference to the caller's vector, which must outlive the component's updates.
  AgentWatcher(NavAgentId agent, std::vector<float>& seen) : m_agent(agent), m_seen(seen) {}
  void OnUpdate() override { m_seen.push_back(NavAgentSystem::Current().Position(m_agent).x); }

 private:
  NavAgentId m_agent;
  std::vector<float>& m_seen;
};

class NavService : public PlayerTest {};

TEST_F(NavService, ThePlayersAgentsWalkByGameTimeBeforeAnyComponentRuns) {
  const NavMap map = OpenSquare();
  NavAgentSystem& agents = NavAgentSystem::Current();
  EXPECT_EQ(&NavAgentSystem::Current(), &agents) << "one system a run";
  const NavAgentId agent = agents.Add(map, {0, 0}, 2);
  // The goal is five units away and the steps below cover 2.5, so the agent is still walking at
  // each reading.
  ASSERT_TRUE(agents.SetDestination(agent, {5, 0}));
  std::vector<float> seen;
  SceneObject::Create("Watcher")->AddComponent<AgentWatcher>(agent, seen);

  player->Step(0.5f);
  player->Step(0.5f);
  Time::SetTimeScale(0.5f);
  player->Step(0.5f);
  ASSERT_EQ(seen.size(), 3u);
  // Half a second at speed 2 gives 1; had the components run before the agents moved, this first
  // reading would be 0.
  EXPECT_FLOAT_EQ(seen[0], 1);
  EXPECT_FLOAT_EQ(seen[1], 2);
  // The third step adds 0.5 s x 0.5 = 0.25 s of game time, hence 0.5 units.
  EXPECT_FLOAT_EQ(seen[2], 2.5f) << "half speed at half the time scale";

  Relaunch();
  // Current() is asked again because the reference in agents belongs to the run that Relaunch
  // ended.
  EXPECT_EQ(NavAgentSystem::Current().Count(), 0u) << "the agents ended with their run";
}

// Uses plain TEST instead of the fixture, so no player is launched and Current() has no run to
// answer for.
TEST(NavServiceWithoutPlayer, NeedsARunningPlayer) {
  EXPECT_THROW(static_cast<void>(NavAgentSystem::Current()), std::logic_error);
}

}  // namespace
}  // namespace Engine::Testing

/*
 * Steps agents across a U-shaped map and checks where they stand, how far they have to go and when
 * they report arrival. Walking advances by the seconds passed to Update, so expected distances are
 * speed times those seconds and no real clock is involved. The fixture's onArrived handler appends
 * to m_arrivals, which serves both as the signal that a walk has ended and as proof that no
 * unexpected arrival came.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/nav/nav_agents.h"
#include "nav_test_maps.h"
#include "test_support/allocation_counter.h"

namespace Engine {
namespace {

class NavAgents : public testing::Test {
 protected:
  NavMap m_map{Testing::UShapedLevel()};
  NavAgentSystem m_agents;
  std::vector<NavAgentId> m_arrivals;

  void SetUp() override {
    m_agents.onArrived = [this](NavAgentId agent) { m_arrivals.push_back(agent); };
  }
};

TEST_F(NavAgents, WalkTheShortestPathFrameByFrame) {
  const NavAgentId agent = m_agents.Add(m_map, {1.5f, 9}, 2);
  ASSERT_TRUE(m_agents.SetDestination(agent, {8.5f, 5}));
  const float length = m_agents.RemainingDistance(agent);
  EXPECT_NEAR(length, 5.59017f + 5 + 1.80278f, 1e-3f);  // down the arm, along the notch, round its corner
  // The three times add up to 0.1 s, or 0.2 units at speed 2, so the path of about 12.393 ends in
  // frame 186 with walked at 12.4.
  const float frameTimes[] = {1 / 60.0f, 1 / 30.0f, 0.05f};
  float walked = 0;
  int frames = 0;
  Vector2 last = m_agents.Position(agent);
  while (m_arrivals.empty()) {
    ASSERT_LT(frames, 1000);
    const float dt = frameTimes[frames++ % 3];
    m_agents.Update(dt);
    const Vector2 now = m_agents.Position(agent);
    EXPECT_TRUE(m_map.IsValid(now)) << "frame " << frames;
    // An upper bound, not an equality: in a frame that rounds a corner, the straight line between
    // the two positions is shorter than the distance walked.
    EXPECT_LE(Vector2::Distance(last, now), 2 * dt + 1e-4f);
    walked += 2 * dt;
    last = now;
    // The arriving frame is left out because walked then overshoots the path's length.
    if (m_arrivals.empty()) {
      EXPECT_NEAR(m_agents.RemainingDistance(agent), length - walked, 1e-2f);
    }
  }
  EXPECT_GE(walked, length);
  EXPECT_LT(walked - 2 * 0.05f, length);  // it arrived in the first frame that could reach
  EXPECT_EQ(m_arrivals, std::vector<NavAgentId>{agent});
  EXPECT_EQ(m_agents.Position(agent), (Vector2{8.5f, 5}));
  EXPECT_FALSE(m_agents.IsMoving(agent));
  m_agents.Update(1);  // arrival is reported once
  EXPECT_EQ(m_arrivals.size(), 1u);
}

TEST_F(NavAgents, StandWhenNoPathReachesAndAfterStopOrWarp) {
  NavMapSettings settings = Testing::UShapedLevel();
  // Inflated by 0.5, this wall fills y 5.5 to 7 across the whole left arm and cuts off its top.
  settings.obstacles.push_back({{{0, 6}, {3, 6}, {3, 6.5f}, {0, 6.5f}}, Testing::kBlockLayer});
  const NavMap cut(settings);
  const NavAgentId agent = m_agents.Add(cut, {1.5f, 9}, 2);
  EXPECT_FALSE(m_agents.SetDestination(agent, {8.5f, 5}));
  EXPECT_FALSE(m_agents.IsMoving(agent));
  m_agents.Update(1);
  EXPECT_EQ(m_agents.Position(agent), (Vector2{1.5f, 9}));

  const NavAgentId walker = m_agents.Add(m_map, {1.5f, 9}, 2);
  ASSERT_TRUE(m_agents.SetDestination(walker, {1.5f, 1}));
  m_agents.Update(0.5f);
  m_agents.Stop(walker);
  m_agents.Update(1);
  // Half a second at speed 2 covers one unit, from 9 to 8; without the stop, the next second would
  // have led on to 6.
  EXPECT_NEAR(m_agents.Position(walker).y, 8, 1e-4f);
  m_agents.Warp(walker, {5, 5});  // into the notch: it lands on the nearest edge point
  EXPECT_NEAR(m_agents.Position(walker).y, 3.5f, 2e-3f);
  EXPECT_TRUE(m_arrivals.empty());
}

TEST_F(NavAgents, RemovedAgentsAndRemovalFromTheArrivalEvent) {
  const NavAgentId first = m_agents.Add(m_map, {1, 1}, 1);
  const NavAgentId second = m_agents.Add(m_map, {1, 2}, 1);
  ASSERT_TRUE(m_agents.SetDestination(first, {1, 1.5f}));
  ASSERT_TRUE(m_agents.SetDestination(second, {1, 8}));
  // Removes both agents while Update is still running; second, with six units to go, is only under
  // way.
  m_agents.onArrived = [&](NavAgentId agent) {
    m_arrivals.push_back(agent);
    m_agents.Remove(agent);
    m_agents.Remove(second);
  };
  m_agents.Update(1);
  EXPECT_EQ(m_arrivals, std::vector<NavAgentId>{first});
  EXPECT_FALSE(m_agents.Contains(first));
  EXPECT_FALSE(m_agents.Contains(second));
  EXPECT_EQ(m_agents.Count(), 0u);
  EXPECT_THROW((void)m_agents.Position(first), std::invalid_argument);
  // A slot used again does not answer for the old handle.
  const NavAgentId third = m_agents.Add(m_map, {1, 1}, 1);
  // The slot freed last is taken first, so the index alone cannot tell third from second.
  EXPECT_EQ(third.index, second.index);
  EXPECT_FALSE(m_agents.Contains(second));
  EXPECT_TRUE(m_agents.Contains(third));
  EXPECT_FALSE(m_agents.Contains(NavAgentId{}));
}

TEST_F(NavAgents, SteppingAndReplanningAllocateNothingOnceWarm) {
  std::vector<NavAgentId> walkers;
  const auto start = [](size_t k) { return Vector2{1.5f, 9 - 0.2f * k}; };
  for (size_t k = 0; k < 20; ++k) walkers.push_back(m_agents.Add(m_map, start(k), 1.5f));
  // Two rounds add 40 arrivals; reserving 60 keeps the handler's push_back from allocating while
  // allocations are counted.
  m_arrivals.reserve(3 * walkers.size());
  // One round: back to the start, plan across the level, walk until all arrive.
  const auto round = [&] {
    for (size_t k = 0; k < walkers.size(); ++k) {
      m_agents.Warp(walkers[k], start(k));
      // From k = 16 (y 5.8) the goal lies in the post's inflated hole, yet planning must still
      // succeed.
      ASSERT_TRUE(m_agents.SetDestination(walkers[k], {8.5f, 1 + 0.3f * k}));
    }
    // Ten seconds at 1.5 allow 15 units; the longest route, for k = 0, is about 12.2.
    for (int frame = 0; frame < 600; ++frame) m_agents.Update(1 / 60.0f);
  };
  round();  // the path buffers and the search's scratch grow here
  TestAllocations::count = 0;
  TestAllocations::counting = true;
  round();
  TestAllocations::counting = false;
  EXPECT_EQ(TestAllocations::count, 0);
  EXPECT_EQ(m_arrivals.size(), 2 * walkers.size());
}

}  // namespace
}  // namespace Engine

// A world in steady motion steps without a single heap allocation: bodies circling through
// triggers keep beginning, staying in and ending contacts, the listeners hear them, and bodies
// write their transforms back. This binary counts every global allocation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>

#include "physics_test_support.h"
#include "test_support/allocation_counter.h"

namespace Engine::Testing {
namespace {

// Steers its body around a circle of radius 2 once every `period` seconds.
class Circler : public Component {
 public:
  explicit Circler(float phase) : m_phase(phase) {}

 protected:
  void OnPhysicsStep() override {
    m_angle += kStep * 2 * 3.14159265f / kPeriod;
    const float speed = 2 * 2 * 3.14159265f / kPeriod;
    Owner().GetComponent<Rigidbody2D>()->SetVelocity(
        {-std::sin(m_angle + m_phase) * speed, std::cos(m_angle + m_phase) * speed});
  }

 private:
  static constexpr float kPeriod = 2.0f;
  float m_phase;
  float m_angle = 0;
};

struct ReportCounts {
  long enters = 0, stays = 0, exits = 0;
};

class Counter : public Component, public ContactListener2D {
 public:
  explicit Counter(ReportCounts& counts) : m_counts(counts) {}
  void OnTriggerEnter2D(Collider2D&) override { ++m_counts.enters; }
  void OnTriggerStay2D(Collider2D&) override { ++m_counts.stays; }
  void OnTriggerExit2D(Collider2D&) override { ++m_counts.exits; }

 private:
  ReportCounts& m_counts;
};

long AllocationsOver(int frames, Player& player) {
  TestAllocations::count = 0;
  TestAllocations::counting = true;
  for (int i = 0; i < frames; ++i) player.Step(kStep);
  TestAllocations::counting = false;
  return TestAllocations::count;
}

using AllocationTest = PhysicsTest;

TEST_F(AllocationTest, SteadyStepsAllocateNothing) {
  ReportCounts counts;
  for (int i = 0; i < 40; ++i) {
    const float phase = static_cast<float>(i) * 0.157f;
    SceneObject* mover = At("mover", {2 * std::cos(phase) + (i % 5), 2 * std::sin(phase) + (i / 5)});
    Circle(mover, 0.2f);
    Body(mover, RigidbodyType2D::Dynamic);
    mover->AddComponent<Circler>(phase);
    mover->AddComponent<Counter>(counts);
  }
  for (int i = 0; i < 12; ++i) {
    SceneObject* zone = At("zone", {static_cast<float>(i % 4) * 1.5f, static_cast<float>(i / 4) * 2.0f});
    Box(zone, {0.8f, 0.8f}, true);
    zone->AddComponent<Counter>(counts);
  }
  // Two full circles: every contact the motion makes has been made once, and every pool and list
  // has reached its working size.
  for (int i = 0; i < 200; ++i) player->Step(kStep);
  const ReportCounts before = counts;
  EXPECT_EQ(AllocationsOver(200, *player), 0);
  EXPECT_GT(counts.enters, before.enters);
  EXPECT_GT(counts.stays, before.stays);
  EXPECT_GT(counts.exits, before.exits);
}

TEST_F(AllocationTest, TheCounterSeesAllocations) {
  static int* volatile kept = nullptr;
  TestAllocations::count = 0;
  TestAllocations::counting = true;
  kept = new int(1);
  TestAllocations::counting = false;
  EXPECT_GT(TestAllocations::count, 0);
  delete kept;
}

}  // namespace
}  // namespace Engine::Testing

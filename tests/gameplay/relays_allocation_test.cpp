// Pointer movement, the follow camera and the collision relays allocate nothing in steady state:
// bullets keep entering, staying in and leaving combatants, a player keeps meeting them, a drag
// keeps asking for moves and the camera keeps following. This binary counts every global
// allocation.
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "gameplay/collider_relays.h"
#include "gameplay/mouse_move_component.h"
#include "gameplay/registration.h"
#include "physics_test_support.h"
#include "test_support/allocation_counter.h"

namespace Engine::Testing {
namespace {

// Swings its body along x, 3 units each way from where it started, once a second.
class Shuttle : public Component {
 protected:
  void OnPhysicsStep() override {
    m_time += kStep;
    const float speed = 3 * 2 * 3.14159265f * std::cos(2 * 3.14159265f * m_time);
    Owner().GetComponent<Rigidbody2D>()->SetVelocity({speed, 0});
  }

 private:
  float m_time = 0;
};

struct Counts {
  long enters = 0, stays = 0, exits = 0, others = 0, moves = 0;
};

class RelayAllocationTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    RegisterGameplayComponents();
    auto* camera = SceneObject::Create("Main Camera")->AddComponent<Camera>();
    camera->GetTransform().SetPosition({0, 0, -10});
    auto* follow = camera->Owner().AddComponent<CameraFollowComponent>();
    follow->Position = {0, 0, -10};

    for (int row = 0; row < 10; ++row) {
      const auto y = static_cast<float>(row) * 2;
      AddCombatant(At("Monster", {0, y}), row, 2);
      AddCombatant(At("Friend", {1.5f, y}), 100 + row, 1);
      SceneObject* bullet = At("Bullet", {0, y});
      auto* relay = bullet->AddComponent<BulletCollider>();
      relay->ColliderData = AddCombatant(bullet, 200 + row, 1, false);
      relay->stayCheckTime = 3 * kStep;
      relay->onTriggerEnter = [this](ColliderData&) { ++counts.enters; };
      relay->onTriggerStay = [this](ColliderData&) { ++counts.stays; };
      relay->onTriggeExit = [this](ColliderData&) { ++counts.exits; };
      relay->onTriggerOther = [this](Collider2D&) { ++counts.others; };
      bullet->AddComponent<Shuttle>();
    }
    SceneObject* hero = At("Player", {0, -2});
    Body(hero, RigidbodyType2D::Dynamic);
    auto* relay = hero->AddComponent<PlayerCollider>();
    relay->ColliderData = AddCombatant(hero, 300, 1, false);
    relay->onTriggerEnter = [this](ColliderData&) { ++counts.enters; };
    relay->onTriggeExit = [this](ColliderData&) { ++counts.exits; };
    hero->AddComponent<Shuttle>();
    AddCombatant(At("Monster", {0, -2}), 400, 2);
    follow->target = hero;

    auto* mover = SceneObject::Create("Level")->AddComponent<MouseMoveComponent>();
    mover->Initialize(hero);
    mover->onDragState = [](bool) {};
    mover->onMove = [this](Vector3, float) { ++counts.moves; };
  }

  // A tagged combatant; with a box unless it is a bullet or the player.
  static ColliderData* AddCombatant(SceneObject* object, int id, int group, bool withBox = true) {
    if (withBox) Box(object, {1, 1});
    auto* tag = object->AddComponent<ColliderData>();
    tag->Id = id;
    tag->Group = group;
    return tag;
  }

  long AllocationsOver(int frames) {
    TestAllocations::count = 0;
    TestAllocations::counting = true;
    for (int frame = 0; frame < frames; ++frame) {
      Input::FeedMousePosition({500.0f + static_cast<float>(frame % 9), 900});
      player->Step(kStep);
    }
    TestAllocations::counting = false;
    return TestAllocations::count;
  }

  Counts counts;
};

TEST_F(RelayAllocationTest, ContactsDragsAndFollowingAllocateNothingInSteadyState) {
  Input::FeedMouseButton(MouseButton::Left, true);
  AllocationsOver(200);  // warm-up: containers reach their working sizes
  const Counts before = counts;
  EXPECT_EQ(AllocationsOver(200), 0);
  // The world really was busy while counted.
  EXPECT_GT(counts.enters, before.enters + 40);
  EXPECT_GT(counts.stays, before.stays + 40);
  EXPECT_GT(counts.exits, before.exits + 40);
  EXPECT_GT(counts.others, before.others + 40);
  EXPECT_EQ(counts.moves, before.moves + 200);
}

}  // namespace
}  // namespace Engine::Testing

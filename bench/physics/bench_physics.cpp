// A physics frame of a busy level through engine/physics2d against Box2D stepping the same world
// alone, in one run: 1 000 dynamic circles crossing an arena walled by edges and 200 static
// trigger boxes, each of which has a listener that counts its reports.
//   bench_physics [--rounds N]
// Both sides start from the same bodies in the same order, so both simulate the same contacts.
// The module's figure is its whole physics step (joining, following transforms, Box2D's step,
// writing transforms back, delivering reports); a whole player frame is shown beside it.
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/player.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact_listener2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "physics_world.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBodies = 1000;
constexpr int kTriggers = 200;
constexpr int kFrames = 300;
constexpr float kStep = 0.02f;
constexpr float kArena = 40;
constexpr float kBodyRadius = 0.3f;

struct BodyStart {
  b2Vec2 position;
  b2Vec2 velocity;
};

// The same every run: bodies on a 40 x 25 grid with random velocities up to 3 units/s.
std::vector<BodyStart> BodyStarts() {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> speed(-3, 3);
  std::vector<BodyStart> starts;
  for (int i = 0; i < kBodies; ++i) {
    const b2Vec2 position(-39 + 2.0f * (i % 40), -24 + 2.0f * (i / 40));
    const float vx = speed(random);
    starts.push_back({position, {vx, speed(random)}});
  }
  return starts;
}

// Trigger boxes of 1 x 1 on a 20 x 10 grid, between the bodies' rows.
b2Vec2 TriggerPosition(int i) { return {-38 + 4.0f * (i % 20), -19 + 4.0f * (i / 20)}; }

const b2Vec2 kArenaCorners[] = {{-kArena, -kArena}, {kArena, -kArena}, {kArena, kArena}, {-kArena, kArena}, {-kArena, -kArena}};

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// ---- Baseline: plain Box2D

// Counts what a trigger listener would hear, to show both sides simulated the same contacts.
class CountingListener final : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override { triggerReports += IsTrigger(contact); }
  void EndContact(b2Contact* contact) override { triggerReports += IsTrigger(contact); }
  long triggerReports = 0;

 private:
  static bool IsTrigger(b2Contact* contact) { return contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor(); }
};

double StepPlainBox2D(long& reports) {
  b2World world(b2Vec2(0, -9.81f));
  CountingListener listener;
  world.SetContactListener(&listener);
  b2BodyDef wallDefinition;
  b2Body* walls = world.CreateBody(&wallDefinition);
  for (int i = 0; i < 4; ++i) {
    b2EdgeShape edge;
    edge.SetTwoSided(kArenaCorners[i], kArenaCorners[i + 1]);
    walls->CreateFixture(&edge, 0);
  }
  for (const BodyStart& start : BodyStarts()) {
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position = start.position;
    definition.linearVelocity = start.velocity;
    definition.gravityScale = 0;
    b2CircleShape circle;
    circle.m_radius = kBodyRadius;
    world.CreateBody(&definition)->CreateFixture(&circle, 1);
  }
  for (int i = 0; i < kTriggers; ++i) {
    b2BodyDef definition;
    definition.position = TriggerPosition(i);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.isSensor = true;
    world.CreateBody(&definition)->CreateFixture(&fixture);
  }
  world.Step(kStep, 8, 3);  // the module's first step builds its world; this matches it
  const Clock::time_point start = Clock::now();
  for (int frame = 0; frame < kFrames; ++frame) world.Step(kStep, 8, 3);
  const double seconds = Seconds(start);
  reports = listener.triggerReports;
  return seconds;
}

// ---- The module

class ReportCounter final : public Engine::Component, public Engine::ContactListener2D {
 public:
  explicit ReportCounter(long& reports) : m_reports(reports) {}
  void OnTriggerEnter2D(Engine::Collider2D&) override { ++m_reports; }
  void OnTriggerStay2D(Engine::Collider2D&) override { ++m_stays; }
  void OnTriggerExit2D(Engine::Collider2D&) override { ++m_reports; }

 private:
  long& m_reports;
  long m_stays = 0;
};

Engine::PlayerOptions Options(const std::filesystem::path& root) {
  Engine::PlayerOptions options;
  options.packageDir = root / "package";
  options.dataDir = root / "data";
  options.systemLanguage = "English";
  options.fixedDeltaTime = kStep;
  return options;
}

void BuildModuleWorld(long& reports) {
  using namespace Engine;
  SceneObject* arena = SceneObject::Create("arena");
  std::vector<Vector2> outline;
  for (const b2Vec2& corner : kArenaCorners) outline.push_back({corner.x, corner.y});
  arena->AddComponent<EdgeCollider2D>()->SetPoints(outline);
  for (const BodyStart& start : BodyStarts()) {
    SceneObject* mover = SceneObject::Create("mover");
    mover->GetTransform().SetPosition({start.position.x, start.position.y, 0});
    mover->AddComponent<CircleCollider2D>()->SetRadius(kBodyRadius);
    auto* body = mover->AddComponent<Rigidbody2D>();
    body->SetVelocity({start.velocity.x, start.velocity.y});
    body->SetGravityScale(0);
  }
  for (int i = 0; i < kTriggers; ++i) {
    SceneObject* zone = SceneObject::Create("zone");
    zone->GetTransform().SetPosition({TriggerPosition(i).x, TriggerPosition(i).y, 0});
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->SetTrigger(true);
    zone->AddComponent<ReportCounter>(reports);
  }
}

// `wholeFrames`: time Player::Step (one physics step each) instead of the physics step alone.
double StepModule(const std::filesystem::path& root, bool wholeFrames, long& reports) {
  Engine::Player player(Options(root));
  BuildModuleWorld(reports);
  player.Step(kStep);  // builds the world: bodies and shapes join at the first step
  Engine::Internal::PhysicsWorld& world = Engine::Internal::PhysicsWorld::Current();
  const Clock::time_point start = Clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    if (wholeFrames) {
      player.Step(kStep);
    } else {
      world.Step(kStep);
    }
  }
  return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[2]));
  char pattern[] = "/tmp/bench-physics-XXXXXX";
  const std::filesystem::path root = mkdtemp(pattern);
  std::filesystem::create_directories(root / "package");
  std::ofstream(root / "package" / "app.json") << R"({"identifier": "bench", "version": "1", "productName": "bench"})";

  double plainBest = 1e9, moduleBest = 1e9, frameBest = 1e9;
  long plainReports = 0, moduleReports = 0, frameReports = 0;
  for (int round = 0; round < rounds; ++round) {  // interleaved, best of each: a shared machine is noisy
    plainReports = moduleReports = frameReports = 0;
    plainBest = std::min(plainBest, StepPlainBox2D(plainReports));
    moduleBest = std::min(moduleBest, StepModule(root, false, moduleReports));
    frameBest = std::min(frameBest, StepModule(root, true, frameReports));
  }
  std::filesystem::remove_all(root);

  const auto perFrame = [](double seconds) { return seconds / kFrames * 1e3; };
  std::printf("%d dynamic bodies, %d triggers, %d steps of %.0f ms, best of %d rounds\n", kBodies, kTriggers, kFrames,
              kStep * 1e3, rounds);
  std::printf("  physics step through the module  %7.3f ms per step  (trigger enters and exits heard: %ld)\n",
              perFrame(moduleBest), moduleReports);
  std::printf("  Box2D step of the same world     %7.3f ms per step  (trigger contacts begun and ended:  %ld)\n",
              perFrame(plainBest), plainReports);
  std::printf("  ratio %.2fx (target at most 1.3x)\n", moduleBest / plainBest);
  std::printf("  whole player frame with that step %6.3f ms per frame (%.2fx the Box2D step; no target)\n",
              perFrame(frameBest), frameBest / plainBest);
  return 0;
}

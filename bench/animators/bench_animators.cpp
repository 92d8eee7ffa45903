// The per-frame cost of the animators at game size, next to the same arithmetic in a plain loop,
// measured in one run:
//   animators   a player stepping 1 000 sprite animations (on sprite renderers) and 100 springy
//               followers whose targets move every frame: the engine's whole frame
//   plain loop  the same work on flat arrays: time accumulated and frames switched (sprite names
//               copied into a renderer record), the same interpolations, rotations and placements
//   idle world  the same objects with components that do nothing in place of the animators: what
//               the engine's frame costs for that many components before any of them works
// Target: the animators at most 2x the plain loop. Rounds are interleaved and the best of each
// side counts, since a shared machine is noisy.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/player.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderers.h"
#include "gameplay/followers.h"
#include "gameplay/sprite_animators.h"

namespace {

using Clock = std::chrono::steady_clock;
using Engine::Vector3;

constexpr int kSprites = 1000;
constexpr int kFollowers = 100;
constexpr int kFrames = 600;  // ten seconds at the shipped 60 frames a second
constexpr float kDelta = 1.0f / 60;
constexpr float kInterval = 0.05f;
constexpr double kTargetRatio = 2.0;

std::vector<Engine::SpriteReference> WalkFrames() {
  std::vector<Engine::SpriteReference> frames;
  for (int i = 0; i < 4; ++i) frames.push_back({"CharacterAtlas", "Hero_walk_frame_" + std::to_string(i)});
  return frames;
}

Vector3 TargetPosition(int follower, int frame) {
  return {static_cast<float>(follower) + 0.01f * static_cast<float>(frame % 50), 0.5f, 0};
}

// Stands in for an animator in the idle world: a component with every callback left empty.
class Idle : public Engine::Component {};

// The game's side: one player with every animator on its own object (or, `idle`, an Idle
// component in each animator's place).
double AnimatorFrames(const std::filesystem::path& root, bool idle) {
  Engine::PlayerOptions options;
  options.packageDir = root / "package";
  options.dataDir = root / "data";
  Engine::Player player(options);
  const auto frames = WalkFrames();
  for (int i = 0; i < kSprites; ++i) {
    Engine::SceneObject* walker = Engine::SceneObject::Create("Walker");
    walker->AddComponent<Engine::SpriteRenderer>();
    if (idle) {
      walker->AddComponent<Idle>();
      continue;
    }
    auto* animation = walker->AddComponent<SpriteAnimation>();
    animation->Sprites = frames;
    animation->interval = kInterval;
    animation->runTime = kInterval * static_cast<float>(i % 3) / 3;  // not all switching in one frame
  }
  std::vector<Engine::SceneObject*> targets;
  for (int i = 0; i < kFollowers; ++i) {
    Engine::SceneObject* target = Engine::SceneObject::Create("Target");
    Engine::SceneObject* tail = Engine::SceneObject::Create("Tail");
    tail->GetTransform().SetLocalPosition({0, -1, 0});
    targets.push_back(target);
    if (idle) {
      tail->AddComponent<Idle>();
      continue;
    }
    auto* spring = tail->AddComponent<SpringFollow>();
    spring->Target = target;
    spring->Current = tail;
  }
  player.Step(kDelta);  // creation, first frames
  const auto start = Clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    for (int i = 0; i < kFollowers; ++i) targets[static_cast<size_t>(i)]->GetTransform().SetPosition(TargetPosition(i, frame));
    player.Step(kDelta);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The floor: the same arithmetic with no engine around it.
struct PlainSprite {
  float runTime = 0;
  int index = 0;
  Engine::SpriteReference shown;
};
struct PlainSpring {
  Vector3 velocity, offset{0, -1, 0}, local, lastTarget, target;
  Engine::Quaternion rotation;
};

double PlainFrames() {
  const auto frames = WalkFrames();
  std::vector<PlainSprite> sprites(kSprites);
  for (int i = 0; i < kSprites; ++i) sprites[static_cast<size_t>(i)].runTime = kInterval * static_cast<float>(i % 3) / 3;
  std::vector<PlainSpring> springs(kFollowers);
  const auto start = Clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    for (int i = 0; i < kFollowers; ++i) springs[static_cast<size_t>(i)].target = TargetPosition(i, frame);
    for (PlainSprite& sprite : sprites) {
      sprite.runTime += kDelta;
      if (sprite.runTime > kInterval) {
        sprite.runTime -= kInterval;
        ++sprite.index;
        sprite.shown = frames[static_cast<size_t>(sprite.index % 4)];
      }
    }
    for (PlainSpring& spring : springs) {
      spring.velocity = Vector3::Lerp(-spring.velocity, {}, kDelta * 0.2f);
      spring.local = spring.velocity + spring.offset;
    }
    for (PlainSpring& spring : springs) {
      spring.velocity = spring.rotation * (spring.lastTarget - spring.target);
      spring.lastTarget = spring.target;
    }
    // Keeps the loop's results alive, as the renderers and transforms keep the animators'.
    asm volatile("" : : "r"(sprites.data()), "r"(springs.data()) : "memory");
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  char pattern[] = "/tmp/bench-animators-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) return 1;
  const std::filesystem::path root = made;
  std::filesystem::create_directories(root / "package");
  Engine::Files::WriteAtomically(root / "package" / "app.json", R"({"identifier": "bench", "version": "1", "productName": "bench"})");

  double animators = 1e9, plain = 1e9, idle = 1e9;
  for (int round = 0; round < 5; ++round) {
    plain = std::min(plain, PlainFrames());
    animators = std::min(animators, AnimatorFrames(root, false));
    idle = std::min(idle, AnimatorFrames(root, true));
  }
  std::filesystem::remove_all(root);

  const double animatorsUs = animators / kFrames * 1e6;
  const double plainUs = plain / kFrames * 1e6;
  const double ratio = animators / plain;
  std::printf("Per frame, %d sprite animations and %d springy followers (best of 5 rounds of %d frames):\n", kSprites, kFollowers, kFrames);
  std::printf("  animators   %8.2f us/frame\n", animatorsUs);
  std::printf("  plain loop  %8.2f us/frame\n", plainUs);
  std::printf("  ratio       %8.2fx   target at most %.1fx   %s\n", ratio, kTargetRatio, ratio <= kTargetRatio ? "met" : "NOT MET");
  const double idleUs = idle / kFrames * 1e6;
  std::printf("  idle world  %8.2f us/frame: the animators' own work is %.2f us/frame, %.2fx the plain loop\n", idleUs,
              animatorsUs - idleUs, (animatorsUs - idleUs) / plainUs);
  return 0;
}

// Taking objects from a pool and giving them back, as a level does with its monsters and shots
// every few frames: time per take-and-give-back, against creating and destroying the same objects
// from their template (what the pool saves), and the heap allocations of the pooled way in steady
// state (target 0). Two of the sample's templates, read from their bundles: the hero (a sprite and
// its animation) and a monster, whose trigger circle and body also join and leave the physics
// world on every take and give back.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_types.h"
#include "engine/core/files.h"
#include "engine/core/player.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/registry.h"
#include "engine/render/registry.h"
#include "pool/pool_mgr.h"
#include "shell/main.h"
#include "test_support/allocation_counter.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPoolSize = 64;
constexpr int kRounds = 2000;

double NsPerObject(Clock::time_point start, int objects) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / objects;
}

// Pools `templateName` and prints its figures; true when the pooled way allocated nothing.
bool Measure(Engine::Player& player, Veltra::PoolMgr& pools, const char* bundlePath, const char* bundleName,
             const char* templateName, bool targeted) {
  const auto bundle = Engine::AssetBundle::LoadFromFile(bundlePath, bundleName);
  if (!bundle) {
    std::fprintf(stderr, "bench_pool: %s\n", bundle.Error().c_str());
    return false;
  }
  Engine::ObjectTemplate* made = bundle.Value()->LoadAsset<Engine::ObjectTemplate>(templateName);
  pools.CreatePool(templateName, kPoolSize, kPoolSize, made);
  std::vector<Engine::SceneObject*> taken;
  taken.reserve(kPoolSize);
  const auto cycle = [&] {
    for (int i = 0; i < kPoolSize; ++i) taken.push_back(pools.Get(templateName));
    for (Engine::SceneObject* object : taken) pools.Release(templateName, object);
    taken.clear();
  };
  cycle();  // warm-up
  player.Step(1.0f / 60);
  // Only the takes and give-backs are timed and counted; a frame runs between rounds, as in a game.
  TestAllocations::count = 0;
  std::chrono::nanoseconds pooledTime{0};
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Clock::now();
    TestAllocations::counting = true;
    cycle();
    TestAllocations::counting = false;
    pooledTime += Clock::now() - start;
    player.Step(1.0f / 60);
  }
  const double pooled = std::chrono::duration<double, std::nano>(pooledTime).count() / (kRounds * kPoolSize);
  const long allocations = TestAllocations::count;

  constexpr int kMadeRounds = 50;
  const auto madeStart = Clock::now();
  for (int round = 0; round < kMadeRounds; ++round) {
    for (int i = 0; i < kPoolSize; ++i) taken.push_back(made->Instantiate());
    for (Engine::SceneObject* object : taken) Engine::SceneObject::Destroy(object);
    taken.clear();
    player.Step(1.0f / 60);  // destroyed objects are released at the end of a frame
  }
  const double madeNs = NsPerObject(madeStart, kMadeRounds * kPoolSize);

  std::printf("%s, %d in the pool, %d rounds of taking all and giving them back (a frame between rounds):\n",
              templateName, kPoolSize, kRounds);
  std::printf("  pooled: take and give back             %8.1f ns per object\n", pooled);
  std::printf("  made from the template and destroyed   %8.1f ns per object (what the pool saves: %.1fx)\n", madeNs,
              madeNs / pooled);
  std::printf("  heap allocations of the pooled way     %8ld over %d objects", allocations, kRounds * kPoolSize);
  if (targeted) std::printf("   target 0   %s", allocations == 0 ? "PASS" : "FAIL");
  std::printf("\n");
  return allocations == 0;
}

}  // namespace

int main() {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "bench-pool";
  std::filesystem::create_directories(root / "package");
  Engine::Files::WriteAtomically(root / "package" / "app.json", R"({"identifier": "bench", "version": "1", "productName": "bench"})");
  Veltra::RegisterShellComponents();
  Engine::RegisterRenderComponents();
  Engine::RegisterPhysics2DComponents();
  Engine::PlayerOptions options;
  options.packageDir = root / "package";
  options.dataDir = root / "data";
  int status = 1;
  {
    Engine::Player player(options);
    Veltra::PoolMgr* pools = Veltra::BaseMgr<Veltra::PoolMgr>::Create();
    const bool heroMet = Measure(player, *pools, HERO_BUNDLE, "maps/hero.prefab.bundle", "Hero", true);
    Measure(player, *pools, MONSTER_BUNDLE, "maps/monster.prefab.bundle", "Monster", false);
    status = heroMet ? 0 : 1;
  }
  std::filesystem::remove_all(root);
  return status;
}

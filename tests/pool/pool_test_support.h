#pragma once
// A player with the pool manager on the manager host and an object template to pool, loaded from
// a bundle made in memory.

#include "asset_test_support.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_types.h"
#include "pool/pool_mgr.h"

namespace Veltra::Testing {

class PoolTest : public Engine::Testing::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    const auto bytes = Engine::Testing::MakeBundle(
        {{"Bullet", Engine::AssetType::ObjectTemplate, R"({ "name": "Bullet", "position": [1, 2, 0], "scale": [2, 2, 2] })"}});
    const Engine::Result<Engine::AssetBundle*> bundle = Engine::AssetBundle::LoadFromMemory(bytes, "pool/bullet.prefab.ab");
    ASSERT_TRUE(bundle) << bundle.Error();
    bullet = bundle.Value()->LoadAsset<Engine::ObjectTemplate>("Bullet");
    ASSERT_NE(bullet, nullptr);
    pools = BaseMgr<PoolMgr>::Create();
  }

  Engine::ObjectTemplate* bullet = nullptr;
  PoolMgr* pools = nullptr;
};

}  // namespace Veltra::Testing

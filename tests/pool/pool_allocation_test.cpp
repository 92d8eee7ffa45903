// Taking from pools and giving back allocates nothing once the pools exist. This binary counts
// every global allocation.
#include <cstdlib>
#include <new>

#include "pool_test_support.h"
#include "test_support/allocation_counter.h"

namespace Veltra::Testing {
namespace {

struct Spark {
  int id = 0;
};

TEST_F(PoolTest, TakingAndGivingBackAllocateNothing) {
  pools->CreatePool("Bullet", 16, 16, bullet);
  ObjectPool<Spark*>& sparks = pools->CreatePool<Spark*>(nullptr, nullptr);
  std::vector<Spark> sparkStore(16);
  for (Spark& spark : sparkStore) sparks.Release(&spark);
  Engine::SceneObject* gun = Engine::SceneObject::Create("Gun");
  std::vector<Engine::SceneObject*> taken;
  taken.reserve(16);
  std::vector<Spark*> lit;
  lit.reserve(16);
  auto cycle = [&] {
    for (int i = 0; i < 16; ++i) {
      taken.push_back(pools->Get("Bullet"));
      taken.back()->SetParent(gun, false);
      lit.push_back(pools->Get<Spark*>());
    }
    for (Engine::SceneObject* object : taken) pools->Release("Bullet", object);
    for (Spark* spark : lit) pools->Release(spark);
    taken.clear();
    lit.clear();
  };
  cycle();  // warm-up: the gun's child list reaches its size

  TestAllocations::count = 0;
  TestAllocations::counting = true;
  for (int frame = 0; frame < 50; ++frame) cycle();
  TestAllocations::counting = false;
  EXPECT_EQ(TestAllocations::count, 0);
  EXPECT_EQ(pools->GetPool("Bullet")->availableObjStack.size(), 16u);
}

}  // namespace
}  // namespace Veltra::Testing

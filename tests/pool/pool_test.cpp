// Scene-object pools: filled once, never grown, parked under the pool root; typed pools keyed by
// their element type's simple name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pool_test_support.h"

namespace Veltra::Testing {
namespace {

using Engine::LogType;
using Engine::SceneObject;
using Engine::Testing::LogCapture;
using ::testing::ElementsAre;
using ::testing::Pair;

// Looked up anew at each call, since a test may destroy the root and have CreatePool make another
// one.
SceneObject* Root(PoolMgr& pools) { return pools.Owner().FindDescendant("__PoolRoot__"); }

TEST_F(PoolTest, APoolParksItsClonesInactiveUnderTheRootAndHandsThemOutLastFirst) {
  // Three clones are made at once; the 10 is only kept as maxSize and makes no further objects.
  GameObjectPool& pool = pools->CreatePool("Bullet", 3, 10, bullet);
  SceneObject* root = Root(*pools);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Parent(), &pools->Owner());
  ASSERT_EQ(root->ChildCount(), 3u);
  std::vector<SceneObject*> clones;
  for (size_t i = 0; i < 3; ++i) {
    SceneObject* clone = root->Child(i);
    EXPECT_FALSE(clone->ActiveFlag());
    // Scale and position are those of the fixture's template, (2, 2, 2) and (1, 2, 0).
    EXPECT_EQ(clone->GetTransform().LocalScale(), (Engine::Vector3{2, 2, 2})) << "parking keeps the local placement";
    EXPECT_EQ(clone->GetTransform().LocalPosition(), (Engine::Vector3{1, 2, 0}));
    clones.push_back(clone);
  }
  EXPECT_EQ(pool.poolSize, 3);
  EXPECT_EQ(pool.maxSize, 10);

  // Capture starts after the pool is made, so the lines checked below come from the takes alone.
  LogCapture log;
  // The parked objects form a stack: clones 0, 1, 2 went in, so 2 comes out first.
  EXPECT_EQ(pools->Get("Bullet"), clones[2]);
  EXPECT_EQ(pools->Get("Bullet"), clones[1]);
  SceneObject* first = pools->Get("Bullet");
  EXPECT_EQ(first, clones[0]);
  EXPECT_TRUE(first->ActiveFlag());
  EXPECT_TRUE(log.Lines().empty());

  // The fourth take fails although 3 is below maxSize. It logs two warnings and returns null, so
  // callers must check the result.
  EXPECT_EQ(pools->Get("Bullet"), nullptr) << "the pool never grows";
  EXPECT_THAT(log.Lines(), ElementsAre(Pair(LogType::Warning, "No object available & cannot grow pool: Bullet"),
                                       Pair(LogType::Warning, "No object available in pool. Consider setting fixedSize to false.: Bullet")));
  // Taking does not reparent: the three clones are still under the root even while in use, until a
  // caller moves them.
  EXPECT_EQ(root->ChildCount(), 3u);
}

TEST_F(PoolTest, GivingBackParksUnderTheRootWhereverTheObjectWas) {
  pools->CreatePool("Bullet", 1, 1, bullet);
  SceneObject* holder = SceneObject::Create("Holder");
  holder->GetTransform().SetLocalPosition({50, 0, 0});
  SceneObject* taken = pools->Get("Bullet");
  // Passing false keeps the local placement, so the object now stands at the holder's offset of 50
  // plus its own position.
  taken->SetParent(holder, false);

  pools->Release("Bullet", taken);
  EXPECT_EQ(taken->Parent(), Root(*pools));
  EXPECT_FALSE(taken->ActiveFlag());
  // Parking keeps local values too; keeping the world position instead would carry the holder's 50
  // into x.
  EXPECT_EQ(taken->GetTransform().LocalPosition(), (Engine::Vector3{1, 2, 0}));
  EXPECT_EQ(pools->Get("Bullet"), taken);
}

TEST_F(PoolTest, NamesWithoutAPoolAndWrongPoolsAreReportedAndChangeNothing) {
  GameObjectPool& pool = pools->CreatePool("Bullet", 1, 1, bullet);
  SceneObject* loose = SceneObject::Create("Loose");
  LogCapture log;
  EXPECT_EQ(pools->Get("Rocket"), nullptr);
  pools->Release("Rocket", loose);
  // Called on the pool itself, past the manager's lookup by name, to reach the pool's own check of
  // the name.
  pool.ReturnObjectToPool("Rocket", loose);
  EXPECT_THAT(log.Lines(), ElementsAre(Pair(LogType::Error, "Invalid pool name specified: Rocket"),
                                       Pair(LogType::Warning, "No pool available with name: Rocket"),
                                       Pair(LogType::Error, "Trying to add object to incorrect pool Bullet ")));
  EXPECT_TRUE(loose->ActiveFlag());
  EXPECT_EQ(loose->Parent(), nullptr);
}

TEST_F(PoolTest, AReplacedPoolLeavesItsObjectsAndADestroyedRootIsMadeAgain) {
  pools->CreatePool("Bullet", 2, 2, bullet);
  // The same name replaces the entry but does not clear the old pool's parked clones, so the root
  // holds 2 + 1 = 3 children.
  pools->CreatePool("Bullet", 1, 1, bullet);
  EXPECT_EQ(Root(*pools)->ChildCount(), 3u);
  pools->Get("Bullet");
  EXPECT_EQ(pools->Get("Bullet"), nullptr) << "only the new pool's one object is handed out";

  SceneObject::Destroy(Root(*pools));
  // The step lets the destroyed root go before the next CreatePool looks for one.
  player->Step(Engine::Testing::kShortFrame);
  pools->CreatePool("Bullet", 1, 1, bullet);
  SceneObject* root = Root(*pools);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->ChildCount(), 1u);
}

TEST_F(PoolTest, APoolSkipsObjectsDestroyedWhileParked) {
  pools->CreatePool("Bullet", 2, 2, bullet);
  // Child 1 was parked last and is next in line, so Get meets the destroyed object first and has
  // to pass over it to child 0. No frame runs in between, so the object must count as destroyed at
  // once.
  SceneObject::Destroy(Root(*pools)->Child(1));
  EXPECT_EQ(pools->Get("Bullet"), Root(*pools)->Child(0));
}

// Two element types of the same simple name.
namespace First {
// This type can be compared and its namesake cannot, yet a pool can be made of either.
struct Shell {
  int id = 0;
  friend bool operator==(const Shell&, const Shell&) = default;
};
}  // namespace First
namespace Second {
struct Shell {
  int id = 0;
};
}  // namespace Second

TEST_F(PoolTest, TypedPoolsRunTheirActionsAndHandBackTheLastReleased) {
  std::vector<std::string> journal;
  ObjectPool<First::Shell>& pool = pools->CreatePool<First::Shell>(
      [&journal](First::Shell shell) { journal.push_back("get " + std::to_string(shell.id)); },
      [&journal](First::Shell shell) { journal.push_back("release " + std::to_string(shell.id)); });
  EXPECT_EQ(SimpleTypeName(typeid(First::Shell)), "Shell");
  // An empty typed pool throws where an empty object pool returns null. The journal below has no
  // "get" entry for this attempt.
  EXPECT_THROW(pool.Get(), std::out_of_range) << "the pool never makes elements";

  pools->Release(First::Shell{1});
  pools->Release(First::Shell{2});
  // Elements enter the count by being released, since the pool makes none. After one take, active
  // is 2 - 1 = 1.
  EXPECT_EQ(pool.countAll(), 2);
  EXPECT_EQ(pool.countInactive(), 2);
  EXPECT_EQ(pools->Get<First::Shell>().id, 2);
  EXPECT_EQ(pool.countActive(), 1);
  EXPECT_THAT(journal, ElementsAre("release 1", "release 2", "get 2"));
}

TEST_F(PoolTest, ReleasingTheTopElementAgainIsReportedAndParksItTwice) {
  ObjectPool<First::Shell>& pool = pools->CreatePool<First::Shell>(nullptr, nullptr);
  LogCapture log;
  pool.Release(First::Shell{7});
  // The repeat is noticed because it equals the element on top of the stack. It is only reported,
  // not refused, so the pool then holds the element twice.
  pool.Release(First::Shell{7});
  EXPECT_THAT(log.Errors(), ElementsAre("Internal error. Trying to destroy object that is already released to pool."));
  EXPECT_EQ(pool.countInactive(), 2);
}

TEST_F(PoolTest, TypesOfOneSimpleNameShareTheirKey) {
  pools->CreatePool<First::Shell>(nullptr, nullptr);
  // Both types have the key "Shell", so this pool takes the place of the first one.
  pools->CreatePool<Second::Shell>(nullptr, nullptr);
  // The key matches but the element type does not; the lookup answers null rather than a pool of
  // the wrong type.
  EXPECT_EQ(pools->GetPool<First::Shell>(), nullptr);
  EXPECT_NE(pools->GetPool<Second::Shell>(), nullptr);
  EXPECT_EQ(pools->Get<First::Shell>().id, 0) << "no pool of the type: its default value";
  pools->Release(First::Shell{3});  // no pool of the type: nothing happens
  // A release that went by the key alone would have made this 1.
  EXPECT_EQ(pools->GetPool<Second::Shell>()->countInactive(), 0);
}

}  // namespace
}  // namespace Veltra::Testing

// Rotations and world placement through parents, and both ways of re-parenting.
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine_test_support.h"

namespace Engine {
namespace {

// An absolute tolerance, suited to the small coordinates and unit quaternions used here.
constexpr float kTolerance = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// The same rotation has two quaternions, q and -q.
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
  // For unit quaternions the dot product is the cosine of half the angle between the rotations, so
  // 1 means equal. The cosine is flat near 1: a tolerance of 1e-4 still accepts rotations about
  // 1.6 degrees apart.
  EXPECT_NEAR(std::abs(Quaternion::Dot(actual, expected)), 1, kTolerance);
}

TEST(QuaternionTest, RotatesVectors) {
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0});
  // The axis has length 2 on purpose: AngleAxis must normalise it, or the result would not be a
  // pure rotation.
  ExpectNear(Quaternion::AngleAxis(90, {0, 2, 0}) * Vector3{0, 0, 1}, {1, 0, 0});
  ExpectNear(Quaternion::Identity() * Vector3{1, 2, 3}, {1, 2, 3});
  ExpectNear(Quaternion::AngleAxis(45, {}) * Vector3{1, 2, 3}, {1, 2, 3});  // a zero axis: no rotation
}

TEST(QuaternionTest, EulerTurnsAboutZThenXThenY) {
  // About z, (1,0,0) goes to (0,1,0); then about x to (0,0,1). The other order would leave (0,1,0).
  ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3{1, 0, 0}, {0, 0, 1});
  // The rightmost factor acts first, so the product reads backwards: 50 about z, then 30 about x,
  // then 40 about y.
  ExpectSameRotation(Quaternion::Euler(30, 40, 50), Quaternion::AngleAxis(40, {0, 1, 0}) *
                                                        Quaternion::AngleAxis(30, {1, 0, 0}) *
                                                        Quaternion::AngleAxis(50, {0, 0, 1}));
}

TEST(QuaternionTest, EulerAnglesGiveBackWhatEulerWasGivenWithin0To360) {
  // Several angle triples can describe one rotation. With x at 90, y and z turn about the same
  // line and only their combination is fixed, so the loop compares rotations rather than the
  // angles themselves.
  const Vector3 cases[] = {{10, 20, 30}, {0, 0, 315}, {0, 0, -90}, {350, 200, 5}, {90, 30, 0}};
  for (const Vector3& angles : cases) {
    const Quaternion q = Quaternion::Euler(angles);
    const Vector3 back = q.EulerAngles();
    for (float component : {back.x, back.y, back.z}) {
      EXPECT_GE(component, 0);
      // The range is half open: a full turn has to come back as 0, not 360.
      EXPECT_LT(component, 360);
    }
    ExpectSameRotation(Quaternion::Euler(back), q);
  }
  ExpectNear(Quaternion::Euler(0, 0, -90).EulerAngles(), {0, 0, 270});
}

TEST(QuaternionTest, LookRotationTurnsZAlongForwardAndYTowardsUp) {
  // The forward vector has length 90, so this also checks that its length does not matter.
  const Quaternion q = Quaternion::LookRotation({0, 0, -90}, {1, 0, 0});
  ExpectNear(q * Vector3{0, 0, 1}, {0, 0, -1});
  ExpectNear(q * Vector3{0, 1, 0}, {1, 0, 0});
  // An up that is not square to forward is bent to be.
  const Quaternion tilted = Quaternion::LookRotation({1, 0, 0}, {1, 1, 0});
  // The up vector (1,1,0) loses its part along the forward direction x, which leaves (0,1,0).
  ExpectNear(tilted * Vector3{0, 1, 0}, {0, 1, 0});
  ExpectSameRotation(Quaternion::LookRotation({}, {0, 1, 0}), Quaternion::Identity());
  // With up parallel to forward the roll is undetermined, so only the forward direction is
  // checked.
  ExpectNear(Quaternion::LookRotation({0, 1, 0}, {0, 1, 0}) * Vector3{0, 0, 1}, {0, 1, 0});
}

TEST(QuaternionTest, ProductAppliesTheRightOperandFirstAndInverseUndoes) {
  const Quaternion aboutZ = Quaternion::Euler(0, 0, 90);
  const Quaternion aboutX = Quaternion::Euler(90, 0, 0);
  // Both sides take (1,0,0) to (0,1,0) about z and then to (0,0,1) about x.
  ExpectNear((aboutX * aboutZ) * Vector3{1, 0, 0}, aboutX * (aboutZ * Vector3{1, 0, 0}));
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  ExpectSameRotation(Quaternion::Inverse(q) * q, Quaternion::Identity());
  ExpectNear(Quaternion::Inverse(q) * (q * Vector3{3, -1, 2}), {3, -1, 2});
}

// The rectangle spans x from 10 up to 40 and y from 20 up to 60. With the maximum edges excluded,
// two rectangles side by side never both contain a point on their shared edge.
TEST(RectTest, ContainsItsMinimumEdgesButNotItsMaximumEdges) {
  const Rect rect{10, 20, 30, 40};
  EXPECT_TRUE(rect.Contains({10, 20}));
  EXPECT_TRUE(rect.Contains({39.9f, 59.9f}));
  EXPECT_FALSE(rect.Contains({40, 30}));
  EXPECT_FALSE(rect.Contains({20, 60}));
  EXPECT_FALSE(rect.Contains({9.9f, 30}));
}

// A parent at (10, 0, 0), turned 90 degrees about z and scaled by 2, with a child inside it.
class TransformTest : public Testing::PlayerTest {
 protected:
  void SetUp() override {
    // The base class goes first, since the objects are created for the player it sets up.
    PlayerTest::SetUp();
    parent = SceneObject::Create("parent");
    child = SceneObject::Create("child");
    Transform& p = parent->GetTransform();
    p.SetLocalPosition({10, 0, 0});
    p.SetLocalRotation(Quaternion::Euler(0, 0, 90));
    p.SetLocalScale({2, 2, 2});
    child->SetParent(parent, false);
    Transform& c = child->GetTransform();
    c.SetLocalPosition({1, 0, 0});
    c.SetLocalRotation(Quaternion::Euler(0, 0, 90));
    c.SetLocalScale({3, 1, 1});
  }

  SceneObject* parent = nullptr;
  SceneObject* child = nullptr;
};

TEST_F(TransformTest, WorldPlacementComesThroughTheParent) {
  const Transform& c = child->GetTransform();
  // The child's (1,0,0) is scaled by 2, turned to (0,2,0) and moved by 10 along x.
  ExpectNear(c.Position(), {10, 2, 0});
  ExpectSameRotation(c.Rotation(), Quaternion::Euler(0, 0, 180));
  ExpectNear(c.WorldScale(), {6, 2, 2});
  // The child's own placement applies first: (1,0,0) scales to (3,0,0), turns to (0,3,0) and moves
  // to (1,3,0). The parent then scales it to (2,6,0), turns it to (-6,2,0) and moves it to
  // (4,2,0).
  ExpectNear(c.LocalToWorld({1, 0, 0}), {4, 2, 0});
  ExpectNear(c.WorldToLocal({4, 2, 0}), {1, 0, 0});
}

TEST_F(TransformTest, SettingWorldPlacementRecomputesTheLocalOne) {
  Transform& c = child->GetTransform();
  c.SetPosition({10, 4, 0});
  // The parent is undone in reverse: (10,4,0) less (10,0,0) is (0,4,0), turned back it is (4,0,0),
  // and halved (2,0,0).
  ExpectNear(c.LocalPosition(), {2, 0, 0});
  c.SetRotation(Quaternion::Identity());
  // To stand unturned in the world, the child must cancel the parent's 90 degrees.
  ExpectSameRotation(c.LocalRotation(), Quaternion::Euler(0, 0, -90));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementByDefault) {
  SceneObject* other = SceneObject::Create("other");
  other->GetTransform().SetLocalPosition({0, 5, 0});
  other->GetTransform().SetLocalScale({4, 4, 4});
  child->SetParent(other);

  const Transform& c = child->GetTransform();
  ExpectNear(c.Position(), {10, 2, 0});
  ExpectSameRotation(c.Rotation(), Quaternion::Euler(0, 0, 180));
  ExpectNear(c.WorldScale(), {6, 2, 2});
  // The offset from the new parent is (10,-3,0), divided by its scale of 4. The scales follow
  // likewise: 6 / 4 is 1.5 and 2 / 4 is 0.5.
  ExpectNear(c.LocalPosition(), {2.5f, -0.75f, 0});
  ExpectNear(c.LocalScale(), {1.5f, 0.5f, 0.5f});

  // Without a parent, local and world placement are the same.
  child->SetParent(nullptr);
  ExpectNear(c.LocalPosition(), {10, 2, 0});
  EXPECT_EQ(child->Parent(), nullptr);
}

TEST_F(TransformTest, ReparentingCanKeepTheLocalPlacementInstead) {
  SceneObject* other = SceneObject::Create("other");
  other->GetTransform().SetLocalPosition({0, 5, 0});
  child->SetParent(other, false);

  const Transform& c = child->GetTransform();
  ExpectNear(c.LocalPosition(), {1, 0, 0});
  // The new parent neither turns nor scales, so its (0,5,0) is simply added. The old parent's turn
  // and scale no longer count.
  ExpectNear(c.Position(), {1, 5, 0});
  ExpectSameRotation(c.Rotation(), Quaternion::Euler(0, 0, 90));
  ExpectNear(c.WorldScale(), {3, 1, 1});
  // Re-parenting must update both lists, or the child would be listed under two parents.
  EXPECT_EQ(other->Children(), std::vector<SceneObject*>{child});
  EXPECT_EQ(parent->ChildCount(), 0u);
}

}  // namespace
}  // namespace Engine

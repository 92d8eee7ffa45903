// The ground-plane helpers, visibility by scale, layers and string cutting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine_test_support.h"
#include "ui/extension_methods.h"
#include "ui/position_util.h"
#include "ui/string_util.h"

namespace Veltra {
namespace {

using Engine::Quaternion;
using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector3;

// Checks plain functions against results worked out by hand: most tests run literals or a table of
// cases through PositionUtil or StringUtil and need no scene. The ExtensionMethods tests change
// real scene objects, so they run on the PlayerTest fixture instead. Ground positions use x and z,
// with y as height. ExpectNear compares each component within 1e-4, for vectors that went through
// a rotation or a world transform, where rounding would break an exact comparison.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The second component of a Vector2 becomes z, not y, so {1, 2} maps to (1, 0, 2). The 3D inputs
// carry a height of 5 to show that it is dropped or set to zero.
TEST(PositionUtilTest, GroundPlaneConversionsUseXAndZ) {
  EXPECT_EQ(PositionUtil::RayCastV2ToV3({1, 2}), (Vector3{1, 0, 2}));
  EXPECT_EQ(PositionUtil::RayCastXYToV3(1, 2), (Vector3{1, 0, 2}));
  EXPECT_EQ(PositionUtil::RayCastV3ToV3({1, 5, 2}), (Vector3{1, 0, 2}));
  EXPECT_EQ(PositionUtil::ToVector3({1, 2}), (Vector3{1, 0, 2}));
  EXPECT_EQ(PositionUtil::ToVector2({1, 5, 2}), (Vector2{1, 2}));
  EXPECT_EQ(PositionUtil::IgnoreYAxis({1, 5, 2}), (Vector2{1, 2}));
  // The heights differ by 107, yet only x and z count: sqrt(3 * 3 + 4 * 4) = 5.
  EXPECT_FLOAT_EQ(PositionUtil::Distance2D({0, 100, 0}, {3, -7, 4}), 5);
  EXPECT_FLOAT_EQ(PositionUtil::GGTheorem(3, 4), 5);
}

TEST(PositionUtilTest, AnglesTurnNinetyMinusTheAngleAboutUp) {
  // Angle 0 faces +x, angle 90 faces +z: the z axis (0, 0, 1) turned by (90 - angle).
  ExpectNear(PositionUtil::AngleToQuaternion(0) * Vector3{0, 0, 1}, {1, 0, 0});
  ExpectNear(PositionUtil::AngleToQuaternion(90) * Vector3{0, 0, 1}, {0, 0, 1});
  // 90 - 180 gives a turn of -90 degrees, which takes +z to -x.
  ExpectNear(PositionUtil::GetAngleToQuaternion(180.0f) * Vector3{0, 0, 1}, {-1, 0, 0});
  // The fraction must survive: 90 - 45.5 = 44.5. Cutting the angle to a whole number would be half
  // a degree off, far outside the tolerance. Turning the x axis this time also covers a second
  // basis vector.
  ExpectNear(PositionUtil::GetAngleToQuaternion(45.5f) * Vector3{1, 0, 0},
             Quaternion::AngleAxis(44.5f, {0, 1, 0}) * Vector3{1, 0, 0});
}

TEST(PositionUtilTest, LookRotationFacesTheTargetWithUpKept) {
  const Vector3 source{1, 2, 3};
  // Relative to the source the targets lie at (3, 0, 4), (0, 0, -8), (-4, 4, 0) and (0, 7, 0):
  // level, straight back, sloping upwards and straight up. In the last case the view direction is
  // parallel to world up, so up alone can't fix the roll.
  for (const Vector3 target : {Vector3{4, 2, 7}, Vector3{1, 2, -5}, Vector3{-3, 6, 3}, Vector3{1, 9, 3}}) {
    SCOPED_TRACE(testing::Message() << target.x << "," << target.y << "," << target.z);
    const Quaternion q = PositionUtil::GetVector3ToQuaternion(source, target);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-4f);
    const Vector3 forward = (target - source).Normalized();
    ExpectNear(q * Vector3{0, 0, 1}, forward);
    // Right stays level, so up leans towards world up (straight up keeps world x as right).
    EXPECT_NEAR((q * Vector3{1, 0, 0}).y, 0, 1e-4f);
    // Looking straight up leaves the rotated up axis level, with y about 0, so the bound lets
    // rounding fall slightly below zero.
    EXPECT_GE((q * Vector3{0, 1, 0}).y, -1e-4f);
  }
  // Without a direction the result is the all-zero quaternion, not the identity. A gap of about
  // 1e-6 already counts as no direction.
  EXPECT_EQ(PositionUtil::GetVector3ToQuaternion(source, source), (Quaternion{0, 0, 0, 0}));
  EXPECT_EQ(PositionUtil::GetVector3ToQuaternion(source, source + Vector3{1e-6f, 0, 0}), (Quaternion{0, 0, 0, 0}));
}

// The unsigned angle is kept when the cross product's y is positive and becomes 360 minus that
// angle otherwise. Equal directions therefore give 360 rather than 0. For (2, 0, 0) to (3, 0, 3)
// the vectors are 45 degrees apart and the cross product's y is -6, so the result is 315.
TEST(PositionUtilTest, Angle360FollowsTheSignOfTheCrossProductsY) {
  struct Case {
    Vector3 from, to;
    float degrees;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 1}, 270},   // cross y is -1
      {{0, 0, 1}, {1, 0, 0}, 90},    // cross y is +1
      {{1, 0, 0}, {1, 0, 0}, 360},   // equal
      {{1, 0, 0}, {-1, 0, 0}, 180},  // opposite
      {{2, 0, 0}, {3, 0, 3}, 315},   // lengths do not matter
      {{0, 0, 0}, {1, 0, 0}, 360},   // no direction: no angle
  };
  for (const Case& c : cases) EXPECT_NEAR(PositionUtil::Vector3ToAngle360(c.from, c.to), c.degrees, 1e-3f);
}

TEST(PositionUtilTest, DistanceToALineIgnoresHeight) {
  EXPECT_FLOAT_EQ(PositionUtil::DistanceOfPointToVector({0, 0, 0}, {10, 0, 0}, {3, 5, 4}), 4);
  EXPECT_FLOAT_EQ(PositionUtil::DistanceOfPointToVector({0, 0, 0}, {10, 0, 0}, {-30, 0, -4}), 4);  // the line, not the segment
  // The line runs along x = z, and (3, 1) lies sqrt(2) from its nearest point (2, 2).
  EXPECT_FLOAT_EQ(PositionUtil::DistanceOfPointToVector({1, 0, 1}, {3, 0, 3}, {3, 0, 1}), std::sqrt(2.0f));
  // Start and end in one place: the distance to that point, not a division by zero.
  EXPECT_FLOAT_EQ(PositionUtil::DistanceOfPointToVector({1, 7, 1}, {1, 0, 1}, {4, 0, 5}), 5);
}

// The distance is the length of the centre's projection on the ray's line minus half the chord.
// The projection's sign is dropped, so a centre at -10 gives 10 - 2 = 8 just as one at +10 does.
// With the origin inside the sphere the result turns negative: 1 - 2 = -1.
TEST(PositionUtilTest, RayCastSphereLooksAtTheRaysLine) {
  struct Case {
    Ray ray;
    Vector3 center;
    float radius;
    bool hit;
    float dist;
  };
  const Case cases[] = {
      {{{0, 0, 0}, {0, 0, 1}}, {0, 0, 10}, 2, true, 8},
      {{{0, 0, 0}, {0, 0, 5}}, {0, 0, 10}, 2, true, 8},     // direction length does not matter
      {{{0, 0, 0}, {0, 0, 1}}, {3, 0, 10}, 2, false, 0},    // misses
      {{{0, 0, 0}, {0, 0, 1}}, {2, 0, 10}, 2, false, 0},    // only touches
      {{{0, 0, 0}, {0, 0, 1}}, {0, 0, -10}, 2, true, 8},    // behind counts like in front
      {{{0, 0, 0}, {0, 0, 1}}, {0, 0, 1}, 2, true, -1},     // origin inside
      {{{0, 0, 0}, {0, 0, 0}}, {0, 0, 0}, 2, false, 0},     // no direction
      {{{1, 0, 0}, {0, 0, 1}}, {1.6f, 0, 8}, 1, true, 7.2f},  // off-centre: 8 - sqrt(1 - 0.36)
  };
  for (const Case& c : cases) {
    // Starts at a value that none of the cases expects, so the check below also proves that a miss
    // writes 0 to dist.
    float dist = 123;
    EXPECT_EQ(PositionUtil::RayCastSphere(c.ray, c.center, c.radius, dist), c.hit);
    EXPECT_NEAR(dist, c.dist, 1e-4f);
  }
}

// With the point taken relative to the origin, left means z * direction.x - x * direction.z > 0.
// Facing +z with the point at (-1, 0, 5) this is 5 * 0 + 1 * 1 = 1, so left. Points on the line
// and a zero direction give 0 and count as not left.
TEST(PositionUtilTest, LeftSideIsThePositiveCrossProductSeenFromAbove) {
  struct Case {
    Vector3 direction, origin, point;
    bool left;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 0, 0}, {-1, 0, 5}, true},       // facing +z, -x is left
      {{0, 0, 1}, {0, 0, 0}, {1, 0, 5}, false},
      {{1, 0, 0}, {0, 0, 0}, {5, 0, 1}, true},        // facing +x, +z is left
      {{1, 0, 0}, {0, 0, 0}, {5, 0, -1}, false},
      {{0, 0, 1}, {-7, 0, 3}, {-8, 9, 3}, true},      // the origin's place and y do not flip sides
      {{0, 0, 1}, {7, 0, 3}, {6, -9, 3}, true},
      {{0, 0, 1}, {7, 0, 3}, {8, 0, 3}, false},
      {{1, 0, 1}, {0, 0, 0}, {-1, 0, -1}, false},     // on the line, behind the origin
      {{1, 0, 1}, {0, 0, 0}, {2, 0, 2}, false},       // on the line
      {{0, 0, 0}, {0, 0, 0}, {-1, 0, 0}, false},      // no direction
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PositionUtil::PointOnLeftSideOfVector(c.direction, c.origin, c.point), c.left)
        << c.direction.x << "," << c.direction.z << " from " << c.origin.x << "," << c.origin.z << " to " << c.point.x
        << "," << c.point.z;
  }
}

using ExtensionMethodsTest = Engine::Testing::PlayerTest;

TEST_F(ExtensionMethodsTest, VisibilityIsTheScaleAndShowingActivates) {
  SceneObject* dialog = SceneObject::Create("Dialog");
  dialog->SetActive(false);
  ExtensionMethods::SetVisible(*dialog, false);
  // Hiding activates the object too: it is the zero scale that hides it, not the active flag.
  EXPECT_TRUE(dialog->ActiveFlag());
  EXPECT_EQ(dialog->GetTransform().LocalScale(), (Vector3{0, 0, 0}));
  EXPECT_FALSE(ExtensionMethods::IsVisible(*dialog));

  ExtensionMethods::SetVisible(*dialog, true);
  EXPECT_EQ(dialog->GetTransform().LocalScale(), (Vector3{1, 1, 1}));
  EXPECT_TRUE(ExtensionMethods::IsVisible(*dialog));

  // A scale tweened nearly to zero counts as hidden; a small but real one as shown; activation
  // is not looked at.
  dialog->GetTransform().SetLocalScale({1e-7f, 0, 0});
  EXPECT_FALSE(ExtensionMethods::IsVisible(*dialog));
  dialog->GetTransform().SetLocalScale({0, 0.01f, 0});
  dialog->SetActive(false);
  // One axis above the threshold is enough to count as shown, even on an inactive object.
  EXPECT_TRUE(ExtensionMethods::IsVisible(*dialog));
}

// The position is cleared in world space, while rotation and scale are reset in local space. A
// parent away from the origin is needed to tell the two kinds of position apart.
TEST_F(ExtensionMethodsTest, ResetTransformationZeroesTheWorldPosition) {
  SceneObject* parent = SceneObject::Create("Parent");
  parent->GetTransform().SetPosition({5, 5, 5});
  SceneObject* child = SceneObject::Create("Child");
  child->SetParent(parent, false);
  child->GetTransform().SetLocalPosition({1, 2, 3});
  child->GetTransform().SetLocalRotation(Quaternion::AngleAxis(30, {0, 1, 0}));
  child->GetTransform().SetLocalScale({2, 2, 2});
  ExtensionMethods::ResetTransformation(child->GetTransform());
  ExpectNear(child->GetTransform().Position(), {0, 0, 0});
  // The parent sits at (5, 5, 5) without rotation or scale, so reaching the world origin takes a
  // local position of (-5, -5, -5).
  ExpectNear(child->GetTransform().LocalPosition(), {-5, -5, -5});
  EXPECT_EQ(child->GetTransform().LocalRotation(), Quaternion::Identity());
  EXPECT_EQ(child->GetTransform().LocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(ExtensionMethodsTest, SetLayerReachesEveryDescendantUnlessToldNot) {
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* child = SceneObject::Create("Child");
  SceneObject* grandchild = SceneObject::Create("Grandchild");
  child->SetParent(root, false);
  grandchild->SetParent(child, false);

  ExtensionMethods::SetLayer(*root, 5, false);
  EXPECT_EQ(root->Layer(), 5);
  EXPECT_EQ(child->Layer(), 0);
  EXPECT_EQ(grandchild->Layer(), 0);

  // Without the third argument the whole subtree is changed. The grandchild shows that this goes
  // deeper than the direct children.
  ExtensionMethods::SetLayer(*root, 8);
  EXPECT_EQ(root->Layer(), 8);
  EXPECT_EQ(child->Layer(), 8);
  EXPECT_EQ(grandchild->Layer(), 8);
}

// The index counts from 0. One past the last separator falls back to the last one, so "a/b/c" with
// 7 still gives "a/b". A negative index or a string without the separator returns the input whole,
// and a leading separator at index 0 leaves an empty string.
TEST(StringUtilTest, SubstringIndexOfCutsBeforeTheNthOccurrence) {
  struct Case {
    std::string str;
    int index;
    std::string expected;
  };
  const Case cases[] = {
      {"a/b/c", 0, "a"},  {"a/b/c", 1, "a/b"}, {"a/b/c", 7, "a/b"}, {"a/b/c", -1, "a/b/c"},
      {"abc", 0, "abc"},  {"abc", 3, "abc"},   {"/a", 0, ""},       {"", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StringUtil::SubstringIndexOf(c.str, '/', c.index), c.expected) << c.str << " " << c.index;
}

}  // namespace
}  // namespace Veltra

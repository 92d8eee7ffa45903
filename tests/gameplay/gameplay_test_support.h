#pragma once
// A player with the gameplay components registered, and builders for objects from documents.
#include <gtest/gtest.h>

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/render/registry.h"
#include "engine/serialize/object_tree.h"
#include "engine_test_support.h"
#include "gameplay/registration.h"

namespace Engine::Testing {

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The object tree of a template document, built in the active scene.
inline SceneObject* BuildDocument(std::string_view document) {
  return BuildObjectTree(ParseObjectRecord(nlohmann::json::parse(document), "test"), SceneManager::ActiveScene(), nullptr, "test");
}

class GameplayTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    RegisterRenderComponents();
    RegisterGameplayComponents();
  }

  static SceneObject* Build(std::string_view document) { return BuildDocument(document); }
};

}  // namespace Engine::Testing

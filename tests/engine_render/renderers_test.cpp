// Renderers start out as a scene would expect of a fresh one: default layer, no lightmap, white.
#include "engine/render/renderers.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine_test_support.h"

namespace Engine {
namespace {

using RenderersTest = Testing::PlayerTest;

// Checks the state of renderers fresh from AddComponent: what both kinds share goes through one
// helper that takes the base class, and the test adds what is particular to sprites and to labels.
void ExpectRendererDefaults(const Renderer& renderer) {
  EXPECT_EQ(renderer.SortingLayer(), "Default");
  EXPECT_EQ(renderer.SortingOrder(), 0);
  EXPECT_EQ(renderer.LightmapIndex(), Renderer::kNoLightmap);
  EXPECT_EQ(renderer.LightmapScaleOffset(), (Vector4{1, 1, 0, 0}));
}

TEST_F(RenderersTest, Defaults) {
  SceneObject* object = SceneObject::Create("object");
  const auto* sprite = object->AddComponent<SpriteRenderer>();
  const auto* label = object->AddComponent<TextLabel>();

  ExpectRendererDefaults(*sprite);
  EXPECT_TRUE(sprite->Sprite().IsEmpty());
  EXPECT_EQ(sprite->GetColor(), Color::White());
  EXPECT_FALSE(sprite->FlipX());
  EXPECT_FALSE(sprite->FlipY());

  ExpectRendererDefaults(*label);
  EXPECT_EQ(label->Text(), "");
  EXPECT_EQ(label->GetColor(), Color::White());
  // Only a positive size is required, so the default may be changed without breaking the test, but
  // not to zero.
  EXPECT_GT(label->FontSize(), 0);
}

}  // namespace
}  // namespace Engine

// ModelOutlet's named nodes, and the widgets placed from documents by their class names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/render/renderers.h"
#include "engine/serialize/component_registry.h"
#include "ui/image_scrol.h"
#include "ui/ui_effect_sort.h"
#include "ui/ui_follow_target.h"
#include "ui/ui_mgr.h"
#include "ui/model_outlet.h"
#include "widget_test_support.h"

namespace Engine::Testing {
namespace {

class ModelOutletTest : public WidgetTest {
 protected:
  SceneObject* Node(const char* name) { return SceneObject::Create(name); }
};

TEST_F(ModelOutletTest, NodesAreFoundByName) {
  SceneObject* head = Node("head");
  head->AddComponent<SpriteRenderer>();
  SceneObject* hand = Node("hand_r");
  auto* outlet = SceneObject::Create("Hero")->AddComponent<ModelOutlet>();
  outlet->OutletInfos = {{"Head", head}, {"Weapon", hand}};

  EXPECT_EQ(outlet->GetNode("Head"), &head->GetTransform());
  EXPECT_EQ(outlet->GetNode("Shield"), nullptr);
  EXPECT_EQ(outlet->GetComponent<SpriteRenderer>("Head"), head->GetComponent<SpriteRenderer>());
  EXPECT_EQ(outlet->GetComponent<SpriteRenderer>("Weapon"), nullptr);
  EXPECT_EQ(outlet->GetComponent<SpriteRenderer>("Shield"), nullptr);
  SceneObject::Destroy(hand);
  EXPECT_EQ(outlet->GetNode("Weapon"), nullptr);
}

TEST_F(ModelOutletTest, ARepeatedNameFailsTheFirstUseAndLeavesThePartialDictionary) {
  auto* outlet = SceneObject::Create("Hero")->AddComponent<ModelOutlet>();
  outlet->OutletInfos = {{"Head", Node("a")}, {"Head", Node("b")}, {"Tail", Node("c")}};
  EXPECT_THROW(outlet->dicOutletInfo(), std::invalid_argument);
  ASSERT_TRUE(outlet->m_dicOutletInfo.has_value());
  EXPECT_EQ(outlet->dicOutletInfo().size(), 1u);
  EXPECT_EQ(outlet->GetNode("Head")->Owner().Name(), "a");
  EXPECT_EQ(outlet->GetNode("Tail"), nullptr);
}

TEST_F(WidgetTest, WidgetsArePlacedFromDocumentsWithTheirValueFields) {
  Veltra::RegisterUIComponents();
  for (const char* name : {"UIFollowTarget", "UIEffectSort", "PolygonCollider", "UIPolygonImage", "RichTextAlphaUpdater",
                           "ImageSpriteIndex", "SpriteColorGroup", "UIOutlet", "ModelOutlet", "ImageScrol", "ModelScrol"}) {
    EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;
  }
  const ComponentType* sortType = ComponentRegistry::Find("UIEffectSort");
  ASSERT_NE(sortType, nullptr);
  auto sort = sortType->Create();
  EXPECT_TRUE(sortType->ApplyFields(*sort, {{"IsAutoOrder", false}, {"Order", 4}}).empty());
  EXPECT_FALSE(static_cast<UIEffectSort&>(*sort).IsAutoOrder);
  EXPECT_EQ(static_cast<UIEffectSort&>(*sort).Order, 4);

  const ComponentType* scrolType = ComponentRegistry::Find("ImageScrol");
  ASSERT_NE(scrolType, nullptr);
  auto scrol = scrolType->Create();
  EXPECT_TRUE(scrolType->ApplyFields(*scrol, {{"speed", 2.5}, {"Horizontal", true}}).empty());
  EXPECT_FLOAT_EQ(static_cast<ImageScrol&>(*scrol).speed, 2.5f);
  EXPECT_TRUE(static_cast<ImageScrol&>(*scrol).Horizontal);

  const ComponentType* followType = ComponentRegistry::Find("UIFollowTarget");
  ASSERT_NE(followType, nullptr);
  auto follow = followType->Create();
  EXPECT_TRUE(followType->ApplyFields(*follow, {{"OffSet", {0, 1.5, 0}}}).empty());
  EXPECT_EQ(static_cast<UIFollowTarget&>(*follow).OffSet, (Vector3{0, 1.5f, 0}));
}

}  // namespace
}  // namespace Engine::Testing

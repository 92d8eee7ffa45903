// UIEffectSort: effect renderers inside a UI hierarchy sort one above their nearest canvas.
#include <gtest/gtest.h>

#include "engine/render/renderers.h"
#include "ui/ui_effect_sort.h"
#include "widget_test_support.h"

namespace Engine::Testing {
namespace {

// The fixture puts an effect under a panel on a canvas of order 5 and gives it three renderers:
// its own, one on an active child and one on an inactive child. Tests add UIEffectSort, step the
// player and compare sorting orders. The inactive renderer must keep order 0 throughout.
class EffectSortTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    canvas->SetSortingOrder(5);
    SceneObject* panel = MakePanel("Panel", canvasObject, {0, 0}, {100, 100});
    effect = SceneObject::Create("Effect");
    effect->SetParent(panel, false);
    own = effect->AddComponent<SpriteRenderer>();
    SceneObject* spark = SceneObject::Create("Spark");
    spark->SetParent(effect, false);
    child = spark->AddComponent<SpriteRenderer>();
    SceneObject* hidden = SceneObject::Create("Hidden");
    hidden->SetParent(effect, false);
    hidden->SetActive(false);
    inactive = hidden->AddComponent<TextLabel>();
  }

  void ExpectOrders(int expected) {
    EXPECT_EQ(own->SortingOrder(), expected);
    EXPECT_EQ(child->SortingOrder(), expected);
    EXPECT_EQ(inactive->SortingOrder(), 0) << "inactive descendants are left alone";
  }

  SceneObject* effect = nullptr;
  Renderer* own = nullptr;
  Renderer* child = nullptr;
  Renderer* inactive = nullptr;
};

TEST_F(EffectSortTest, SortsOneAboveTheCanvasBeforeTheFirstFrame) {
  auto* sorter = effect->AddComponent<UIEffectSort>();
  // Adding the component changes nothing by itself; the order is applied during the next player
  // step, as the canvas's 5 plus 1.
  EXPECT_EQ(own->SortingOrder(), 0);
  player->Step(kFrame);
  EXPECT_EQ(sorter->Order, 6);
  ExpectOrders(6);
}

TEST_F(EffectSortTest, SetOrderFixesTheOrderAndStopsLookingAtTheCanvas) {
  auto* sorter = effect->AddComponent<UIEffectSort>();
  player->Step(kFrame);
  sorter->SetOrder(2);
  EXPECT_FALSE(sorter->IsAutoOrder);
  ExpectOrders(2);
  canvas->SetSortingOrder(9);
  // Automatic sorting would now give 9 + 1 = 10. An explicit sort() must still apply the fixed 2.
  sorter->sort();
  ExpectOrders(2);
}

TEST_F(EffectSortTest, TheNearestCanvasCounts) {
  // A nested canvas between the effect and the root canvas.
  effect->Parent()->AddComponent<Canvas>()->SetSortingOrder(20);
  effect->AddComponent<UIEffectSort>();
  player->Step(kFrame);
  // The panel's own canvas wins: 20 + 1 = 21, where the root canvas would give 6.
  ExpectOrders(21);
}

TEST_F(EffectSortTest, WithoutCanvasTheTemplateOrderIsUsed) {
  SceneObject* loose = SceneObject::Create("Loose");
  auto* renderer = loose->AddComponent<SpriteRenderer>();
  auto* sorter = loose->AddComponent<UIEffectSort>();
  // With no canvas above, this value is used as it stands, without the extra 1.
  sorter->Order = 3;
  player->Step(kFrame);
  EXPECT_EQ(renderer->SortingOrder(), 3);
}

}  // namespace
}  // namespace Engine::Testing

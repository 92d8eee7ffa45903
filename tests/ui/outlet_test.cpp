// ModelOutlet's named nodes, and the widgets placed from documents by their class names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/render/renderers.h"
#include "engine/core/scene.h"
#include "engine/serialize/component_registry.h"
#include "engine/serialize/object_clone.h"
#include "engine/serialize/object_tree.h"
#include "engine/ui/registry.h"
#include "engine/ui/widgets.h"
#include "ui/image_scrol.h"
#include "ui/ui_effect_sort.h"
#include "ui/ui_follow_target.h"
#include "ui/ui_mgr.h"
#include "ui/ui_outlet.h"
#include "ui/model_outlet.h"
#include "widget_test_support.h"

namespace Engine::Testing {
namespace {

// Checks name tables that lead to parts of an object tree, and components created from their
// registered type names. The ModelOutlet tests fill the table in code, and the first use turns it
// into a dictionary. The UIOutlet tests go through Build, which parses JSON into a record and
// builds the tree in the active scene, with paths resolved to objects or components. Bad documents
// are reported in the log rather than thrown, so those tests hold a LogCapture while building.
class ModelOutletTest : public WidgetTest {
 protected:
  SceneObject* Node(const char* name) { return SceneObject::Create(name); }
};

TEST_F(ModelOutletTest, NodesAreFoundByName) {
  SceneObject* head = Node("head");
  head->AddComponent<SpriteRenderer>();
  SceneObject* hand = Node("hand_r");
  auto* outlet = SceneObject::Create("Hero")->AddComponent<ModelOutlet>();
  // Lookups go by the Name given here, not by the object's own name: "Head" finds the object
  // called "head".
  outlet->OutletInfos = {{"Head", head}, {"Weapon", hand}};

  EXPECT_EQ(outlet->GetNode("Head"), &head->GetTransform());
  EXPECT_EQ(outlet->GetNode("Shield"), nullptr);
  EXPECT_EQ(outlet->GetComponent<SpriteRenderer>("Head"), head->GetComponent<SpriteRenderer>());
  // A null result has two causes here: the "Weapon" node exists but has no SpriteRenderer, while
  // "Shield" isn't in the table at all.
  EXPECT_EQ(outlet->GetComponent<SpriteRenderer>("Weapon"), nullptr);
  EXPECT_EQ(outlet->GetComponent<SpriteRenderer>("Shield"), nullptr);
  SceneObject::Destroy(hand);
  // The entry stays in the table after its object is destroyed, but the lookup gives null instead
  // of a dangling pointer.
  EXPECT_EQ(outlet->GetNode("Weapon"), nullptr);
}

// The dictionary is stored before it is filled, and entries go in by table order. The first "Head"
// is added, the second throws, and "Tail" is never reached. Later calls find a dictionary already
// there and return it without trying again, so "Head" still leads to "a" and nothing more is
// thrown.
TEST_F(ModelOutletTest, ARepeatedNameFailsTheFirstUseAndLeavesThePartialDictionary) {
  auto* outlet = SceneObject::Create("Hero")->AddComponent<ModelOutlet>();
  outlet->OutletInfos = {{"Head", Node("a")}, {"Head", Node("b")}, {"Tail", Node("c")}};
  EXPECT_THROW(outlet->dicOutletInfo(), std::invalid_argument);
  ASSERT_TRUE(outlet->m_dicOutletInfo.has_value());
  EXPECT_EQ(outlet->dicOutletInfo().size(), 1u);
  EXPECT_EQ(outlet->GetNode("Head")->Owner().Name(), "a");
  EXPECT_EQ(outlet->GetNode("Tail"), nullptr);
}

// A panel template whose outlet table names a label's text, a button object and a path that
// is not in the tree.
constexpr std::string_view kOutletPanel = R"({ "name": "Panel",
  "components": [ { "type": "UIOutlet", "fields": { "OutletInfos": [
    { "Name": "Title", "ComponentType": "Text", "Object": "Body/Title" },
    { "Name": "Close", "ComponentType": "SceneObject", "Object": "Close" },
    { "Name": "Lost", "Object": "Body/Gone" },
    { "Name": "Empty", "Object": null } ] } } ],
  "children": [
    { "name": "Body", "children": [ { "name": "Title", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
    { "name": "Close" } ] })";

// Documents name their component types as strings, so both the engine's UI types and the Veltra
// ones must be registered before Build is called.
class UIOutletTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    RegisterUiComponents();
    Veltra::RegisterUIComponents();
  }
  static SceneObject* Build(std::string_view document) {
    return BuildObjectTree(ParseObjectRecord(nlohmann::json::parse(document), "test"), SceneManager::ActiveScene(), nullptr,
                           "test");
  }
};

TEST_F(UIOutletTest, ATemplateFillsTheTableAndACopyRefersToItsOwnParts) {
  // Has to exist before Build, since the unresolved path is logged while the tree is being built.
  Engine::Testing::LogCapture log;
  SceneObject* panel = Build(kOutletPanel);
  ASSERT_NE(panel, nullptr);
  const auto* outlet = panel->GetComponent<UIOutlet>();
  ASSERT_NE(outlet, nullptr);
  ASSERT_EQ(outlet->OutletInfos.size(), 4u);
  EXPECT_EQ(outlet->OutletInfos[0].Name, "Title");
  EXPECT_EQ(outlet->OutletInfos[0].ComponentType, "Text");
  // ComponentType decides what the reference points to: "Text" gives the component found on the
  // object at that path, while "SceneObject" gives the object itself.
  EXPECT_EQ(outlet->OutletInfos[0].Object.Get(), panel->FindDescendant("Body/Title")->GetComponent<Text>());
  EXPECT_EQ(outlet->OutletInfos[1].Object.Get(), panel->FindDescendant("Close"));
  EXPECT_FALSE(outlet->OutletInfos[2].Object);
  EXPECT_FALSE(outlet->OutletInfos[3].Object);
  // Both empty references look alike in the table, but only the path that leads nowhere is an
  // error. An explicit null is accepted silently.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("Body/Gone"));

  SceneObject* copy = Instantiate(*panel, nullptr);
  const auto* copied = copy->GetComponent<UIOutlet>();
  ASSERT_EQ(copied->OutletInfos.size(), 4u);
  // References inside the template must be remapped when it is copied. Otherwise the copy's table
  // would still lead to the original panel's label.
  EXPECT_EQ(copied->OutletInfos[0].Object.Get(), copy->FindDescendant("Body/Title")->GetComponent<Text>());
  EXPECT_EQ(copied->OutletInfos[1].Object.Get(), copy->FindDescendant("Close"));
}

TEST_F(UIOutletTest, ARecordOfTheWrongShapeIsRefused) {
  // In turn: a number as the name, an unknown component type, an entry that is a plain string, and
  // a single object where an array is needed.
  for (const char* infos : {R"([ { "Name": 3 } ])", R"([ { "Name": "X", "ComponentType": "NoSuchType", "Object": "" } ])",
                            R"([ "Title" ])", R"({ "Name": "X" })"}) {
    SCOPED_TRACE(infos);
    Engine::Testing::LogCapture log;
    Build(R"({ "name": "Panel", "components": [ { "type": "UIOutlet", "fields": { "OutletInfos": )" + std::string(infos) +
          " } } ] }");
    // The capture is created anew for each document, so this counts one error per document. The
    // message has to name the field at fault.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("OutletInfos"));
  }
}

TEST_F(WidgetTest, WidgetsArePlacedFromDocumentsWithTheirValueFields) {
  Veltra::RegisterUIComponents();
  for (const char* name : {"UIFollowTarget", "UIEffectSort", "PolygonCollider", "UIPolygonImage", "RichTextAlphaUpdater",
                           "ImageSpriteIndex", "SpriteColorGroup", "UIOutlet", "ModelOutlet", "ImageScrol", "ModelScrol"}) {
    EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;
  }
  const ComponentType* sortType = ComponentRegistry::Find("UIEffectSort");
  ASSERT_NE(sortType, nullptr);
  // The component is created on its own, without a scene object, which is enough to check how its
  // fields are read.
  auto sort = sortType->Create();
  // An empty result means that no field was refused.
  EXPECT_TRUE(sortType->ApplyFields(*sort, {{"IsAutoOrder", false}, {"Order", 4}}).empty());
  // The cast is unchecked and relies on the type registered as "UIEffectSort" creating exactly
  // that class.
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
  // A vector field is written as an array of three numbers, and whole and fractional ones may be
  // mixed.
  EXPECT_TRUE(followType->ApplyFields(*follow, {{"OffSet", {0, 1.5, 0}}}).empty());
  EXPECT_EQ(static_cast<UIFollowTarget&>(*follow).OffSet, (Vector3{0, 1.5f, 0}));
}

}  // namespace
}  // namespace Engine::Testing

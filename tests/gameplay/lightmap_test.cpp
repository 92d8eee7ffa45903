// Lightmap restore for a scene and for instances of an object template, both loaded from bundles
// that veltra-bundle built.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bundle_support.h"
#include "engine/assets/bundle_scenes.h"
#include "engine/render/lightmaps.h"
#include "gameplay/lightmap_settings.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

// Checks how baked lightmaps return to the process-wide list and to the renderers that index into
// it. In a scene, each renderer gets its slot back on loading, while the list is replaced only
// when LoadSettings is called; SaveSettings goes the other way. A template instance instead
// appends its lightmaps to the list and shifts its renderers' indexes by the length the list had
// before. Because the list outlives a test, SetUp resets it to one entry, and the expected indexes
// depend on that.
constexpr std::string_view kLitScene = R"({ "name": "Lit", "objects": [
  { "name": "Lighting", "components": [ { "type": "SceneLightMapSetting", "fields": {
      "lightmapFar": ["Lit-0-color", "Lit-1-color", "Lit-2-color"], "lightmapNear": ["Lit-0-dir", "Lit-1-dir"], "mode": 1 } } ] },
  { "name": "Ground", "components": [ { "type": "SpriteRenderer" },
      { "type": "RendererLightMapSetting", "fields": { "lightmapIndex": 2, "lightmapScaleOffset": [0.5, 0.5, 0.25, 0] } } ] },
  { "name": "Marker", "components": [
      { "type": "RendererLightMapSetting", "fields": { "lightmapIndex": 1 } } ] } ] })";

// The indexes in m_RendererInfo count within this template's own m_Lightmaps, so they are valid
// for the global list only after the shift.
constexpr std::string_view kHouse = R"({ "name": "House",
  "components": [ { "type": "SpriteRenderer" }, { "type": "PrefabLightmapData", "fields": {
      "m_Lightmaps": ["House-0", "House-1"],
      "m_RendererInfo": [ { "renderer": "", "lightmapIndex": 0, "lightmapOffsetScale": [1, 1, 0, 0] },
                          { "renderer": "Roof", "lightmapIndex": 1, "lightmapOffsetScale": [0.5, 0.5, 0.5, 0] } ] } } ],
  "children": [ { "name": "Roof", "components": [ { "type": "SpriteRenderer" } ] } ] })";

class LightmapTest : public BundleSourceTest {
 protected:
  void SetUp() override {
    BundleSourceTest::SetUp();
    // The list is process-wide; each test starts from a known one.
    Lightmaps::SetEntries({{"Start-0", ""}});
    Lightmaps::SetMode(LightmapsMode::NonDirectional);
    Source("Scene/Lit.scene", kLitScene);
    Source("Maps/House.prefab", kHouse);
    // This template has a lightmap but no renderer entries, which separates having maps from
    // having something that uses them.
    Source("Maps/Unlit.prefab", R"({ "name": "Unlit", "components": [ { "type": "PrefabLightmapData",
        "fields": { "m_Lightmaps": ["Unused"], "m_RendererInfo": [] } } ] })");
    BuildBundles();
  }

  // Gives just the colour names in list order, since the order is what renderer indexes rely on.
  static std::vector<std::string> Colours() {
    std::vector<std::string> names;
    for (const LightmapData& entry : Lightmaps::Entries()) names.push_back(entry.lightmapColor);
    return names;
  }
};

TEST_F(LightmapTest, ALoadedSceneGetsItsRendererSlotsAndItsListBack) {
  // The scene is requested below by its name alone, so the bundle that holds it is loaded first.
  ASSERT_NE(LoadBuilt("Scene/Lit.scene"), nullptr);
  const auto load = BundleScenes::LoadSceneAsync("Lit", SceneLoadMode::Single);
  ASSERT_NE(load, nullptr);
  // Loading takes place over frames. The limit of ten makes a load that never finishes fail at the
  // assertion below and not hang the test.
  for (int frame = 0; frame < 10 && !load->IsDone(); ++frame) player->Step(kShortFrame);
  ASSERT_TRUE(load->IsDone());

  const Renderer* ground = SceneObject::Find("Ground")->GetComponent<Renderer>();
  // The slot is already set here, before LoadSettings has run, so it comes from the renderer's own
  // component.
  EXPECT_EQ(ground->LightmapIndex(), 2);
  EXPECT_EQ(ground->LightmapScaleOffset(), (Vector4{0.5f, 0.5f, 0.25f, 0}));

  auto* setting = SceneObject::Find("Lighting")->GetComponent<SceneLightMapSetting>();
  EXPECT_THAT(Colours(), ElementsAre("Start-0")) << "the scene's list waits for its owner";
  setting->LoadSettings();
  EXPECT_EQ(Lightmaps::Mode(), LightmapsMode::CombinedDirectional);
  // Far and near names are paired by position. The scene has three far maps and two near ones, so
  // the third entry gets no direction map. The starting entry is gone, as the list is replaced and
  // not extended.
  EXPECT_THAT(Lightmaps::Entries(), ElementsAre(LightmapData{"Lit-0-color", "Lit-0-dir"}, LightmapData{"Lit-1-color", "Lit-1-dir"},
                                                LightmapData{"Lit-2-color", ""}));

  // Saving reads the list and every renderer slot back; an object without a renderer keeps its own.
  Lightmaps::SetEntries({{"Baked-0", "Baked-0-dir"}});
  // The slot changes from the loaded 2 to 0, so the 0 found after saving must have been read from
  // the renderer.
  SceneObject::Find("Ground")->GetComponent<Renderer>()->SetLightmapIndex(0);
  setting->SaveSettings();
  EXPECT_THAT(setting->lightmapFar, ElementsAre("Baked-0"));
  EXPECT_THAT(setting->lightmapNear, ElementsAre("Baked-0-dir"));
  EXPECT_EQ(SceneObject::Find("Ground")->GetComponent<RendererLightMapSetting>()->lightmapIndex, 0);
  EXPECT_EQ(SceneObject::Find("Marker")->GetComponent<RendererLightMapSetting>()->lightmapIndex, 1);
}

TEST_F(LightmapTest, EachInstanceOfATemplateAppendsItsOwnLightmaps) {
  AssetBundle* bundle = LoadBuilt("Maps/House.prefab");
  ASSERT_NE(bundle, nullptr);
  ObjectTemplate* house = bundle->LoadAsset<ObjectTemplate>("House");
  ASSERT_NE(house, nullptr);

  SceneObject* first = house->Instantiate();
  SceneObject* second = house->Instantiate();
  // The second instance appends the same two names again. Entries are not shared between
  // instances, so the list grows by two with each one.
  EXPECT_THAT(Colours(), ElementsAre("Start-0", "House-0", "House-1", "House-0", "House-1"));
  EXPECT_EQ(Lightmaps::Entries()[1].lightmapDir, "");
  // One entry was in the list before the first instance, so its local indexes 0 and 1 become 1 and
  // 2. The second instance finds three entries and gets 3 and 4.
  EXPECT_EQ(first->GetComponent<Renderer>()->LightmapIndex(), 1);
  EXPECT_EQ(first->FindDescendant("Roof")->GetComponent<Renderer>()->LightmapIndex(), 2);
  // The scale and offset describe a place within one lightmap, so they are copied without any
  // shift.
  EXPECT_EQ(first->FindDescendant("Roof")->GetComponent<Renderer>()->LightmapScaleOffset(), (Vector4{0.5f, 0.5f, 0.5f, 0}));
  EXPECT_EQ(second->GetComponent<Renderer>()->LightmapIndex(), 3);
  EXPECT_EQ(second->FindDescendant("Roof")->GetComponent<Renderer>()->LightmapIndex(), 4);
}

TEST_F(LightmapTest, ATemplateWithoutRendererEntriesChangesNothing) {
  ObjectTemplate* unlit = LoadBuilt("Maps/Unlit.prefab")->LoadAsset<ObjectTemplate>("Unlit");
  ASSERT_NE(unlit, nullptr);
  unlit->Instantiate();
  // The template's "Unused" map must not be appended, since no renderer would refer to it.
  EXPECT_THAT(Colours(), ElementsAre("Start-0"));
}

}  // namespace
}  // namespace Engine::Testing

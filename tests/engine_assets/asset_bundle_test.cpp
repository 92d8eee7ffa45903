// Loaded bundles at run time: asynchronous loads stepped frame by frame, unloading with and without
// the loaded assets, template copies, the manifest's dependencies, built-in resources, sprite
// atlas requests and scenes from bundles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/builtin_resources.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/bundle_scenes.h"
#include "engine/assets/sprite_atlas_requests.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/serialize/component_registry.h"
#include "asset_test_support.h"
#include "test_support/step_until.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace Testing;

// Its fields get their values from a template by registered name. The defaults differ from the
// template's values, so a field that was not applied is noticed.
class Label : public Component {
 public:
  std::string Text = "unset";
  int Count = 0;
  Color Tint = Color::White();
  // Not registered as a field, so only OnCreate can fill it. It records what Text held at that
  // moment: "Hello" if the fields were applied first, "unset" if not.
  std::string textAtCreate;

 protected:
  void OnCreate() override { textAtCreate = Text; }
};

// The component type and the field names must match the registration in SetUp exactly. The two
// children differ from a default object in one property each, position and active flag, so that
// both can be checked on a copy.
constexpr std::string_view kPanelTemplate = R"({
  "name": "Panel", "layer": 5,
  "components": [ { "type": "AssetTest.Label", "fields": { "Text": "Hello", "Count": 3, "Tint": [1, 0, 0, 1] } } ],
  "children": [ { "name": "Title", "position": [0, 40, 0] }, { "name": "Body", "active": false } ]
})";

class AssetBundleTest : public PlayerTest {
 protected:
  // The base set-up runs first, and the registration is repeated for each test, before any
  // template that names "AssetTest.Label" is instantiated.
  void SetUp() override {
    PlayerTest::SetUp();
    ComponentRegistry::Register<Label>("AssetTest.Label").Field("Text", &Label::Text).Field("Count", &Label::Count).Field("Tint", &Label::Tint);
  }

  // A failed load is recorded with EXPECT and returned as null, because gtest's ASSERT macros
  // cannot be used in a function that returns a value. Callers that go on to use the pointer rely
  // on the load having worked.
  AssetBundle* LoadBundle(std::string name, const std::vector<TestAsset>& assets) {
    const Result<AssetBundle*> loaded = AssetBundle::LoadFromMemory(MakeBundle(assets), std::move(name));
    EXPECT_TRUE(loaded) << loaded.Error();
    return loaded ? loaded.Value() : nullptr;
  }
  // Loads under the fixed name "ui". Names of loaded bundles are unique, so a test may call this
  // again only after the earlier bundle was unloaded or the player relaunched.
  AssetBundle* LoadUiBundle() {
    return LoadBundle("ui", {{"Logo", AssetType::Texture, std::string(kTextureJson)},
                             {"Common", AssetType::SpriteAtlas, std::string(kAtlasJson)},
                             {"Panel", AssetType::ObjectTemplate, std::string(kPanelTemplate)}});
  }
};

TEST_F(AssetBundleTest, AnAsyncLoadCompletesAtTheStartOfTheNextFrame) {
  AssetBundle* bundle = LoadUiBundle();
  const auto request = bundle->LoadAssetAsync("Logo", AssetType::Texture);
  std::shared_ptr<AssetBundleRequest> chained;
  // -1 is no valid frame number, so a completion that never ran cannot pass for one.
  int64_t completedInFrame = -1;
  // The callback captures locals by reference and runs during Step, so they must be declared
  // before it and still be alive then.
  request->AddCompleted([&](AsyncOperation&) {
    completedInFrame = Time::FrameCount();
    chained = bundle->LoadAssetAsync("Common", AssetType::SpriteAtlas);
  });
  // The bytes are already in memory, yet the request must not finish inside the call: the caller
  // needs the chance to add its completion first.
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->GetAsset(), nullptr);

  player->Step(kShortFrame);
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(completedInFrame, 1);
  // The asynchronous and the synchronous load hand out the same object, not two copies.
  EXPECT_EQ(request->GetAsset(), bundle->LoadAsset<Texture>("Logo"));
  // A load asked for by a completion of the frame's loads, its bytes in memory, goes on in them.
  ASSERT_NE(chained, nullptr);
  ASSERT_TRUE(chained->IsDone());
  EXPECT_EQ(AssetAs<SpriteAtlas>(chained->GetAsset())->Tag(), "Common");
}

// Loads chained from completions continue within the frame, as the test above shows, so an endless
// chain would hang it. A limit on the rounds per frame stops that and leaves the rest for the next
// frame.
TEST_F(AssetBundleTest, LoadsThatKeepAskingForMoreFromTheirCompletionsWaitForTheNextFrameAfterAFewRounds) {
  AssetBundle* bundle = LoadUiBundle();
  int completed = 0;
  // A std::function that captures itself by reference, so each completion can start the next load.
  // The chain has no end of its own; only the limit per frame makes Step return.
  std::function<void()> askAgain = [&] {
    bundle->LoadAssetAsync("Logo", AssetType::Texture)->AddCompleted([&](AsyncOperation&) {
      ++completed;
      askAgain();
    });
  };
  askAgain();
  player->Step(kShortFrame);
  // The exact limit is left open: more than one round shows that chaining works, fewer than ten
  // that it is cut off.
  const int inFirstFrame = completed;
  EXPECT_GT(inFirstFrame, 1);
  EXPECT_LT(inFirstFrame, 10);
  player->Step(kShortFrame);
  // The second frame picks up the pending request and completes as many rounds as the first, so
  // the limit starts afresh each frame.
  EXPECT_EQ(completed, 2 * inFirstFrame);
}

TEST_F(AssetBundleTest, AnAsyncLoadOfAMissingOrMistypedAssetGivesNullAndAnError) {
  AssetBundle* bundle = LoadUiBundle();
  struct Case {
    std::string name;
    AssetType type;
    std::string expected;
  };
  // The first case names an asset that exists with another type, the second one that does not
  // exist at all; the messages must tell them apart.
  for (const Case& miss : {Case{"Logo", AssetType::Material, "holds that asset only as another type"},
                           Case{"Nope", AssetType::Texture, "asset \"Nope\" (Texture): no such asset"}}) {
    // A new capture for each case, so that ElementsAre sees only that case's single error.
    LogCapture log;
    const auto request = bundle->LoadAssetAsync(miss.name, miss.type);
    player->Step(kShortFrame);
    ASSERT_TRUE(request->IsDone()) << miss.name;
    EXPECT_EQ(request->GetAsset(), nullptr) << miss.name;
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr(miss.expected))) << miss.name;
  }

  LogCapture log;
  // The request is made while the bundle is loaded and the unload comes before the frame that
  // would complete it. It must still end, with null and an error, or code waiting on IsDone would
  // wait for ever.
  const auto orphan = bundle->LoadAssetAsync("Logo", AssetType::Texture);
  bundle->Unload(false);
  player->Step(kShortFrame);
  EXPECT_TRUE(orphan->IsDone());
  EXPECT_EQ(orphan->GetAsset(), nullptr);
  EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("\"ui\" was unloaded before asset \"Logo\"")));
}

TEST_F(AssetBundleTest, LoadsFromABundleFileAreReadOffTheMainThreadAndCompleteInTheOrderAsked) {
  const std::filesystem::path file = DataDir() / "notes.bundle";
  // The sizes are chosen against the order of the requests: C is by far the largest but is asked
  // for first, and B, the smallest, last. Completing each read as soon as it is ready could give
  // another order.
  const std::vector<uint8_t> bytes = MakeBundle({{"A", AssetType::TextAsset, std::string(4096, 'a')},
                                                 {"B", AssetType::TextAsset, "bee"},
                                                 {"C", AssetType::TextAsset, std::string(100000, 'c')},
                                                 {"Logo", AssetType::Texture, std::string(kTextureJson)}});
  WriteFile(file, std::string(bytes.begin(), bytes.end()));
  const Result<AssetBundle*> opened = AssetBundle::LoadFromFile(file, "notes");
  ASSERT_TRUE(opened) << opened.Error();
  AssetBundle* bundle = opened.Value();

  std::vector<std::string> completed;
  std::vector<std::shared_ptr<AssetBundleRequest>> requests;
  for (const char* name : {"C", "A", "B"}) {
    requests.push_back(bundle->LoadAssetAsync(name, AssetType::TextAsset));
    // The name is captured by value, as a pointer to a string literal, because the loop variable
    // is gone by the time the completion runs.
    requests.back()->AddCompleted([&completed, name](AsyncOperation&) { completed.emplace_back(name); });
    EXPECT_FALSE(requests.back()->IsDone()) << name;  // never inside the call
  }
  // The reads happen on another thread, so the number of frames they take is not fixed; the test
  // steps until all three are done instead of counting frames.
  ASSERT_TRUE(StepUntil(*player, [&] { return completed.size() == requests.size(); }));
  EXPECT_THAT(completed, ElementsAre("C", "A", "B"));
  EXPECT_EQ(AssetAs<TextAsset>(requests[0]->GetAsset())->Text(), std::string(100000, 'c'));
  EXPECT_EQ(AssetAs<TextAsset>(requests[2]->GetAsset())->Text(), "bee");
  // A synchronous load after the asynchronous one finds the existing object and does not create a
  // second.
  EXPECT_EQ(requests[1]->GetAsset(), bundle->LoadAsset<TextAsset>("A"));  // one object per asset

  // An asset already loaded needs no read: the next frame completes it, as for a bundle in memory.
  const auto again = bundle->LoadAssetAsync("A", AssetType::TextAsset);
  player->Step(kShortFrame);
  ASSERT_TRUE(again->IsDone());
  EXPECT_EQ(again->GetAsset(), requests[1]->GetAsset());

  // A bundle unloaded while a read from it is in flight: the load ends with no asset and says why.
  LogCapture log;
  // Logo has not been loaded from this bundle yet, so the request needs a real read, unlike the
  // one for A above.
  const auto orphan = bundle->LoadAssetAsync("Logo", AssetType::Texture);
  bundle->Unload(false);
  ASSERT_TRUE(StepUntil(*player, [&] { return orphan->IsDone(); }));
  EXPECT_EQ(orphan->GetAsset(), nullptr);
  EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("\"notes\" was unloaded before asset \"Logo\"")));
  // The name is free again.
  EXPECT_EQ(AssetBundle::Find("notes"), nullptr);
  EXPECT_TRUE(AssetBundle::LoadFromFile(file, "notes"));
  EXPECT_NE(AssetBundle::Find("notes"), nullptr);
}

TEST_F(AssetBundleTest, UnloadKeepsOrDestroysTheLoadedAssets) {
  AssetBundle* kept = LoadUiBundle();
  // A Ref turns null once its object is destroyed, so the checks below can ask about objects that
  // may be gone without touching a dangling pointer.
  const Ref<AssetBundle> keptBundle = kept;
  const Ref<Texture> survivor = kept->LoadAsset<Texture>("Logo");
  // With false only the bundle itself ends; the texture loaded from it lives on and can still be
  // read.
  kept->Unload(false);
  EXPECT_EQ(keptBundle.Get(), nullptr);
  EXPECT_EQ(AssetBundle::Find("ui"), nullptr);
  ASSERT_NE(survivor.Get(), nullptr);
  EXPECT_EQ(survivor->Width(), 512);

  // The name is free again; the new bundle's asset is a new object.
  AssetBundle* reloaded = LoadUiBundle();
  const Ref<Texture> second = reloaded->LoadAsset<Texture>("Logo");
  const Ref<SpriteAtlas> atlas = reloaded->LoadAsset<SpriteAtlas>("Common");
  EXPECT_NE(second.Get(), survivor.Get());
  // With true the assets loaded from this bundle are destroyed as well. The survivor came from the
  // earlier bundle of the same name and must not be affected.
  reloaded->Unload(true);
  EXPECT_EQ(second.Get(), nullptr);
  EXPECT_EQ(atlas.Get(), nullptr);
  EXPECT_NE(survivor.Get(), nullptr);

  // No bundle's unload reaches the survivor any more, so it has to be destroyed by itself.
  Asset::Destroy(survivor.Get());
  EXPECT_EQ(survivor.Get(), nullptr);
}

TEST_F(AssetBundleTest, BundlesAndAssetsEndWithThePlayer) {
  AssetBundle* bundle = LoadUiBundle();
  const Ref<AssetBundle> bundleRef = bundle;
  const Ref<Texture> texture = bundle->LoadAsset<Texture>("Logo");
  // The second bundle is empty, so nothing but the name can be the reason for the refusal.
  const Result<AssetBundle*> again = AssetBundle::LoadFromMemory(MakeBundle({}), "ui");
  EXPECT_FALSE(again);
  EXPECT_THAT(again.Error(), HasSubstr("a bundle named \"ui\" is loaded already"));

  // Nothing was unloaded by hand: ending the player must destroy the bundle and its texture and
  // free the name "ui", or the last load in this test would fail.
  Relaunch();
  EXPECT_EQ(bundleRef.Get(), nullptr);
  EXPECT_EQ(texture.Get(), nullptr);
  EXPECT_THAT(AssetBundle::AllLoaded(), IsEmpty());
  EXPECT_NE(LoadUiBundle(), nullptr);
}

TEST_F(AssetBundleTest, InstantiatingATemplateCopiesTheTreeAndItsFieldValues) {
  const ObjectTemplate* panel = LoadUiBundle()->LoadAsset<ObjectTemplate>("Panel");
  ASSERT_NE(panel, nullptr);
  SceneObject* first = panel->Instantiate();
  ASSERT_NE(first, nullptr);
  Label* label = first->GetComponent<Label>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Text, "Hello");
  EXPECT_EQ(label->textAtCreate, "Hello");  // fields are set before OnCreate
  EXPECT_EQ(label->Count, 3);
  EXPECT_EQ(label->Tint, (Color{1, 0, 0, 1}));
  EXPECT_EQ(first->Layer(), 5);
  ASSERT_EQ(first->ChildCount(), 2u);
  // Children keep the order of the template, so index 0 is Title with its offset and index 1 is
  // the inactive Body.
  EXPECT_EQ(first->Child(0)->GetTransform().LocalPosition(), (Vector3{0, 40, 0}));
  EXPECT_FALSE(first->Child(1)->ActiveFlag());

  // Each copy is its own tree: changing one leaves the template and the next copy alone.
  label->Text = "changed";
  // first was already changed above, so a "Hello" in the second copy proves that instantiating
  // reads from the template and shares no values with earlier copies.
  SceneObject* parent = SceneObject::Create("Canvas");
  SceneObject* second = panel->Instantiate(parent);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->Parent(), parent);
  EXPECT_EQ(second->GetComponent<Label>()->Text, "Hello");
  // Without a parent, the copy is placed in the active scene.
  EXPECT_EQ(&first->OwnerScene(), &SceneManager::ActiveScene());

  LogCapture log;
  SceneObject::Destroy(parent);
  // There is no frame step between Destroy and this call: a destroyed parent is refused at once,
  // and no copy is left behind without one.
  EXPECT_EQ(panel->Instantiate(parent), nullptr);
  EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("which is destroyed")));
}

TEST_F(AssetBundleTest, SceneObjectDestroyRefusesAssetsAndBundles) {
  AssetBundle* bundle = LoadUiBundle();
  Ref<ObjectTemplate> panel = bundle->LoadAsset<ObjectTemplate>("Panel");
  LogCapture log;
  SceneObject::Destroy(panel.Get());
  SceneObject::Destroy(bundle);
  // A frame is stepped before checking, so that a destruction put off to a later point in the
  // frame would have taken effect.
  player->Step(kShortFrame);
  EXPECT_TRUE(panel);
  EXPECT_EQ(AssetBundle::Find(bundle->Name()), bundle);
  EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("scene objects and components only"), HasSubstr("scene objects and components only")));
}

TEST_F(AssetBundleTest, TheManifestListsEveryDependencyOnce) {
  // a -> b -> c, a -> c, and a cycle d <-> e that also reaches a.
  BundleManifestEntries entries;
  // The entries hold the hash, the variant, the direct dependencies and all dependencies; the last
  // list is left empty here and filled in by the loop below.
  entries["a"] = {"aaa", "", {"b", "c"}, {}};
  entries["b"] = {"bbb", "", {"c"}, {}};
  entries["c"] = {"ccc", "", {}, {}};
  entries["d"] = {"ddd", "", {"e"}, {}};
  entries["e"] = {"eee", "", {"a", "d"}, {}};
  entries["logo.hd"] = {"hd", "hd", {}, {}};
  // Works out the full list from the direct ones. For d: e brings in a and d, a brings in b and c,
  // and d itself is left out, giving a, b, c, e. The cycle between d and e must not make the walk
  // endless.
  for (auto& [name, entry] : entries) entry.allDependencies = CollectAllDependencies(entries, name);
  // c is reached both directly and through b but is listed once.
  EXPECT_THAT(entries["a"].allDependencies, ElementsAre("b", "c"));
  EXPECT_THAT(entries["d"].allDependencies, ElementsAre("a", "b", "c", "e"));
  EXPECT_THAT(entries["e"].allDependencies, ElementsAre("a", "b", "c", "d"));

  // The entries go through encoding and a bundle load, so the queries below run on the decoded
  // manifest and not on the map built above.
  AssetBundle* bundle = LoadBundle("Android", {{std::string(kBundleManifestAssetName), AssetType::BundleManifest,
                                                EncodeBundleManifest(entries).dump()}});
  const BundleManifest* manifest = bundle->LoadAsset<BundleManifest>(kBundleManifestAssetName);
  ASSERT_NE(manifest, nullptr);
  EXPECT_THAT(manifest->GetAllAssetBundles(), ElementsAre("a", "b", "c", "d", "e", "logo.hd"));
  // Only logo.hd was given a non-empty variant.
  EXPECT_THAT(manifest->GetAllAssetBundlesWithVariant(), ElementsAre("logo.hd"));
  EXPECT_THAT(manifest->GetDirectDependencies("e"), ElementsAre("a", "d"));
  EXPECT_THAT(manifest->GetAllDependencies("e"), ElementsAre("a", "b", "c", "d"));
  EXPECT_THAT(manifest->GetAllDependencies("c"), IsEmpty());
  EXPECT_EQ(manifest->GetAssetBundleHash("b"), "bbb");
  // An unknown name gives an empty hash and an empty list, the same list as a bundle without
  // dependencies such as c.
  EXPECT_EQ(manifest->GetAssetBundleHash("unknown"), "");
  EXPECT_THAT(manifest->GetAllDependencies("unknown"), IsEmpty());
}

TEST_F(AssetBundleTest, BuiltinResourcesLoadByNameWithoutExtension) {
  const auto resources = PackageDir() / "Resources";
  WriteFile(resources / "VersionCheck/VersionCheckUI.prefab", R"({ "name": "VersionCheckUI", "children": [ { "name": "Dialog" } ] })");
  WriteFile(resources / "VersionCheck/VerCheckLang.txt", "key|text");
  WriteFile(resources / "VersionCheck/VerCheckLang.json", "{}");
  WriteFile(resources / "Broken.texture", R"({ "width": 1 })");

  const auto* ui = BuiltinResources::Load<ObjectTemplate>("VersionCheck/VersionCheckUI");
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->Name(), "VersionCheckUI");
  EXPECT_EQ(ui->Root().children.at(0).name, "Dialog");
  // A repeated load returns the same object.
  EXPECT_EQ(BuiltinResources::Load<ObjectTemplate>("VersionCheck/VersionCheckUI"), ui);
  // Two text files of one name: the first in name order (".json" before ".txt").
  EXPECT_EQ(BuiltinResources::Load<TextAsset>("VersionCheck/VerCheckLang")->Text(), "{}");

  // A missing file, a missing folder, a path with "..", an empty name and an absolute path. The
  // ".." path would lead to an existing file if it were resolved, so its null shows that such
  // names are refused.
  for (std::string_view absent : {"VersionCheck/Missing", "Missing/VersionCheckUI", "VersionCheck/../VersionCheck/VersionCheckUI", "", "/etc/passwd"}) {
    EXPECT_EQ(BuiltinResources::Load<ObjectTemplate>(absent), nullptr) << absent;
  }
  // The resource exists, but as a template; asking for it as text gives null, not a wrongly typed
  // object.
  EXPECT_EQ(BuiltinResources::Load<TextAsset>("VersionCheck/VersionCheckUI"), nullptr);

  LogCapture log;
  // Unlike an absent name, a file that is found but cannot be decoded also logs what is wrong with
  // it.
  EXPECT_EQ(BuiltinResources::Load<Texture>("Broken"), nullptr);
  EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("\"height\" is missing")));
}

TEST_F(AssetBundleTest, SpriteAtlasRequestsReachEverySubscriber) {
  SpriteAtlas* common = LoadUiBundle()->LoadAsset<SpriteAtlas>("Common");
  // With no subscriber Request returns false and drops the callback, which would fail the test if
  // it ran.
  EXPECT_FALSE(SpriteAtlasRequests::Request("Common", [](SpriteAtlas*) { FAIL() << "nobody was subscribed"; }));

  std::vector<std::string> heard;
  const int loader = SpriteAtlasRequests::Subscribe([&](const std::string& tag, const SpriteAtlasRequests::Callback& callback) {
    heard.push_back("loader:" + tag);
    callback(tag == "Common" ? common : nullptr);
  });
  // Declared before subscribing because the lambda needs its own id, which Subscribe returns only
  // afterwards. The capture by reference reads it when a request arrives.
  int once = 0;
  once = SpriteAtlasRequests::Subscribe([&](const std::string& tag, const SpriteAtlasRequests::Callback&) {
    heard.push_back("once:" + tag);
    // Removes itself while the request is still being handed round, so the subscriber list must
    // tolerate changes during delivery.
    SpriteAtlasRequests::Unsubscribe(once);
  });
  std::vector<SpriteAtlas*> answers;
  EXPECT_TRUE(SpriteAtlasRequests::Request("Common", [&](SpriteAtlas* atlas) { answers.push_back(atlas); }));
  EXPECT_TRUE(SpriteAtlasRequests::Request("Map01", [&](SpriteAtlas* atlas) { answers.push_back(atlas); }));
  // The first request reaches both subscribers in the order they subscribed; by the second, "once"
  // has gone and only the loader hears it.
  EXPECT_THAT(heard, ElementsAre("loader:Common", "once:Common", "loader:Map01"));
  // Only the loader calls back, so there is one answer per request, and an unknown tag is answered
  // with null rather than not at all.
  EXPECT_THAT(answers, ElementsAre(common, nullptr));

  SpriteAtlasRequests::Unsubscribe(loader);
  EXPECT_FALSE(SpriteAtlasRequests::Request("Common", [](SpriteAtlas*) {}));
}

TEST_F(AssetBundleTest, ScenesLoadFromWhicheverLoadedBundleHoldsThem) {
  // The bundle's name has nothing to do with the scene names: callers ask for "Battle" or "Camp",
  // and the loaded bundles are searched for it.
  LoadBundle("scene/level/battle.scene.bundle",
             {{"Battle", AssetType::Scene, R"({ "name": "Battle", "objects": [ { "name": "Ground" } ] })"},
              {"Camp", AssetType::Scene, R"({ "name": "Camp", "objects": [ { "name": "Tent" } ] })"}});
  const auto battle = BundleScenes::LoadSceneAsync("Battle", SceneLoadMode::Single);
  EXPECT_FALSE(battle->IsDone());
  // Nothing of the new scene exists until the next frame completes the load.
  EXPECT_EQ(SceneObject::Find("Ground"), nullptr);
  player->Step(kShortFrame);
  ASSERT_TRUE(battle->IsDone());
  EXPECT_FLOAT_EQ(battle->Progress(), 1);
  EXPECT_EQ(SceneManager::ActiveScene().Name(), "Battle");
  EXPECT_NE(SceneObject::Find("Ground"), nullptr);

  const auto camp = BundleScenes::LoadSceneAsync("Camp", SceneLoadMode::Additive);
  player->Step(kShortFrame);
  ASSERT_TRUE(camp->IsDone());
  // An additive load adds its objects but leaves Battle as the active scene, so both Tent and
  // Ground can be found.
  EXPECT_EQ(SceneManager::ActiveScene().Name(), "Battle");
  EXPECT_NE(SceneObject::Find("Tent"), nullptr);
  EXPECT_NE(SceneObject::Find("Ground"), nullptr);

  LogCapture log;
  // Asked for in Single mode, which would replace the current scene. A scene that is not found
  // must still complete the operation, with an error, and leave Battle in place.
  const auto missing = BundleScenes::LoadSceneAsync("Nowhere", SceneLoadMode::Single);
  player->Step(kShortFrame);
  EXPECT_TRUE(missing->IsDone());
  EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("no loaded bundle holds it")));
  EXPECT_EQ(SceneManager::ActiveScene().Name(), "Battle");
}

}  // namespace
}  // namespace Engine

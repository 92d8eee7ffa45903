// The loading facade: its naming rules and its tasks, over bundles registered as the version
// check registers them; the atlas loader and the map paths.
#include <gmock/gmock.h>

#include "assets/atlas_loader.h"
#include "assets/map_setting.h"
#include "bundle_test_support.h"
#include "engine/assets/sprite_atlas_requests.h"

namespace Veltra::Testing {
namespace {

using ::testing::ElementsAre;

// Checks the naming rules as plain function calls, then runs the facade's coroutine loads on a
// player that is stepped frame by frame. The free coroutines below await facade calls and write
// the results through pointers, so a test runs one with RunToEnd and examines its own locals
// afterwards. The fixtures differ in where assets come from: FacadeTest registers bundle URLs on
// the loopback server, SimulatedFacadeTest reads the source folder. In both, the source is set
// before Mgr::Initialize, and the facade's own Initialize has to end before the first load. The
// server's request counts tell which bundles were downloaded.
class FacadeTest : public BundleTest {
 protected:
  void SetUp() override {
    BundleTest::SetUp();
    InitializeFacadeFromServer();
  }
};

TEST(AssetNaming, PathsBecomeBundleAndAssetNames) {
  TempDir dir;
  WriteFile(dir.Path() / "package/app.json", kShellAppJson);
  Engine::PlayerOptions options;
  options.packageDir = dir.Path() / "package";
  options.dataDir = dir.Path() / "data";
  Engine::Player player(options);
  struct Case {
    std::string actual, expected;
  };
  // Bundle names are lower-cased and get ".bundle" appended, while LastPathPart keeps the case.
  // Map type 1 selects the folder FB and 2 selects Activity; type 0 gives an empty folder, which
  // is where the double slash in "Data/MapSetting//Level3.asset" comes from. Atlas prefixes are
  // case-sensitive: "Monster_Boss" moves into Monster/, "monster_boss" stays as it is.
  const Case cases[] = {
      {AssetbundleMgr::BundleName("UI/UIRoot.prefab"), "ui/uiroot.prefab.bundle"},
      {AssetbundleMgr::BundleName("UIAtlas/Maps/Map01.spriteatlas"), "uiatlas/maps/map01.spriteatlas.bundle"},
      {AssetbundleMgr::LastPathPart("UI/Shop/ShopView"), "ShopView"},
      {AssetbundleMgr::LastPathPart("Battle"), "Battle"},
      {AssetbundleMgr::SceneBundleName("Level/Battle"), "scene/level/battle.scene.bundle"},
      {MapSetting::GetMapSettingName(1, 3), "FB/Level3"},
      {MapSetting::GetMapSettingName(2, 3), "Activity/Level3"},
      {MapSetting::GetMapSettingName(0, 3), "/Level3"},
      {MapSetting::GetMapDataAssetBundle(0, 3), "Data/MapSetting//Level3.asset"},
      {MapSetting::GetMapDataAsset(1, 12), "Assets/GameRes/BundleRes/Data/MapSetting/FB/Level12.asset"},
      {MapSetting::GetMapTerrainAsset("Desert"), "Assets/GameRes/BundleRes/Maps/Desert.prefab"},
      {AtlasLoader::AtlasPath("Map01"), "Maps/Map01"},
      {AtlasLoader::AtlasPath("MapStyle"), "Maps/MapStyle"},
      {AtlasLoader::AtlasPath("Monster_Boss"), "Monster/Monster_Boss"},
      {AtlasLoader::AtlasPath("monster_boss"), "monster_boss"},
      {AtlasLoader::AtlasPath("Common"), "Common"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

Tasks::CTask<> InitializeBundles() {
  Tasks::CTask<> initialize = Mgr::Assetbundle->Initialize();
  co_await initialize;
}

// Uses BundleTest because FacadeTest's SetUp would already have initialized the facade from a
// working server. The 404 is set before anything is requested, so the manifest bundle "Android"
// fails on its download.
TEST_F(BundleTest, AManifestThatCannotLoadEndsInitializeWithAnErrorInsteadOfWaitingForever) {
  server->SetStatus("/Android", 404);
  RegisterBundles(server->BaseUrl());
  Mgr::Initialize();
  LogCapture log;
  Tasks::CTaskHandle handle = Tasks::CTaskExtension::Run(InitializeBundles());
  // IsDead also holds for a task that ended by an exception, so this wait covers the failing path.
  ASSERT_TRUE(StepUntil([&] { return handle.IsDead(); }));
  EXPECT_THAT(log.Errors(), testing::Contains(testing::StartsWith("Failed downloading bundle Android from ")));
  // InitializeBundles does not catch the error of its awaited task, so it surfaces as a log entry
  // of type Exception. Lines() is searched because it gives the type along with the text.
  bool reported = false;
  for (const auto& [type, text] : log.Lines())
    reported |= type == Engine::LogType::Exception && text.find("could not be loaded") != std::string::npos;
  EXPECT_TRUE(reported);
  // Contains with a plain string compares whole entries, so this rules out an error line that
  // reads exactly "Initialize".
  EXPECT_THAT(log.Errors(), testing::Not(testing::Contains("Initialize")));
}

// The strings are taken by value so that the coroutine frame owns them across suspensions. The
// root pointer has to stay valid until the task ends, and it is written only after the await, so a
// load that throws leaves it untouched.
Tasks::CTask<> LoadRoot(std::string path, std::string assetName, Engine::Ref<Engine::SceneObject>* root) {
  Tasks::CTask<Engine::Ref<Engine::SceneObject>> load = Mgr::Assetbundle->LoadPrefab(path, assetName);
  Engine::Ref<Engine::SceneObject> instance = co_await load;
  *root = instance;
}

TEST_F(FacadeTest, LoadPrefabInstantiatesTheTemplateNamedByThePath) {
  for (const std::string assetName : {"UIRoot", ""}) {
    Engine::Ref<Engine::SceneObject> root;
    RunToEnd(LoadRoot("UI/UIRoot", assetName, &root));
    ASSERT_TRUE(root) << "asset name '" << assetName << "'";
    EXPECT_EQ(root->Name(), "UIRoot");
    ASSERT_EQ(root->ChildCount(), 2u);
    EXPECT_EQ(root->Child(1)->Name(), "Popup");
  }
  // Two rounds of loading made one request, so the second was served by the bundle already loaded.
  // The same holds for the atlas bundle, which no call here names.
  EXPECT_EQ(server->RequestCount("/ui/uiroot.prefab.bundle"), 1);
  EXPECT_EQ(server->RequestCount("/uiatlas/common.spriteatlas.bundle"), 1);  // its dependency
}

Tasks::CTask<> LoadText(std::string path, std::string assetName, Engine::Ref<Engine::TextAsset>* text) {
  Tasks::CTask<Engine::Ref<Engine::TextAsset>> load = Mgr::Assetbundle->LoadAsset<Engine::TextAsset>(path, assetName);
  Engine::Ref<Engine::TextAsset> loaded = co_await load;
  *text = loaded;
}

// "Data/Text/Greeting.txt" becomes the bundle data/text/greeting.txt.bundle, but the asset name is
// matched with its case: "Greeting" is found and "greeting" is not, in the same bundle.
TEST_F(FacadeTest, LoadAssetLowerCasesTheBundleButKeepsTheAssetNameAndLogsMisses) {
  Engine::Ref<Engine::TextAsset> text;
  RunToEnd(LoadText("Data/Text/Greeting.txt", "Greeting", &text));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text(), "Hello from a bundle\n");

  LogCapture log;
  Engine::Ref<Engine::TextAsset> missing;
  // A miss does not raise: the task ends normally, the reference stays empty and the error line is
  // the only report.
  RunToEnd(LoadText("Data/Text/Greeting.txt", "greeting", &missing));
  EXPECT_FALSE(missing);
  EXPECT_THAT(log.Errors(), testing::Contains("加载资源失败:data/text/greeting.txt.bundle  AssName:greeting"));
}

// The loads run one after the other, and both results are stored only after the second await, so
// an exception from either leaves both outputs as they were.
Tasks::CTask<> LoadAtlasAndMaterial(Engine::Ref<Engine::SpriteAtlas>* atlas, Engine::Ref<Engine::Material>* material) {
  Tasks::CTask<Engine::Ref<Engine::SpriteAtlas>> atlasLoad = Mgr::Assetbundle->LoadSpriteAtlas("Maps/Map01");
  Engine::Ref<Engine::SpriteAtlas> loadedAtlas = co_await atlasLoad;
  Tasks::CTask<Engine::Ref<Engine::Material>> materialLoad = Mgr::Assetbundle->LoadMaterial("Glow");
  Engine::Ref<Engine::Material> loadedMaterial = co_await materialLoad;
  *atlas = loadedAtlas;
  *material = loadedMaterial;
}

TEST_F(FacadeTest, AtlasesAndMaterialsComeFromTheirFolders) {
  Engine::Ref<Engine::SpriteAtlas> atlas;
  Engine::Ref<Engine::Material> material;
  RunToEnd(LoadAtlasAndMaterial(&atlas, &material));
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->Tag(), "Map01");
  ASSERT_TRUE(material);
  EXPECT_EQ(material->Name(), "Glow");
  // The facade adds folder and extension itself: "Maps/Map01" is requested below uiatlas/ as a
  // .spriteatlas bundle, "Glow" below materials/ as a .mat bundle.
  EXPECT_EQ(server->RequestCount("/uiatlas/maps/map01.spriteatlas.bundle"), 1);
  EXPECT_EQ(server->RequestCount("/materials/glow.mat.bundle"), 1);
}

Tasks::CTask<> LoadBattle(std::vector<float>* progress) {
  // The callback holds a copy of the pointer, so the caller's vector must outlive the load.
  Tasks::CTask<> load =
      Mgr::Assetbundle->LoadScene("Level/Battle", false, [progress](float value) { progress->push_back(value); });
  co_await load;
}

TEST_F(FacadeTest, LoadSceneWithAProgressCallbackFollowsTheLoadToItsEnd) {
  std::vector<float> progress;
  RunToEnd(LoadBattle(&progress));
  ASSERT_GE(progress.size(), 2u);
  EXPECT_EQ(progress.back(), 1.0f);
  // Equal neighbours count as sorted, so a value reported twice is fine; a step backwards is not.
  // The exact number of reports is left open.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_NE(Engine::SceneObject::Find("BattleField"), nullptr);
}

TEST_F(FacadeTest, WithoutACallbackLoadSceneCompletesAtOnce) {
  struct Body {
    static Tasks::CTask<> Run(bool* done) {
      Tasks::CTask<> load = Mgr::Assetbundle->LoadScene("Level/Battle");
      co_await load;
      *done = true;
    }
  };
  bool done = false;
  // Run executes the body at once, and no frame is stepped before the check below. That done is
  // already true means the await did not wait for the scene, which needs later frames to appear.
  Tasks::CTaskExtension::Run(Body::Run(&done));
  EXPECT_TRUE(done);
  EXPECT_EQ(Engine::SceneObject::Find("BattleField"), nullptr);  // still loading
  EXPECT_TRUE(StepUntil([] { return Engine::SceneObject::Find("BattleField") != nullptr; }));
}

TEST_F(FacadeTest, TheAtlasLoaderAnswersRequestsAlsoWithNull) {
  Engine::SceneObject::Create("Atlases")->AddComponent<AtlasLoader>();
  std::vector<std::string> answers;
  const auto record = [&answers](Engine::SpriteAtlas* atlas) { answers.push_back(atlas ? atlas->Tag() : "null"); };
  ASSERT_TRUE(Engine::SpriteAtlasRequests::Request("Map01", record));
  // A name without a bundle is accepted as well; its answer arrives later as a null atlas. Every
  // accepted request therefore gets its callback, which the wait for two answers relies on.
  ASSERT_TRUE(Engine::SpriteAtlasRequests::Request("Nowhere", record));
  ASSERT_TRUE(StepUntil([&] { return answers.size() == 2; }));
  // The order of the two answers is not part of the rule, so they are sorted. Upper case sorts
  // before lower case, which puts "Map01" ahead of "null".
  std::sort(answers.begin(), answers.end());
  EXPECT_THAT(answers, ElementsAre("Map01", "null"));
}

// Simulated bundle loading: assets straight from the bundle sources, with no server and no manifest.
class SimulatedFacadeTest : public BundleTest {
 protected:
  void SetUp() override {
    BundleTest::SetUp();
    // Has to precede the facade's Initialize, which then completes without a manifest. No bundle
    // URLs are registered in this fixture.
    AssetBundles::AssetBundleManager::SetSimulationSourceDirectory(TARVIK_BUNDLE_FIXTURE);
    Mgr::Initialize();
    RunToEnd(InitializeBundles());
  }
};

TEST_F(SimulatedFacadeTest, LoadsComeFromTheSourcesWithoutDownloadsOrAManifest) {
  Engine::Ref<Engine::TextAsset> text;
  Engine::Ref<Engine::TextAsset> again;
  RunToEnd(LoadText("Data/Text/Greeting.txt", "Greeting", &text));
  // The first reference is still held during this load, which is the condition for getting the
  // identical object back.
  RunToEnd(LoadText("Data/Text/Greeting.txt", "Greeting", &again));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text(), "Hello from a bundle\n");
  EXPECT_EQ(again.Get(), text.Get()) << "the same source gives the same asset while it lives";
  Engine::Ref<Engine::SpriteAtlas> atlas;
  Engine::Ref<Engine::Material> material;
  RunToEnd(LoadAtlasAndMaterial(&atlas, &material));
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->Tag(), "Map01");
  ASSERT_TRUE(material);

  LogCapture log;
  Engine::Ref<Engine::TextAsset> missing;
  RunToEnd(LoadText("Data/Text/Greeting.txt", "greeting", &missing));
  EXPECT_FALSE(missing);
  EXPECT_THAT(log.Errors(), testing::Contains("加载资源失败:data/text/greeting.txt.bundle  AssName:greeting"));
  EXPECT_EQ(server->RequestCount("/Android"), 0);
  EXPECT_EQ(AssetBundles::AssetBundleManager::AssetBundleManifestObject(), nullptr);
}

// The .onebundle file makes Data/Config a single bundle, data/config.bundle, that also takes in
// files of subfolders. MonsterConfig.txt in Monster/ is therefore found there by its bare name,
// and a bundle name built from its own path finds nothing.
TEST_F(SimulatedFacadeTest, ALoadIsCompleteAtCreationAndFindsFilesOfFolderBundles) {
  TempDir sources;
  WriteFile(sources.Path() / "Data/Config/.onebundle", "");
  WriteFile(sources.Path() / "Data/Config/Monster/MonsterConfig.txt", "rows");
  // Replaces the folder chosen in SetUp, so the loads below see just the two files written here.
  AssetBundles::AssetBundleManager::SetSimulationSourceDirectory(sources.Path());
  const auto load = [](const char* bundle) {
    return AssetBundles::AssetBundleManager::LoadAssetAsync(bundle, "MonsterConfig", Engine::AssetType::TextAsset);
  };
  const std::shared_ptr<AssetBundles::AssetBundleLoadAssetOperation> operation = load("data/config.bundle");
  // No frame is stepped between creating the operation and this check.
  EXPECT_TRUE(operation->IsDone());
  EXPECT_FLOAT_EQ(operation->Progress(), 1);
  EXPECT_FALSE(operation->Update()) << "nothing left to do";
  ASSERT_NE(operation->GetAsset<Engine::TextAsset>(), nullptr);
  EXPECT_EQ(operation->GetAsset<Engine::TextAsset>()->Text(), "rows");
  EXPECT_EQ(load("data/config/monster/monsterconfig.txt.bundle")->GetAsset(), nullptr) << "the file is in its folder's bundle";
  // A miss is complete too, so code waiting on the operation is not held up by a null asset.
  EXPECT_TRUE(load("data/config/monster/monsterconfig.txt.bundle")->IsDone());
}

}  // namespace
}  // namespace Veltra::Testing

// The bundle manager against bundles built by veltra-bundle, served over http on loopback and read
// from file URLs: one download per bundle, reference counts, dependencies, failures, variants.
#include <gmock/gmock.h>

#include <algorithm>

#include "bundle_test_support.h"
#include "engine/core/scene.h"

namespace Veltra::Testing {
namespace {

using AssetBundles::AssetBundleManager;
using ::testing::HasSubstr;

// Serves both as the bundle's name for the manager and, with a slash in front, as the request path
// on the server.
constexpr const char* kGreeting = "data/text/greeting.txt.bundle";

std::shared_ptr<AssetBundles::AssetBundleLoadAssetOperation> LoadGreeting() {
  return AssetBundleManager::LoadAssetAsync(kGreeting, "Greeting", Engine::AssetType::TextAsset);
}

// Gives 0 whenever no loaded bundle comes back, whatever the reason, and drops the error text. A
// test that needs the reason calls GetLoadedAssetBundle itself.
int CountOf(const char* bundle) {
  std::string error;
  AssetBundles::LoadedAssetBundle* loaded = AssetBundleManager::GetLoadedAssetBundle(bundle, error);
  return loaded ? loaded->m_ReferencedCount : 0;
}

// Both loads are asked for before a frame runs, so the second finds the first one's download in
// flight and joins it. That makes one request and a count of 1, whereas a load of an already
// loaded bundle adds to the count.
TEST_F(BundleTest, TwoLoadsAtOnceShareOneDownloadAndOneReference) {
  InitializeFromServer();
  auto first = LoadGreeting();
  auto second = LoadGreeting();
  // The download is listed only while it is in flight; the same call gives null at the end of the
  // test.
  EXPECT_NE(AssetBundleManager::GetAssetBundleWWW(kGreeting), nullptr);
  ASSERT_TRUE(StepUntil([&] { return first->IsDone() && second->IsDone(); }));
  EXPECT_EQ(server->RequestCount(std::string("/") + kGreeting), 1);
  EXPECT_EQ(CountOf(kGreeting), 1);
  ASSERT_NE(first->GetAsset<Engine::TextAsset>(), nullptr);
  EXPECT_EQ(first->GetAsset<Engine::TextAsset>()->Text(), "Hello from a bundle\n");
  EXPECT_EQ(second->GetAsset(), first->GetAsset());
  EXPECT_EQ(AssetBundleManager::GetAssetBundleWWW(kGreeting), nullptr);
}

// The first load brings the count to 1. The second finds the bundle loaded and makes it 2 at once,
// with no frame in between. The two unloads take it to 1 and then 0, and the bundle goes with the
// second.
TEST_F(BundleTest, EachLoadOfALoadedBundleCountsAndUnloadingReleasesAtZero) {
  InitializeFromServer();
  auto load = LoadGreeting();
  ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }));
  // Held across both unloads, so that the check near the end looks at an asset whose bundle is
  // gone.
  Engine::Ref<Engine::Asset> asset = load->GetAsset();
  auto again = LoadGreeting();
  EXPECT_EQ(CountOf(kGreeting), 2);

  LogCapture log;
  AssetBundleManager::UnloadAssetBundle(kGreeting);
  EXPECT_EQ(CountOf(kGreeting), 1);
  AssetBundleManager::UnloadAssetBundle(kGreeting);
  EXPECT_EQ(CountOf(kGreeting), 0);
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines().back().second,
            std::string("[AssetBundleManager] ") + kGreeting + " has been unloaded successfully");
  EXPECT_TRUE(asset);  // assets already loaded from it stay
  // Still one request in all: the second load was served by the loaded bundle.
  EXPECT_EQ(server->RequestCount(std::string("/") + kGreeting), 1);
}

// Only the atlas answers 404; the prefab's own bundle arrives, so the load ends with an asset. The
// lookup then returns the bundle and also fills in the dependency's error, so a non-null result
// does not imply an empty error text.
TEST_F(BundleTest, AFailedDependencyIsReportedButTheAssetStillLoads) {
  server->SetStatus("/uiatlas/common.spriteatlas.bundle", 404);
  InitializeFromServer();
  auto load = AssetBundleManager::LoadAssetAsync("ui/uiroot.prefab.bundle", "UIRoot", Engine::AssetType::ObjectTemplate);
  ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }));
  EXPECT_NE(load->GetAsset<Engine::ObjectTemplate>(), nullptr);
  std::string error;
  EXPECT_NE(AssetBundleManager::GetLoadedAssetBundle("ui/uiroot.prefab.bundle", error), nullptr);
  EXPECT_EQ(error, "Failed downloading bundle uiatlas/common.spriteatlas.bundle from " + server->BaseUrl() +
                       "uiatlas/common.spriteatlas.bundle: HTTP error 404");
}

// A failed load still becomes done, with a null asset, so code that waits for it is not left
// hanging and has to check the asset.
TEST_F(BundleTest, ABundleThatFailedStaysFailedAndItsLoadsEndWithTheErrorLogged) {
  server->SetStatus(std::string("/") + kGreeting, 500);
  InitializeFromServer();
  auto load = LoadGreeting();
  // Capturing can start after the request, because the failure is logged while the frames run.
  LogCapture log;
  ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }));
  EXPECT_EQ(load->GetAsset(), nullptr);
  EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("Failed downloading bundle " + std::string(kGreeting))));

  server->ClearFaults();  // the name stays failed for the rest of the run
  auto later = LoadGreeting();
  // The server would answer properly by now, so a null asset after this frame shows that the
  // remembered failure decided the outcome.
  player->Step(0.016f);
  EXPECT_TRUE(later->IsDone());
  EXPECT_EQ(later->GetAsset(), nullptr);
}

// A start-up that begins again: what the first start loaded or found failed is forgotten, and the
// bundles load again through the one driver.
TEST_F(BundleTest, StartingOverUnloadsEveryBundleAndForgetsFailuresAndLocations) {
  server->SetStatus(std::string("/") + kGreeting, 500);
  // Fills the location map, so that finding it empty after StartOver proves something.
  RegisterBundles(server->BaseUrl());
  InitializeFromServer();
  auto failed = LoadGreeting();
  ASSERT_TRUE(StepUntil([&] { return failed->IsDone(); }));
  ASSERT_EQ(failed->GetAsset(), nullptr);

  AssetBundleManager::StartOver();
  EXPECT_TRUE(AssetBundleManager::assetBundleURL.empty());
  EXPECT_EQ(AssetBundleManager::AssetBundleManifestObject(), nullptr);
  // The fault is lifted only after StartOver. The load below can succeed only if the remembered
  // failure was forgotten as well, not just the server mended.
  server->ClearFaults();
  // StartOver emptied the map, so the locations have to be registered again before the second
  // start.
  RegisterBundles(server->BaseUrl());
  InitializeFromServer();  // the manifest bundle loads again: the first copy was unloaded
  auto load = LoadGreeting();
  ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }));
  ASSERT_NE(load->GetAsset<Engine::TextAsset>(), nullptr);
  EXPECT_EQ(load->GetAsset<Engine::TextAsset>()->Text(), "Hello from a bundle\n");
  EXPECT_EQ(CountOf(kGreeting), 1);
  // The driver is a root of the persistent scene. Exactly one root with its name shows that the
  // second start did not add another driver.
  const std::vector<Engine::SceneObject*> roots = Engine::SceneManager::PersistentScene().RootObjects();
  EXPECT_EQ(std::count_if(roots.begin(), roots.end(),
                          [](Engine::SceneObject* root) { return root->Name() == AssetBundleManager::DriverName; }),
            1);
}

// Every bundle gets a file location and then the greeting loses its own. The greeting must
// therefore cost one server request, while the manifest and the atlas, still registered, cost
// none.
TEST_F(BundleTest, RegisteredLocationsWinAndOthersComeFromTheBaseURL) {
  RegisterBundles(FileBase());
  AssetBundleManager::assetBundleURL.erase(kGreeting);  // this one is fetched from the base URL
  AssetBundleManager::SetBaseDownloadingURL(server->BaseUrl());
  AssetBundleManager::Initialize();
  // Asset loads need the installed manifest, so frames run until it is there before anything is
  // asked for.
  ASSERT_TRUE(StepUntil([] { return AssetBundleManager::AssetBundleManifestObject() != nullptr; }));
  auto greeting = LoadGreeting();
  auto atlas = AssetBundleManager::LoadAssetAsync("uiatlas/maps/map01.spriteatlas.bundle", "Map01",
                                                  Engine::AssetType::SpriteAtlas);
  ASSERT_TRUE(StepUntil([&] { return greeting->IsDone() && atlas->IsDone(); }));
  EXPECT_NE(greeting->GetAsset(), nullptr);
  EXPECT_NE(atlas->GetAsset(), nullptr);
  EXPECT_EQ(server->RequestCount("/Android"), 0);  // the manifest came from its file URL
  EXPECT_EQ(server->RequestCount("/uiatlas/maps/map01.spriteatlas.bundle"), 0);
  EXPECT_EQ(server->RequestCount(std::string("/") + kGreeting), 1);
}

TEST_F(BundleTest, TheManifestIsInstalledAtTheStartOfTheFrameItsLoadCompletesIn) {
  RegisterBundles(FileBase());
  const auto manifest = AssetBundleManager::Initialize();
  // Seen before any component of the frame, as a task waiting for the manifest sees it.
  bool installedWhenDone = false;
  // The flag turns true only if some frame starts with the load done and the manifest in place. A
  // load that finished later in its frame would be missed by this hook and leave the flag false.
  player->AddFrameHook(Engine::FrameHook::FrameStart, [&] {
    if (manifest->IsDone()) installedWhenDone = AssetBundleManager::AssetBundleManifestObject() != nullptr;
  });
  ASSERT_TRUE(StepUntil([&] { return manifest->IsDone(); }));
  EXPECT_TRUE(installedWhenDone);
  EXPECT_NE(AssetBundleManager::AssetBundleManifestObject(), nullptr);
}

// The cache read brings the bundle and the asset asked of it together: the load is done after one
// frame, the first task update of which already sees it. (Between the ask and the frame the test
// lets the bundle-read worker finish, so the count does not depend on its speed.)
TEST_F(BundleTest, ALoadFromTheBundleCacheIsDoneAtTheStartOfTheNextFrame) {
  RegisterBundles(FileBase());
  AssetBundleManager::Initialize();
  ASSERT_TRUE(StepUntil([] { return AssetBundleManager::AssetBundleManifestObject() != nullptr; }));
  auto first = LoadGreeting();
  ASSERT_TRUE(StepUntil([&] { return first->IsDone(); }));  // fetched into the cache
  // Drops the loaded bundle but not its cache entry, so the next load has to read the bundle again
  // and can do so from the cache.
  AssetBundleManager::UnloadAssetBundle(kGreeting);
  ASSERT_EQ(CountOf(kGreeting), 0);

  auto cached = LoadGreeting();
  // Fetched right after the request and before any frame, since a finished download is no longer
  // listed.
  Engine::BundleDownload* download = AssetBundleManager::GetAssetBundleWWW(kGreeting);
  ASSERT_NE(download, nullptr);
  bool fromCache = false;
  // The origin is noted in the completion event, while the download is certain to exist, and not
  // through the raw pointer after the frame.
  download->AddCompleted([&](Engine::AsyncOperation& done) { fromCache = static_cast<Engine::BundleDownload&>(done).CameFromCache(); });
  bool doneAtFrameStart = false;
  player->AddFrameHook(Engine::FrameHook::FrameStart, [&] { doneAtFrameStart = cached->IsDone(); });
  Engine::AssetBundle::WaitForReadsInFlight();
  // Exactly one frame, so a load that needed a second one would leave doneAtFrameStart false.
  player->Step(0.016f);
  EXPECT_TRUE(fromCache);
  EXPECT_TRUE(doneAtFrameStart);
  ASSERT_NE(cached->GetAsset<Engine::TextAsset>(), nullptr);
  EXPECT_EQ(cached->GetAsset<Engine::TextAsset>()->Text(), "Hello from a bundle\n");
  EXPECT_EQ(CountOf(kGreeting), 1);
}

// A download still in flight when the player ends completes ("aborted") while it is torn down,
// with no frame left to take it up in.
TEST_F(BundleTest, ADownloadInFlightWhenThePlayerEndsIsLeftAlone) {
  // The stall holds back the answer, which keeps the download unfinished while the player is
  // destroyed.
  server->SetStall(std::string("/") + kGreeting, 10);
  InitializeFromServer();
  auto load = LoadGreeting();
  // Waiting until the server has counted the request makes sure that the download is really in
  // flight and not merely asked for.
  ASSERT_TRUE(StepUntil([&] { return server->RequestCount(std::string("/") + kGreeting) == 1; }));
  // Started just before the teardown, so that only lines written from here on are judged.
  LogCapture log;
  player.reset();
  for (const auto& [type, message] : log.Lines()) {
    EXPECT_NE(type, Engine::LogType::Exception) << message;
    EXPECT_NE(type, Engine::LogType::Error) << message;
  }
  // The shared pointer keeps the operation alive after the player is gone. It stays unfinished
  // because no frame took up the aborted download.
  EXPECT_FALSE(load->IsDone());
}

// A bare name would be requested as a host name; such a load fails at once instead.
TEST_F(BundleTest, WithAnEmptyBaseURLAnUnregisteredBundleFailsWithoutARequest) {
  // Everything comes from files here and no base URL is set. Erasing the greeting's entry leaves
  // it with no place to load from, while the manifest can still be installed.
  RegisterBundles(FileBase());
  AssetBundleManager::assetBundleURL.erase(kGreeting);
  AssetBundleManager::Initialize();
  ASSERT_TRUE(StepUntil([] { return AssetBundleManager::AssetBundleManifestObject() != nullptr; }));
  auto load = LoadGreeting();
  ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }));
  EXPECT_EQ(load->GetAsset(), nullptr);
  std::string error;
  EXPECT_EQ(AssetBundleManager::GetLoadedAssetBundle(kGreeting, error), nullptr);
  EXPECT_EQ(error, std::string("Failed downloading bundle ") + kGreeting +
                       ": no manifest lists it and there is no base URL to fetch it from");
  // The manifest bundle itself, unlisted, fails the same way.
  AssetBundleManager::RestoreStartState();
  // The restored start state has no locations either, so the manifest has neither an entry nor a
  // base URL. Its operation must still end, or a start-up waiting for it would never go on.
  const auto manifest = AssetBundleManager::Initialize();
  ASSERT_TRUE(StepUntil([&] { return manifest->IsDone(); }));
  EXPECT_EQ(AssetBundleManager::AssetBundleManifestObject(), nullptr);
  EXPECT_EQ(AssetBundleManager::GetLoadedAssetBundle("Android", error), nullptr);
  EXPECT_THAT(error, HasSubstr("no manifest lists it"));
}

// No error status is set, only the bytes are wrong. The failure therefore shows when the data is
// opened as a bundle, and the error speaks of an invalid bundle and not of a failed download.
TEST_F(BundleTest, ManifestBytesThatAreNoBundleAreReportedAsInvalid) {
  server->SetWrongBytes("/Android");
  AssetBundleManager::SetBaseDownloadingURL(server->BaseUrl());
  auto manifest = AssetBundleManager::Initialize();
  ASSERT_TRUE(StepUntil([&] { return manifest->IsDone(); }));
  std::string error;
  AssetBundleManager::GetLoadedAssetBundle("Android", error);
  EXPECT_EQ(error, "Android is not a valid asset bundle.");
  EXPECT_EQ(AssetBundleManager::AssetBundleManifestObject(), nullptr);
}

// Initialize is not called here. The error is logged by the load call itself, before any frame,
// and the returned operation is still not done after one. A caller has to initialize first and
// cannot rely on waiting.
TEST_F(BundleTest, LoadingBeforeTheManifestIsInstalledIsAnErrorAndLoadsNothing) {
  LogCapture log;
  auto load = LoadGreeting();
  EXPECT_THAT(log.Errors(), testing::Contains("Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()"));
  player->Step(0.016f);
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(server->RequestCount(std::string("/") + kGreeting), 0);
}

// The capture begins after the start-up and the mode change, so their lines are not counted. The
// load adds no line and the warning is dropped, which leaves the one error.
TEST_F(BundleTest, InJustErrorsModeOnlyErrorLinesAreWritten) {
  InitializeFromServer();
  AssetBundleManager::SetLogMode(AssetBundles::LogMode::JustErrors);
  LogCapture log;
  auto load = LoadGreeting();
  ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }));
  AssetBundleManager::Log(AssetBundles::LogType::Warning, "quiet");
  AssetBundleManager::Log(AssetBundles::LogType::Error, "loud");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].second, "[AssetBundleManager] loud");
  EXPECT_EQ(log.Lines()[0].first, Engine::LogType::Error);
}

// The order of the active list decides, not the order in the manifest. With sd before hd the 128
// wide sd is taken, although hd is listed first. With xl before sd, xl matches no variant and sd
// is next. With an empty list nothing matches, so the first listed, hd, is taken with a warning.
TEST_F(BundleTest, VariantsFollowTheActiveOrderAndWarnWhenNoneMatches) {
  InitializeFromServer();
  struct Case {
    std::vector<std::string> active;
    const char* chosen;
    int width;
    bool warning;
  };
  const Case cases[] = {
      {{"sd", "hd"}, "textures/logo.sd", 128, false},
      {{"hd"}, "textures/logo.hd", 512, false},
      {{"xl", "sd"}, "textures/logo.sd", 128, false},
      {{}, "textures/logo.hd", 512, true},  // the first variant the manifest lists
  };
  for (const Case& c : cases) {
    AssetBundleManager::SetActiveVariants(c.active);
    // A fresh capture for each case, so that a warning from one case cannot count for another.
    LogCapture log;
    // The same name is asked for in every case; the manager replaces it with the chosen variant,
    // and the bundle is then found under that variant's name.
    auto load = AssetBundleManager::LoadAssetAsync("textures/logo.texture.bundle", "Logo", Engine::AssetType::Texture);
    ASSERT_TRUE(StepUntil([&] { return load->IsDone(); })) << c.chosen;
    // A failed assertion ends the whole test, so the later cases would not run; the streamed name
    // tells which case it was.
    ASSERT_NE(load->GetAsset<Engine::Texture>(), nullptr) << c.chosen;
    EXPECT_EQ(load->GetAsset<Engine::Texture>()->Width(), c.width) << c.chosen;
    std::string error;
    EXPECT_NE(AssetBundleManager::GetLoadedAssetBundle(c.chosen, error), nullptr) << c.chosen;
    bool warned = false;
    for (const auto& [type, text] : log.Lines())
      warned |= type == Engine::LogType::Warning &&
                text == std::string("Ambigious asset bundle variant chosen because there was no matching active variant: ") + c.chosen;
    // Works both ways: a missing warning fails the test, and so does one given although an active
    // variant matched.
    EXPECT_EQ(warned, c.warning) << c.chosen;
  }
}

TEST_F(BundleTest, TheDriverPersistsAcrossSceneLoads) {
  InitializeFromServer();
  Engine::SceneObject* driver = Engine::SceneObject::Find(AssetBundleManager::DriverName);
  // Must stop the test on null, since the next lines use the pointer.
  ASSERT_NE(driver, nullptr);
  // Checks the persistent mark itself and does not load another scene.
  EXPECT_TRUE(driver->IsPersistent());
  EXPECT_NE(driver->GetComponent<AssetBundleManager>(), nullptr);
}

}  // namespace
}  // namespace Veltra::Testing

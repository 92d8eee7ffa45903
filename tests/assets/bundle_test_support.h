#pragma once
// Bundles built by veltra-bundle from tests/assets/fixture, served by a loopback HTTP server, and a
// shell run (player, registry) to load them with.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "assets/asset_bundle_manager.h"
#include "assets/assetbundle_mgr.h"
#include "engine/serialize/component_registry.h"
#include "shell/mgr_setup.h"
#include "shell_test_support.h"
#include "tasks/tasks.h"
#include "test_support/loopback_http_server.h"
#include "test_support/step_until.h"

namespace Veltra::Testing {

using Engine::Testing::LoopbackHttpServer;

// Holds a bundle reference the way a template's field does; makes the builder record a dependency.
class AtlasRef : public Engine::Component {
 public:
  std::string atlas;
};

class BundleTest : public ShellTest {
 protected:
  static void SetUpTestSuite() {
    s_built = std::make_unique<TempDir>();
    const std::string command = std::string(TARVIK_BUNDLE_TOOL) + " build --src " TARVIK_BUNDLE_FIXTURE " --out " +
                                Built().string() + " --platform Android --version 3 > " +
                                (s_built->Path() / "build.log").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  static void TearDownTestSuite() { s_built.reset(); }
  static std::filesystem::path Built() { return s_built->Path() / "Android"; }

  void SetUp() override {
    ShellTest::SetUp();
    Engine::ComponentRegistry::Register<AtlasRef>("Test.AtlasRef").Field("atlas", &AtlasRef::atlas);
    StartPlayer();
    server = std::make_unique<LoopbackHttpServer>(Built());
  }
  void TearDown() override {
    ShellTest::TearDown();
    server.reset();
  }

  // What the version check does once the resources are current: every bundle of the manifest gets
  // the URL of its file.
  void RegisterBundles(const std::string& baseUrl) {
    std::ifstream manifest(Built() / "ABFiles.txt");
    std::string line;
    std::getline(manifest, line);  // header
    while (std::getline(manifest, line)) {
      const std::string file = line.substr(0, line.find('|'));
      if (!file.empty()) AssetBundles::AssetBundleManager::assetBundleURL[file] = baseUrl + file;
    }
  }
  std::string FileBase() const { return "file://" + Built().string() + "/"; }

  // Runs frames until `done` holds; transfers on loopback get a little wall time between frames.
  ::testing::AssertionResult StepUntil(const std::function<bool()>& done) {
    return Engine::Testing::StepUntil(*player, done, {.deltaSeconds = 0.016f});
  }

  // Runs `body` as a root of the application's task manager and steps frames until it ended.
  void RunToEnd(Tasks::CTask<> body) {
    Tasks::CTaskHandle handle = Tasks::CTaskExtension::Run(body);
    ASSERT_TRUE(StepUntil([&] { return handle.IsDead(); }));
  }

  // The managers, with the loading facade initialized from the server's bundles as the start-up
  // initializes it.
  void InitializeFacadeFromServer() {
    RegisterBundles(server->BaseUrl());
    Mgr::Initialize();
    RunToEnd(InitializeFacade());
  }

  // Loads the manifest through the bundle manager from the server and waits until it is installed.
  void InitializeFromServer() {
    AssetBundles::AssetBundleManager::SetBaseDownloadingURL(server->BaseUrl());
    AssetBundles::AssetBundleManager::Initialize();
    ASSERT_TRUE(StepUntil([] { return AssetBundles::AssetBundleManager::AssetBundleManifestObject() != nullptr; }));
  }

  std::unique_ptr<LoopbackHttpServer> server;

 private:
  static Tasks::CTask<> InitializeFacade() {
    Tasks::CTask<> initialize = Mgr::Assetbundle->Initialize();
    co_await initialize;
  }

  static inline std::unique_ptr<TempDir> s_built;
};

}  // namespace Veltra::Testing

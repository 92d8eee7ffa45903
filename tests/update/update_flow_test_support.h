#pragma once
// The version check against a resource server on loopback: the update screen's player with the
// version check manager, a package whose release server is that resource server and which trusts
// a key made for the test, and helpers that publish resource versions on the server, ship bundles
// inside the package and press the screen's buttons as a user would.
#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assets/asset_bundle_manager.h"
#include "engine/core/time.h"
#include "resource_server.h"
#include "shell/app_setting.h"
#include "ui/extension_methods.h"
#include "update/ab_res_info.h"
#include "update/manifest_signature.h"
#include "update/md5_utils.h"
#include "update/version_check_mgr.h"
#include "test_support/step_until.h"
#include "update_screen_test_support.h"

namespace Veltra::Testing {

using Engine::Testing::TempDir;

// A bundle file: its name in the manifest and its bytes.
struct BundleFile {
  std::string name;
  std::string bytes;
};

class UpdateFlowTest : public UpdateScreenTest {
 protected:
  void SetUp() override {
    m_keys = GenerateManifestKeyPair();
    ResServer::Options options;
    options.root = m_serverRoot.Path();
    server = std::make_unique<ResServer::ResourceServer>(options, serverLog);
    UpdateScreenTest::SetUp();
    AppSetting::SetHttpServer();
    std::filesystem::create_directories(PackageDir() / "Resources/VersionCheck");
    std::filesystem::copy_file(TARVIK_SAMPLE_RESOURCES "/VersionCheck/VersionCheckUI.prefab",
                               PackageDir() / "Resources/VersionCheck/VersionCheckUI.prefab");
    Mgr::VersionCheck = Engine::SceneObject::Find("__Manager__")->AddComponent<VersionCheckMgr>();
  }
  void TearDown() override {
    UpdateScreenTest::TearDown();
    server.reset();
  }

  std::string AppJson() const override {
    return R"({"identifier": "com.example.tarvik", "version": ")" + appVersion +
           R"(", "productName": "Tarvik", "startScene": "Start.scene", "settings": {"ExtName": ".bundle",
           "ReleaseServerURL": ")" + ServerURL() + R"(", "ManifestPublicKey": ")" + m_keys.publicKeyHex + R"("}})";
  }

  std::string ServerURL() const { return "http://127.0.0.1:" + std::to_string(server->Port()) + "/"; }
  std::filesystem::path ServerRoot() const { return m_serverRoot.Path(); }
  std::filesystem::path PersistentFolder() const { return DataDir() / "Android"; }

  static std::string ManifestText(int32_t version, const std::vector<BundleFile>& files, int32_t fileVersion) {
    std::string text = std::to_string(version) + "|data\n";
    for (const BundleFile& file : files) {
      text += file.name + "|" + MD5Utils::MD5(file.bytes) + "|" + std::to_string(file.bytes.size()) + "|False|" +
              std::to_string(fileVersion) + "\n";
    }
    return text;
  }

  // Resource version `version` on the server: the version answer, the platform list, the files and
  // their signed manifest.
  void Publish(int32_t version, const std::vector<BundleFile>& files, std::string appVersionRequired = "1.0.0",
               bool forced = false) {
    const std::string answer = R"({"Platform": "Android", "AppVersion": ")" + appVersionRequired +
                               R"(", "ResVersion": )" + std::to_string(version) + R"(, "IsForcedUpdate": )" +
                               (forced ? "true" : "false") + R"(, "ResURL": ")" + ServerURL() + R"(Android//",
                               "AppDownloadURL": "https://example.com/app"})";
    WriteFile(ServerRoot() / "Version.json", answer);
    for (const BundleFile& file : files) WriteFile(ServerRoot() / "Android" / file.name, file.bytes);
    PublishManifest(ManifestText(version, files, version));
  }
  void PublishManifest(const std::string& text) {
    WriteFile(ServerRoot() / "Android/ABFiles.txt", text);
    WriteFile(ServerRoot() / "Android/ABFiles.txt.sig", SignManifest(text, m_keys.secretKeyHex));
  }
  // Bundles inside the package at `version`, listed in its built-in manifest as streaming ones.
  void ShipInside(int32_t version, const std::vector<BundleFile>& files) {
    const std::filesystem::path folder = PackageDir() / "StreamingAssets/Android";
    std::string text = std::to_string(version) + "|data\n";
    for (const BundleFile& file : files) {
      WriteFile(folder / file.name, file.bytes);
      text += file.name + "|" + MD5Utils::MD5(file.bytes) + "|" + std::to_string(file.bytes.size()) + "|True|" +
              std::to_string(version) + "\n";
    }
    WriteFile(folder / "ABFiles.txt", text);
  }

  // Starts the check as the start-up task does; `checkEnded` turns true when it completes.
  void StartCheck() {
    Mgr::Task->Run(Mgr::VersionCheck->Check(), [this](const std::exception_ptr& error) {
      checkEnded = true;
      checkError = error;
    });
  }
  // Steps frames of 1/16 s, with a little wall time for the loopback transfers, until `done`.
  template <class Condition>
  ::testing::AssertionResult StepUntil(Condition done, std::string_view what = "the awaited condition") {
    return Engine::Testing::StepUntil(*player, std::move(done), {.deltaSeconds = 1.0f / 16}, what);
  }
  bool DialogShown() const {
    VersionCheckUI* ui = Mgr::VersionCheck->Screen();
    return ui && ExtensionMethods::IsVisible(*ui->goConfirm) && !ui->txtConfirmContent->GetText().empty();
  }
  ::testing::AssertionResult WaitForDialog() { return StepUntil([this] { return DialogShown(); }, "a dialog"); }
  std::string DialogText() const { return Mgr::VersionCheck->Screen()->txtConfirmContent->GetText(); }
  std::string DialogTitle() const { return Mgr::VersionCheck->Screen()->txtConfirmTitle->GetText(); }
  // Lets the opening animation end, taps the button as a user would, and lets the dialog close.
  void Press(bool confirm = true) {
    StepSeconds(0.5f);
    VersionCheckUI* ui = Mgr::VersionCheck->Screen();
    Tap(Centre(confirm ? *ui->btnConfirm : *ui->btnCancel));
    // It closes within a second of frame time, unless the press brought up the next dialog.
    const double until = Engine::Time::RealtimeSinceStartup() + 1;
    EXPECT_TRUE(StepUntil([&] { return !DialogShown() || Engine::Time::RealtimeSinceStartup() >= until; }));
  }
  ::testing::AssertionResult WaitForCheck() { return StepUntil([this] { return checkEnded; }, "the check's end"); }

  // GETs of `path` ("/Android/a.bundle") the server has answered, faulty ones included.
  int Requests(const std::string& path) const { return server->RequestCount(path); }

  std::string appVersion = "1.0.0";
  std::ostringstream serverLog;
  std::unique_ptr<ResServer::ResourceServer> server;
  bool checkEnded = false;
  std::exception_ptr checkError;

 private:
  TempDir m_serverRoot;
  ManifestKeyPair m_keys;
};

}  // namespace Veltra::Testing

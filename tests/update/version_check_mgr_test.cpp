// The version check and resource update through the real flow: the update screen, a resource
// server on loopback, the package's built-in manifest and persistent storage, frame by frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "update/ver_check_lang.h"
#include "update_flow_test_support.h"

namespace Veltra::Testing {
namespace {

using ::testing::HasSubstr;

const BundleFile kShipped{"ui/uiroot.bundle", "root template bytes"};
const BundleFile kConfig{"data/config.bundle", std::string(3000, 'c')};
const BundleFile kHero{"heroes/hero01.bundle", std::string(70000, 'h')};

std::string RegisteredLocation(const std::string& name) {
  const auto& locations = AssetBundles::AssetBundleManager::assetBundleURL;
  const auto found = locations.find(name);
  return found == locations.end() ? "" : found->second;
}

Tasks::CTask<> StoreRemoteUpdateAnswer(bool& answer) {
  Tasks::CTask<bool> check = Mgr::VersionCheck->CheckRemoteUpdate();
  answer = co_await check;
}

class VersionCheckFlowTest : public UpdateFlowTest {
 protected:
  // The check up to the download's confirmation, which it presses.
  void ConfirmDownload() {
    ASSERT_TRUE(WaitForDialog());
    ASSERT_EQ(DialogTitle(), VerCheckLang::Version_Update_Confirm_Title());
    Press();
  }
  std::string LocalManifest() const { return ReadFile(PersistentFolder() / "ABFiles.txt"); }
};

TEST_F(VersionCheckFlowTest, AFirstStartFetchesWhatIsNotShippedVerifiesItAndRegistersEveryBundle) {
  ShipInside(0, {kShipped});
  Publish(3, {kShipped, kConfig, kHero});
  StartCheck();
  ConfirmDownload();
  ASSERT_TRUE(WaitForCheck());
  EXPECT_EQ(checkError, nullptr);

  EXPECT_EQ(ReadFile(PersistentFolder() / kConfig.name), kConfig.bytes);
  EXPECT_EQ(ReadFile(PersistentFolder() / kHero.name), kHero.bytes);
  EXPECT_FALSE(std::filesystem::exists(PersistentFolder() / kShipped.name));
  EXPECT_EQ(Requests("/Android/" + kShipped.name), 0);
  EXPECT_FALSE(std::filesystem::exists(PersistentFolder() / (kHero.name + ".part")));
  // The final save: the server's version, every entry as it is now held.
  EXPECT_EQ(LocalManifest(), "3|data\n" + kShipped.name + "|" + MD5Utils::MD5(kShipped.bytes) + "|19|True|0\n" +
                                 kConfig.name + "|" + MD5Utils::MD5(kConfig.bytes) + "|3000|False|3\n" + kHero.name +
                                 "|" + MD5Utils::MD5(kHero.bytes) + "|70000|False|3\n");
  EXPECT_EQ(RegisteredLocation(kShipped.name), AppSetting::StreamingAssetsURL() + kShipped.name);
  EXPECT_EQ(RegisteredLocation(kHero.name), AppSetting::PersistentDataURL() + kHero.name);
  EXPECT_EQ(Mgr::VersionCheck->ResVersion, 3);
  EXPECT_EQ(Mgr::VersionCheck->Screen()->txtInfo->GetText(), VerCheckLang::InitRes());
  EXPECT_EQ(Mgr::VersionCheck->Screen()->txtVersion->GetText(), "1.0.0");
}

TEST_F(VersionCheckFlowTest, TheConfirmationOffersOnlyTheBytesStillToFetch) {
  ShipInside(0, {kShipped});
  Publish(3, {kShipped, kConfig, kHero});
  // An earlier run fetched the hero at version 3 and was interrupted (interim header 0).
  WriteFile(PersistentFolder() / kHero.name, kHero.bytes);
  WriteFile(PersistentFolder() / "ABFiles.txt", "0|data\n" + kShipped.name + "|" + MD5Utils::MD5(kShipped.bytes) +
                                                   "|19|True|0\n" + kHero.name + "|" + MD5Utils::MD5(kHero.bytes) +
                                                   "|70000|False|3\n");
  StartCheck();
  ASSERT_TRUE(WaitForDialog());
  EXPECT_EQ(DialogText(), "有资源需要下载,大小2.93K,\n现在是否开始下载？");
  Press();
  ASSERT_TRUE(WaitForCheck());
  EXPECT_EQ(Requests("/Android/" + kHero.name), 0);
  EXPECT_EQ(Requests("/Android/" + kConfig.name), 1);
}

TEST_F(VersionCheckFlowTest, ACurrentLocalManifestCompletesAtOnceWithoutAskingForTheRemoteOne) {
  ShipInside(0, {kShipped});
  Publish(3, {kShipped, kConfig});
  WriteFile(PersistentFolder() / kConfig.name, kConfig.bytes);
  WriteFile(PersistentFolder() / "ABFiles.txt", ManifestText(3, {kConfig}, 3));
  StartCheck();
  ASSERT_TRUE(WaitForCheck());
  EXPECT_EQ(Requests("/Android/ABFiles.txt"), 0);
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Mgr::VersionCheck->ResVersion, 3);
  EXPECT_EQ(Mgr::VersionCheck->Screen()->txtVersion->GetText(), "1.0.0.3");
  EXPECT_EQ(RegisteredLocation(kConfig.name), AppSetting::PersistentDataURL() + kConfig.name);
}

TEST_F(VersionCheckFlowTest, ABuiltInManifestAtTheServersVersionIsUsedEvenOverANewerLocalCopy) {
  ShipInside(3, {kShipped});
  Publish(3, {kShipped});
  WriteFile(PersistentFolder() / "ABFiles.txt", ManifestText(5, {kConfig}, 5));
  LogCapture log;
  StartCheck();
  ASSERT_TRUE(WaitForCheck());
  EXPECT_EQ(Mgr::VersionCheck->ResVersion, 3);
  EXPECT_THAT(log.Errors(), testing::Contains("Use StreamingABFiles"));
  EXPECT_EQ(RegisteredLocation(kShipped.name), AppSetting::StreamingAssetsURL() + kShipped.name);
  EXPECT_EQ(RegisteredLocation(kConfig.name), "");
}

TEST_F(VersionCheckFlowTest, AnUnreadableLocalManifestGivesWayToTheBuiltInOne) {
  ShipInside(0, {kShipped});
  Publish(3, {kShipped, kConfig});
  WriteFile(PersistentFolder() / "ABFiles.txt", "2|data\ndata/config.bundle|x|lots|False|2\n");
  LogCapture log;
  StartCheck();
  ConfirmDownload();
  ASSERT_TRUE(WaitForCheck());
  EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("The local manifest cannot be read")));
  EXPECT_EQ(Requests("/Android/" + kShipped.name), 0);
  EXPECT_EQ(ReadFile(PersistentFolder() / kConfig.name), kConfig.bytes);
  EXPECT_EQ(RegisteredLocation(kShipped.name), AppSetting::StreamingAssetsURL() + kShipped.name);
}

TEST_F(VersionCheckFlowTest, WithTheCheckSwitchedOffNoRequestIsMadeAndTheBuiltInManifestIsUsed) {
  AppSetting::IsVersionCheck = false;
  ShipInside(2, {kShipped});
  LogCapture log;
  StartCheck();
  ASSERT_TRUE(WaitForCheck());
  EXPECT_EQ(serverLog.str(), "");
  EXPECT_EQ(Mgr::VersionCheck->ResVersion, 2);
  EXPECT_THAT(log.Errors(), testing::Contains("Not Version Check!"));
}

TEST_F(VersionCheckFlowTest, AFailedVersionRequestIsOfferedForRetryAndRecoversWhenPressed) {
  ShipInside(0, {kShipped});
  Publish(0, {kShipped});
  server->AddFault(ResServer::ParseFault("status:/Version:500"));
  LogCapture log;
  StartCheck();
  ASSERT_TRUE(WaitForDialog());
  EXPECT_EQ(DialogText(), VerCheckLang::Request_Version_Error());
  EXPECT_EQ(DialogTitle(), VerCheckLang::ErrorTitle());
  // The release server sits behind a caching server: no time stamp.
  EXPECT_THAT(log.Errors(), testing::Contains("URL Error[" + ServerURL() + "Version?v=1.0.0&pf=Android]:HTTP error 500 "));
  // Nothing retries by itself.
  StepSeconds(3);
  EXPECT_EQ(Requests("/Version"), 1);
  server->ClearFaults();
  Press();
  ASSERT_TRUE(WaitForCheck());
  EXPECT_EQ(Requests("/Version"), 2);
}

// Answers that are no usable version answer: an empty one, and text that is no JSON (which the
// check recovers from the same way), each shows the platform error with a retry.
TEST_F(VersionCheckFlowTest, AnAnswerOfNothingOrOfNoJsonIsOfferedForRetry) {
  ShipInside(0, {kShipped});
  WriteFile(ServerRoot() / "Version.json", "null");
  StartCheck();
  ASSERT_TRUE(WaitForDialog());
  EXPECT_EQ(DialogText(), VerCheckLang::Version_Platform_Error());
  WriteFile(ServerRoot() / "Version.json", "<html>busy</html>");
  Press();
  StepSeconds(0.5f);
  ASSERT_TRUE(WaitForDialog());
  EXPECT_EQ(DialogText(), VerCheckLang::Version_Platform_Error());
  Publish(0, {kShipped});
  Press();
  ASSERT_TRUE(WaitForCheck());
  EXPECT_EQ(Requests("/Version"), 3);
}

class OlderApplicationTest : public VersionCheckFlowTest {
 protected:
  OlderApplicationTest() { appVersion = "1.0.9"; }
};

TEST_F(OlderApplicationTest, OnlyAForcedUpdateToANewerVersionStopsTheApplication) {
  ShipInside(3, {kShipped});
  // 1.0.10 is newer than 1.0.9 as a version, though not as text.
  Publish(3, {kShipped}, "1.0.10", /*forced=*/true);
  StartCheck();
  ASSERT_TRUE(WaitForDialog());
  EXPECT_EQ(DialogText(), VerCheckLang::Version_Low());
  EXPECT_EQ(DialogTitle(), VerCheckLang::ErrorTitle());
  EXPECT_FALSE(Mgr::VersionCheck->Screen()->btnCancel->Owner().ActiveFlag());
  Press();
  StepSeconds(0.5f);
  EXPECT_EQ(Engine::Application::LastOpenedURL(), "https://example.com/app");
  EXPECT_TRUE(player->IsQuitting() || player->HasQuit());
  EXPECT_FALSE(checkEnded);
}

TEST_F(OlderApplicationTest, AnEqualRequiredVersionOrAnUpdateNotForcedLetsTheCheckGoOn) {
  for (const auto& [required, forced] : {std::pair("1.0.9", true), std::pair("1.0.10", false)}) {
    SCOPED_TRACE(required);
    ShipInside(3, {kShipped});
    Publish(3, {kShipped}, required, forced);
    checkEnded = false;
    AssetBundles::AssetBundleManager::assetBundleURL.clear();
    Mgr::VersionCheck->Dispose();
    Mgr::VersionCheck = Engine::SceneObject::Find("__Manager__")->AddComponent<VersionCheckMgr>();
    StartCheck();
    ASSERT_TRUE(WaitForCheck());
    EXPECT_FALSE(DialogShown());
  }
}

TEST_F(VersionCheckFlowTest, AnInvalidManifestSignatureCountsAsNotFetched) {
  ShipInside(0, {kShipped});
  Publish(3, {kShipped, kConfig});
  // A byte changed after signing.
  std::string manifest = ReadFile(ServerRoot() / "Android/ABFiles.txt");
  manifest[manifest.size() - 2] = '4';
  WriteFile(ServerRoot() / "Android/ABFiles.txt", manifest);
  LogCapture log;
  StartCheck();
  ASSERT_TRUE(WaitForDialog());
  EXPECT_EQ(DialogText(), VerCheckLang::Request_Version_Error());
  EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("signature is not valid")));
  EXPECT_EQ(Requests("/Android/" + kConfig.name), 0);
  // The server is mended; the retry fetches the manifest again.
  Publish(3, {kShipped, kConfig});
  Press();
  ConfirmDownload();
  ASSERT_TRUE(WaitForCheck());
  EXPECT_EQ(ReadFile(PersistentFolder() / kConfig.name), kConfig.bytes);
}

TEST_F(VersionCheckFlowTest, AManifestNamingAPathOutsideTheDataFolderIsRefusedAsUnreadable) {
  ShipInside(0, {kShipped});
  Publish(3, {kShipped});
  PublishManifest("3|data\n../x.bundle|" + MD5Utils::MD5("x") + "|1|False|3\n");
  WriteFile(ServerRoot() / "x.bundle", "x");
  StartCheck();
  ASSERT_TRUE(WaitForDialog());
  EXPECT_EQ(DialogText(), VerCheckLang::Version_Platform_Error());
  EXPECT_FALSE(std::filesystem::exists(DataDir() / "x.bundle"));
  EXPECT_EQ(Requests("/x.bundle"), 0);
}

TEST_F(VersionCheckFlowTest, AFileWithWrongBytesIsRetriedEveryTwoSecondsWithTheDialogAtEveryFifthFailure) {
  ShipInside(0, {kShipped});
  Publish(3, {kShipped, kConfig});
  server->AddFault(ResServer::ParseFault("wrong:/Android/" + kConfig.name));
  LogCapture log;
  StartCheck();
  ConfirmDownload();
  ASSERT_TRUE(WaitForDialog());
  EXPECT_EQ(DialogText(), "文件MD5效验失败，正在重新下载\n" + kConfig.name);
  EXPECT_EQ(Requests("/Android/" + kConfig.name), 5);
  EXPECT_FALSE(std::filesystem::exists(PersistentFolder() / kConfig.name));
  EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("文件MD5值错误 配置MD5:" + MD5Utils::MD5(kConfig.bytes))));
  server->ClearFaults();
  Press();  // the dialog only informs; the retries went on
  ASSERT_TRUE(WaitForCheck());
  EXPECT_EQ(ReadFile(PersistentFolder() / kConfig.name), kConfig.bytes);
}

// Each worker fetches one file at a time. Every file stalls after its first bytes, so the temporary
// files being received show the workers: one per queued file, five at the most.
TEST_F(VersionCheckFlowTest, OneWorkerPerQueuedFileUpToFive) {
  ShipInside(0, {kShipped});
  for (const int files : {3, 7}) {
    SCOPED_TRACE(files);
    const std::string folder = "stalled" + std::to_string(files);
    std::vector<BundleFile> published{kShipped};
    for (int i = 0; i < files; ++i) {
      published.push_back({folder + "/file" + std::to_string(i) + ".bundle", std::string(1000, 's')});
      server->AddFault(ResServer::ParseFault("stall:/Android/" + published.back().name + ":10"));
    }
    Publish(3, published);
    checkEnded = false;
    Mgr::VersionCheck->Dispose();
    Mgr::VersionCheck = Engine::SceneObject::Find("__Manager__")->AddComponent<VersionCheckMgr>();
    StartCheck();
    ConfirmDownload();
    const auto receiving = [&] {
      int count = 0;
      std::error_code error;
      for (const auto& entry : std::filesystem::directory_iterator(PersistentFolder() / folder, error)) {
        if (entry.path().extension() == ".part") ++count;
      }
      return count;
    };
    const int workers = std::min(files, 5);
    ASSERT_TRUE(StepUntil([&] { return receiving() == workers; }));
    StepSeconds(1);
    EXPECT_EQ(receiving(), workers) << "no more workers than that";
  }
}

TEST_F(VersionCheckFlowTest, AFileThatCannotBeWrittenIsRetriedAndOnlyLogged) {
  ShipInside(0, {kShipped});
  Publish(3, {kShipped, kConfig});
  // A folder where the temporary file must go.
  std::filesystem::create_directories(PersistentFolder() / (kConfig.name + ".part"));
  LogCapture log;
  StartCheck();
  ConfirmDownload();
  ASSERT_TRUE(StepUntil([this] { return Requests("/Android/" + kConfig.name) >= 6; }));  // five attempts and more
  EXPECT_FALSE(DialogShown()) << "write failures show no dialog";
  EXPECT_FALSE(checkEnded);
  EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("文件保存失败！！！！" + kConfig.name + "\n")));
  std::filesystem::remove(PersistentFolder() / (kConfig.name + ".part"));
  ASSERT_TRUE(WaitForCheck());
  EXPECT_EQ(ReadFile(PersistentFolder() / kConfig.name), kConfig.bytes);
}

TEST_F(VersionCheckFlowTest, AnInterimSaveKeepsThePreviousStateOfEveryFileNotYetArrived) {
  const BundleFile oldHero{kHero.name, "old hero"};
  ShipInside(0, {kShipped});
  // Version 2 is installed; version 3 changes the hero and adds the config.
  WriteFile(PersistentFolder() / oldHero.name, oldHero.bytes);
  const std::string shippedLine = kShipped.name + "|" + MD5Utils::MD5(kShipped.bytes) + "|19|True|0\n";
  WriteFile(PersistentFolder() / "ABFiles.txt", ManifestText(2, {oldHero}, 2) + shippedLine);
  Publish(3, {kShipped, kConfig, kHero});
  server->AddFault(ResServer::ParseFault("stall:/Android/" + kHero.name + ":100"));
  StartCheck();
  ConfirmDownload();
  // When it comes depends on when the config arrives (InterimSavePolicy's tests pin the timing);
  // what it keeps does not.
  ASSERT_TRUE(StepUntil([this] { return LocalManifest().starts_with("0|"); }, "the interim save"));
  // The config arrived; the hero keeps its old entry, so a run ended now fetches it again.
  EXPECT_EQ(LocalManifest(), "0|data\n" + shippedLine + kConfig.name + "|" + MD5Utils::MD5(kConfig.bytes) +
                                 "|3000|False|3\n" + oldHero.name + "|" + MD5Utils::MD5(oldHero.bytes) + "|8|False|2\n");
  EXPECT_EQ(ReadFile(PersistentFolder() / oldHero.name), oldHero.bytes);
}

TEST_F(VersionCheckFlowTest, CancellingTheDownloadQuitsTheApplication) {
  ShipInside(0, {kShipped});
  Publish(3, {kShipped, kConfig});
  StartCheck();
  ASSERT_TRUE(WaitForDialog());
  Press(/*confirm=*/false);
  StepSeconds(0.5f);
  EXPECT_TRUE(player->IsQuitting() || player->HasQuit());
  EXPECT_FALSE(checkEnded);
}

TEST_F(VersionCheckFlowTest, TheRemoteUpdateCheckReadsTheFirstRecordOfThisPlatform) {
  struct Case {
    const char* list;
    bool forced;
  };
  const Case cases[] = {
      {R"([{"Platform":"iOS","ResVersion":9,"IsForcedUpdate":true},{"Platform":"ANDROID","ResVersion":5,"IsForcedUpdate":true},
          {"Platform":"android","ResVersion":1,"IsForcedUpdate":true}])", true},
      {R"([{"Platform":"android","ResVersion":1,"IsForcedUpdate":true},{"Platform":"Android","ResVersion":5,"IsForcedUpdate":true}])", false},
      {R"([{"Platform":"Android","ResVersion":5,"IsForcedUpdate":false}])", false},
      {R"([{"Platform":"iOS","ResVersion":5,"IsForcedUpdate":true}])", false},
  };
  Mgr::VersionCheck->ResVersion = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    WriteFile(ServerRoot() / "Version.txt", c.list);
    bool answer = !c.forced;
    bool ended = false;
    Mgr::Task->Run(StoreRemoteUpdateAnswer(answer), [&](const std::exception_ptr&) { ended = true; });
    ASSERT_TRUE(StepUntil([&] { return ended; }));
    EXPECT_EQ(answer, c.forced);
  }
}

TEST_F(VersionCheckFlowTest, TheBarNeverMovesBackwardsExceptToZero) {
  AppSetting::IsVersionCheck = false;
  ShipInside(0, {kShipped});
  StartCheck();
  ASSERT_TRUE(WaitForCheck());
  VersionCheckMgr& check = *Mgr::VersionCheck;
  const Engine::Slider& bar = *check.Screen()->sliderProg;
  check.SetValue(0.5f, true);
  EXPECT_EQ(bar.Value(), 0.5f);
  check.SetValue(0.3f);
  StepSeconds(0.5f);
  EXPECT_EQ(bar.Value(), 0.5f);
  check.SetValue(0);
  StepSeconds(0.25f);
  EXPECT_EQ(bar.Value(), 0);
  // Forwards at one bar length per second.
  check.SetInfo("half", 0.5f);
  StepSeconds(0.25f);
  EXPECT_GT(bar.Value(), 0);
  EXPECT_LT(bar.Value(), 0.5f);
  StepSeconds(0.25f);
  EXPECT_EQ(bar.Value(), 0.5f);
  EXPECT_EQ(check.Screen()->txtInfo->GetText(), "half");
}

}  // namespace
}  // namespace Veltra::Testing

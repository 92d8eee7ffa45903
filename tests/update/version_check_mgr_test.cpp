// The version check and resource update through the real flow: the update screen, a resource
// server on loopback, the package's built-in manifest and persistent storage, frame by frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "update/text_format.h"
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
  std::filesystem::path StagingFolder() const { return PersistentFolder() / ".staging"; }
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
  EXPECT_FALSE(std::filesystem::exists(StagingFolder() / kHero.name));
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

// No entry's file is received under another entry's name.
TEST_F(VersionCheckFlowTest, AnEntryNamedLikeAnotherEntrysStagingFileKeepsItsOwnBytes) {
  const BundleFile plain{"ui/panel", "the panel"};
  const BundleFile suffixed{"ui/panel.part", "another bundle"};
  ShipInside(0, {kShipped});
  // The suffixed one is queued first, so it is in place when the other is received.
  Publish(3, {kShipped, suffixed, plain});
  StartCheck();
  ConfirmDownload();
  ASSERT_TRUE(WaitForCheck());
  EXPECT_EQ(checkError, nullptr);
  EXPECT_EQ(ReadFile(PersistentFolder() / plain.name), plain.bytes);
  EXPECT_EQ(ReadFile(PersistentFolder() / suffixed.name), suffixed.bytes);
}

TEST_F(VersionCheckFlowTest, BundleNamesWithCharactersAURLReservesAreFetched) {
  const BundleFile odd{"ui/a b#c?d%e+f.bundle", "odd name"};
  ShipInside(0, {kShipped});
  Publish(3, {kShipped, odd});
  StartCheck();
  ConfirmDownload();
  ASSERT_TRUE(WaitForCheck());
  EXPECT_EQ(ReadFile(PersistentFolder() / odd.name), odd.bytes);
  EXPECT_EQ(Requests("/Android/" + odd.name), 1);
}

// Links planted in the data folder never lead a download outside it.
TEST_F(VersionCheckFlowTest, APlantedLinkAtAStagingFileIsReplacedNotFollowed) {
  const TempDir outside;
  WriteFile(outside.Path() / "victim", "keep me");
  ShipInside(0, {kShipped});
  Publish(3, {kShipped, kConfig});
  StartCheck();
  ASSERT_TRUE(WaitForDialog());
  // Planted once the check has cleared the staging folder.
  std::filesystem::create_directories((StagingFolder() / kConfig.name).parent_path());
  std::filesystem::create_symlink(outside.Path() / "victim", StagingFolder() / kConfig.name);
  Press();
  ASSERT_TRUE(WaitForCheck());
  EXPECT_EQ(ReadFile(outside.Path() / "victim"), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(PersistentFolder() / kConfig.name));
  EXPECT_EQ(ReadFile(PersistentFolder() / kConfig.name), kConfig.bytes);
}

TEST_F(VersionCheckFlowTest, ALinkedFolderBelowTheDataFolderIsRefusedAndRetried) {
  const TempDir outside;
  std::filesystem::create_directories(PersistentFolder());
  std::filesystem::create_directory_symlink(outside.Path(), PersistentFolder() / "data");
  ShipInside(0, {kShipped});
  Publish(3, {kShipped, kConfig});
  LogCapture log;
  StartCheck();
  ConfirmDownload();
  ASSERT_TRUE(StepUntil([this] { return Requests("/Android/" + kConfig.name) >= 2; }, "a retry"));
  EXPECT_THAT(log.Errors(), testing::Contains(testing::AllOf(HasSubstr("文件保存失败！！！！" + kConfig.name), HasSubstr("is a link"))));
  EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));
  std::filesystem::remove(PersistentFolder() / "data");
  ASSERT_TRUE(WaitForCheck());
  EXPECT_EQ(ReadFile(PersistentFolder() / kConfig.name), kConfig.bytes);
  EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));
}

TEST_F(VersionCheckFlowTest, FilesEarlierDownloadsLeftInTheStagingFolderAreRemoved) {
  ShipInside(2, {kShipped});
  Publish(2, {kShipped});
  WriteFile(StagingFolder() / "heroes/gone.bundle", std::string(5000, 'g'));
  StartCheck();
  ASSERT_TRUE(WaitForCheck());
  EXPECT_EQ(checkError, nullptr);
  EXPECT_FALSE(std::filesystem::exists(StagingFolder()));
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
  // The reason on a line of its own: a wrong port and a missing answer read alike in the text.
  EXPECT_EQ(DialogText(), VerCheckLang::Request_Version_Error() + "\nHTTP error 500");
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
// Whole answers are held in memory, so each has a cap; a larger one fails like an unreachable
// server, whether it announces its length or never ends.
TEST_F(VersionCheckFlowTest, AnAnswerPastItsCapIsOfferedForRetryLikeANetworkError) {
  const std::string manifestURL = "Android/ABFiles.txt";
  struct Case {
    std::string fault;
    std::string url;
  };
  const Case cases[] = {
      {"bloat:/Version:0", "Version?v=1.0.0&pf=Android"},
      {"bloat:/Version:200000000", "Version?v=1.0.0&pf=Android"},
      {"bloat:/Android/ABFiles.txt:0", manifestURL},
      {"bloat:/Android/ABFiles.txt.sig:1000000", manifestURL},
  };
  ShipInside(0, {kShipped});
  Publish(3, {kShipped, kConfig});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    server->AddFault(ResServer::ParseFault(c.fault));
    checkEnded = false;
    Mgr::VersionCheck->Dispose();
    Mgr::VersionCheck = Engine::SceneObject::Find("__Manager__")->AddComponent<VersionCheckMgr>();
    LogCapture log;
    StartCheck();
    ASSERT_TRUE(WaitForDialog());
    EXPECT_THAT(DialogText(), testing::AllOf(testing::StartsWith(VerCheckLang::Request_Version_Error() + "\n"),
                                             HasSubstr("more than such an answer may have")));
    EXPECT_THAT(log.Errors(), testing::Contains(testing::AllOf(HasSubstr("URL Error[" + ServerURL() + c.url + "]:"),
                                                               HasSubstr("bytes, more than such an answer may have"))));
    server->ClearFaults();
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
  EXPECT_THAT(DialogText(), testing::StartsWith(VerCheckLang::Request_Version_Error() + "\nthe manifest's signature is not valid"));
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
      for (const auto& entry : std::filesystem::directory_iterator(StagingFolder() / folder, error)) {
        // A staging file, not the resume record beside it (whose name holds "|").
        if (entry.is_regular_file() && entry.path().filename().string().find('|') == std::string::npos) ++count;
      }
      return count;
    };
    const int workers = std::min(files, 5);
    ASSERT_TRUE(StepUntil([&] { return receiving() == workers; }));
    StepSeconds(1);
    EXPECT_EQ(receiving(), workers) << "no more workers than that";
  }
}

// The package's download settings: six workers, and the walk handing out one entry per frame or,
// with DownloadToAllIdleWorkers, one to every idle worker at once. Every file stalls after its
// first bytes, so each request the server has seen stays a busy worker.
class DownloadSettingsTest : public VersionCheckFlowTest, public ::testing::WithParamInterface<bool> {
 protected:
  static constexpr size_t Workers = 6;
  std::string AppJson() const override {
    std::string json = VersionCheckFlowTest::AppJson();
    const std::string settings = R"("DownloadWorkers": ")" + std::to_string(Workers) + R"(", "DownloadToAllIdleWorkers": ")" +
                                 (GetParam() ? "true" : "false") + R"(", )";
    return json.insert(json.find(R"("ExtName")"), settings);
  }
  int FileRequests() const {
    int count = 0;
    for (const BundleFile& file : files) count += Requests("/Android/" + file.name);
    return count;
  }
  std::vector<BundleFile> files;
};

TEST_P(DownloadSettingsTest, TheSettingsChooseHowManyWorkersRunAndHowFastTheWalkFillsThem) {
  ShipInside(0, {kShipped});
  files.clear();
  for (size_t i = 0; i < Workers + 2; ++i) {
    files.push_back({"stalled/file" + std::to_string(i) + ".bundle", std::string(1000, 's')});
    server->AddFault(ResServer::ParseFault("stall:/Android/" + files.back().name + ":10"));
  }
  std::vector<BundleFile> published{kShipped};
  published.insert(published.end(), files.begin(), files.end());
  Publish(3, published);
  StartCheck();
  ASSERT_TRUE(WaitForDialog());
  StepSeconds(0.5f);
  Tap(Centre(*Mgr::VersionCheck->Screen()->btnConfirm));
  // Busy workers, checked before every frame: how many more each frame started.
  size_t busy = 0;
  size_t mostStartedInAFrame = 0;
  ASSERT_TRUE(StepUntil([&] {
    const size_t now = Mgr::VersionCheck->BusyWorkers();
    mostStartedInAFrame = std::max(mostStartedInAFrame, now - std::min(now, busy));
    busy = now;
    return busy == Workers;
  }));
  EXPECT_EQ(mostStartedInAFrame, GetParam() ? Workers : 1u);
  // The requests reach the server on its own thread: wait for them, then give more a chance.
  ASSERT_TRUE(StepUntil([&] { return FileRequests() >= static_cast<int>(Workers); }));
  StepSeconds(1);
  EXPECT_EQ(FileRequests(), static_cast<int>(Workers)) << "no more workers than the setting";
}

INSTANTIATE_TEST_SUITE_P(Walks, DownloadSettingsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ToAllIdleWorkers" : "OnePerFrame"; });

TEST_F(VersionCheckFlowTest, AFileThatCannotBeWrittenIsRetriedWithTheStorageDialogAtEveryFifthFailure) {
  ShipInside(0, {kShipped});
  Publish(3, {kShipped, kConfig});
  LogCapture log;
  StartCheck();
  ASSERT_TRUE(WaitForDialog());
  // A folder where the staging file must go (made once the check has cleared the staging folder).
  std::filesystem::create_directories(StagingFolder() / kConfig.name);
  Press();
  // The fifth failed attempt tells the user; the retries go on.
  ASSERT_TRUE(WaitForDialog());
  EXPECT_EQ(DialogText(), FormatText(VerCheckLang::Version_Update_SaveError(), {kConfig.name}));
  EXPECT_EQ(Requests("/Android/" + kConfig.name), 5);
  // The bar counts only what storage took.
  EXPECT_THAT(Mgr::VersionCheck->Screen()->txtInfo->GetText(), testing::StartsWith("正在更新资源 0.00K/2.93K "));
  ASSERT_TRUE(StepUntil([this] { return Requests("/Android/" + kConfig.name) >= 6; }));
  EXPECT_FALSE(checkEnded);
  EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("文件保存失败！！！！" + kConfig.name + "\n")));
  std::filesystem::remove(StagingFolder() / kConfig.name);
  ASSERT_TRUE(WaitForCheck());
  EXPECT_EQ(ReadFile(PersistentFolder() / kConfig.name), kConfig.bytes);
}

// A server sending more than an entry's signed size never fills the device: the attempt ends
// as a network error once the bytes pass the size, or at once when the announced length differs.
TEST_F(VersionCheckFlowTest, ADownloadIsCutOffWhenItOutgrowsItsEntrysSize) {
  struct Case {
    const char* fault;
    const char* reason;
  };
  const Case cases[] = {
      {"bloat:/Android/heroes/hero01.bundle:0", "more than the entry's 70000 bytes arrived"},
      {"bloat:/Android/heroes/hero01.bundle:700000", "the server announces 700000 bytes for an entry of 70000"},
  };
  ShipInside(0, {kShipped});
  Publish(3, {kShipped, kHero});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    std::filesystem::remove_all(PersistentFolder());
    AssetBundles::AssetBundleManager::assetBundleURL.clear();  // the previous case's check registered them
    server->AddFault(ResServer::ParseFault(c.fault));
    checkEnded = false;
    Mgr::VersionCheck->Dispose();
    Mgr::VersionCheck = Engine::SceneObject::Find("__Manager__")->AddComponent<VersionCheckMgr>();
    LogCapture log;
    const int before = Requests("/Android/" + kHero.name);
    StartCheck();
    ConfirmDownload();
    ASSERT_TRUE(StepUntil([&] { return Requests("/Android/" + kHero.name) >= before + 2; }, "a second attempt"));
    EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("DownLoad Error:" + ServerURL() + "Android/" + kHero.name + "  " + c.reason)));
    server->ClearFaults();
    ASSERT_TRUE(WaitForCheck());
    EXPECT_EQ(ReadFile(PersistentFolder() / kHero.name), kHero.bytes);
  }
}

// A broken transfer goes on from the bytes it had staged, with a Range request guarded by the
// validator of its first answer; a server whose file changed meanwhile sends it whole.
TEST_F(VersionCheckFlowTest, AnInterruptedDownloadGoesOnFromItsStagedBytesUnlessTheFileChanged) {
  struct Case {
    bool fileChanged;
    std::string secondAnswer;
  };
  const Case cases[] = {
      {false, "GET /Android/" + kHero.name + " 206 40000"},
      {true, "GET /Android/" + kHero.name + " 200 70000"},
  };
  ShipInside(0, {kShipped});
  Publish(3, {kShipped, kHero});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondAnswer);
    std::filesystem::remove_all(PersistentFolder());
    AssetBundles::AssetBundleManager::assetBundleURL.clear();  // the previous case's check registered them
    server->AddFault(ResServer::ParseFault("reset:/Android/" + kHero.name + ":30000"));
    checkEnded = false;
    Mgr::VersionCheck->Dispose();
    Mgr::VersionCheck = Engine::SceneObject::Find("__Manager__")->AddComponent<VersionCheckMgr>();
    LogCapture log;
    StartCheck();
    ConfirmDownload();
    ASSERT_TRUE(StepUntil([&] { return !log.Errors().empty() && log.Errors().back().starts_with("DownLoad Error:"); },
                          "the broken transfer"));
    server->ClearFaults();
    if (c.fileChanged) {
      const std::filesystem::path file = ServerRoot() / "Android" / kHero.name;
      std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::hours(1));
    }
    const size_t before = serverLog.str().size();
    ASSERT_TRUE(WaitForCheck());
    EXPECT_EQ(checkError, nullptr);
    EXPECT_EQ(ReadFile(PersistentFolder() / kHero.name), kHero.bytes);
    EXPECT_THAT(serverLog.str().substr(before), HasSubstr(c.secondAnswer + "\n"));
    EXPECT_FALSE(std::filesystem::exists(StagingFolder()));
  }
}

TEST_F(VersionCheckFlowTest, AnInterimSaveLeavesOutEveryStoredFileNotYetArrived) {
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
  ASSERT_TRUE(StepUntil([this] { return LocalManifest().find(kConfig.name) != std::string::npos; }, "the interim save"));
  // The config arrived; the hero's old entry is gone, so a run ended now fetches it again
  // whatever its file then holds. The file inside the package keeps its entry.
  EXPECT_EQ(LocalManifest(), "0|data\n" + shippedLine + kConfig.name + "|" + MD5Utils::MD5(kConfig.bytes) + "|3000|False|3\n");
  EXPECT_EQ(ReadFile(PersistentFolder() / oldHero.name), oldHero.bytes);
}

// A run ended between a file's arrival and the next interim save must not find the new bytes
// under the old digest: the server of the next start may list the old version again.
TEST_F(VersionCheckFlowTest, NoStoredFileIsReplacedWhileTheLocalManifestStillVouchesForItsOldBytes) {
  const BundleFile oldConfig{kConfig.name, "old config"};
  const BundleFile oldHero{kHero.name, "old hero"};
  ShipInside(0, {kShipped});
  WriteFile(PersistentFolder() / oldConfig.name, oldConfig.bytes);
  WriteFile(PersistentFolder() / oldHero.name, oldHero.bytes);
  WriteFile(PersistentFolder() / "ABFiles.txt", ManifestText(2, {oldConfig, oldHero}, 2));
  Publish(3, {kShipped, kConfig, kHero});
  server->AddFault(ResServer::ParseFault("stall:/Android/" + kHero.name + ":100"));
  StartCheck();
  ConfirmDownload();
  ASSERT_TRUE(StepUntil([this] { return ReadFile(PersistentFolder() / kConfig.name) == kConfig.bytes; }, "the config"));
  const std::string local = LocalManifest();
  EXPECT_THAT(local, testing::Not(HasSubstr(MD5Utils::MD5(oldConfig.bytes))));
  EXPECT_THAT(local, testing::Not(HasSubstr(MD5Utils::MD5(oldHero.bytes))));
  // What the manifest still names, the disk holds.
  for (const ABResFile& entry : ABResInfo(local).dicFileInfo) {
    if (entry.isStreaming) continue;
    EXPECT_EQ(MD5Utils::MD5(ReadFile(PersistentFolder() / entry.File)), entry.MD5) << entry.File;
  }
}

// A local manifest that cannot be saved says so, and the retry saves it once storage takes it.
TEST_F(VersionCheckFlowTest, ALocalManifestThatCannotBeSavedShowsTheStorageTextAndIsRetried) {
  ShipInside(0, {kShipped});
  Publish(3, {kShipped, kConfig});
  std::filesystem::create_directories(PersistentFolder() / "ABFiles.txt" / "blocked");
  StartCheck();
  ConfirmDownload();
  ASSERT_TRUE(WaitForDialog());
  EXPECT_EQ(DialogText(), FormatText(VerCheckLang::Version_Update_SaveError(), {"ABFiles.txt"}));
  std::filesystem::remove_all(PersistentFolder() / "ABFiles.txt");
  Press();
  ASSERT_TRUE(WaitForCheck());
  EXPECT_EQ(ReadFile(PersistentFolder() / kConfig.name), kConfig.bytes);
  EXPECT_TRUE(LocalManifest().starts_with("3|"));
}

// An update larger than the free space says so before anything is fetched, and again at each
// press while there is not room enough.
TEST_F(VersionCheckFlowTest, AnUpdateLargerThanTheFreeSpaceSaysSoBeforeTheDownload) {
  ShipInside(0, {kShipped});
  Publish(3, {kShipped, kConfig});
  // An entry of 2^50 bytes fits on no test machine.
  PublishManifest(ReadFile(ServerRoot() / "Android/ABFiles.txt") + "heroes/huge.bundle|" + MD5Utils::MD5("") +
                  "|1125899906842624|False|3\n");
  const std::string withFree = FormatText(VerCheckLang::Version_Update_SpaceError(), {"1073741824.00M", "@"});
  const std::string expected = withFree.substr(0, withFree.find('@'));
  LogCapture log;
  StartCheck();
  for (int press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    ASSERT_TRUE(WaitForDialog());
    EXPECT_THAT(DialogText(), testing::StartsWith(expected));
    EXPECT_EQ(DialogTitle(), VerCheckLang::ErrorTitle());
    Press();
  }
  EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("Not enough free space for the update: 1125899906845624 bytes needed, ")));
  EXPECT_EQ(Requests("/Android/" + kConfig.name), 0);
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

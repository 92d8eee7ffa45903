// AppSetting: the server choice, paths and URLs, the download settings.
#include <unistd.h>

#include <filesystem>

#include "shell_test_support.h"

namespace Veltra::Testing {
namespace {

TEST_F(ShellTest, TheServerChoiceFollowsTheSwitchAndTheStoredOverride) {
  struct Case {
    bool localSwitch;
    int debugServer;  // -1: not stored
    const char* url;
    EAppServerType type;
    bool cdn;
  };
  // A stored 1, 2 or 3 picks the local, test or release URL whatever the switch says; 0, 4 or
  // nothing stored leaves the choice to the switch. The type and the CDN flag follow the switch
  // alone: with it on, a stored 3 gives the release URL but still LocalServer and no CDN.
  const Case cases[] = {
      {false, -1, "http://127.0.0.1:9001/", EAppServerType::ReleaseServer, true},
      {false, 1, "http://127.0.0.1:9002/", EAppServerType::ReleaseServer, true},
      {false, 2, "http://127.0.0.1:9003/", EAppServerType::ReleaseServer, true},  // "/" added
      {false, 3, "http://127.0.0.1:9001/", EAppServerType::ReleaseServer, true},
      {false, 4, "http://127.0.0.1:9001/", EAppServerType::ReleaseServer, true},
      {true, -1, "http://127.0.0.1:9002/", EAppServerType::LocalServer, false},
      {true, 2, "http://127.0.0.1:9003/", EAppServerType::LocalServer, false},
      {true, 3, "http://127.0.0.1:9001/", EAppServerType::LocalServer, false},
      {true, 0, "http://127.0.0.1:9002/", EAppServerType::LocalServer, false},
  };
  StartPlayer();
  for (const Case& c : cases) {
    // Puts the settings back so that nothing carries over from the previous row.
    AppSetting::RestoreStartValues();
    AppSetting::IsLocalResServer = c.localSwitch;
    // Stored values outlast a row, so the "not stored" case has to delete the key.
    if (c.debugServer < 0)
      Engine::StoredSettings::DeleteKey("DebugServer");
    else
      Engine::StoredSettings::SetInt("DebugServer", c.debugServer);
    // Reads both inputs, so it must come after they are set.
    AppSetting::SetHttpServer();
    SCOPED_TRACE(std::string("local=") + (c.localSwitch ? "1" : "0") + " DebugServer=" + std::to_string(c.debugServer));
    EXPECT_EQ(AppSetting::HTTPServerURL(), c.url);
    EXPECT_EQ(AppSetting::HttpServerType(), c.type);
    EXPECT_EQ(AppSetting::IsCDN, c.cdn);
    // A missing key reads as 0, the same as a stored 0.
    EXPECT_EQ(AppSetting::GetDebugServer(), c.debugServer < 0 ? 0 : c.debugServer);
  }
}

TEST_F(ShellTest, AServerGivenForTheRunWinsOverEveryOtherChoice) {
  StartPlayer();
  // Without the override, this stored 2 would choose port 9003.
  Engine::StoredSettings::SetInt("DebugServer", 2);
  AppSetting::IsLocalResServer = true;
  // Given without a final slash; SetHttpServer adds it.
  AppSetting::ServerOverride = "http://127.0.0.1:7777";
  AppSetting::SetHttpServer();
  EXPECT_EQ(AppSetting::HTTPServerURL(), "http://127.0.0.1:7777/");
  // Restoring the start values clears the override too, so it lasts for one run only.
  AppSetting::RestoreStartValues();
  EXPECT_EQ(AppSetting::ServerOverride, "");
}

TEST_F(ShellTest, PathsAndURLsAreBuiltByPlainConcatenation) {
  StartPlayer();
  const std::string data = DataDir().string();
  EXPECT_EQ(AppSetting::PlatformName(), "Android");
  EXPECT_EQ(AppSetting::PlatformType(), EPlatformType::AccountPwd);
  EXPECT_EQ(AppSetting::PersistentDataPath(), data + "/Android/");
  ASSERT_EQ(data.front(), '/');
  EXPECT_EQ(AppSetting::PersistentDataURL(), "file:///" + data + "/Android/");
  EXPECT_EQ(AppSetting::PersistentDataURL().rfind("file:////", 0), 0u);  // four slashes, kept
  EXPECT_EQ(AppSetting::StreamingAssetsPath(), PackageDir().string() + "/StreamingAssets/Android/");
  // On this platform the URL is the bare path, with no file scheme.
  EXPECT_EQ(AppSetting::StreamingAssetsURL(), AppSetting::StreamingAssetsPath());
  EXPECT_EQ(AppSetting::ExtName(), ".bundle");
}

// Changes the process's working directory for one scope. The destructor restores it at the end of
// the test body, before the fixture and its temporary folder go away.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::filesystem::path& path) : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingDirectory() { std::filesystem::current_path(m_previous); }

 private:
  std::filesystem::path m_previous;
};

TEST_F(ShellTest, BuildFoldersAreAbsoluteWithForwardSlashesOnly) {
  StartPlayer();
  // A folder name with a backslash in it, as a path from a backslash system would carry.
  const std::filesystem::path root = DataDir().parent_path() / "win\\style" / "project";
  std::filesystem::create_directories(root);
  // The build folders are found from the working directory's parent, so the test has to move into
  // the project folder first.
  WorkingDirectory inProject(root);
  // The single folder name win\style comes back as two levels, win/style: every backslash is
  // turned, even one that belongs to a name.
  const std::string base = DataDir().parent_path().string() + "/win/style/";
  EXPECT_EQ(AppSetting::ILRCodeDir(), base + "Product/ILR/");
  EXPECT_EQ(AppSetting::ExportResBaseDir(), base + "Product/AssetBundles/");
  EXPECT_EQ(ResUtil::GetLuaPath(), AppSetting::ILRCodeDir());

  EXPECT_EQ(ResUtil::GetRelativePath(), "file://" + base + "Product/AssetBundles/Android/");
  // In release mode there is no build folder to read from, and the result is empty.
  AppSetting::IsRelease = true;
  EXPECT_EQ(ResUtil::GetRelativePath(), "");
}

TEST_F(ShellTest, AMissingServerSettingIsReported) {
  // Replaces the fixture's app.json before the player starts; this one has no settings section at
  // all.
  WriteFile(PackageDir() / "app.json", R"({"identifier": "x", "version": "1", "productName": "x"})");
  StartPlayer();
  LogCapture log;
  AppSetting::SetHttpServer();
  EXPECT_EQ(AppSetting::HTTPServerURL(), "");
  ASSERT_FALSE(log.Errors().empty());
  EXPECT_NE(log.Errors()[0].find("ReleaseServerURL"), std::string::npos);
}

// The download settings: a bad worker count falls back to the default with an error line naming
// it; the faster walk needs "true" (any letter case).
TEST_F(ShellTest, TheDownloadSettingsReadWholeWorkerCountsAndTrueOnly) {
  struct Case {
    const char* settings;
    size_t workers;
    bool reported;
    bool toAllIdle;
  };
  // The rows sit on both sides of the limits: 1 and 64 are taken, 0 and 65 fall back to 5 with an
  // error. A missing setting also gives 5 but is not reported, and a number followed by other text
  // is refused whole.
  const Case cases[] = {
      {"", 5, false, false},
      {R"("DownloadWorkers": "8", "DownloadToAllIdleWorkers": "true")", 8, false, true},
      {R"("DownloadWorkers": "64", "DownloadToAllIdleWorkers": "TRUE")", 64, false, true},
      {R"("DownloadWorkers": "1", "DownloadToAllIdleWorkers": "false")", 1, false, false},
      {R"("DownloadWorkers": "0", "DownloadToAllIdleWorkers": "yes")", 5, true, false},
      {R"("DownloadWorkers": "65")", 5, true, false},
      {R"("DownloadWorkers": "-2")", 5, true, false},
      {R"("DownloadWorkers": "4 workers")", 5, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    // Assigning a new player in StartPlayer would build it while the old one is still alive; the
    // reset keeps them from overlapping.
    player.reset();
    WriteFile(PackageDir() / "app.json",
              std::string(R"({"identifier": "x", "version": "1", "productName": "x", "settings": {)") + c.settings + "}}");
    StartPlayer();
    // Capturing starts after the player does, so the expected error has to come from reading the
    // setting below.
    LogCapture log;
    EXPECT_EQ(AppSetting::DownloadWorkers(), c.workers);
    EXPECT_EQ(AppSetting::DownloadToAllIdleWorkers(), c.toAllIdle);
    EXPECT_EQ(!log.Errors().empty(), c.reported);
    if (c.reported) {
      EXPECT_NE(log.Errors()[0].find("DownloadWorkers"), std::string::npos);
    }
  }
}

TEST_F(ShellTest, ApplicationQuitAsksThePlayerToQuit) {
  StartPlayer();
  Utils::ApplicationQuit();
  // The quit is a request, checked once a frame has run.
  player->Step(0.016f);
  EXPECT_TRUE(player->HasQuit());
}

}  // namespace
}  // namespace Veltra::Testing

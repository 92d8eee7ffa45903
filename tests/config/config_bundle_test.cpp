// The table manager at run time: ReloadConfig and readConfigV on the sample's configuration bundles,
// built by veltra-bundle and loaded through the bundle manager from a loopback server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bundle_test_support.h"
#include "config/config_mgr.h"
#include "config_test_support.h"

namespace Veltra::Testing {
namespace {

using EditorTools::ConfigMgr;
using EditorTools::FBLevelConfig;
using EditorTools::Lang;
using EditorTools::MonsterConfig;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Loads configuration tables through real bundle downloads and compares them with what the editor
// read gives or with known records. ReloadAll awaits five reloads in turn and FirstOf a single
// read; both set *done last, so a false value after RunToEnd means an exception ended the task
// early. IsCSV and configAssetbundle select the parser and the bundle, so a test sets them before
// it starts a read.
class ConfigBundleTest : public BundleTest {
 protected:
  void SetUp() override {
    BundleTest::SetUp();
    InitializeFacadeFromServer();
  }
  static Tasks::CTask<> ReloadAll(ConfigMgr* config, bool* done) {
    // The language table goes first, and the test of a row that does not parse expects its name in
    // the error.
    Tasks::CTask<> language = config->ReloadConfig(config->dicLanguage);
    co_await language;
    Tasks::CTask<> chapters = config->ReloadConfig(config->dicFBChapter);
    co_await chapters;
    Tasks::CTask<> levels = config->ReloadConfig(config->dicFBLevel);
    co_await levels;
    Tasks::CTask<> monsters = config->ReloadConfig(config->dicMonster);
    co_await monsters;
    Tasks::CTask<> things = config->ReloadConfig(config->dicThing);
    co_await things;
    *done = true;
  }
  // T is deduced from the optional that is passed in, so the type of the caller's variable decides
  // which table is read.
  template <class T>
  static Tasks::CTask<> FirstOf(ConfigMgr* config, std::optional<T>* first, bool* done) {
    Tasks::CTask<std::optional<T>> read = config->readConfigV<T>();
    std::optional<T> record = co_await read;
    *first = std::move(record);
    *done = true;
  }
};

TEST_F(ConfigBundleTest, ReloadsEveryTableFromTheBundleInBothFormats) {
  EditorFolder folder;
  folder.LinkSampleTables("Config");
  ConfigMgr editor;
  editor.Initialize();

  // Both rounds are compared with the same editor read of the JSON tables, so the delimited tables
  // must hold equal records.
  for (const bool isCSV : {false, true}) {
    ConfigMgr config;
    config.IsCSV = isCSV;
    if (isCSV) config.configAssetbundle = "Data/ConfigDelimited";
    config.dicMonster.emplace(99, MonsterConfig{});  // replaced by the reload
    bool done = false;
    LogCapture log;
    RunToEnd(ReloadAll(&config, &done));
    ASSERT_TRUE(done) << "delimited: " << isCSV;
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(config.dicLanguage == editor.dicLanguage);
    EXPECT_TRUE(config.dicFBChapter == editor.dicFBChapter);
    EXPECT_TRUE(config.dicFBLevel == editor.dicFBLevel);
    EXPECT_TRUE(config.dicMonster == editor.dicMonster);
    EXPECT_TRUE(config.dicThing == editor.dicThing);
    EXPECT_TRUE(config.dicMonsterTypeList.empty()) << "a reload leaves the groupings alone";
    // Bundle reloads do not touch this counter, unlike the editor reads.
    EXPECT_EQ(config.loadCount, 0);
  }
}

TEST_F(ConfigBundleTest, ReadConfigVGivesTheFirstRecordOnly) {
  for (const bool isCSV : {false, true}) {
    ConfigMgr config;
    config.IsCSV = isCSV;
    if (isCSV) config.configAssetbundle = "Data/ConfigDelimited";
    std::optional<FBLevelConfig> first;
    bool done = false;
    RunToEnd(FirstOf(&config, &first, &done));
    ASSERT_TRUE(done);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->id, 101);
    EXPECT_EQ(first->terrain, "Forest01");
    EXPECT_THAT(first->bossLevelWeight, ElementsAre(1, 2));
  }
}

TEST_F(ConfigBundleTest, AMissingTableIsReportedAndGivesNoRecord) {
  ConfigMgr config;
  config.configAssetbundle = "Data/MapSetting/FB";  // a bundle without tables
  // Starts with a value, so finding it empty later proves that the task stored an empty result.
  std::optional<MonsterConfig> first = MonsterConfig{};
  bool done = false;
  LogCapture log;
  RunToEnd(FirstOf(&config, &first, &done));
  ASSERT_TRUE(done);
  EXPECT_FALSE(first.has_value());
  EXPECT_THAT(log.Errors(), ::testing::Contains("配置文件不存在MonsterConfig"));
}

TEST_F(ConfigBundleTest, ARowThatDoesNotParseStopsTheReloadsTree) {
  ConfigMgr config;
  config.IsCSV = true;  // the JSON tables read as delimited lines: "[" is a row of one cell
  bool done = false;
  LogCapture log;
  // The first line "[" fills the first field and leaves no cell for zh_cn, so row 1 of the first
  // table raises. The exception passes through ReloadAll's await, and the other four reloads do
  // not start.
  RunToEnd(ReloadAll(&config, &done));
  EXPECT_FALSE(done);
  std::string logged;
  for (const auto& [type, line] : log.Lines()) logged += line + "\n";
  EXPECT_THAT(logged, HasSubstr("LanguageConfig, row 1: no cell for field zh_cn"));
}

}  // namespace
}  // namespace Veltra::Testing

// The table manager on an editor folder: the sample's tables in both formats, line ends, duplicate
// and missing tables, rows that do not parse, the groupings and the wait for the editor reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/config_mgr.h"
#include "config_test_support.h"
#include "shell/mgr_setup.h"
#include "shell_test_support.h"

namespace Veltra::Testing {
namespace {

using EditorTools::ConfigKey;
using EditorTools::ConfigMgr;
using EditorTools::FBChapterConfig;
using EditorTools::Lang;
using EditorTools::LanguageConfig;
using EditorTools::MonsterConfig;
using EditorTools::ThingConfig;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs ConfigMgr's synchronous editor reads on table files in a temporary folder, then its wait
// coroutine on a stepped player. A test writes or links tables, sets IsCSV and calls Initialize
// for the whole set or readConfig for one dictionary. The tests share an interest in two counters:
// loadCount rises when a read starts and loadedCount when it finishes, so a read that throws
// leaves them unequal. waitLoadComplate goes by that balance and by the error of a failed read.
template <class T>
std::vector<ConfigKey> KeysOf(const EditorTools::ConfigDictionary<T>& table) {
  std::vector<ConfigKey> keys;
  for (const auto& [key, record] : table) keys.push_back(key);
  return keys;
}

std::vector<int32_t> IdsOf(const std::vector<MonsterConfig>& monsters) {
  std::vector<int32_t> ids;
  for (const MonsterConfig& monster : monsters) ids.push_back(monster.id);
  return ids;
}

// Every table of a ConfigMgr, for comparing two reads.
void ExpectSameTables(const ConfigMgr& a, const ConfigMgr& b) {
  EXPECT_TRUE(a.dicLanguage == b.dicLanguage);
  EXPECT_TRUE(a.dicFBChapter == b.dicFBChapter);
  EXPECT_TRUE(a.dicFBLevel == b.dicFBLevel);
  EXPECT_TRUE(a.dicMonster == b.dicMonster);
  EXPECT_TRUE(a.dicThing == b.dicThing);
}

TEST(ConfigMgrEditor, ReadsTheSampleTablesInBothFormats) {
  EditorFolder folder;
  folder.LinkSampleTables("Config");
  ConfigMgr json;
  json.Initialize();
  EXPECT_EQ(json.loadCount, 5);
  EXPECT_EQ(json.loadedCount, 5);
  EXPECT_EQ(json.configAssetbundle, "Data/Config");

  EXPECT_THAT(KeysOf(json.dicFBChapter), ElementsAre(ConfigKey(1), ConfigKey(2)));
  EXPECT_EQ(json.dicFBChapter.at(1).name, Lang("Chapter_1"));
  EXPECT_THAT(json.dicFBLevel.at(103).bossLevelWeight, ElementsAre(3, 5));
  // The key is built as a std::string because ConfigKey holds either an integer or a string, and
  // the two kinds do not match each other.
  EXPECT_EQ(json.dicLanguage.at(std::string("Game_Title")).en, "Tarvik");
  const MonsterConfig& troll = json.dicMonster.at(1003);
  EXPECT_TRUE(troll.isBoos);
  EXPECT_THAT(troll.sons, ElementsAre(1001, 1002));
  EXPECT_FLOAT_EQ(troll.attackSpeed, 0.75f);
  EXPECT_EQ(troll.ai, "ai_boss");
  const ThingConfig& chest = json.dicThing.at(2002);
  EXPECT_EQ(chest.listArgs, (ListArray{{1, 2, 3}, {4, 5}}));
  EXPECT_EQ(chest.dropItems, (ListArray{{3001, 1}, {3002, 2}}));
  EXPECT_THAT(chest.args, ElementsAre(0.5f, 1.5f));

  // Grouped by map type, then map level, in the tables' order.
  EXPECT_THAT(IdsOf(json.dicMonsterTypeList.at(1).at(1)), ElementsAre(1001, 1003));
  EXPECT_THAT(IdsOf(json.dicMonsterTypeList.at(1).at(2)), ElementsAre(1002));
  EXPECT_EQ(json.dicThingTypeList.at(1).at(1).size(), 2u);
  EXPECT_EQ(json.dicThingTypeList.at(1).at(2).front().id, 2003);

  // The first manager has already read its records, so changing the linked tables affects only the
  // second one.
  folder.LinkSampleTables("ConfigDelimited");
  ConfigMgr delimited;
  delimited.IsCSV = true;
  delimited.Initialize();
  ExpectSameTables(json, delimited);
}

TEST(ConfigMgrEditor, TheSampleProjectFolderHoldsTheTablesOfADevelopmentRun) {
  struct InFolder {
    // The initializer runs before the constructor body, so the old directory is saved before the
    // switch. The current directory belongs to the whole process; without the restore in the
    // destructor, later tests would run in the sample project.
    std::filesystem::path previous = std::filesystem::current_path();
    explicit InFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
    ~InFolder() { std::filesystem::current_path(previous); }
  } inProject(TARVIK_SAMPLE_PROJECT);
  ConfigMgr config;
  config.Initialize();
  EXPECT_EQ(config.dicLanguage.size(), 11u);
  EXPECT_EQ(config.dicFBChapter.size(), 2u);
  EXPECT_EQ(config.dicFBLevel.size(), 3u);
  EXPECT_EQ(config.dicMonster.size(), 3u);
  EXPECT_EQ(config.dicThing.size(), 3u);
}

TEST(ConfigMgrEditor, DelimitedLineEnds) {
  struct Case {
    std::string_view why, text;
    std::vector<int32_t> ids;
  };
  // A carriage return followed by a line feed has to count as one line end, since an empty row
  // between them would fail to parse. In the mixed case all three kinds of line end separate rows,
  // and the unterminated fourth row is still read. The byte order mark is a literal of its own
  // because a hex escape takes in every hex digit after it, and "\xBF7" would swallow the 7.
  const Case cases[] = {
      {"line feeds", "1∴A∴1\n2∴B∴2\n", {1, 2}},
      {"carriage returns", "1∴A∴1\r2∴B∴2\r", {1, 2}},
      {"both", "1∴A∴1\r\n2∴B∴2\r\n", {1, 2}},
      {"mixed, no final line end", "1∴A∴1\r\n2∴B∴2\n3∴C∴3\r4∴D∴4", {1, 2, 3, 4}},
      {"a byte order mark first", "\xEF\xBB\xBF" "7∴A∴1", {7}},
      {"cells after the last field", "1∴A∴1∴extra∴more", {1}},
  };
  EditorFolder folder;
  for (const Case& c : cases) {
    // Each round overwrites the same table file and reads it with a fresh manager, so no keys
    // carry over.
    folder.WriteTable("FBChapterConfig", c.text);
    ConfigMgr config;
    config.IsCSV = true;
    config.readConfig(config.dicFBChapter);
    std::vector<ConfigKey> expected(c.ids.begin(), c.ids.end());
    EXPECT_EQ(KeysOf(config.dicFBChapter), expected) << c.why;
  }
}

TEST(ConfigMgrEditor, DuplicateKeysKeepTheFirstRecordAndIntAndStringKeysDiffer) {
  EditorFolder folder;
  folder.WriteTable("FBChapterConfig", "5∴First∴1\n6∴Other∴2\n5∴Second∴3\n");
  folder.WriteTable("LanguageConfig", "5∴五∴五∴five∴五∴오\n");
  ConfigMgr config;
  config.IsCSV = true;
  LogCapture log;
  config.readConfig(config.dicFBChapter);
  config.readConfig(config.dicLanguage);
  // Exactly one error is expected: the second row with id 5 is reported and dropped, and the
  // language read adds nothing.
  EXPECT_THAT(log.Errors(), ElementsAre("表[FBChapterConfig]中有相同键(5)"));
  EXPECT_EQ(config.dicFBChapter.size(), 2u);
  EXPECT_EQ(config.dicFBChapter.at(5).name, Lang("First"));
  // The text "5" is stored as a string key in the language table and as an integer key in the
  // chapter table, so each lookup with the other kind finds nothing.
  EXPECT_EQ(config.dicLanguage.count(ConfigKey(std::string("5"))), 1u);
  EXPECT_EQ(config.dicLanguage.count(ConfigKey(5)), 0u);
  EXPECT_EQ(config.dicFBChapter.count(ConfigKey(std::string("5"))), 0u);
}

TEST(ConfigMgrEditor, AnEmptyTableIsReportedAndTheCountersBalance) {
  EditorFolder folder;
  folder.WriteTable("MonsterConfig", "");
  ConfigMgr config;
  // The old record shows that the dictionary is cleared even when the file has no content. An
  // empty file ends the read normally and balances the counters, whereas a missing one throws.
  config.dicMonster.emplace(1, MonsterConfig{});
  LogCapture log;
  config.readConfig(config.dicMonster);
  EXPECT_THAT(log.Errors(), ElementsAre("配置文件不存在MonsterConfig"));
  EXPECT_TRUE(config.dicMonster.empty());
  EXPECT_EQ(config.loadCount, config.loadedCount);
}

TEST(ConfigMgrEditor, AMissingFileRaisesAndLeavesTheCountersApart) {
  EditorFolder folder;
  ConfigMgr config;
  // No table was written to the folder, so the read raises after it has been counted as started.
  EXPECT_THROW(config.readConfig(config.dicThing), std::filesystem::filesystem_error);
  EXPECT_EQ(config.loadCount, 1);
  EXPECT_EQ(config.loadedCount, 0);
}

TEST(ConfigMgrEditor, RowsThatDoNotParseNameTableRowAndFieldAndKeepTheRowsBefore) {
  struct Case {
    std::string_view why, text;
    bool isCSV;
    std::string_view message;
    std::size_t kept;
  };
  // Delimited rows enter the dictionary one by one, so the rows before the bad one stay: in the
  // first case row 1 is kept and row 2 fails on num. JSON keeps nothing, even when element 1 is
  // good and element 2 is not. With a final empty line, the first line feed closes row 2 and the
  // second makes a row 3 whose id cell is empty.
  const Case cases[] = {
      {"a short row", "1∴A∴1\n2∴B\n", true, "FBChapterConfig, row 2: no cell for field num", 1},
      {"a final empty line", "1∴A∴1\n2∴B∴2\n\n", true, "FBChapterConfig, row 3: field id (Int32): \"\" does not parse as Int32", 2},
      {"a word for a number", "1∴A∴1\n2∴B∴2\nx∴C∴3\n", true,
       "FBChapterConfig, row 3: field id (Int32): \"x\" does not parse as Int32", 2},
      {"a JSON string for a number", R"([{"id": 1, "num": 2}, {"id": 2, "num": "many"}])", false,
       "FBChapterConfig, element 2: field num (Int32): \"many\" is not an integer", 0},
      {"a JSON fraction for an int", R"([{"id": 1.5}])", false, "element 1: field id (Int32): 1.5 is not an integer", 0},
      {"JSON that is no array", R"({"id": 1})", false, "FBChapterConfig: the table is not a JSON array", 0},
      {"broken JSON", R"([{"id": 1)", false, "FBChapterConfig: [json.exception.parse_error", 0},
  };
  EditorFolder folder;
  for (const Case& c : cases) {
    folder.WriteTable("FBChapterConfig", c.text);
    ConfigMgr config;
    config.IsCSV = c.isCSV;
    try {
      config.readConfig(config.dicFBChapter);
      ADD_FAILURE() << c.why << ": no error";
    } catch (const std::exception& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.why;
    }
    // The dictionary is checked after the exception, so the kept counts describe the partly filled
    // state a caller would find.
    EXPECT_EQ(config.dicFBChapter.size(), c.kept) << c.why;
    EXPECT_EQ(config.loadedCount, 0) << c.why;
  }
}

TEST(ConfigMgrEditor, JsonMembersMapByName) {
  EditorFolder folder;
  folder.WriteTable("FBChapterConfig", R"([
    {"num": 3, "id": 1, "name": "Chapter_1", "unknown": [1, 2]},
    {"id": 2},
    {"id": 3, "name": null}
  ])");
  ConfigMgr config;
  config.readConfig(config.dicFBChapter);
  ASSERT_EQ(config.dicFBChapter.size(), 3u);
  EXPECT_EQ(config.dicFBChapter.at(1), (FBChapterConfig{1, Lang("Chapter_1"), 3}));
  // Members that are absent leave their fields at the defaults, an empty name and 0. A name that
  // is null ends up the same as an absent one.
  EXPECT_EQ(config.dicFBChapter.at(2), (FBChapterConfig{2, std::nullopt, 0}));
  EXPECT_FALSE(config.dicFBChapter.at(3).name.has_value());
}

// [SECTION] The wait for the editor reads, on a running task manager.

class ConfigMgrWait : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartPlayer();
    Mgr::Initialize();
  }
  // The mark is set only when the wait returns normally; an exception from it ends this task with
  // done still false.
  static Tasks::CTask<> WaitThenMark(ConfigMgr* config, bool* done) {
    Tasks::CTask<> wait = config->waitLoadComplate();
    co_await wait;
    *done = true;
  }
};

TEST_F(ConfigMgrWait, CompletesOnceTheReadsBalance) {
  ConfigMgr config;
  // The counters are set by hand to stand for a read in progress, since editor reads finish before
  // they return.
  config.loadCount = 1;  // a read under way
  bool done = false;
  Tasks::CTaskHandle handle = Tasks::CTaskExtension::Run(WaitThenMark(&config, &done));
  player->Step(0.016f);
  player->Step(0.016f);
  EXPECT_FALSE(done);
  config.loadedCount = 1;
  // The wait looks at the counters as frames pass, so the change is noticed during these steps and
  // not at the assignment.
  player->Step(0.016f);
  player->Step(0.016f);
  EXPECT_TRUE(done);
  EXPECT_TRUE(handle.IsDead());
}

TEST_F(ConfigMgrWait, FailsWithTheErrorOfAFailedEditorRead) {
  EditorFolder folder;
  ConfigMgr config;
  // The folder is empty, so Initialize stops at its first table. The exception is caught here, and
  // the manager itself has to remember the error for the wait that follows.
  EXPECT_THROW(config.Initialize(), std::filesystem::filesystem_error);
  bool done = false;
  LogCapture log;
  Tasks::CTaskHandle handle = Tasks::CTaskExtension::Run(WaitThenMark(&config, &done));
  player->Step(0.016f);
  player->Step(0.016f);
  EXPECT_FALSE(done);
  // Dead while done is false separates a wait that failed from one still pending; the counters
  // alone would never balance after the failed read.
  EXPECT_TRUE(handle.IsDead());
  std::string logged;
  // The entries are joined because the expected text is only a part of a logged line.
  for (const auto& [type, line] : log.Lines()) logged += line + "\n";
  EXPECT_THAT(logged, HasSubstr("a configuration table failed to load: LanguageConfig: filesystem error: no table file"));
}

}  // namespace
}  // namespace Veltra::Testing

// The language manager over the sample's language table, Lang keys, EditorMgr, and localized labels
// under the UI canvas with a scripted stand-in for the hot-fix assembly's text lookup.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config_test_support.h"
#include "engine/core/stored_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "localization/editor_mgr.h"
#include "localization/ui_lang_text.h"
#include "shell/mgr_setup.h"
#include "shell_test_support.h"
#include "ui/ui_mgr.h"

namespace Veltra::Testing {
namespace {

using EditorTools::EditorMgr;
using EditorTools::ELangType;
using EditorTools::Lang;
using EditorTools::LangMgr;

// The hot-fix assembly's GetLang as labels reach it: answers "<key>@<language>" and counts the calls.
struct ScriptTexts {
  // Read through the captured pointer at each call, so a test can change it after Install and the
  // next answer carries the new suffix.
  std::string language = "zh";
  std::vector<std::string> asked;

  // The hook keeps a pointer to this object, so the object must stay in place for as long as
  // labels may ask. Mgr::Initialize puts the shell's own lookup in the same slot, so Install has
  // to come after it.
  void Install() {
    UILangText::HotFixGetLang = [this](std::string_view key, int32_t type) -> std::optional<std::string> {
      EXPECT_EQ(type, -1);
      asked.emplace_back(key);
      return std::string(key) + "@" + language;
    };
  }
};

class LangTest : public ShellTest {
 protected:
  // Order matters: the sample tables are linked before anything can read them, the canvas object
  // exists under its expected name before the UI manager initializes, and the scripted lookup goes
  // in last so that Mgr::Initialize does not replace it.
  void SetUp() override {
    ShellTest::SetUp();
    folder = std::make_unique<EditorFolder>();
    folder->LinkSampleTables("Config");
    StartPlayer();
    Engine::SceneObject::Create(UIMgr::CanvasName)->AddComponent<Engine::Canvas>();
    Mgr::Initialize();
    Mgr::UI->Initialize();
    script.Install();
  }
  // The shell goes down first, while the folder it was started over still exists.
  void TearDown() override {
    ShellTest::TearDown();
    folder.reset();
  }

  // A label with a UI text below the canvas.
  UILangText* MakeLabel(std::string name, std::string key, bool withText = true) {
    Engine::SceneObject* object = Engine::SceneObject::Create(std::move(name));
    object->SetParent(&Mgr::UI->canvas->Owner());
    // The text component is added before the label, so it is already there when the label looks
    // for its target.
    if (withText) object->AddComponent<Engine::Text>();
    UILangText* label = object->AddComponent<UILangText>();
    // Set directly and not through SetKey; the first lookup comes with the next frame and already
    // sees this key.
    label->key = std::move(key);
    return label;
  }

  std::unique_ptr<EditorFolder> folder;
  ScriptTexts script;
};

TEST_F(LangTest, GetExpandsLineBreaksAndFallsBackToTheKey) {
  LangMgr& lang = EditorMgr::I().Lang;
  EXPECT_EQ(lang.LangType(), ELangType::ZH_CN);
  EXPECT_EQ(lang.Get("Game_Title"), "塔维克");
  // Without a language argument the stored backslash and n become a real line break; with one, as
  // in the next check, the two characters stay.
  EXPECT_EQ(lang.Get("Game_Welcome"), "欢迎来到\n塔维克");
  EXPECT_EQ(lang.Get("Game_Welcome", ELangType::EN), "Welcome to\\nTarvik") << "raw with a language";
  // Get leaves the whole row it found in config, so this check belongs right after the
  // Game_Welcome lookups.
  EXPECT_EQ(lang.config.ko, "환영합니다\\n타르비크") << "the lookup's row is kept";
  EXPECT_EQ(lang.Get("Game_Title", ELangType::KO), "타르비크");
  EXPECT_EQ(lang.Get("No_Such_Key"), "No_Such_Key");
  // A number that names no language falls back to the key, just as an unknown key does.
  EXPECT_EQ(lang.Get("Game_Title", static_cast<ELangType>(5)), "Game_Title");
  EXPECT_EQ(lang.Get(std::nullopt), "");
  EXPECT_EQ(lang.GetFormat("Gold_Count", {120}), "金币: 120");
  // A null argument fills its place with nothing, which leaves the trailing space.
  EXPECT_EQ(lang.GetFormat("Gold_Count", ELangType::JA, {nullptr}), "ゴールド: ");
  // Unlike Get, GetFormat expands line breaks even when a language is given.
  EXPECT_EQ(lang.GetFormat("Game_Welcome", ELangType::EN, {}), "Welcome to\nTarvik");
  EXPECT_THROW(lang.GetFormat("Gold_Count", {}), std::invalid_argument) << "a place without an argument";
}

TEST_F(LangTest, LangKeysOfRecordsResolveInTheCurrentLanguage) {
  const EditorTools::ConfigMgr& config = EditorMgr::I().Config;
  // The record holds a key, not a text. The same Lang object therefore answers differently after
  // SetLangType, with no reload of the tables.
  const std::optional<Lang>& name = config.dicMonster.at(1003).name;
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(name->Value(), "巨魔");
  EditorMgr::I().Lang.SetLangType(ELangType::EN);
  EXPECT_EQ(name->Value(), "Cave Troll");
  EXPECT_EQ(Lang("Missing_Key").Value(), "Missing_Key");
}

TEST_F(LangTest, ANewLanguageRefreshesTheLabelsAndIsStoredOnce) {
  UILangText* label = MakeLabel("Title", "Game_Title");
  player->Step(0.016f);
  ASSERT_EQ(script.asked.size(), 1u);
  EXPECT_EQ(label->Value(), "Game_Title@zh");

  LangMgr& lang = EditorMgr::I().Lang;
  // Must change before SetLangType, which refreshes the labels within the call; set afterwards,
  // the label would still read "Game_Title@zh".
  script.language = "en";
  lang.SetLangType(ELangType::EN);
  EXPECT_EQ(label->Value(), "Game_Title@en");
  EXPECT_EQ(script.asked.size(), 2u);
  EXPECT_EQ(Engine::StoredSettings::GetInt(LangMgr::LangTypeKey, -1), 2);
  EXPECT_THAT(Engine::Testing::ReadFile(DataDir() / "settings.json"), ::testing::HasSubstr("ELangType")) << "saved at once";

  // The same language again: no refresh, no write.
  Engine::StoredSettings::SetInt(LangMgr::LangTypeKey, 9);
  // The stored 9 is a marker: had this call written the setting again, 2 would be read back below.
  lang.SetLangType(ELangType::EN);
  EXPECT_EQ(script.asked.size(), 2u);
  EXPECT_EQ(Engine::StoredSettings::GetInt(LangMgr::LangTypeKey, -1), 9);
}

TEST_F(LangTest, LabelsAskOnceBeforeTheFirstFrameAndWhenTheirKeyChanges) {
  UILangText* label = MakeLabel("Title", "Game_Title");
  player->Step(0.016f);
  // A second frame shows that the lookup is not repeated per frame.
  player->Step(0.016f);
  EXPECT_EQ(script.asked, (std::vector<std::string>{"Game_Title"}));
  label->SetKey("Game_Title");
  EXPECT_EQ(script.asked.size(), 1u) << "the same key asks nothing";
  label->SetKey("Gold_Count");
  EXPECT_EQ(label->Key(), "Gold_Count");
  EXPECT_EQ(label->Value(), "Gold_Count@zh");
  // Refresh asks even though the key is unchanged, which adds the second Gold_Count entry.
  label->Refresh();
  EXPECT_EQ(script.asked, (std::vector<std::string>{"Game_Title", "Gold_Count", "Gold_Count"}));
}

TEST_F(LangTest, ALabelWithoutAUITextShowsNothingAndALabelWithoutAnAnswerKeepsItsText) {
  UILangText* bare = MakeLabel("Bare", "Game_Title", false);
  player->Step(0.016f);
  EXPECT_EQ(bare->Value(), "");
  EXPECT_FALSE(bare->textTarget);

  Mgr::Initialize();  // the shell's own lookup: no hot-fix assembly is loaded yet
  UILangText* label = MakeLabel("Title", "Game_Title");
  player->Step(0.016f);
  label->SetValue("shown before the script runs");
  // With no answer to show, Refresh leaves the text set by hand and does not fall back to the key.
  label->Refresh();
  EXPECT_EQ(label->Value(), "shown before the script runs");
}

TEST_F(LangTest, EditorMgrReadsOnceAndTriesAgainAfterAFailedRead) {
  EditorTools::ConfigMgr* first = &EditorMgr::I().Config;
  EXPECT_EQ(&EditorMgr::I().Config, first);
  EXPECT_EQ(first->loadCount, 5);

  // Drops what was read, so that the next I() has to read the tables again.
  EditorMgr::RestoreStartState();
  // Reset first, because assigning alone would build the new folder while the old one still
  // exists.
  folder.reset();
  folder = std::make_unique<EditorFolder>();  // an editor folder without tables
  EXPECT_THROW(EditorMgr::I(), std::filesystem::filesystem_error);
  folder->LinkSampleTables("Config");
  // The same call that threw now succeeds, so a failed read must leave no half-made instance
  // behind.
  EXPECT_EQ(EditorMgr::I().Config.dicLanguage.size(), 11u);
}

}  // namespace
}  // namespace Veltra::Testing

// The update screen's texts: the language chosen from the device and the stored setting, the
// lookups in the translation table and their fallbacks to the built-in Chinese texts.
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/stored_settings.h"
#include "update_screen_test_support.h"

namespace Veltra::Testing {
namespace {

using EVLangType = VerCheckLang::EVLangType;

// Ties a text's accessor to its key in the table and to the text expected when the table gives
// none. The accessors are reached through plain function pointers, so one loop can call them all.
struct TextCase {
  std::string (*property)();
  const char* key;
  const char* builtIn;
};

const TextCase kTexts[] = {
    {&VerCheckLang::InitRes, "InitRes", "初始化资源"},
    {&VerCheckLang::CheckResInfo, "CheckResInfo", "检测资源信息"},
    {&VerCheckLang::Confirm, "Confirm", "确定"},
    {&VerCheckLang::Cancel, "Cancel", "取消"},
    {&VerCheckLang::ErrorTitle, "ErrorTitle", "错误提示"},
    {&VerCheckLang::Request_Version_Error, "Request_Version_Error",
     "请求服务器信息失败，可能因为你的网络情况不佳，请检查网络设置，点击确定尝试重新请求!!!"},
    {&VerCheckLang::Version_Platform_Error, "Version_Platform_Error", "服务器平台配置错误，点击确定尝试重新请求!!!"},
    {&VerCheckLang::Start_Up_Error, "Start_Up_Error", "资源初始化失败，点击确定重新检测资源!!!"},
    {&VerCheckLang::Version_Low, "Version_Low", "当前版本过低，请前往平台更新最新版本!"},
    {&VerCheckLang::Version_Update, "Version_Update", "正在更新资源 {0}/{1}  速度:{2}/秒"},
    {&VerCheckLang::Version_Update_Complate, "Version_Update_Complate", "更新完成!!"},
    {&VerCheckLang::Version_Update_Error, "Version_Update_Error", "下载文件失败，可能网络情况不佳,正在重新下载！！！\n{0}"},
    {&VerCheckLang::Version_Update_MD5Error, "Version_Update_MD5Error", "文件MD5效验失败，正在重新下载\n{0}"},
    {&VerCheckLang::Version_Update_SaveError, "Version_Update_SaveError", "保存文件失败，存储空间可能已满或不可写入，正在重试！！！\n{0}"},
    {&VerCheckLang::Version_Update_SpaceError, "Version_Update_SpaceError", "存储空间不足，需要{0}，可用{1}，请清理空间后点击确定重试!!!"},
    {&VerCheckLang::Version_Update_Confirm_Title, "Version_Update_Confirm_Title", "资源下载"},
    {&VerCheckLang::Version_Update_Confirm_Content, "Version_Update_Confirm_Content", "有资源需要下载,大小{0},\n现在是否开始下载？"},
};

// The order is that of the stored language numbers, 0 for zh_cn to 4 for ko, because the lookup
// test uses the number as an index here.
const char* const kColumns[] = {"zh_cn", "zh_tw", "en", "ja", "ko"};

// One row per key, each text "<column>|<key>".
std::string TableOfEveryKey() {
  nlohmann::json rows = nlohmann::json::array();
  for (const TextCase& text : kTexts) {
    nlohmann::json row = {{"id", text.key}};
    // Every cell differs, for example "en|Confirm", so a lookup that takes the wrong row or the
    // wrong column cannot pass by chance.
    for (const char* column : kColumns) row[column] = std::string(column) + "|" + text.key;
    rows.push_back(row);
  }
  return rows.dump();
}

constexpr const char* kConfirmRow =
    R"([{ "id": "Confirm", "zh_cn": "确定", "zh_tw": "確定", "en": "OK", "ja": "はい", "ko": "확인" }])";

// Stands in for a label on the screen and counts how often a language change reaches it.
class LocalizedLabel : public Engine::Component, public ILocalizedLabel {
 public:
  void Refresh() override { ++refreshes; }
  int refreshes = 0;
};

// [SECTION] The language choice at start-up.

struct ChoiceCase {
  const char* systemLanguage;
  std::optional<int> stored;  // "ELangType" before the choice
  EVLangType chosen;
  // Empty means that the key must still be absent after the choice, not merely that its value is
  // of no interest.
  std::optional<int> storedAfter;
  bool refreshed;
  const char* confirmText;  // from kConfirmRow
};

class LanguageChoiceTest : public UpdateScreenTest, public ::testing::WithParamInterface<ChoiceCase> {
 protected:
  // The device's language is part of the player's options, so it is set here and not in the test
  // body. GoogleTest sets the parameter before it constructs the fixture, so GetParam() already
  // works.
  Engine::PlayerOptions Options() const override {
    Engine::PlayerOptions options = UpdateScreenTest::Options();
    options.systemLanguage = GetParam().systemLanguage;
    return options;
  }
};

TEST_P(LanguageChoiceTest, TheStoredLanguageWinsElseTheDevicesLeadsToOneOfTwoChineseOrEnglish) {
  const ChoiceCase& c = GetParam();
  WriteLangTable(kConfirmRow);
  // The setting and the label must both be in place before UseLangSYS: the first decides the
  // choice, the second has to be there to be refreshed.
  if (c.stored) Engine::StoredSettings::SetInt(VerCheckLang::LangTypeKey, *c.stored);
  Engine::SceneObject* labelObject = Engine::SceneObject::Create("Label");
  labelObject->SetParent(canvasObject);
  auto* label = labelObject->AddComponent<LocalizedLabel>();

  VerCheckLang::UseLangSYS();

  EXPECT_EQ(VerCheckLang::LangType(), c.chosen);
  EXPECT_EQ(label->refreshes, c.refreshed ? 1 : 0);
  if (c.storedAfter) {
    // The default of -1 is no expected value, so a missing key fails here instead of passing as
    // language 0.
    EXPECT_EQ(Engine::StoredSettings::GetInt(VerCheckLang::LangTypeKey, -1), *c.storedAfter);
  } else {
    EXPECT_FALSE(Engine::StoredSettings::HasKey(VerCheckLang::LangTypeKey));
  }
  // A changed language is saved at once, not at the end of the frame.
  if (c.refreshed) {
    // No frame is stepped between the choice and this read, so the file can only hold the key if
    // the choice itself wrote it.
    EXPECT_NE(ReadFile(DataDir() / "settings.json").find(VerCheckLang::LangTypeKey), std::string::npos);
  }
  EXPECT_EQ(VerCheckLang::Confirm(), c.confirmText);
}

// Only the two Chinese devices without a stored setting write one and refresh the labels. A
// Japanese device gets English although the table has a ja column, and nothing is stored. With 3
// stored, even a Chinese device reads the ja column and the setting stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Devices, LanguageChoiceTest,
    ::testing::Values(ChoiceCase{"ChineseSimplified", {}, EVLangType::ZH_CN, 0, true, "确定"},
                      ChoiceCase{"ChineseTraditional", {}, EVLangType::ZH_TW, 1, true, "確定"},
                      ChoiceCase{"English", {}, EVLangType::EN, {}, false, "OK"},
                      ChoiceCase{"Japanese", {}, EVLangType::EN, {}, false, "OK"},
                      ChoiceCase{"Korean", {}, EVLangType::EN, {}, false, "OK"},
                      ChoiceCase{"Unknown", {}, EVLangType::EN, {}, false, "OK"},
                      ChoiceCase{"ChineseSimplified", 3, EVLangType::JA, 3, false, "はい"},
                      ChoiceCase{"English", 4, EVLangType::KO, 4, false, "확인"},
                      ChoiceCase{"Japanese", 0, EVLangType::ZH_CN, 0, false, "确定"}));

TEST_F(UpdateScreenTest, AStoredLanguageThatIsNoIntegerCountsAsEnglish) {
  // Starting from KO shows that English comes from the choice and is not a value left from before.
  VerCheckLang::SetLangType(EVLangType::KO);
  Engine::StoredSettings::SetString(VerCheckLang::LangTypeKey, "ja");
  VerCheckLang::UseLangSYS();
  EXPECT_EQ(VerCheckLang::LangType(), EVLangType::EN);
}

// [SECTION] Lookups.

TEST_F(UpdateScreenTest, EveryTextIsLookedUpUnderItsOwnNameInTheColumnOfTheLanguage) {
  WriteLangTable(TableOfEveryKey());
  for (int language = 0; language < 5; ++language) {
    // Without the reset the table and language of the previous round would stay in use. The number
    // must be stored before the first lookup that follows.
    VerCheckLang::Reset();
    Engine::StoredSettings::SetInt(VerCheckLang::LangTypeKey, language);  // read when the table is
    for (const TextCase& text : kTexts)
      EXPECT_EQ(text.property(), std::string(kColumns[language]) + "|" + text.key);
  }
}

TEST_F(UpdateScreenTest, WithoutATableEveryTextIsTheBuiltInChineseWhateverTheLanguage) {
  // English is stored on purpose: the built-in texts do not follow the language, so even here
  // Chinese is expected.
  Engine::StoredSettings::SetInt(VerCheckLang::LangTypeKey, static_cast<int>(EVLangType::EN));
  for (const TextCase& text : kTexts) EXPECT_EQ(text.property(), text.builtIn) << text.key;
}

struct LookupCase {
  // Also the source of the test's name, so it must stay unique once everything but letters and
  // digits is dropped.
  const char* what;
  const char* table;
  // The stored number, 2 being the en column. It may lie outside the known languages, as 9 does in
  // the last case.
  int language;
  const char* confirmText;
};

class LookupTest : public UpdateScreenTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupTest, ConfirmReads) {
  // Table and language are both set before Confirm, whose first call reads them.
  WriteLangTable(GetParam().table);
  Engine::StoredSettings::SetInt(VerCheckLang::LangTypeKey, GetParam().language);
  EXPECT_EQ(VerCheckLang::Confirm(), GetParam().confirmText);
}

// In the first case the raw string holds two backslashes before each n. JSON parsing leaves one
// backslash and an n, and the lookup has to turn that pair into a real line break.
INSTANTIATE_TEST_SUITE_P(
    Tables, LookupTest,
    ::testing::Values(
        LookupCase{"the row's text with line breaks", R"([{ "id": "Confirm", "en": "O\\nK\\n" }])", 2, "O\nK\n"},
        LookupCase{"the built-in text without a row", R"([{ "id": "Cancel", "en": "Cancel" }])", 2, "确定"},
        LookupCase{"the built-in text without the language", R"([{ "id": "Confirm", "zh_cn": "好" }])", 2, "确定"},
        LookupCase{"the built-in text for a null text", R"([{ "id": "Confirm", "en": null }])", 2, "确定"},
        LookupCase{"members by their exact names", R"([{ "id": "Confirm", "EN": "NO", "en": "OK", "x": 1 }])", 2, "OK"},
        LookupCase{"the built-in text for a member in other case", R"([{ "id": "Confirm", "EN": "OK" }])", 2, "确定"},
        LookupCase{"ids by their exact names", R"([{ "id": "confirm", "en": "OK" }])", 2, "确定"},
        LookupCase{"the built-in text for a stored language with no column", kConfirmRow, 9, "确定"}),
    [](const auto& info) {
      // GoogleTest does not accept spaces or hyphens in these names, so "ids by their exact names"
      // becomes "idsbytheirexactnames". The cast is needed because isalnum is undefined for
      // negative char values.
      std::string name = info.param.what;
      std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
      return name;
    });

TEST_F(UpdateScreenTest, AFaultyTableFailsTheFirstLookupOnly) {
  // In order: an array that is never closed, the same id twice, a number where a text belongs, and
  // an object in place of the array of rows.
  const char* const tables[] = {
      R"([{ "id": "Confirm", "en": "OK" })",
      R"([{ "id": "Confirm", "en": "OK" }, { "id": "Confirm", "en": "Yes" }])",
      R"([{ "id": "Confirm", "en": 1 }])",
      R"({ "id": "Confirm", "en": "OK" })",
  };
  for (const char* table : tables) {
    Relaunch();
    // Each table has to meet a first lookup. Without the reset, the failure of the table before
    // would already be spent and Confirm would not throw.
    VerCheckLang::Reset();
    WriteLangTable(table);
    EXPECT_ANY_THROW(VerCheckLang::Confirm()) << table;
    // The same faulty file is still in place, so this shows that one failure is reported once and
    // later lookups go on without it.
    EXPECT_NO_THROW(VerCheckLang::Confirm()) << table;
  }
}

}  // namespace
}  // namespace Veltra::Testing

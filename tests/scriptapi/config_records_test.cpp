// Table rows parsed into records of script classes (cs/ConfigTests.cs) by the shell's cell parser,
// through the real runtime: every field kind, the errors that name the record and the field, the
// metadata kept once per class and dropped with the domain; and localized labels keyed from a
// script.
#include "config/config_utils.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "localization/ui_lang_text.h"
#include "script_api_test.h"

namespace Veltra::Testing {
namespace {

using ::testing::HasSubstr;

constexpr std::string_view kTests = "ConfigTests";
constexpr const char* kGoodRow =
    "7|Slime King|2.5|True|9000000000|-12|255|0.125|2024-03-01 12:30:00|1;2;3|red;big|1_2_3;4_5|1_2;3#4|MONSTER_7|x";

class ConfigRecordsTest : public ScriptApiTest {};

TEST_F(ConfigRecordsTest, EveryFieldKindOfAScriptClassIsFilledFromItsCell) {
  EXPECT_EQ(Call(kTests, "ParseMonster", kGoodRow).As<std::string>(),
            "7 Slime King 2.5 True 9000000000 -12 255 0.125 2024-03-01 12:30:00 [1,2,3] red/big [[1,2,3],[4,5]] "
            "[[1,2],[3]][[4]] MONSTER_7 (0.00, 0.00, 0.00) 5");
}

TEST_F(ConfigRecordsTest, BadRowsRaiseNamingTheRecordAndTheField) {
  EXPECT_THAT(RaisedBy(kTests, "ParseMonster", "7|Slime"),
              HasSubstr("System.IndexOutOfRangeException: HotFix_Tarvik.MonsterRow: no cell for field speed"));
  EXPECT_THAT(RaisedBy(kTests, "ParseMonster", "seven|Slime|2.5|True|1|1|1|1|2024-03-01 12:30:00|1|a|1|1|K"),
              HasSubstr("System.FormatException: HotFix_Tarvik.MonsterRow: field id (Int32)"));
  EXPECT_THAT(RaisedBy(kTests, "ParseMonster", "7|Slime|2.5|True|1|1|1|1|2024-03-01 12:30:00|1;;2|a|1|1|K"),
              HasSubstr("field drops (Int32[])"));
}

TEST_F(ConfigRecordsTest, AClassIsDescribedOnceAndForgottenWithItsDomain) {
  const size_t before = ConfigUtils::object_metadata.size();
  Call(kTests, "ParseMonster", kGoodRow);
  Call(kTests, "ParseMonster", kGoodRow);
  EXPECT_TRUE(Call(kTests, "EmptyRecordReadsNoCell").As<bool>());
  EXPECT_EQ(ConfigUtils::object_metadata.size(), before + 2);
  EXPECT_EQ(ConfigUtils::appDomain, Mgr::ILR->appdomain());

  // A reload unloads the domain first: its classes leave the parser's metadata.
  Tasks::CTask<> reload = Mgr::ILR->Initialize();
  ASSERT_EQ(RunToEnd(reload), nullptr);
  EXPECT_EQ(ConfigUtils::object_metadata.size(), before);
  EXPECT_EQ(ConfigUtils::appDomain, Mgr::ILR->appdomain());
  EXPECT_THAT(Call(kTests, "ParseMonster", kGoodRow).As<std::string>(), HasSubstr("7 Slime King"));
}

TEST_F(ConfigRecordsTest, AScriptSetsALabelsKeyAndTheLabelShowsTheScriptsText) {
  Engine::SceneObject* title = Engine::SceneObject::Create("Title");
  auto* text = title->AddComponent<Engine::Text>();
  title->AddComponent<UILangText>();
  Call(kTests, "SetLabelKey", "Title", "MAIN_TITLE");
  EXPECT_EQ(text->GetText(), "<MAIN_TITLE>");
  EXPECT_EQ(Call(kTests, "LabelValue", "Title").As<std::string>(), "<MAIN_TITLE>");
}

}  // namespace
}  // namespace Veltra::Testing

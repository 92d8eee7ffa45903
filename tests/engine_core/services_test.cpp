// Application data from app.json, language, screen, stored settings, atomic files, device info.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/device_info.h"
#include "engine/core/files.h"
#include "engine/core/player.h"
#include "engine/core/screen.h"
#include "engine/core/stored_settings.h"
#include "engine_test_support.h"
#include "services_private.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using Testing::kShortFrame;

using ApplicationTest = Testing::PlayerTest;

// All values here come from the package folder and options that the shared fixture prepares, so a
// change to the fixture's app.json must be matched in these expectations.
TEST_F(ApplicationTest, ReportsThePackageAndItsFolders) {
  EXPECT_EQ(Application::Identifier(), "com.example.tarvik");
  EXPECT_EQ(Application::Version(), "1.4.2");
  EXPECT_EQ(Application::ProductName(), "Tarvik");
  EXPECT_EQ(Application::PackageSetting("serverURL"), "http://127.0.0.1:8080/");
  EXPECT_EQ(Application::PackageSetting("absent"), "");
  EXPECT_EQ(Application::StartScene(), PackageDir() / "Scenes/Start.json");
  EXPECT_EQ(Application::PackagePath(), PackageDir().string());
  EXPECT_EQ(Application::StreamingAssetsPath(), PackageDir().string() + "/StreamingAssets");
  EXPECT_EQ(Application::PersistentDataPath(), DataDir().string());
  EXPECT_EQ(Application::Platform(), PlatformKind::Android);
  EXPECT_EQ(ToString(Application::Platform()), "Android");
  EXPECT_FALSE(Application::IsEditor());
  EXPECT_EQ(ToString(Application::InternetReachability()), "ViaLocalAreaNetwork");
  EXPECT_EQ(Application::EngineName(), "Veltra Engine");
}

// The capture has to exist before OpenURL runs, since it is what collects the log line.
TEST_F(ApplicationTest, OpenURLIsLoggedAndRemembered) {
  Testing::LogCapture log;
  Application::OpenURL("https://example.com/store");
  EXPECT_EQ(Application::LastOpenedURL(), "https://example.com/store");
  // ASSERT rather than EXPECT: with no line logged, the test must stop here instead of indexing
  // into an empty list.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].second, "OpenURL: https://example.com/store");
}

// Starts from the fixture's ordinary options and overrides just the ones checked below, so the
// folders stay valid while language, editor flag and screen differ from the defaults.
class ConfiguredPlayerTest : public Testing::PlayerTest {
 protected:
  PlayerOptions Options() const override {
    PlayerOptions options = PlayerTest::Options();
    options.dataDir += "/";  // a trailing separator is not reported back
    options.systemLanguage = "ChineseTraditional";
    options.editor = true;
    options.screenWidth = 1000;
    options.screenHeight = 2000;
    // A rectangle is x, y, width, height with y growing upwards: this cutout covers y 1900 to 2000
    // and so touches the top edge of the 2000 high screen.
    options.cutouts = {{400, 1900, 200, 100}};
    return options;
  }
};

TEST_F(ConfiguredPlayerTest, TakesItsOptions) {
  EXPECT_EQ(Application::PersistentDataPath(), DataDir().string());
  EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::ChineseTraditional);
  EXPECT_EQ(ToString(Application::SystemLanguage()), "ChineseTraditional");
  EXPECT_TRUE(Application::IsEditor());
  EXPECT_EQ(Screen::Width(), 1000);
  EXPECT_EQ(Screen::Height(), 2000);
  EXPECT_THAT(Screen::Cutouts(), ElementsAre(Rect{400, 1900, 200, 100}));
  // The cutout's lower edge, 1900, becomes the top of the safe area. The full width of 1000 stays,
  // although the cutout is only 200 wide.
  EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1000, 1900}));
  EXPECT_EQ(Screen::SleepTimeout(), Screen::SystemSetting);
  Screen::SetSleepTimeout(Screen::NeverSleep);
  // Compares with the bare number, which pins the numeric value of NeverSleep as well as the
  // setter.
  EXPECT_EQ(Screen::SleepTimeout(), -1);
}

// One screen layout on a 1000 by 2000 screen. The name becomes the suffix of the test's name, so
// it must be unique and made of letters, digits and underscores.
struct SafeAreaCase {
  const char* name;
  std::vector<Rect> cutouts;
  Rect expected;
};

// WithParamInterface adds the parameter to a fixture that already has a base class. GoogleTest
// sets the parameter before it constructs the fixture, so Options can read GetParam while the
// player is being set up.
class SafeAreaTest : public Testing::PlayerTest, public ::testing::WithParamInterface<SafeAreaCase> {
 protected:
  PlayerOptions Options() const override {
    PlayerOptions options = PlayerTest::Options();
    options.screenWidth = 1000;
    options.screenHeight = 2000;
    options.cutouts = GetParam().cutouts;
    return options;
  }
};

TEST_P(SafeAreaTest, LeavesOutTheTopAndBottomBands) { EXPECT_EQ(Screen::SafeArea(), GetParam().expected); }

// Each cutout costs a whole band, measured from the screen edge it touches. In DeepestTopWins the
// lower edges are 1950 and 1900, and the lower one sets the height. In TopAndBottom the area runs
// from 30 to 1920, which gives a height of 1890.
INSTANTIATE_TEST_SUITE_P(
    Cutouts, SafeAreaTest,
    ::testing::Values(SafeAreaCase{"None", {}, {0, 0, 1000, 2000}},
                      SafeAreaCase{"TopNotch", {{400, 1920, 200, 80}}, {0, 0, 1000, 1920}},
                      SafeAreaCase{"BottomBar", {{0, 0, 1000, 50}}, {0, 50, 1000, 1950}},
                      SafeAreaCase{"DeepestTopWins", {{0, 1950, 100, 50}, {500, 1900, 100, 100}}, {0, 0, 1000, 1900}},
                      SafeAreaCase{"TopAndBottom", {{400, 1920, 200, 80}, {400, 0, 200, 30}}, {0, 30, 1000, 1890}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LocaleCase {
  const char* locale;
  SystemLanguage expected;
};

// Derives from the plain GoogleTest base because the mapping takes the locale as an argument and
// needs no running player.
class LocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleTest, MapsToALanguage) {
  // The locale is added to the failure text because these cases are named only by their index.
  EXPECT_EQ(Internal::SystemLanguageFromLocale(GetParam().locale), GetParam().expected) << GetParam().locale;
}

// For Chinese the region decides the script: CN and SG give simplified, TW and HK traditional.
// Suffixes such as .UTF-8, .eucJP and @euro do not affect the result. The C and POSIX locales
// count as English, whereas a real language outside the supported set, such as de or fr, gives
// Unknown.
INSTANTIATE_TEST_SUITE_P(Lang, LocaleTest,
                         ::testing::Values(LocaleCase{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
                                           LocaleCase{"zh_SG", SystemLanguage::ChineseSimplified},
                                           LocaleCase{"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
                                           LocaleCase{"zh_HK", SystemLanguage::ChineseTraditional},
                                           LocaleCase{"en_US.UTF-8", SystemLanguage::English},
                                           LocaleCase{"en", SystemLanguage::English},
                                           LocaleCase{"ja_JP.eucJP", SystemLanguage::Japanese},
                                           LocaleCase{"ko_KR.UTF-8", SystemLanguage::Korean},
                                           LocaleCase{"C", SystemLanguage::English},
                                           LocaleCase{"C.UTF-8", SystemLanguage::English},
                                           LocaleCase{"POSIX", SystemLanguage::English},
                                           LocaleCase{"", SystemLanguage::English},
                                           LocaleCase{"de_DE.UTF-8", SystemLanguage::Unknown},
                                           LocaleCase{"fr_FR@euro", SystemLanguage::Unknown}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Players that must fail to start, each in folders of its own.
class PlayerStartTest : public ::testing::Test {
 protected:
  // Only describes a player and starts none. Each test decides whether app.json exists before it
  // constructs one.
  PlayerOptions Options() const {
    PlayerOptions options;
    options.packageDir = m_dir.Path() / "package";
    options.dataDir = m_dir.Path() / "data";
    options.systemLanguage = "English";
    return options;
  }
  std::filesystem::path AppJson() const { return m_dir.Path() / "package" / "app.json"; }

  // The message the player constructor throws with; empty when it started.
  std::string StartError(const PlayerOptions& options) {
    // On success the player lives only until the end of the try block, so none is left running
    // when this returns. Only runtime_error is turned into text; a logic_error, as thrown for a
    // second player, passes through to the test.
    try {
      Player player(options);
    } catch (const std::runtime_error& error) {
      // A constructor that throws must not leave itself registered as the current player, or the
      // next start would be refused.
      EXPECT_EQ(Player::Current(), nullptr);
      return error.what();
    }
    return {};
  }

 private:
  // GoogleTest builds a new fixture object for each test, so tests never see each other's files.
  Testing::TempDir m_dir;
};

// One app.json that must be refused, with a part of the message it must cause.
struct AppJsonCase {
  const char* name;
  std::optional<std::string> content;  // nullopt: no app.json at all
  const char* expectedProblem;
};

class AppJsonErrorTest : public PlayerStartTest, public ::testing::WithParamInterface<AppJsonCase> {};

TEST_P(AppJsonErrorTest, StopsThePlayerWithAClearMessage) {
  const AppJsonCase& c = GetParam();
  if (c.content) Testing::WriteFile(AppJson(), *c.content);
  const std::string error = StartError(Options());
  // Whatever the problem, the message has to name the full path of the file as well as what is
  // wrong with it.
  EXPECT_THAT(error, HasSubstr(AppJson().string()));
  EXPECT_THAT(error, HasSubstr(c.expectedProblem));
}

// A fragment without braces, so that a case can wrap it and append further fields. NoVersion, for
// example, becomes {"identifier": "id", "productName": "P"}.
constexpr const char* kValidFields = R"("identifier": "id", "productName": "P")";

// Each case is valid up to the point it tests, so that the intended check is the one that fails:
// the two settings cases carry a proper version string, since a missing one would be an error of
// its own.
INSTANTIATE_TEST_SUITE_P(
    Bad, AppJsonErrorTest,
    ::testing::Values(
        AppJsonCase{"Missing", std::nullopt, "not found"},
        AppJsonCase{"NotJson", "{ \"version\": ", "not valid JSON"},
        AppJsonCase{"NotAnObject", "[1, 2]", "expected a JSON object"},
        AppJsonCase{"NoVersion", std::string("{") + kValidFields + "}", "\"version\" is missing or not a string"},
        AppJsonCase{"NumericVersion", std::string("{") + kValidFields + R"(, "version": 3})", "\"version\""},
        AppJsonCase{"SettingsNotObject", std::string("{") + kValidFields + R"(, "version": "1", "settings": []})",
                    "\"settings\" must be an object"},
        AppJsonCase{"SettingNotString",
                    std::string("{") + kValidFields + R"(, "version": "1", "settings": {"debug": true}})",
                    "settings \"debug\" must be a string"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerStartTest, TakesLanguageNamesInAnyLetterCaseAndTheirTags) {
  // A valid app.json is needed first, as its absence alone would stop the player.
  Testing::WriteFile(AppJson(), Testing::kAppJson);
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"english", SystemLanguage::English},          {"CHINESETRADITIONAL", SystemLanguage::ChineseTraditional},
      {"zh-hans", SystemLanguage::ChineseSimplified}, {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"en", SystemLanguage::English},               {"JA", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},
  };
  for (const auto& [name, language] : cases) {
    PlayerOptions options = Options();
    options.systemLanguage = name;
    // Constructed inside the loop so that each player is destroyed before the next one starts; two
    // at once are refused.
    Player player(options);
    EXPECT_EQ(Application::SystemLanguage(), language) << name;
  }
}

// The two refusals differ in type: a bad option is a runtime_error, which StartError turns into
// text, while a second player is a logic_error, a misuse by the program.
TEST_F(PlayerStartTest, RefusesAnUnknownLanguageAndASecondPlayer) {
  Testing::WriteFile(AppJson(), Testing::kAppJson);
  PlayerOptions options = Options();
  options.systemLanguage = "Klingon";
  EXPECT_THAT(StartError(options), HasSubstr("Klingon"));
  EXPECT_THAT(StartError(options), HasSubstr("ChineseSimplified (zh-Hans)"));  // the valid ones are listed

  // Starting here also shows that the two failed attempts above left nothing behind that blocks a
  // valid player.
  Player first(Options());
  EXPECT_THROW(Player second(Options()), std::logic_error);
  // The failed second construction must not clear or replace the registration of the first.
  EXPECT_EQ(Player::Current(), &first);
}

class StoredSettingsTest : public Testing::PlayerTest {
 protected:
  std::filesystem::path SettingsFile() const { return DataDir() / "settings.json"; }
};

TEST_F(StoredSettingsTest, SurviveARelaunch) {
  StoredSettings::SetInt("level", 7);
  StoredSettings::SetString("name", "Ada");
  StoredSettings::SetFloat("volume", 0.25f);
  // A whole number stored as a float is the delicate case: the file must keep it distinguishable
  // from the integer 2, or its type would change on reloading.
  StoredSettings::SetFloat("whole", 2.0f);
  StoredSettings::SetInt("removed", 1);
  StoredSettings::DeleteKey("removed");
  // Changed settings are written as part of a frame, so one frame runs before the relaunch reads
  // them back.
  player->Step(kShortFrame);
  Relaunch();

  EXPECT_EQ(StoredSettings::GetInt("level"), 7);
  EXPECT_EQ(StoredSettings::GetString("name"), "Ada");
  EXPECT_FALSE(StoredSettings::HasKey("removed"));
  // The getters return the caller's default both for a missing key and for a value of another
  // type. They neither convert nor throw, so the defaults here are chosen to differ from the
  // stored values.
  EXPECT_EQ(StoredSettings::GetInt("missing", -3), -3);
  EXPECT_EQ(StoredSettings::GetInt("name", 5), 5) << "a string is no integer";
  EXPECT_EQ(StoredSettings::GetString("level", "none"), "none") << "an integer is no string";
  EXPECT_EQ(StoredSettings::GetFloat("volume"), 0.25f);
  EXPECT_EQ(StoredSettings::GetFloat("whole"), 2.0f) << "a whole float stays a float";
  EXPECT_EQ(StoredSettings::GetInt("whole", -1), -1) << "a float is no integer";
  EXPECT_EQ(StoredSettings::GetFloat("level", -1), -1) << "an integer is no float";
}

TEST_F(StoredSettingsTest, SaveIsAtomicAndOnlyWhenSomethingChanged) {
  player->Step(kShortFrame);
  EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "nothing changed, nothing written";

  StoredSettings::SetInt("coins", 12);
  player->Step(kShortFrame);
  EXPECT_THAT(Testing::FileNamesIn(DataDir()), ElementsAre("settings.json")) << "no temporary file is left";
  // Compares parsed JSON, so spacing and layout of the file are free to change.
  EXPECT_EQ(nlohmann::json::parse(Testing::ReadFile(SettingsFile())), nlohmann::json({{"coins", 12}}));

  // Any save would replace this text with JSON, so its survival proves that no write took place,
  // without relying on file times.
  Testing::WriteFile(SettingsFile(), "overwritten by hand");
  player->Step(kShortFrame);
  EXPECT_EQ(Testing::ReadFile(SettingsFile()), "overwritten by hand") << "an unchanged frame writes nothing";
}

class CorruptSettingsTest : public Testing::PlayerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CorruptSettingsTest, AreMovedAsideAndLogged) {
  const std::filesystem::path file = DataDir() / "settings.json";
  const std::string corrupt = GetParam();
  // The running player has no changed settings, so nothing overwrites this content before the
  // relaunch reads it.
  Testing::WriteFile(file, corrupt);
  Testing::LogCapture log;
  Relaunch();

  // Exactly one error is expected, and it must name the file.
  EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr(file.string())));
  // The unreadable content is kept byte for byte under settings.json.bad, so a user's data is not
  // lost when new settings are saved.
  EXPECT_EQ(Testing::ReadFile(file.string() + ".bad"), corrupt);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(StoredSettings::HasKey("a"));
  StoredSettings::SetInt("a", 1);
  player->Step(kShortFrame);
  // After the bad file is moved away, saving works as usual under the original name.
  EXPECT_EQ(nlohmann::json::parse(Testing::ReadFile(file)), nlohmann::json({{"a", 1}}));
}

// Covers broken JSON, a top level that is no object, and values that are no integer, float or
// string. 99999999999 is well-formed JSON but exceeds the 32-bit maximum of 2147483647. One bad
// value is enough to set the whole file aside.
INSTANTIATE_TEST_SUITE_P(Contents, CorruptSettingsTest,
                         ::testing::Values("{\"a\": ", "[1, 2]", R"({"a": null})", R"({"a": true})",
                                           R"({"a": 99999999999})", R"({"a": {"b": 1}})"),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(FilesTest, WriteAtomicallyReplacesTheFileAndReadsBack) {
  Testing::TempDir dir;
  const std::filesystem::path file = dir.Path() / "manifest.txt";
  Files::WriteAtomically(file, "first");
  // The explicit length of 23 (6 + 1 + 16) keeps the zero byte and what follows; built from the
  // literal alone, the string would end after "second".
  Files::WriteAtomically(file, std::string("second\0with a zero byte", 23));
  EXPECT_EQ(Files::ReadAll(file), std::string("second\0with a zero byte", 23));
  EXPECT_THAT(Testing::FileNamesIn(dir.Path()), ElementsAre("manifest.txt"));
}

// Both directions must name the path. Writing throws system_error, which carries the error code;
// it derives from runtime_error, the type expected from reading.
TEST(FilesTest, FailuresNameTheFile) {
  Testing::TempDir dir;
  const std::filesystem::path missingFolder = dir.Path() / "absent" / "file.txt";
  try {
    Files::WriteAtomically(missingFolder, "bytes");
    ADD_FAILURE() << "writing into a missing folder succeeded";
  } catch (const std::system_error& error) {
    EXPECT_THAT(error.what(), HasSubstr(missingFolder.string()));
  }
  // A failed write leaves no temporary file and does not create the missing folder.
  EXPECT_THAT(Testing::FileNamesIn(dir.Path()), IsEmpty());
  try {
    Files::ReadAll(missingFolder);
    ADD_FAILURE() << "reading a missing file succeeded";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr(missingFolder.string()));
  }
}

using DeviceInfoTest = Testing::PlayerTest;

TEST_F(DeviceInfoTest, UniqueIdentifierPrefersTheMachineId) {
  const std::filesystem::path machineId = DataDir() / "machine-id";
  // The file ends in a newline, which must not become part of the identifier.
  Testing::WriteFile(machineId, "0123abcd\n");
  EXPECT_EQ(Internal::UniqueIdentifierFrom(machineId), "0123abcd");
  // An identifier taken from the machine is not copied into the settings; only a generated one
  // needs storing.
  EXPECT_FALSE(StoredSettings::HasKey("Engine.DeviceUniqueIdentifier"));
}

TEST_F(DeviceInfoTest, WithoutAMachineIdAGeneratedIdIsKept) {
  const std::filesystem::path absent = DataDir() / "no-machine-id";
  const std::string id = Internal::UniqueIdentifierFrom(absent);
  EXPECT_THAT(id, MatchesRegex("[0-9a-f]{32}"));
  // The second call must find the first one's result instead of generating again. The frame and
  // relaunch below then check that it also outlasts the player.
  EXPECT_EQ(Internal::UniqueIdentifierFrom(absent), id);
  player->Step(kShortFrame);
  Relaunch();
  EXPECT_EQ(Internal::UniqueIdentifierFrom(absent), id);
}

struct OsCase {
  const char* osRelease;
  const char* kernel;
  const char* expected;
};

class OperatingSystemTest : public ::testing::TestWithParam<OsCase> {};

TEST_P(OperatingSystemTest, JoinsDistributionAndKernel) {
  EXPECT_EQ(Internal::DescribeOperatingSystem(GetParam().osRelease, GetParam().kernel), GetParam().expected);
}

// PRETTY_NAME is used even when NAME comes first, with either kind of quote removed. The kernel
// release is cut at its first dash, so 6.1.0-18-amd64 becomes 6.1.0. Without a PRETTY_NAME the
// distribution reads Linux.
INSTANTIATE_TEST_SUITE_P(
    Releases, OperatingSystemTest,
    ::testing::Values(OsCase{"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
                             "6.1.0-18-amd64", "Debian GNU/Linux 12 (bookworm) 6.1.0"},
                      OsCase{"PRETTY_NAME='Alpine Linux v3.19'\n", "6.6.8", "Alpine Linux v3.19 6.6.8"},
                      OsCase{"ID=unknown\n", "5.15.0-91-generic", "Linux 5.15.0"},
                      OsCase{"", "", "Linux"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Real values differ between machines, so only their presence and shape are checked. The pattern
// must match the whole text: some name, a space, then a version of digits and dots.
TEST_F(DeviceInfoTest, DescribesThisMachine) {
  EXPECT_GT(DeviceInfo::SystemMemorySize(), 0);
  EXPECT_FALSE(DeviceInfo::DeviceName().empty());
  EXPECT_FALSE(DeviceInfo::UniqueIdentifier().empty());
  EXPECT_THAT(DeviceInfo::OperatingSystem(), MatchesRegex(".+ [0-9.]+"));
}

}  // namespace
}  // namespace Engine

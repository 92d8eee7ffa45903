/*
 * Keeps one process-wide record of the running application: the contents of app.json, the
 * language, the folders, the last opened URL and the reachability. The player first has app.json
 * read and checked and the language chosen, then passes both to StartApplication, which fills the
 * record. The static Application getters read from it until EndApplication puts the defaults back.
 * The remaining functions turn enum values into names, and names or locale strings into a
 * language.
 */
#include "engine/core/application.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/player.h"
#include "services_private.h"

namespace Engine {
namespace {

// These defaults are what the getters report before StartApplication and after EndApplication:
// empty strings, an Unknown language and a local area network.
struct ApplicationState {
  Internal::PackageInfo package;
  bool editor = false;
  Engine::SystemLanguage language = Engine::SystemLanguage::Unknown;
  std::string persistentDataPath;
  std::string streamingAssetsPath;
  std::string packagePath;
  std::string lastOpenedURL;
  NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
};

// Built on the first call, so it does not depend on the order in which static objects of other
// files are set up. Getters that return a reference point into this object, so a later change to
// the record shows through them.
ApplicationState& State() {
  static ApplicationState state;
  return state;
}

// Read in both directions, by ToString and by SystemLanguageFromName, so a name given out by the
// one is accepted by the other.
constexpr std::array kLanguageNames{
    std::pair{SystemLanguage::ChineseSimplified, std::string_view("ChineseSimplified")},
    std::pair{SystemLanguage::ChineseTraditional, std::string_view("ChineseTraditional")},
    std::pair{SystemLanguage::English, std::string_view("English")},
    std::pair{SystemLanguage::Japanese, std::string_view("Japanese")},
    std::pair{SystemLanguage::Korean, std::string_view("Korean")},
    std::pair{SystemLanguage::Unknown, std::string_view("Unknown")},
};

// An absolute folder path in '/' form without a trailing separator, as scripts build URLs from it.
std::string FolderPath(const std::filesystem::path& folder) {
  // Normalizing works on the text alone, so symbolic links stay unresolved. With the current
  // folder /work, "data/../save/" becomes "/work/save/" and then "/work/save"; the size check
  // below keeps the root "/" from becoming empty.
  std::string path = std::filesystem::absolute(folder).lexically_normal().generic_string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string RequiredString(const nlohmann::json& document, const char* key, const std::filesystem::path& file) {
  const auto value = document.find(key);
  // An empty string passes; only a missing key or another JSON type is refused.
  if (value == document.end() || !value->is_string()) {
    throw std::runtime_error(file.string() + ": \"" + key + "\" is missing or not a string");
  }
  return value->get<std::string>();
}

}  // namespace

std::string_view ToString(PlatformKind platform) {
  switch (platform) {
    case PlatformKind::Android: return "Android";
    case PlatformKind::IOS: return "IOS";
    case PlatformKind::MacOS: return "MacOS";
    case PlatformKind::Windows: return "Windows";
    case PlatformKind::Web: return "Web";
    case PlatformKind::Linux: return "Linux";
  }
  // Reached only by a value outside the enumerators. Leaving out a default label lets compilers
  // warn when a new enumerator has no case.
  return "Android";
}

std::string_view ToString(SystemLanguage language) {
  for (const auto& [value, name] : kLanguageNames) {
    if (value == language) return name;
  }
  return "Unknown";
}

std::string_view ToString(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ViaCarrierDataNetwork: return "ViaCarrierDataNetwork";
    case NetworkReachability::ViaLocalAreaNetwork: return "ViaLocalAreaNetwork";
  }
  return "NotReachable";
}

namespace Internal {

PackageInfo ReadPackageInfo(const std::filesystem::path& packageDir) {
  const std::filesystem::path file = packageDir / "app.json";
  if (!std::filesystem::is_regular_file(file)) throw std::runtime_error("app.json not found: " + file.string());
  nlohmann::json document;
  try {
    // Only syntax errors are reworded below; a failed read leaves ReadAll as a system_error that
    // names the file already.
    document = nlohmann::json::parse(Files::ReadAll(file));
  } catch (const nlohmann::json::parse_error& error) {
    throw std::runtime_error(file.string() + ": not valid JSON: " + error.what());
  }
  if (!document.is_object()) throw std::runtime_error(file.string() + ": expected a JSON object");

  PackageInfo package;
  package.identifier = RequiredString(document, "identifier", file);
  package.version = RequiredString(document, "version", file);
  package.productName = RequiredString(document, "productName", file);
  // Optional, but a key that is present must hold a string: null is an error, not the same as
  // leaving it out.
  if (document.contains("startScene")) package.startScene = RequiredString(document, "startScene", file);
  if (const auto settings = document.find("settings"); settings != document.end()) {
    if (!settings->is_object()) throw std::runtime_error(file.string() + ": \"settings\" must be an object");
    for (const auto& [key, value] : settings->items()) {
      // Values are not converted: 3 is refused and has to be written as "3".
      if (!value.is_string()) throw std::runtime_error(file.string() + ": settings \"" + key + "\" must be a string");
      package.settings.emplace(key, value.get<std::string>());
    }
  }
  return package;
}

// Letter case is ignored, so "japanese" and "JA" both give Japanese. The name "Unknown" is a valid
// match that gives Unknown, while a name in neither table, such as "ja-JP", gives nullopt;
// ChooseLanguage relies on that difference to report a mistyped setting.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
  const auto same = [name](std::string_view other) {
    return std::ranges::equal(name, other, [](char left, char right) {
      // tolower is undefined for negative values other than EOF, and a plain char may be negative
      // for bytes above 127, hence the casts.
      return std::tolower(static_cast<unsigned char>(left)) == std::tolower(static_cast<unsigned char>(right));
    });
  };
  for (const auto& [value, valueName] : kLanguageNames) {
    if (same(valueName)) return value;
  }
  // The language tags people know the five by.
  constexpr std::array kCodes{
      std::pair{SystemLanguage::ChineseSimplified, std::string_view("zh-Hans")},
      std::pair{SystemLanguage::ChineseSimplified, std::string_view("zh-CN")},
      std::pair{SystemLanguage::ChineseTraditional, std::string_view("zh-Hant")},
      std::pair{SystemLanguage::ChineseTraditional, std::string_view("zh-TW")},
      std::pair{SystemLanguage::English, std::string_view("en")},
      std::pair{SystemLanguage::Japanese, std::string_view("ja")},
      std::pair{SystemLanguage::Korean, std::string_view("ko")},
  };
  for (const auto& [value, code] : kCodes) {
    if (same(code)) return value;
  }
  return std::nullopt;
}

// "zh_TW.UTF-8" is cut to "zh_TW", then split into "zh" and "TW", which gives ChineseTraditional.
// An empty locale, which is also what ChooseLanguage passes when LANG is not set, counts as
// English, whereas an unlisted language such as "de_DE" gives Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));  // drop encoding and modifier
  if (locale.empty() || locale == "C" || locale == "POSIX") return SystemLanguage::English;
  const size_t separator = locale.find('_');
  const std::string_view language = locale.substr(0, separator);
  // Without a separator, npos + 1 would wrap to 0 and make the whole locale its own region, so
  // that case is handled apart.
  const std::string_view region = separator == std::string_view::npos ? "" : locale.substr(separator + 1);
  if (language == "zh") {
    const bool traditional = region == "TW" || region == "HK" || region == "MO";
    // Plain "zh" and regions other than the three above count as simplified.
    return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
  }
  if (language == "en") return SystemLanguage::English;
  if (language == "ja") return SystemLanguage::Japanese;
  if (language == "ko") return SystemLanguage::Korean;
  return SystemLanguage::Unknown;
}

void StartApplication(const PlayerOptions& options, PackageInfo package, SystemLanguage language) {
  ApplicationState& state = State();
  // Clears the whole record first, so that the last URL and the reachability set under an earlier
  // player do not carry over.
  state = {};
  state.package = std::move(package);
  state.editor = options.editor;
  state.language = language;
  state.persistentDataPath = FolderPath(options.dataDir);
  state.packagePath = FolderPath(options.packageDir);
  // Built from packagePath, which therefore has to be set first.
  state.streamingAssetsPath = state.packagePath + "/StreamingAssets";
}

// Strings obtained by reference from the getters read as empty from here on, so code that needs
// them longer must copy them.
void EndApplication() { State() = {}; }

}  // namespace Internal

const std::string& Application::Version() { return State().package.version; }
const std::string& Application::Identifier() { return State().package.identifier; }
const std::string& Application::ProductName() { return State().package.productName; }

// A missing key and a key set to "" both give an empty string. The result is a copy, since a
// missing key has no stored string to refer to.
std::string Application::PackageSetting(std::string_view key) {
  const auto& settings = State().package.settings;
  const auto found = settings.find(key);
  return found == settings.end() ? std::string() : found->second;
}

// An empty path means that app.json names no start scene; otherwise the result lies under the
// absolute package path, for example "/work/game" and "main.scene" give "/work/game/main.scene".
std::filesystem::path Application::StartScene() {
  const ApplicationState& state = State();
  if (state.package.startScene.empty()) return {};
  return std::filesystem::path(state.packagePath) / state.package.startScene;
}

// A fixed answer, taken neither from the player options nor from app.json.
PlatformKind Application::Platform() { return PlatformKind::Android; }
bool Application::IsEditor() { return State().editor; }
SystemLanguage Application::SystemLanguage() { return State().language; }
const std::string& Application::PersistentDataPath() { return State().persistentDataPath; }
const std::string& Application::StreamingAssetsPath() { return State().streamingAssetsPath; }
const std::string& Application::PackagePath() { return State().packagePath; }

// Does nothing when no player is running.
void Application::Quit() {
  if (Player* player = Player::Current()) player->Quit();
}

// Opens no browser: the URL is logged and kept for LastOpenedURL. Logging comes first because the
// move below gives the string away.
void Application::OpenURL(std::string url) {
  Log::Info("OpenURL: " + url);
  State().lastOpenedURL = std::move(url);
}

const std::string& Application::LastOpenedURL() { return State().lastOpenedURL; }

NetworkReachability Application::InternetReachability() { return State().reachability; }
// Reachability is whatever was last set here, not measured from the network.
void Application::SetInternetReachability(NetworkReachability reachability) { State().reachability = reachability; }

std::string_view Application::EngineName() { return "Veltra Engine"; }
std::string_view Application::EngineVersion() { return TARVIK_ENGINE_VERSION; }

}  // namespace Engine

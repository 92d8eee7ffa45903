#pragma once
// What the running application knows about itself and its surroundings: the package description
// from app.json, the platform it presents itself as, the language, its storage paths, and the
// ways to leave it (quit, open a URL). Filled by the Player when it starts.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

enum class PlatformKind { Android, IOS, MacOS, Windows, Web, Linux };
std::string_view ToString(PlatformKind platform);

enum class SystemLanguage { ChineseSimplified, ChineseTraditional, English, Japanese, Korean, Unknown };
std::string_view ToString(SystemLanguage language);

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };
std::string_view ToString(NetworkReachability reachability);

class Application {
 public:
  // From app.json in the package folder.
  static const std::string& Version();
  static const std::string& Identifier();
  static const std::string& ProductName();
  // A string value of the "settings" object of app.json; empty when there is none.
  static std::string PackageSetting(std::string_view key);
  // The start scene document: "startScene" of app.json resolved against the package folder;
  // empty when app.json names none.
  static std::filesystem::path StartScene();

  // The desktop player presents itself as an Android device.
  static PlatformKind Platform();
  static bool IsEditor();
  static Engine::SystemLanguage SystemLanguage();

  // Folders without a trailing separator.
  static const std::string& PersistentDataPath();
  static const std::string& StreamingAssetsPath();
  static const std::string& PackagePath();

  // Asks the player to quit at the end of the current frame.
  static void Quit();
  // On the desktop the URL is logged and remembered, not opened.
  static void OpenURL(std::string url);
  static const std::string& LastOpenedURL();

  static NetworkReachability InternetReachability();
  // For tests and presenters that simulate a change of network.
  static void SetInternetReachability(NetworkReachability reachability);

  static std::string_view EngineName();
  static std::string_view EngineVersion();
};

}  // namespace Engine

#pragma once
// Set-up and tear-down of the engine's global services, called by the Player, plus the pure parts
// of them that tests exercise directly.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/application.h"
#include "engine/core/player.h"

namespace Engine::Internal {

// The package description of app.json.
struct PackageInfo {
  std::string identifier;
  std::string version;
  std::string productName;
  std::string startScene;
  std::map<std::string, std::string, std::less<>> settings;
};

// Throws std::runtime_error naming the file when app.json is missing, not JSON, or of the wrong shape.
PackageInfo ReadPackageInfo(const std::filesystem::path& packageDir);

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);
// Maps a locale name as found in LANG ("zh_CN.UTF-8") to a language.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

void StartApplication(const PlayerOptions& options, PackageInfo package, SystemLanguage language);
void EndApplication();

void StartScreen(const PlayerOptions& options);
void EndScreen();

// A corrupt file is logged, moved aside to "<file>.bad" and replaced by empty settings.
void LoadStoredSettings(const std::filesystem::path& file);
void SaveStoredSettingsIfChanged();
void EndStoredSettings();

std::string UniqueIdentifierFrom(const std::filesystem::path& machineIdFile);
// "<PRETTY_NAME of os-release> <numeric part of the kernel release>".
std::string DescribeOperatingSystem(std::string_view osRelease, std::string_view kernelRelease);

}  // namespace Engine::Internal

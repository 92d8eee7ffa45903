#include "shell/app_setting.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/stored_settings.h"
#include "engine/core/text.h"

namespace Veltra {
namespace {

std::string ServerURL(std::string_view key) {
  std::string url = Engine::Application::PackageSetting(key);
  if (url.empty()) {
    Engine::Log::Error("app.json has no settings." + std::string(key) + ": the shell has no server to talk to");
    return url;
  }
  if (url.back() != '/') url += '/';
  return url;
}

std::string AbsoluteWithSlashes(const char* relative) {
  std::string path = (std::filesystem::current_path() / relative).lexically_normal().string();
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

std::string AppSetting::ExtName() { return Engine::Application::PackageSetting("ExtName"); }
std::string AppSetting::LocalServerURL() { return ServerURL("LocalServerURL"); }
std::string AppSetting::TestServerURL() { return ServerURL("TestServerURL"); }
std::string AppSetting::ReleaseServerURL() { return ServerURL("ReleaseServerURL"); }

size_t AppSetting::DownloadWorkers() {
  const std::string text = Engine::Application::PackageSetting("DownloadWorkers");
  if (text.empty()) return DefaultDownloadWorkers;
  size_t workers = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), workers);
  if (error == std::errc() && end == text.data() + text.size() && workers >= 1 && workers <= MaxDownloadWorkers) return workers;
  Engine::Log::Error("app.json settings.DownloadWorkers \"" + text + "\" is not a whole number from 1 to " +
                     std::to_string(MaxDownloadWorkers) + "; the update uses " + std::to_string(DefaultDownloadWorkers));
  return DefaultDownloadWorkers;
}

bool AppSetting::DownloadToAllIdleWorkers() {
  return Engine::AsciiEqualsIgnoringCase(Engine::Application::PackageSetting("DownloadToAllIdleWorkers"), "true");
}

void AppSetting::SetHttpServer() {
  m_HTTPServerURL = ReleaseServerURL();
  m_httpServerType = EAppServerType::ReleaseServer;
  IsCDN = true;
  if (IsLocalResServer) {
    m_HTTPServerURL = LocalServerURL();
    m_httpServerType = EAppServerType::LocalServer;
    IsCDN = false;
  }
  // A developer's override of the address only; the server kind and caching stay as chosen.
  switch (GetDebugServer()) {
    case 1: m_HTTPServerURL = LocalServerURL(); break;
    case 2: m_HTTPServerURL = TestServerURL(); break;
    case 3: m_HTTPServerURL = ReleaseServerURL(); break;
    default: break;
  }
  if (!ServerOverride.empty()) {
    m_HTTPServerURL = ServerOverride;
    if (m_HTTPServerURL.back() != '/') m_HTTPServerURL += '/';
  }
}

int32_t AppSetting::GetDebugServer() { return Engine::StoredSettings::GetInt("DebugServer", 0); }

std::string AppSetting::PlatformName() {
  switch (Engine::Application::Platform()) {
    case Engine::PlatformKind::MacOS: return "OSX";
    case Engine::PlatformKind::Windows: return "Windows";
    case Engine::PlatformKind::IOS: return "iOS";
    case Engine::PlatformKind::Android: return "Android";
    case Engine::PlatformKind::Web: return "WebGL";
    default: return "";
  }
}

std::string AppSetting::PersistentDataPath() {
  return Engine::Application::PersistentDataPath() + "/" + PlatformName() + "/";
}

std::string AppSetting::PersistentDataURL() { return "file:///" + PersistentDataPath(); }

std::string AppSetting::StreamingAssetsPath() {
  return Engine::Application::StreamingAssetsPath() + "/" + PlatformName() + "/";
}

std::string AppSetting::ILRCodeDir() { return AbsoluteWithSlashes("../Product/ILR/"); }
std::string AppSetting::ExportResBaseDir() { return AbsoluteWithSlashes("../Product/AssetBundles/"); }

void AppSetting::RestoreStartValues() {
  IsRelease = false;
  IsVersionCheck = true;
  IsLocalResServer = false;
  LoaddelayTest = false;
  ILRNotABTest = false;
  EditorVerCheckt = false;
  IsForcedUpdate = false;
  ApkState = 0;
  IsCDN = false;
  ServState = 0;
  HTTPLoginURL.clear();
  BundleArtResFolders = {"Textures", "MapStyle/Textures"};
  m_HTTPServerURL.clear();
  m_httpServerType = EAppServerType::ReleaseServer;
  ServerOverride.clear();
}

std::string ResUtil::GetRelativePath() {
  if (AppSetting::IsRelease) return "";
  return "file://" + AppSetting::ExportResBaseDir() + AppSetting::PlatformName() + "/";
}

}  // namespace Veltra

void Utils::ApplicationQuit() { Engine::Application::Quit(); }

#pragma once
// The shell's fixed names, run-time switches and every path and URL derived from them.
// The three server base URLs and the bundle file extension are settings of the package (app.json),
// so that whoever deploys the shell supplies them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Veltra {

enum class EAppServerType : int32_t { ReleaseServer = 0, LocalServer = 1, TestServer = 2 };

enum class EPlatformType : int32_t { AccountPwd = 1, OWN_GP = 101, OWN_IOS = 102 };

class AppSetting {
 public:
  // [SECTION] Constants.
  static constexpr std::string_view ProjectName = "Tarvik";
  static constexpr std::string_view UIAtlasDir = "UIAtlas/";
  static constexpr std::string_view SkeletonDataAssetDir = "SkeletonAnimation/";
  static constexpr std::string_view SkeletonDataExtName = ".asset";
  static constexpr std::string_view SkeletonDataName = "_SkeletonData";
  static constexpr std::string_view HotFixName = "HotFix_Tarvik";
  static constexpr bool HotFixUnbound = true;
  static constexpr std::string_view ConfigBundleDir = "Data/Config/";
  static constexpr std::string_view HoxFixBundleDir = "Data/HotFix/";
  static constexpr std::string_view ABFiles = "ABFiles.txt";
  static constexpr std::string_view VersionFile = "Version.txt";
  static constexpr std::string_view BundleResDir = "Assets/GameRes/BundleRes/";
  static constexpr std::string_view BundleArtResDir = "Assets/GameRes/ArtRes/";

  // Package settings "ExtName", "LocalServerURL", "TestServerURL", "ReleaseServerURL". Each server
  // base URL ends in "/" so that file names can be appended directly.
  static std::string ExtName();
  static std::string LocalServerURL();
  static std::string TestServerURL();
  static std::string ReleaseServerURL();
  // Package setting "DownloadWorkers": how many files the resource update fetches at once, a whole
  // number from 1 to MaxDownloadWorkers; 5 when absent, and 5 with an error line when not such a
  // number.
  static constexpr size_t DefaultDownloadWorkers = 5;
  static constexpr size_t MaxDownloadWorkers = 64;
  static size_t DownloadWorkers();
  // Package setting "DownloadToAllIdleWorkers": "true" lets each pass of the download walk give an
  // entry to every idle worker at once; otherwise (the default) the walk waits a frame after each
  // entry it gives out, so at most one download starts per frame.
  static bool DownloadToAllIdleWorkers();

  // [SECTION] Run-time switches, with their start values.
  static inline bool IsRelease = false;
  static inline bool IsVersionCheck = true;
  static inline bool IsLocalResServer = false;
  static inline bool LoaddelayTest = false;
  static inline bool ILRNotABTest = false;
  static inline bool EditorVerCheckt = false;
  static inline bool IsForcedUpdate = false;
  static inline int32_t ApkState = 0;
  static inline bool IsCDN = false;
  static inline int32_t ServState = 0;
  static inline std::string HTTPLoginURL;  // empty: none
  static inline std::vector<std::string> BundleArtResFolders = {"Textures", "MapStyle/Textures"};

  // [SECTION] The chosen server.
  static const std::string& HTTPServerURL() { return m_HTTPServerURL; }
  static EAppServerType HttpServerType() { return m_httpServerType; }
  // Chooses the resource server once at start-up: the release server, the local one when
  // IsLocalResServer is set, then the stored "DebugServer" override of the URL alone, and last
  // ServerOverride.
  static void SetHttpServer();
  // A server URL for one run (tarvik --server), over every other choice; "" for none.
  static inline std::string ServerOverride;
  // The stored setting "DebugServer", 0 when absent.
  static int32_t GetDebugServer();

  // [SECTION] Platform, paths and URLs.
  static EPlatformType PlatformType() { return EPlatformType::AccountPwd; }
  // The bundle platform name of the running platform; empty for platforms without bundles.
  static std::string PlatformName();
  static std::string PersistentDataPath();
  // "file:///" and PersistentDataPath, concatenated as they are (an absolute path gives four slashes).
  static std::string PersistentDataURL();
  static std::string StreamingAssetsPath();
  static std::string StreamingAssetsURL() { return StreamingAssetsPath(); }
  // Editor-side build folders, absolute against the working directory, with "/" separators only.
  static std::string ILRCodeDir();
  static std::string ExportResBaseDir();

  // Puts every switch and the server choice back to its start value, as at process start. A
  // process that runs the shell more than once (the tests) calls it between runs.
  static void RestoreStartValues();

 private:
  static inline std::string m_HTTPServerURL;
  static inline EAppServerType m_httpServerType = EAppServerType::ReleaseServer;
};

// The bundle loader's base location.
class ResUtil {
 public:
  // Release: the empty text; otherwise "file://" + ExportResBaseDir + PlatformName + "/".
  static std::string GetRelativePath();
  static std::string GetLuaPath() { return AppSetting::ILRCodeDir(); }
};

}  // namespace Veltra

class Utils {
 public:
  // Asks the engine to quit the application.
  static void ApplicationQuit();
  // A hook for loaded objects; nothing needs doing to them on this platform.
  template <class T>
  static void ResetShader(const T& /*object*/) {}
};

#pragma once
// The version check and resource update that runs at every start of the application, before
// anything loads a bundle: it shows the update screen, asks the version server whether this
// package may run, compares the resource manifests (built-in, local, remote), lets the user
// confirm a download, runs it with verified files, and finally registers every bundle's location
// with the bundle manager. Until then every failure is shown in the screen's dialog with a way to
// retry; nothing ends the check silently.
//
// The remote manifest is trusted only with a valid signature (update/manifest_signature.h), and
// every file it names is checked before it becomes a path.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/result.h"
#include "shell/mgr.h"
#include "tasks/ctask.h"
#include "update/ab_res_info.h"
#include "update/download_queue.h"
#include "update/version_check_ui.h"
#include "update/version_info.h"

namespace Veltra {

class ABDownLoad;

class VersionCheckMgr : public BaseMgr<VersionCheckMgr> {
 public:
  static constexpr const char* ScreenTemplate = "VersionCheck/VersionCheckUI";

  // The version of the manifest the check accepted; 0 until then. Scripts read it.
  int32_t ResVersion = 0;

  // The whole check; completes once every bundle location is registered. A second check (the
  // start-up beginning again after it could not go on) starts from nothing on the same screen; the
  // bundle manager must have forgotten the locations of the first.
  Tasks::CTask<> Check();
  // Whether the server's platform version list now forces a resource version newer than ours.
  Tasks::CTask<bool> CheckRemoteUpdate();
  // The screen's dialog with `error`, no title and one button that only closes it.
  void ShowError(std::string error);
  void SetTitle(std::string title);
  // Moves the bar to `val`, animated at one bar length per second; it never moves backwards except
  // to 0.
  void SetValue(float val, bool immediately = false);
  // The application's version, followed by "." and `resVersion` when that is above 0.
  void SetVersion(int32_t resVersion = 0);
  void SetInfo(std::string title, float val);
  // Takes the screen away: fills the bar, fades the screen out, then disposes.
  Tasks::CTask<> Close();
  void Dispose() override;

  // [SECTION] State, readable for tests and tools.
  [[nodiscard]] bool IsUpdateCheckComplete() const { return isUpdateCheckComplete; }
  [[nodiscard]] VersionCheckUI* Screen() const { return checkUI.Get(); }
  [[nodiscard]] uint64_t TotalSizeVer() const { return totalSizeVer; }
  // Workers of the download fetching an entry now.
  [[nodiscard]] size_t BusyWorkers() const;
  // Called once per pass of the download walk with the bytes done; the benchmark samples it.
  std::function<void(uint64_t done)> onDownloadProgress;

 private:
  // The update screen from the package's template, filling the UI canvas.
  void PutUpScreen();
  // Back to the state before any check, the screen kept.
  void ForgetEarlierCheck();
  Tasks::CTask<> ValidationVersion();
  Tasks::CTask<> loadStreamingABFiles();
  Tasks::CTask<> loadPersistentABFiles();
  Tasks::CTask<> loadRemoteABFiles();
  Tasks::CTask<> updateABFile();
  // Writes the local manifest as it stands now; the writing goes on on a thread of its own.
  std::future<void> saveABFileInfo(bool isAllUpdate);
  void SetComplate(ABResInfo& abRes);
  // The download's confirmation, or first the dialog saying that storage has too little room for
  // it, whose button looks again.
  void OfferDownload();
  // Bytes free for this process on the storage of `folder`; nothing when the system cannot say.
  static std::optional<uint64_t> FreeSpace(std::filesystem::path folder);
  // Removes what downloads of earlier runs left in the staging folder, except the staged files of
  // the bundles named in `keep` (and their resume records), which a download may go on from. On
  // a thread of its own; none of the check's downloads runs meanwhile.
  static std::future<void> ClearStagingFolder(std::unordered_set<std::string> keep);

  // Runs a step of the check as a root task. Should it end with an exception (an answer that is
  // no JSON, a manifest that does not parse, a failed save), the exception is logged and the
  // dialog offers to run the step again: with the storage text after a failed save of the local
  // manifest, else with the platform-error text.
  void RunStep(std::function<Tasks::CTask<>()> step);
  void OnUpdate() override;
  // The error dialog with one button that runs `step` again.
  void ShowRetry(std::string content, std::function<Tasks::CTask<>()> step);
  // A request that failed: logged with its URL, and offered for retry with the reason on a line of
  // its own below the text.
  void ReportUnreachable(const std::string& url, const std::string& error, std::function<Tasks::CTask<>()> step);
  // A manifest fetched and checked: the text, or the error that makes it count as not fetched.
  Tasks::CTask<Engine::Result<std::string>> FetchRemoteManifest(std::string url);
  // Whether a downloaded bundle is in persistent storage.
  static bool PersistentFileExists(std::string_view file);

  VersionInfo remoteVersion;
  std::shared_ptr<ABResInfo> remoteABRes;
  std::shared_ptr<ABResInfo> streamingABRes;
  // The local manifest: the persistent copy, or the built-in one standing in for it.
  std::shared_ptr<ABResInfo> persistentABRes;
  // Entries of remoteABRes still to fetch, in the order they were found.
  std::deque<ABResFile*> needUpdateList;
  uint64_t totalSizeVer = 0;
  uint64_t downSizeVer = 0;
  Engine::Ref<VersionCheckUI> checkUI;
  bool isUpdateCheckComplete = false;
  // The workers of the download; kept here so that a retry after an error goes on with them.
  std::vector<std::shared_ptr<ABDownLoad>> downList;
  // A step that ended with an exception, to offer again, and the dialog's text for it.
  std::function<Tasks::CTask<>()> m_failedStep;
  std::string m_failedStepText;
  // Queued entries whose file has not arrived yet: interim saves write their previous local state.
  PendingFiles m_pendingFiles;
  // The clearing of the staging folder at the end of the last check, which a download waits for.
  std::future<void> m_stagingCleared;
};

}  // namespace Veltra

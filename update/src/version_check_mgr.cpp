#include "update/version_check_mgr.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <future>
#include <stdexcept>

#include "background_work.h"
#include "download_resume.h"
#include "assets/asset_bundle_manager.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/builtin_resources.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/web_request.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/managers.h"
#include "tasks/waits.h"
#include "ui/ui_mgr.h"
#include "update/ab_download.h"
#include "update/bundle_name.h"
#include "update/download_queue.h"
#include "update/manifest_signature.h"
#include "update/size_text.h"
#include "update/download_progress.h"
#include "update/text_format.h"
#include "update/ver_check_lang.h"

namespace Veltra {
namespace {

using Engine::Failure;
using Engine::Result;
using Tasks::CTask;
using Tasks::RoutineBase;

// The most bytes each kind of whole answer may have: it is held in memory, and a server sending
// without end must not take the device's memory with it.
constexpr size_t MaxVersionAnswerBytes = 1 << 20;
constexpr size_t MaxManifestBytes = 32 << 20;
constexpr size_t MaxSignatureBytes = 64 << 10;

// One answer's body as it arrives, refused once it passes its cap (announced or received).
struct CappedBody {
  size_t maxBytes = 0;
  std::weak_ptr<Engine::WebRequest> request;
  std::string text;
  std::string tooLarge;

  bool Receive(std::span<const uint8_t> piece) {
    const std::shared_ptr<Engine::WebRequest> transfer = request.lock();
    const int64_t announced = transfer ? transfer->ExpectedBytes() : -1;
    const uint64_t size = announced >= 0 ? static_cast<uint64_t>(announced) : text.size() + piece.size();
    if (size > maxBytes) {
      tooLarge = "the answer has " + std::string(announced >= 0 ? "" : "over ") + std::to_string(size) +
                 " bytes, more than such an answer may have (" + std::to_string(maxBytes) + ")";
      return false;
    }
    text.append(reinterpret_cast<const char*>(piece.data()), piece.size());
    return true;
  }
};

// The text of one GET of at most `maxBytes`, or the reason it failed (a network error, an HTTP
// error status, or an answer too large).
CTask<Result<std::string>> Fetch(std::string url, size_t maxBytes) {
  auto body = std::make_shared<CappedBody>();
  body->maxBytes = maxBytes;
  Engine::WebRequestOptions options;
  options.onData = [body](std::span<const uint8_t> piece) { return body->Receive(piece); };
  const std::shared_ptr<Engine::WebRequest> request = Engine::WebRequest::Get(std::move(url), std::move(options));
  body->request = request;  // the transfer starts in a later frame, so no byte is missed
  CTask<> transfer = RoutineBase::WaitForAsyncOperation(request);
  co_await transfer;
  if (!body->tooLarge.empty()) co_return Failure(body->tooLarge);
  if (request->HasError()) co_return Failure(request->Error());
  co_return std::move(body->text);
}

bool IsWebUrl(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

// An update of empty files only is whole from the start.
float Fraction(uint64_t part, uint64_t whole) {
  return whole == 0 ? 1.0f : static_cast<float>(part) / static_cast<float>(whole);
}

// The local manifest could not be written: storage that is full or read-only, which the user must
// hear of as such.
class ManifestSaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The dialog text of a step that ended with `error`.
std::string FailedStepText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ManifestSaveError&) {
    return FormatText(VerCheckLang::Version_Update_SaveError(), {std::string(AppSetting::ABFiles)});
  } catch (...) {
    return VerCheckLang::Version_Platform_Error();
  }
}

// The local manifest, or null when its text does not parse: the built-in manifest then stands in,
// so a damaged local copy costs a download instead of locking the user out.
std::shared_ptr<ABResInfo> ParseLocalManifest(std::string text) {
  try {
    return std::make_shared<ABResInfo>(std::move(text), false);
  } catch (const ManifestError& error) {
    CLog::Error(std::string("The local manifest cannot be read; the built-in one stands in: ") + error.what());
    return nullptr;
  }
}

}  // namespace

// [SECTION] The check.

CTask<> VersionCheckMgr::Check() {
  if (checkUI) {
    // A start-up that could not go on with what the last check accepted: the same screen shows a
    // check from the beginning.
    ForgetEarlierCheck();
  } else {
    PutUpScreen();
  }
  CTask<> shown = RoutineBase::WaitForNextFrame();
  co_await shown;
  SetVersion(0);
  SetTitle(VerCheckLang::CheckResInfo());
  RunStep([this] { return ValidationVersion(); });
  CTask<> complete = RoutineBase::WaitUntil([this] { return isUpdateCheckComplete; });
  co_await complete;
  // Every file is in place: nothing staged is resumed any more. Only a later download waits for
  // the clearing; the start-up goes on meanwhile.
  m_stagingCleared = ClearStagingFolder({});
  SetValue(0, true);
  SetTitle(VerCheckLang::InitRes());
  SetValue(0.8f, false);
  CTask<> settled = RoutineBase::WaitForNextFrame();
  co_await settled;
}

void VersionCheckMgr::PutUpScreen() {
  const auto* screenTemplate = Engine::BuiltinResources::Load<Engine::ObjectTemplate>(ScreenTemplate);
  if (screenTemplate == nullptr) throw std::runtime_error(std::string("the package has no ") + ScreenTemplate);
  Engine::SceneObject* screen = screenTemplate->Instantiate();
  screen->SetActive(true);
  checkUI = screen->GetComponent<VersionCheckUI>();
  if (!checkUI) throw std::runtime_error(std::string(ScreenTemplate) + " has no VersionCheckUI");
  auto* rect = screen->GetComponent<Engine::RectTransform>();
  rect->SetParent(&Mgr::UI->canvas->Owner());
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  screen->GetTransform().SetLocalScale({1, 1, 1});
}

void VersionCheckMgr::ForgetEarlierCheck() {
  ResVersion = 0;
  remoteVersion = VersionInfo{};
  remoteABRes = streamingABRes = persistentABRes = nullptr;
  needUpdateList.clear();
  totalSizeVer = downSizeVer = 0;
  isUpdateCheckComplete = false;
  downList.clear();
  m_failedStep = nullptr;
  m_pendingFiles.clear();
  SetValue(0, true);
}

CTask<> VersionCheckMgr::ValidationVersion() {
  if (!AppSetting::IsVersionCheck) {
    remoteVersion = VersionInfo{};
    CLog::Error("Not Version Check!");
  } else {
    const std::string url = VersionRequestURL(AppSetting::HTTPServerURL(), Engine::Application::Version(),
                                              AppSetting::PlatformName(), AppSetting::IsCDN, std::time(nullptr));
    CLog::Error("VersionURL:" + url);
    CTask<Result<std::string>> request = Fetch(url, MaxVersionAnswerBytes);
    const Result<std::string> answer = co_await request;
    if (!answer) {
      ReportUnreachable(url, answer.Error(), [this] { return ValidationVersion(); });
      co_return;
    }
    // Text that is no version answer throws, and RunStep offers the same retry as an empty answer.
    std::optional<VersionInfo> decoded = VersionInfo::Parse(answer.Value());
    if (!decoded) {
      ShowRetry(VerCheckLang::Version_Platform_Error(), [this] { return ValidationVersion(); });
      co_return;
    }
    remoteVersion = std::move(*decoded);
    remoteVersion.ResURL = NormaliseResURL(remoteVersion.ResURL);
    AppSetting::ApkState = remoteVersion.ApkState;
    AppSetting::IsForcedUpdate = remoteVersion.IsForcedUpdate;
    AppSetting::ServState = remoteVersion.ServState;
    AppSetting::HTTPLoginURL = remoteVersion.LoginUrl;
  }

  const std::optional<std::string_view> required =
      remoteVersion.AppVersion.empty() ? std::nullopt : std::optional<std::string_view>(remoteVersion.AppVersion);
  if (AppSetting::IsForcedUpdate && CompareAppVersions(Engine::Application::Version(), required) < 0) {
    const std::string downloadPage = remoteVersion.AppDownloadURL;
    checkUI->Confirm(
        [downloadPage] {
          if (!downloadPage.empty()) Engine::Application::OpenURL(downloadPage);
          Utils::ApplicationQuit();
        },
        nullptr, VerCheckLang::Version_Low(), VerCheckLang::ErrorTitle(), true);
    co_return;
  }

  CTask<> local = loadPersistentABFiles();
  co_await local;
  if (persistentABRes) {
    SetVersion(persistentABRes->Version);
    if (persistentABRes->Version >= remoteVersion.ResVersion) {
      SetComplate(*persistentABRes);
      co_return;
    }
  }
  RunStep([this] { return loadRemoteABFiles(); });
}

void VersionCheckMgr::SetComplate(ABResInfo& abRes) {
  ResVersion = abRes.Version;
  auto& locations = AssetBundles::AssetBundleManager::assetBundleURL;
  for (const ABResFile& file : abRes.dicFileInfo) {
    const std::string base = file.isStreaming ? AppSetting::StreamingAssetsURL() : AppSetting::PersistentDataURL();
    if (!locations.emplace(file.File, std::string(base).append(file.File)).second)
      throw std::logic_error("the bundle " + std::string(file.File) + " is registered twice");
  }
  for (const auto& manifest : {remoteABRes, streamingABRes, persistentABRes}) {
    if (manifest) manifest->Dispose();
  }
  isUpdateCheckComplete = true;
}

void VersionCheckMgr::RunStep(std::function<CTask<>()> step) {
  const Engine::Ref<VersionCheckMgr> self = this;
  Mgr::Task->Run(step(), [self, step](const std::exception_ptr& error) {
    if (!error || !self) return;  // a plain stop: the application is ending
    CLog::Error("Version check: " + Engine::Log::DescribeException(error));
    // The dialog starts tasks of its own, which the stopping task cannot own: it opens in the
    // next update.
    self->m_failedStep = step;
    self->m_failedStepText = FailedStepText(error);
  });
}

void VersionCheckMgr::OnUpdate() {
  if (!m_failedStep) return;
  std::function<CTask<>()> step = std::move(m_failedStep);
  m_failedStep = nullptr;
  ShowRetry(std::move(m_failedStepText), std::move(step));
}

void VersionCheckMgr::ShowRetry(std::string content, std::function<CTask<>()> step) {
  checkUI->Confirm([this, step = std::move(step)] { RunStep(step); }, nullptr, std::move(content),
                   VerCheckLang::ErrorTitle(), true);
}

void VersionCheckMgr::ReportUnreachable(const std::string& url, const std::string& error,
                                        std::function<CTask<>()> step) {
  CLog::Error("URL Error[" + url + "]:" + error + " ");
  // A wrong address and a missing file read alike in the text: the detail line says which.
  ShowRetry(VerCheckLang::Request_Version_Error() + "\n" + error, std::move(step));
}

CTask<bool> VersionCheckMgr::CheckRemoteUpdate() {
  std::string url = AppSetting::HTTPServerURL() + std::string(AppSetting::VersionFile);
  if (!AppSetting::IsCDN) url += "?t=" + UniversalSortableLocalTime(std::time(nullptr));
  CTask<Result<std::string>> request = Fetch(url, MaxVersionAnswerBytes);
  const Result<std::string> list = co_await request;
  if (!list) co_return false;
  co_return ForcesNewerResources(list.Value(), AppSetting::PlatformName(), ResVersion);
}

// [SECTION] Manifests.

CTask<> VersionCheckMgr::loadStreamingABFiles() {
  CTask<Result<std::string>> request = Fetch(AppSetting::StreamingAssetsURL() + std::string(AppSetting::ABFiles), MaxManifestBytes);
  Result<std::string> builtIn = co_await request;
  if (!builtIn) {
    CLog::Error("Load StreamingAssets Error:" + builtIn.Error());
    co_return;
  }
  streamingABRes = std::make_shared<ABResInfo>(std::move(builtIn).Value(), true);
}

CTask<> VersionCheckMgr::loadPersistentABFiles() {
  CTask<> builtIn = loadStreamingABFiles();
  co_await builtIn;
  if (streamingABRes && streamingABRes->Version >= remoteVersion.ResVersion) {
    persistentABRes = streamingABRes;
    CLog::Error("Use StreamingABFiles");
    co_return;
  }
  CTask<Result<std::string>> request = Fetch(AppSetting::PersistentDataURL() + std::string(AppSetting::ABFiles), MaxManifestBytes);
  Result<std::string> local = co_await request;
  if (local) persistentABRes = ParseLocalManifest(std::move(local).Value());
  if (persistentABRes) co_return;
  CTask<> again = loadStreamingABFiles();
  co_await again;
  persistentABRes = streamingABRes;
}

CTask<Result<std::string>> VersionCheckMgr::FetchRemoteManifest(std::string url) {
  // Bundles come from the same place; a local file posing as the server is refused.
  if (!IsWebUrl(url)) co_return Failure("the version answer names no web server in ResURL");
  CTask<Result<std::string>> request = Fetch(url, MaxManifestBytes);
  Result<std::string> manifest = co_await request;
  if (!manifest) co_return manifest;

  const ManifestTrustSettings trust = ManifestTrustSettings::FromPackage();
  if (!IsManifestSignatureRequired(trust, url)) co_return manifest;
  CTask<Result<std::string>> signatureRequest = Fetch(url + ".sig", MaxSignatureBytes);
  const Result<std::string> signature = co_await signatureRequest;
  if (!signature) co_return Failure("no signature: " + signature.Error());
  const Result<> check = CheckManifestSignature(manifest.Value(), signature.Value(), trust.publicKeyHex);
  if (!check) co_return Failure("the manifest's signature is not valid: " + check.Error());
  co_return manifest;
}

CTask<> VersionCheckMgr::loadRemoteABFiles() {
  const std::string url = remoteVersion.ResURL + std::string(AppSetting::ABFiles);
  CTask<Result<std::string>> request = FetchRemoteManifest(url);
  Result<std::string> manifest = co_await request;
  if (!manifest) {
    ReportUnreachable(url, manifest.Error(), [this] { return loadRemoteABFiles(); });
    co_return;
  }
  remoteABRes = std::make_shared<ABResInfo>(std::move(manifest).Value(), false);
  DownloadQueue queue = CompareManifests(*remoteABRes, persistentABRes.get(), PersistentFileExists);
  needUpdateList = std::move(queue.needUpdateList);
  totalSizeVer = queue.totalSizeVer;
  downSizeVer += queue.currentSizeVer;
  m_pendingFiles.assign(remoteABRes->dicFileInfo.size(), false);
  for (const ABResFile* file : needUpdateList) m_pendingFiles[remoteABRes->dicFileInfo.IndexOf(*file)] = true;

  if (needUpdateList.empty()) {
    // Nothing to fetch: the local manifest stays as it is on disk and is the one registered.
    SetComplate(persistentABRes ? *persistentABRes : *remoteABRes);
    co_return;
  }
  CLog::Error("需要更新资源数：" + std::to_string(needUpdateList.size()));
  OfferDownload();
}

void VersionCheckMgr::OfferDownload() {
  const uint64_t needed = totalSizeVer - downSizeVer;
  // A download that cannot fit would only fail file by file: the user hears of it first.
  if (const std::optional<uint64_t> free = FreeSpace(AppSetting::PersistentDataPath()); free && *free < needed) {
    CLog::Error("Not enough free space for the update: " + std::to_string(needed) + " bytes needed, " +
                std::to_string(*free) + " free");
    checkUI->Confirm([this] { OfferDownload(); }, nullptr,
                     FormatText(VerCheckLang::Version_Update_SpaceError(), {getSizeString(needed), getSizeString(*free)}),
                     VerCheckLang::ErrorTitle(), true);
    return;
  }
  checkUI->Confirm([this] { RunStep([this] { return updateABFile(); }); }, [] { Utils::ApplicationQuit(); },
                   FormatText(VerCheckLang::Version_Update_Confirm_Content(), {getSizeString(needed)}),
                   VerCheckLang::Version_Update_Confirm_Title(), false);
}

std::optional<uint64_t> VersionCheckMgr::FreeSpace(std::filesystem::path folder) {
  // The data folder may not exist yet: its nearest existing parent is on the same storage.
  std::error_code error;
  while (!std::filesystem::exists(folder, error) && folder.has_relative_path()) folder = folder.parent_path();
  const std::filesystem::space_info space = std::filesystem::space(folder, error);
  if (error) return std::nullopt;
  return space.available;
}

bool VersionCheckMgr::PersistentFileExists(std::string_view file) {
  std::error_code error;
  return std::filesystem::is_regular_file(BundlePath(AppSetting::PersistentDataPath(), file), error);
}

std::future<void> VersionCheckMgr::saveABFileInfo(bool isAllUpdate) {
  // Syncing to disk may wait for the write-back of a large bundle, and the text of 50 000 entries
  // takes milliseconds: both happen on the saving thread. It reads the manifests, which nothing
  // changes while the download runs (and every save is awaited before the check ends), and a copy
  // of the pending flags as they are now.
  std::optional<PendingFiles> pending;
  if (!isAllUpdate) pending = m_pendingFiles;
  const int32_t version = isAllUpdate ? remoteABRes->Version : 0;
  std::filesystem::path folder = AppSetting::PersistentDataPath();  // read here, not on the thread
  return std::async(std::launch::async, [remote = remoteABRes, local = persistentABRes, version, pending = std::move(pending),
                                         folder = std::move(folder)] {
    try {
      const std::string text = SavedManifestText(*remote, version, local.get(), pending ? &*pending : nullptr);
      std::filesystem::create_directories(folder);
      Engine::Files::WriteAtomically(folder / AppSetting::ABFiles, text);
    } catch (const std::exception& error) {
      throw ManifestSaveError(std::string("cannot save the local manifest: ") + error.what());
    }
  });
}

std::future<void> VersionCheckMgr::ClearStagingFolder(std::unordered_set<std::string> keep) {
  std::filesystem::path staging = std::filesystem::path(AppSetting::PersistentDataPath()) / StagingFolder;
  return std::async(std::launch::async, [staging = std::move(staging), keep = std::move(keep)] {
    std::error_code error;
    if (keep.empty()) {
      std::filesystem::remove_all(staging, error);
    } else {
      // Links are removed, never followed.
      for (auto entry = std::filesystem::recursive_directory_iterator(staging, error);
           !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        if (entry->is_directory(error) && !entry->is_symlink(error)) continue;
        std::string name = entry->path().lexically_relative(staging).generic_string();
        if (name.ends_with(ResumeRecordSuffix)) name.resize(name.size() - ResumeRecordSuffix.size());
        if (!keep.contains(name)) std::filesystem::remove(entry->path(), error);
      }
      if (error == std::errc::no_such_file_or_directory) error.clear();
    }
    if (error) CLog::Error("Cannot remove the files of earlier downloads in " + staging.string() + ": " + error.message());
  });
}

// [SECTION] The download.

CTask<> VersionCheckMgr::updateABFile() {
  SetTitle(FormatText(VerCheckLang::Version_Update(), {getSizeString(downSizeVer), getSizeString(totalSizeVer), "0K"}));
  SetValue(Fraction(downSizeVer, totalSizeVer), true);
  // Workers of an attempt that ended with an error keep their entries; a retry goes on with them.
  if (downList.empty()) {
    const size_t workers = std::min(AppSetting::DownloadWorkers(), needUpdateList.size());
    // A worker's dialog-worthy failures open this screen's error dialog, while there is one.
    const Engine::Ref<VersionCheckMgr> self = this;
    const ABDownLoad::ErrorDialog showError = [self](std::string content) {
      if (self) self->ShowError(std::move(content));
    };
    for (size_t i = 0; i < workers; ++i) downList.push_back(std::make_shared<ABDownLoad>(remoteVersion.ResURL, showError));
  }
  CTask<> earlierCleared = WaitUntilReady(m_stagingCleared);
  co_await earlierCleared;
  if (m_stagingCleared.valid()) m_stagingCleared.get();
  // What earlier runs staged goes, except the files this download may go on from.
  std::unordered_set<std::string> resumable;
  for (const ABResFile& file : remoteABRes->dicFileInfo) {
    if (m_pendingFiles[remoteABRes->dicFileInfo.IndexOf(file)]) resumable.emplace(file.File);
  }
  std::future<void> clearing = ClearStagingFolder(std::move(resumable));
  CTask<> cleared = WaitUntilReady(clearing);
  co_await cleared;
  clearing.get();
  // Before the first file is renamed over its old one, the manifest on disk stops vouching for
  // every file this download replaces.
  std::future<void> saving = saveABFileInfo(false);
  CTask<> entriesWithdrawn = WaitUntilReady(saving);
  co_await entriesWithdrawn;
  saving.get();

  uint64_t loadCompleteSize = 0;
  const bool toAllIdleWorkers = AppSetting::DownloadToAllIdleWorkers();
  DownloadSpeedSampler speed(Engine::Time::RealtimeSinceStartup());
  InterimSavePolicy interimSave;

  while (true) {
    uint64_t loadingSize = 0;
    for (size_t index = downList.size(); index-- > 0;) {
      ABDownLoad& worker = *downList[index];
      if (!worker.IsCanDownload()) {
        loadingSize += worker.ByteDownloaded();
        continue;
      }
      if (worker.IsDownload()) {
        interimSave.FileArrived();
        loadCompleteSize += worker.ByteDownloaded();
        if (const ABResFile* arrived = remoteABRes->dicFileInfo.Find(worker.Entry().File)) {
          m_pendingFiles[remoteABRes->dicFileInfo.IndexOf(*arrived)] = false;
        }
      }
      if (needUpdateList.empty()) {
        downList.erase(downList.begin() + static_cast<std::ptrdiff_t>(index));
        break;
      }
      const ABResFile entry = *needUpdateList.front();
      needUpdateList.pop_front();
      Tasks::CTaskExtension::Run(worker.DownloadAsync(entry, false));
      if (toAllIdleWorkers) continue;
      CTask<> handedOut = RoutineBase::WaitForNextFrame();
      co_await handedOut;
    }

    const uint64_t done = loadCompleteSize + loadingSize + downSizeVer;
    if (speed.Update(Engine::Time::RealtimeSinceStartup(), done) &&
        interimSave.SaveAtSample(!downList.empty(), IsBusy(saving))) {
      if (saving.valid()) saving.get();  // rethrows a failed save
      saving = saveABFileInfo(false);
    }
    SetTitle(FormatText(VerCheckLang::Version_Update(),
                        {getSizeString(done), getSizeString(totalSizeVer), getSizeString(speed.ShownBytes())}));
    SetValue(Fraction(done, totalSizeVer), false);
    if (onDownloadProgress) onDownloadProgress(done);
    CTask<> pass = RoutineBase::WaitForNextFrame();
    co_await pass;
    if (downList.empty()) break;
  }

  CTask<> interimSaved = WaitUntilReady(saving);
  co_await interimSaved;
  if (saving.valid()) saving.get();
  saving = saveABFileInfo(true);
  CTask<> saved = WaitUntilReady(saving);
  co_await saved;
  saving.get();
  SetTitle(VerCheckLang::Version_Update_Complate());
  SetValue(1, false);
  CTask<> shown = RoutineBase::WaitForSeconds(0.5f);
  co_await shown;
  SetComplate(*remoteABRes);
}

size_t VersionCheckMgr::BusyWorkers() const {
  return static_cast<size_t>(std::count_if(downList.begin(), downList.end(), [](const auto& worker) { return !worker->IsCanDownload(); }));
}

// [SECTION] The screen.

void VersionCheckMgr::ShowError(std::string error) { checkUI->Confirm(nullptr, nullptr, std::move(error), {}, true); }

void VersionCheckMgr::SetTitle(std::string title) {
  if (checkUI) checkUI->txtInfo->SetText(std::move(title));
}

void VersionCheckMgr::SetValue(float val, bool immediately) {
  if (!checkUI) return;
  Engine::Tweens::KillAll(checkUI.Get());
  Engine::Slider* bar = checkUI->sliderProg.Get();
  // A newer target replaces the bar's running animation rather than racing it.
  Engine::Tweens::KillAll(bar);
  if (immediately) {
    bar->SetValue(val);
    return;
  }
  const float current = bar->Value();
  if (val != 0 && val < current) return;
  const Engine::Ref<Engine::Slider> target = bar;
  Engine::Tweens::Value(
      bar, [target] { return target ? target->Value() : 0.0f; },
      [target](float value) {
        if (target) target->SetValue(value);
      },
      val, val - current);
}

void VersionCheckMgr::SetVersion(int32_t resVersion) {
  if (!checkUI) return;
  std::string text = Engine::Application::Version();
  if (resVersion > 0) text += "." + std::to_string(resVersion);
  checkUI->txtVersion->SetText(std::move(text));
}

void VersionCheckMgr::SetInfo(std::string title, float val) {
  SetTitle(std::move(title));
  SetValue(val, false);
}

CTask<> VersionCheckMgr::Close() {
  SetValue(1, false);
  CTask<> pause = RoutineBase::WaitForSeconds(0.3f);
  co_await pause;
  if (checkUI) {
    CTask<> fade = Mgr::UI->UIAnim(&checkUI->Owner(), EUIAnim::FadeOut);
    co_await fade;
  }
  Dispose();
}

void VersionCheckMgr::Dispose() {
  BaseMgr::Dispose();
  if (checkUI) Engine::SceneObject::Destroy(&checkUI->Owner());
  checkUI = {};
}

}  // namespace Veltra

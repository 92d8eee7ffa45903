#include "update/ab_download.h"

#include <exception>
#include <future>
#include <optional>

#include "background_work.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/managers.h"
#include "streamed_file.h"
#include "tasks/waits.h"
#include "update/bundle_name.h"
#include "update/text_format.h"
#include "update/ver_check_lang.h"

namespace Veltra {
namespace {

using Tasks::CTask;
using Tasks::RoutineBase;

// Where one attempt's bytes go. The file is made when the first bytes arrive, so that a request
// exists (and the worker counts as busy) whatever happens; a failure to make or write it ends the
// transfer and is kept here to tell it from a network error.
struct Receiver {
  std::filesystem::path target;
  std::optional<StreamedFile> file;
  std::string saveError;

  bool Open() {
    if (file) return true;
    try {
      file.emplace(target);
      return true;
    } catch (const std::exception& error) {
      saveError = error.what();
      return false;
    }
  }
  bool Receive(std::span<const uint8_t> piece) {
    if (!Open()) return false;
    try {
      file->Append(piece);
      return true;
    } catch (const std::exception& error) {
      saveError = error.what();
      return false;
    }
  }
};

}  // namespace

ABDownLoad::ABDownLoad(std::string rooturl, ErrorDialog showError)
    : rootURL(std::move(rooturl)), m_showError(std::move(showError)) {}

ABDownLoad::~ABDownLoad() = default;

uint64_t ABDownLoad::ByteDownloaded() const {
  if (!request || request->Progress() == 0) return 0;
  return request->DownloadedBytes();
}

CTask<> ABDownLoad::DownloadAsync(ABResFile file, bool isReLoad) {
  const std::shared_ptr<ABDownLoad> self = shared_from_this();
  isDownload = false;
  ABFile = std::move(file);
  if (!isReLoad) downErrorNum = 0;

  const std::string url = rootURL + ABFile.File;
  auto receiver = std::make_shared<Receiver>();
  receiver->target = BundlePath(AppSetting::PersistentDataPath(), ABFile.File);
  Engine::WebRequestOptions options;
  options.onData = [receiver](std::span<const uint8_t> piece) { return receiver->Receive(piece); };
  request = Engine::WebRequest::Get(url, std::move(options));
  CTask<> transfer = RoutineBase::WaitForAsyncOperation(request);
  co_await transfer;

  if (receiver->saveError.empty() && request->HasError()) {
    receiver->file.reset();  // the next attempt starts its temporary file afresh
    CLog::Error("DownLoad Error:" + url + "  " + request->Error());
    ++downErrorNum;
    CTask<> retry = RetryLater();
    co_await retry;
    if (downErrorNum >= FailuresPerDialog) {
      downErrorNum = 0;
      if (m_showError) m_showError(FormatText(VerCheckLang::Version_Update_Error(), {ABFile.File}));
    }
    co_return;
  }
  // A write that failed ended the transfer; an empty file sends no bytes, so it is made here.
  if (!receiver->saveError.empty() || !receiver->Open()) {
    receiver->file.reset();
    CTask<> retry = RetryAfterSaveFailure(receiver->saveError);
    co_await retry;
    co_return;
  }

  const std::string digest = receiver->file->FinishDigest();
  if (digest != ABFile.MD5) {
    receiver->file.reset();
    if (++downErrorNum >= FailuresPerDialog) {
      downErrorNum = 0;
      if (m_showError) m_showError(FormatText(VerCheckLang::Version_Update_MD5Error(), {ABFile.File}));
    }
    CLog::Error("文件MD5值错误 配置MD5:" + ABFile.MD5 + "  实际下载MD5:" + digest);
    CTask<> retry = RetryLater();
    co_await retry;
    co_return;
  }

  std::future<std::string> committing = receiver->file->Commit();
  CTask<> committed = WaitUntilReady(committing);
  co_await committed;
  const std::string commitError = committing.get();
  if (!commitError.empty()) {
    CTask<> retry = RetryAfterSaveFailure(commitError);
    co_await retry;
    co_return;
  }
  isDownload = true;
}

CTask<> ABDownLoad::RetryAfterSaveFailure(const std::string& error) {
  CLog::Error("文件保存失败！！！！" + ABFile.File + "\n" + error);
  CTask<> retry = RetryLater();
  co_await retry;
}

CTask<> ABDownLoad::RetryLater() {
  const std::shared_ptr<ABDownLoad> self = shared_from_this();
  CTask<> pause = RoutineBase::WaitForSeconds(RetryDelaySeconds);
  co_await pause;
  Tasks::CTaskExtension::Run(DownloadAsync(ABFile, true));
}

}  // namespace Veltra

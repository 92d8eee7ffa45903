#include "update/ab_download.h"

#include <exception>
#include <future>
#include <optional>

#include "background_work.h"
#include "download_resume.h"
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
// transfer and is kept here to tell it from a network error. A body that is not the entry's size
// ends the transfer too, before it can fill the device, and counts as a network error.
//
// An attempt that goes on from an earlier one's staging file (`resumeFrom` bytes, asked for with a
// Range request) appends to it when the answer is that range, and starts it afresh when the server
// sends the whole file instead. Once the answer names a validator, the staging file is kept should
// the attempt end early, with a record for the next attempt to resume from.
struct Receiver {
  std::filesystem::path folder;
  std::filesystem::path target;
  std::filesystem::path staging;
  std::string md5;
  uint64_t size = 0;
  std::weak_ptr<Engine::WebRequest> request;
  uint64_t received = 0;
  uint64_t resumeFrom = 0;
  bool started = false;
  std::unique_ptr<StreamedFile> file;
  // Bytes the staging file holds: what the bar counts for a busy worker.
  std::shared_ptr<uint64_t> stored;
  std::string saveError;
  std::string sizeError;
  // Once every byte of the entry is in, its digest; when that matches the entry's, the file goes
  // to disk at once, while curl is still winding the transfer up, so that the commit is usually
  // done by the time the worker hears that the request ended.
  std::string expectedDigest;
  std::string digest;
  std::future<std::string> committing;

  // Discards the attempt's staging file, so that the next attempt starts afresh.
  void Drop() {
    if (file) file->Discard();
    file.reset();
    RemoveResumeRecord(staging);
    *stored = 0;
  }
  // Ends the attempt; a staging file kept for resuming stays for the next.
  void Suspend() {
    file.reset();
    *stored = 0;
  }

  bool WithinSize(size_t piece) {
    const std::shared_ptr<Engine::WebRequest> transfer = request.lock();
    const int64_t announced = transfer ? transfer->ExpectedBytes() : -1;
    if (announced >= 0 && static_cast<uint64_t>(announced) != size - resumeFrom) {
      sizeError = "the server announces " + std::to_string(announced) + " bytes for " +
                  (resumeFrom > 0 ? "the last " + std::to_string(size - resumeFrom) + " bytes of " : "") + "an entry of " +
                  std::to_string(size);
      return false;
    }
    received += piece;
    if (received > size) sizeError = "more than the entry's " + std::to_string(size) + " bytes arrived";
    return received <= size;
  }

  bool Open() {
    if (file) return true;
    try {
      file = std::make_unique<StreamedFile>(folder, target, staging);
      return true;
    } catch (const std::exception& error) {
      saveError = error.what();
      return false;
    }
  }
  // The first piece: the answer says whether it continues the staged bytes, and what validates it.
  bool Start() {
    started = true;
    const std::shared_ptr<Engine::WebRequest> transfer = request.lock();
    const bool continues = resumeFrom > 0 && transfer && transfer->ResponseCode() == 206 &&
                           ContinuesAt(transfer->ResponseHeader("Content-Range"), resumeFrom);
    try {
      if (resumeFrom > 0 && !continues) {
        file->Restart();  // the whole file after all
        resumeFrom = 0;
        *stored = 0;
      }
      received = resumeFrom;
      if (!Open()) return false;
      std::string validator(transfer ? transfer->ResponseHeader("ETag") : std::string_view());
      if (validator.empty() && transfer) validator = transfer->ResponseHeader("Last-Modified");
      if (validator.empty()) return true;
      WriteResumeRecord(staging, {validator, md5, size});
      file->KeepForResume();
      return true;
    } catch (const std::exception& error) {
      saveError = error.what();
      return false;
    }
  }
  void CommitWhenVerified() {
    digest = file->FinishDigest();
    if (digest == expectedDigest) committing = file->Commit();
  }
  bool Receive(std::span<const uint8_t> piece) {
    if (!started && !Start()) return false;
    if (!WithinSize(piece.size()) || !Open()) return false;
    try {
      file->Append(piece);
      *stored += piece.size();
      if (received == size) CommitWhenVerified();
      return true;
    } catch (const std::exception& error) {
      saveError = error.what();
      return false;
    }
  }
};

// The staging file an earlier attempt left for this entry (`record` says so), opened and hashed on
// a thread of its own; null when there is none to go on from.
std::future<std::unique_ptr<StreamedFile>> OpenResumable(const Receiver& receiver) {
  return std::async(std::launch::async, [folder = receiver.folder, target = receiver.target, staging = receiver.staging,
                                         size = receiver.size]() -> std::unique_ptr<StreamedFile> {
    try {
      auto file = std::make_unique<StreamedFile>(StreamedFile::ResumeTag{}, folder, target, staging);
      if (file->Size() > 0 && file->Size() < size) return file;
      file->Discard();
    } catch (const std::exception&) {
      // no staging file of ours: the attempt starts afresh
    }
    return nullptr;
  });
}

}  // namespace

ABDownLoad::ABDownLoad(std::string rooturl, ErrorDialog showError)
    : rootURL(std::move(rooturl)), m_showError(std::move(showError)) {}

ABDownLoad::~ABDownLoad() = default;

uint64_t ABDownLoad::ByteDownloaded() const {
  if (!request || request->Progress() == 0) return 0;
  return *m_storedBytes;
}

CTask<> ABDownLoad::DownloadAsync(ABResFile file, bool isReLoad) {
  const std::shared_ptr<ABDownLoad> self = shared_from_this();
  isDownload = false;
  ABFile = std::move(file);
  if (!isReLoad) downErrorNum = 0;

  const std::string url = BundleURL(rootURL, ABFile.File);
  auto receiver = std::make_shared<Receiver>();
  receiver->folder = AppSetting::PersistentDataPath();
  receiver->target = BundlePath(receiver->folder, ABFile.File);
  receiver->staging = StagingPath(receiver->folder, ABFile.File);
  receiver->md5 = ABFile.MD5;
  receiver->size = ABFile.Size;
  receiver->expectedDigest = ABFile.MD5;
  m_storedBytes = std::make_shared<uint64_t>(0);
  receiver->stored = m_storedBytes;
  Engine::WebRequestOptions options;
  const std::optional<ResumeRecord> record = ReadResumeRecord(receiver->staging);
  if (record && record->md5 == ABFile.MD5 && record->size == ABFile.Size) {
    std::future<std::unique_ptr<StreamedFile>> resumable = OpenResumable(*receiver);
    CTask<> opened = WaitUntilReady(resumable);
    co_await opened;
    receiver->file = resumable.get();
  }
  if (receiver->file) {
    receiver->resumeFrom = receiver->file->Size();
    *m_storedBytes = receiver->resumeFrom;
    options.headers = {{"Range", "bytes=" + std::to_string(receiver->resumeFrom) + "-"}, {"If-Range", record->validator}};
  } else {
    RemoveResumeRecord(receiver->staging);
  }
  options.onData = [receiver](std::span<const uint8_t> piece) { return receiver->Receive(piece); };
  request = Engine::WebRequest::Get(url, std::move(options));
  receiver->request = request;  // the transfer starts in a later frame, so no byte is missed
  CTask<> transfer = RoutineBase::WaitForAsyncOperation(request);
  co_await transfer;
  // A commit that started with the last bytes must end before its staging file may go.
  if (IsBusy(receiver->committing)) {
    CTask<> earlyCommit = WaitUntilReady(receiver->committing);
    co_await earlyCommit;
  }

  if (receiver->saveError.empty() && request->HasError()) {
    // Bytes of a body of the wrong size are no part of the file, nor are bytes past the end of the
    // server's file (416: a range it cannot satisfy); a broken connection's are.
    if (receiver->sizeError.empty() && request->ResponseCode() != 416)
      receiver->Suspend();
    else
      receiver->Drop();
    CLog::Error("DownLoad Error:" + url + "  " + (receiver->sizeError.empty() ? request->Error() : receiver->sizeError));
    ++downErrorNum;
    CTask<> retry = RetryLater();
    co_await retry;
    if (downErrorNum >= FailuresPerDialog) {
      downErrorNum = 0;
      if (m_showError) m_showError(FormatText(VerCheckLang::Version_Update_Error(), {std::string(ABFile.File)}));
    }
    co_return;
  }
  // A write that failed ended the transfer; an empty file sends no bytes, so it is made here.
  if (!receiver->saveError.empty() || (!receiver->started && !receiver->Start())) {
    receiver->Drop();
    CTask<> retry = RetryAfterSaveFailure(receiver->saveError);
    co_await retry;
    co_return;
  }

  const std::string digest = receiver->digest.empty() ? receiver->file->FinishDigest() : receiver->digest;
  if (digest != ABFile.MD5) {
    receiver->Drop();
    if (++downErrorNum >= FailuresPerDialog) {
      downErrorNum = 0;
      if (m_showError) m_showError(FormatText(VerCheckLang::Version_Update_MD5Error(), {std::string(ABFile.File)}));
    }
    CLog::Error("文件MD5值错误 配置MD5:" + std::string(ABFile.MD5) + "  实际下载MD5:" + digest);
    CTask<> retry = RetryLater();
    co_await retry;
    co_return;
  }

  std::future<std::string> committing = receiver->committing.valid() ? std::move(receiver->committing) : receiver->file->Commit();
  if (IsBusy(committing)) {
    CTask<> committed = WaitUntilReady(committing);
    co_await committed;
  }
  const std::string commitError = committing.get();
  if (!commitError.empty()) {
    receiver->Drop();
    CTask<> retry = RetryAfterSaveFailure(commitError);
    co_await retry;
    co_return;
  }
  RemoveResumeRecord(receiver->staging);
  isDownload = true;
}

CTask<> ABDownLoad::RetryAfterSaveFailure(const std::string& error) {
  CLog::Error("文件保存失败！！！！" + std::string(ABFile.File) + "\n" + error);
  // Storage that is full or read-only stays so until the user acts: tell them as often as of a
  // failing network.
  if (++downErrorNum >= FailuresPerDialog) {
    downErrorNum = 0;
    if (m_showError) m_showError(FormatText(VerCheckLang::Version_Update_SaveError(), {std::string(ABFile.File)}));
  }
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

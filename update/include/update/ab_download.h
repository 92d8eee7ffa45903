#pragma once
// One download worker of the resource update: fetches one manifest entry from the resource server,
// checks its MD5 digest and puts the file into persistent storage, retrying every 2 seconds until
// it succeeds. Every fifth failed attempt of an entry, whether the network, the digest or the
// storage failed, shows an error dialog saying which.
//
// The body never sits in memory: it is hashed as it arrives and streamed into a staging file
// (StagingPath, update/bundle_name.h), which replaces the target only once the digest matches and
// the bytes are on disk. A run killed at any moment leaves the old file or the new one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/web_request.h"
#include "tasks/ctask.h"
#include "update/ab_res_info.h"

namespace Veltra {

class ABDownLoad : public std::enable_shared_from_this<ABDownLoad> {
 public:
  // Failed attempts of one entry between two error dialogs.
  static constexpr int32_t FailuresPerDialog = 5;
  static constexpr float RetryDelaySeconds = 2;

  // Shows an error dialog with `content`: how the worker tells its owner of failures a user must
  // hear of (every fifth failed attempt), when set. The worker knows nothing of the screen that
  // shows them.
  using ErrorDialog = std::function<void(std::string content)>;

  ABDownLoad(std::string rooturl, ErrorDialog showError);
  ~ABDownLoad();

  // Bytes the current attempt has received and stored; 0 before it has any, and once its staging
  // file is discarded (a failed write, a network error, a wrong digest).
  [[nodiscard]] uint64_t ByteDownloaded() const;
  // Idle or finished: the worker may take a new entry.
  [[nodiscard]] bool IsCanDownload() const { return isDownload || !request; }
  [[nodiscard]] bool IsDownload() const { return isDownload; }
  [[nodiscard]] const ABResFile& Entry() const { return ABFile; }

  // One attempt at fetching `file` into AppSetting::PersistentDataPath(). Completes after the
  // attempt; a failed one has by then started the next attempt as a root task of its own. Keeps
  // the worker alive while it runs, so the worker must be owned by a shared_ptr.
  Tasks::CTask<> DownloadAsync(ABResFile file, bool isReLoad = false);

 private:
  // Logs a failed write and tries again later; every fifth failure of the entry (of any kind)
  // shows the storage dialog.
  Tasks::CTask<> RetryAfterSaveFailure(const std::string& error);
  // Starts the next attempt at the current entry after the retry delay.
  Tasks::CTask<> RetryLater();

  std::shared_ptr<Engine::WebRequest> request;
  bool isDownload = false;
  ABResFile ABFile;
  std::string rootURL;
  int32_t downErrorNum = 0;
  ErrorDialog m_showError;
  // Bytes the current attempt's staging file holds.
  std::shared_ptr<uint64_t> m_storedBytes = std::make_shared<uint64_t>(0);
};

}  // namespace Veltra

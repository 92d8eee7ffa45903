#pragma once
// The engine's download handle for bundle files: a plain download, or one through the bundle
// cache keyed by content hash.
//
// A cached download looks for "<persistent data>/BundleCache/<hash>" first. When the file is
// there and reads as a bundle, it is loaded from it without any request: a copy is checked against
// its hash once, when it is stored (atomically), and trusted afterwards. Otherwise (an unreadable
// copy is deleted first) the file is downloaded, its MD5 checked against the hash, stored in the
// cache and loaded from there. A download whose bytes do not match stores nothing.
//
// The work runs in later frames, never inside Plain or Cached, and the operation completes then;
// the cached copy is opened on the bundle-read worker, off the main thread. ReadAhead names assets
// whose payloads that same read takes along, so that loading them once the bundle is there needs
// no read of its own and completes in the frame that asks.
// Whoever starts a download keeps it: dropping the handle before it is done cancels it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/assets/asset.h"
#include "engine/core/async_operation.h"
#include "engine/core/ref.h"
#include "engine/core/result.h"

namespace Engine {

class AssetBundle;

class BundleDownload : public AsyncOperation {
 public:
  // Needs a running Player.
  static std::shared_ptr<BundleDownload> Plain(std::string url, std::string bundleName);
  // `contentHash` is the bundle file's MD5 in hexadecimal (either case).
  static std::shared_ptr<BundleDownload> Cached(std::string url, std::string bundleName, std::string contentHash);
  ~BundleDownload() override;

  // "<persistent data>/BundleCache".
  static std::filesystem::path CacheFolder();

  const std::string& Url() const { return m_url; }
  const std::string& BundleName() const { return m_bundleName; }
  // "" unless the download failed or its bytes did not match the hash.
  const std::string& Error() const { return m_error; }
  // The loaded bundle once done without error. Null when the bytes are no valid bundle (or a
  // bundle of that name is loaded already): Error() then stays "" and the reader's reason is
  // logged as an error.
  AssetBundle* GetAssetBundle() const;
  // Done, and served from the cache without a request.
  bool CameFromCache() const { return m_cameFromCache; }
  // Has the cache read of this download take the payload of `assetName` as `type` along, when the
  // copy is in the cache and the read has not begun yet; otherwise does nothing.
  void ReadAhead(std::string assetName, AssetType type);

 private:
  struct Work;
  struct CacheLook;

  BundleDownload(std::string url, std::string bundleName, std::string contentHash);
  static std::shared_ptr<BundleDownload> Begin(std::shared_ptr<BundleDownload> download);
  std::filesystem::path CachePath() const;
  void LookInCache();
  void OnLookedInCache(CacheLook& look);
  void Download();
  void OnData(std::span<const uint8_t> chunk);
  void OnDownloaded();
  void LoadDownloaded();
  void Fail(std::string error);
  // The download is done; a bundle that did not load leaves its reason in the log, not in Error().
  void FinishLoad(const Result<AssetBundle*>& loaded);
  void Finish(AssetBundle* bundle);

  std::string m_url;
  std::string m_bundleName;
  std::string m_hash;  // lower case; "" for a plain download
  std::string m_error;
  Ref<AssetBundle> m_bundle;
  bool m_cameFromCache = false;
  std::weak_ptr<BundleDownload> m_self;
  std::unique_ptr<Work> m_work;
  std::shared_ptr<CacheLook> m_look;  // while the cache read is under way
};

}  // namespace Engine

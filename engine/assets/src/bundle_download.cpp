// A download moves through these steps, each in a later frame than the call that starts it:
//   Cached:  LookInCache (on the bundle-read worker) -> OnLookedInCache: loaded from the cache, or
//            Download -> OnDownloaded -> LoadDownloaded
//   Plain:   Download -> OnDownloaded -> LoadDownloaded
#include "engine/assets/bundle_download.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <vector>

#include "asset_store_private.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_format.h"
#include "engine/assets/content_hash.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/net/web_request.h"

namespace Engine {
struct BundleDownload::Work {
  std::shared_ptr<WebRequest> request;  // kept to the end: dropping it would cancel the transfer
  std::vector<uint8_t> bytes;
  Md5Hasher hasher;
};

// What the bundle-read worker found in the cache: whether a copy is there and, when it is, its
// reader or why it can not be read, and the payloads read ahead. The worker takes the wanted list
// once it has opened the copy; the main thread adds to it only before that.
struct BundleDownload::CacheLook {
  bool present = false;
  Result<std::shared_ptr<const BundleReader>> reader;
  std::mutex mutex;
  bool wantedTaken = false;
  std::vector<std::pair<std::string, AssetType>> wanted;
  std::vector<ReadAheadPayload> payloads;

  // On the worker.
  void ReadWanted() {
    std::vector<std::pair<std::string, AssetType>> names;
    {
      const std::lock_guard lock(mutex);
      wantedTaken = true;
      names = std::move(wanted);
    }
    if (!reader) return;
    for (const auto& [name, type] : names) {
      const BundleIndexEntry* entry = reader.Value()->Find(name, type);
      if (!entry) continue;
      try {
        payloads.push_back({entry->name, type, reader.Value()->ReadPayload(*entry)});
      } catch (const std::exception&) {
        // Left to the load itself, which reads it again and reports why it fails.
      }
    }
  }
};

BundleDownload::BundleDownload(std::string url, std::string bundleName, std::string contentHash)
    : m_url(std::move(url)), m_bundleName(std::move(bundleName)), m_hash(AsciiLower(contentHash)) {}

BundleDownload::~BundleDownload() = default;

AssetBundle* BundleDownload::GetAssetBundle() const { return m_bundle.Get(); }

std::shared_ptr<BundleDownload> BundleDownload::Plain(std::string url, std::string bundleName) {
  return Begin(std::shared_ptr<BundleDownload>(new BundleDownload(std::move(url), std::move(bundleName), "")));
}

std::shared_ptr<BundleDownload> BundleDownload::Cached(std::string url, std::string bundleName, std::string contentHash) {
  return Begin(std::shared_ptr<BundleDownload>(new BundleDownload(std::move(url), std::move(bundleName), std::move(contentHash))));
}

std::shared_ptr<BundleDownload> BundleDownload::Begin(std::shared_ptr<BundleDownload> download) {
  Internal::AssetStore::Current();  // fails clearly without a player
  download->m_self = download;
  if (download->m_hash.empty()) {
    download->Download();
  } else {
    download->LookInCache();
  }
  return download;
}

std::filesystem::path BundleDownload::CacheFolder() { return std::filesystem::path(Application::PersistentDataPath()) / "BundleCache"; }

// The hash names the file, so it must be nothing but hex digits.
std::filesystem::path BundleDownload::CachePath() const { return CacheFolder() / m_hash; }

// The cached copy is opened (its header and index read) on the bundle-read worker, so a frame that
// starts many loads from the cache never waits on the disk; what was found is taken up on the main
// thread in a later frame.
void BundleDownload::LookInCache() {
  auto look = std::make_shared<CacheLook>();
  m_look = look;
  const bool named = IsContentHash(m_hash);  // else the hash must not become a path
  Internal::AssetStore::Current().ReadOffMainThread(
      [look, named, path = CachePath(), name = m_bundleName] {
        std::error_code ignored;
        if (named && std::filesystem::is_regular_file(path, ignored)) {
          look->present = true;
          look->reader = AssetBundle::OpenFile(path, name);
        }
        look->ReadWanted();
      },
      [weak = m_self, look] {
        if (const auto self = weak.lock()) self->OnLookedInCache(*look);
      });
}

void BundleDownload::ReadAhead(std::string assetName, AssetType type) {
  if (!m_look) return;
  const std::lock_guard lock(m_look->mutex);
  if (!m_look->wantedTaken) m_look->wanted.emplace_back(std::move(assetName), type);
}

void BundleDownload::OnLookedInCache(CacheLook& look) {
  m_look.reset();
  if (!IsContentHash(m_hash)) return Fail("bundle \"" + m_bundleName + "\": \"" + m_hash + "\" is not a content hash (32 hexadecimal digits)");
  if (!look.present) return Download();
  // A cached copy was checked against its hash when it was stored, and written atomically, so it
  // is trusted as it is (hashing every copy again would make a cache hit cost several times a
  // plain read). A copy that is damaged all the same fails the reader's checks and is fetched again.
  const Result<AssetBundle*> cached =
      look.reader ? AssetBundle::Register(std::move(look.reader).Value(), m_bundleName) : Result<AssetBundle*>(Failure(look.reader.Error()));
  if (cached) {
    m_cameFromCache = true;
    cached.Value()->KeepReadAhead(std::move(look.payloads));
    return Finish(cached.Value());
  }
  Log::Warning("bundle \"" + m_bundleName + "\": the cached copy " + CachePath().string() + " cannot be read (" +
               cached.Error() + "); downloading it again");
  std::error_code ignored;
  std::filesystem::remove(CachePath(), ignored);
  Download();
}

void BundleDownload::Download() {
  WebRequestOptions options;
  options.onData = [weak = m_self](std::span<const uint8_t> chunk) {
    const auto self = weak.lock();
    if (self) self->OnData(chunk);
    return self != nullptr;
  };
  m_work = std::make_unique<Work>();  // only now: a copy served from the cache needs no digest
  m_work->request = WebRequest::Get(m_url, std::move(options));
  m_work->request->AddCompleted([weak = m_self](AsyncOperation&) {
    if (const auto self = weak.lock()) self->OnDownloaded();
  });
}

void BundleDownload::OnData(std::span<const uint8_t> chunk) {
  m_work->bytes.insert(m_work->bytes.end(), chunk.begin(), chunk.end());
  m_work->hasher.Update(chunk);
  const int64_t expected = m_work->request->ExpectedBytes();
  // Short of 1: the bundle still has to be checked and loaded.
  if (expected > 0) SetProgress(0.99f * static_cast<float>(std::min<double>(1.0, double(m_work->bytes.size()) / double(expected))));
}

void BundleDownload::OnDownloaded() {
  const WebRequest& request = *m_work->request;
  if (request.HasError()) return Fail(request.Error());  // the caller knows the bundle and the URL
  if (!m_hash.empty()) {
    const std::string actual = m_work->hasher.FinishHex();
    if (actual != m_hash) {
      m_work->bytes = {};
      return Fail("bundle \"" + m_bundleName + "\" from " + m_url + " has the MD5 " + actual + ", not the expected " + m_hash);
    }
  }
  LoadDownloaded();
}

void BundleDownload::LoadDownloaded() {
  std::vector<uint8_t> bytes = std::move(m_work->bytes);
  if (!m_hash.empty()) {
    try {
      std::filesystem::create_directories(CacheFolder());
      Files::WriteAtomically(CachePath(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      // From the cache file, so the bytes need not stay in memory.
      return FinishLoad(AssetBundle::LoadFromFile(CachePath(), m_bundleName));
    } catch (const std::exception& problem) {
      Log::Warning("bundle \"" + m_bundleName + "\": cannot store it in the bundle cache (" + problem.what() + "); loading it from memory");
    }
  }
  FinishLoad(AssetBundle::LoadFromMemory(std::move(bytes), m_bundleName));
}

void BundleDownload::FinishLoad(const Result<AssetBundle*>& loaded) {
  if (!loaded) Log::Error(loaded.Error());
  Finish(loaded ? loaded.Value() : nullptr);
}

void BundleDownload::Fail(std::string error) {
  m_error = std::move(error);
  Finish(nullptr);
}

void BundleDownload::Finish(AssetBundle* bundle) {
  m_bundle = bundle;
  Complete();
}

}  // namespace Engine

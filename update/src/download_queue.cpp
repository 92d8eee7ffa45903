#include "update/download_queue.h"

namespace Veltra {
namespace {

void Queue(DownloadQueue& queue, ABResFile& file, int32_t version) {
  file.Version = version;
  queue.needUpdateList.push_back(&file);
  queue.totalSizeVer += file.Size;
}

}  // namespace

DownloadQueue CompareManifests(ABResInfo& remote, const ABResInfo* local,
                               const std::function<bool(std::string_view file)>& persistentFileExists) {
  DownloadQueue queue;
  const int32_t version = remote.Version;
  for (ABResFile& file : remote.dicFileInfo) {
    if (local == nullptr) {
      Queue(queue, file, version);  // where the file is loaded from stays as the server lists it
      continue;
    }
    const ABResFile* known = local->dicFileInfo.Find(file.File);
    const bool changed = known != nullptr && known->MD5 != file.MD5 && version > known->Version;
    const bool missing = known != nullptr && !known->isStreaming && !persistentFileExists(known->File);
    if (known == nullptr || changed || missing) {
      file.isStreaming = false;
      Queue(queue, file, version);
    } else if (known->Version == version) {
      // Current where it is: a bundle shipped inside the package is still loaded from there.
      file.isStreaming = known->isStreaming;
      file.Version = version;
      queue.totalSizeVer += file.Size;
      queue.currentSizeVer += file.Size;
    } else {
      file.isStreaming = known->isStreaming;
      file.Version = known->Version;
    }
  }
  return queue;
}

std::string SavedManifestText(const ABResInfo& remote, int32_t headerVersion, const ABResInfo* local,
                              const PendingFiles* pending) {
  std::string text = std::to_string(headerVersion) + "|" + remote.VersionData + "\n";
  // About the size of each line, so that a manifest of 50 000 entries is written without regrowing.
  text.reserve(text.size() + remote.dicFileInfo.size() * 80);
  for (const ABResFile& file : remote.dicFileInfo) {
    const ABResFile* written = &file;
    if (pending != nullptr && (*pending)[remote.dicFileInfo.IndexOf(file)]) {
      written = local ? local->dicFileInfo.Find(file.File) : nullptr;
      if (written == nullptr || !written->isStreaming) continue;
    }
    written->AppendFileString(text);
    text += '\n';
  }
  return text;
}

}  // namespace Veltra

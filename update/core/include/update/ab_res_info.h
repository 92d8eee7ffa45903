#pragma once
// The resource manifest ABFiles.txt in memory: `ABResInfo` holds the header and the entries
// (`ABResFile`) in the order their lines were read.
//
// Format: UTF-8, lines split at line feeds only, fields split at "|", no quoting.
//   Line 1:   Version|VersionData[|ignored...]
//   Entries:  File|MD5|Size                      (three, four, six or more fields)
//             File|MD5|Size|True or False|Version (exactly five fields)
// Lines with fewer than three fields are skipped. An entry that is not five fields long takes
// isStreaming from the reader flag, and Version from the header when that flag is true, else 0.
//
// Reading is strict, because manifests come from the network: a header with fewer than two
// fields or a Version that is not a 32-bit integer, a Size that is not an unsigned 64-bit decimal
// (no sign), a five-field isStreaming other than "True"/"False" (any letter case) or Version that
// is not a 32-bit integer, a bundle name that fails BundleNameProblem (update/bundle_name.h), and a
// name listed twice, all throw ManifestError naming the line. Numbers may have white space around
// them (so a file with CR LF line ends still reads), and Version a leading "+" or "-".
// In memory a manifest is its text, kept as it was read: an entry's File and MD5 are views into it (or into
// the copies Add keeps of entries added by hand), and names are found through a flat hash map of
// those views, so reading 200 000 entries costs a few allocations in all, not several per entry.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <absl/container/flat_hash_set.h>
#include <absl/hash/hash.h>

#include "update/manifest_error.h"

namespace Veltra {

// One entry. File and MD5 view text kept by the manifest that holds the entry: a copy of an entry
// is valid while that manifest still holds its entries (until its Dispose or its end).
struct ABResFile {
  std::string_view File;  // the bundle name, checked; also the key in ABResInfo::dicFileInfo
  std::string_view MD5;
  uint64_t Size = 0;
  bool isStreaming = false;
  int32_t Version = 0;

  // The five-field line, without line end: File|MD5|Size|True or False|Version.
  [[nodiscard]] std::string GetFileString() const;
  // The same line appended to `text`, without a string of its own.
  void AppendFileString(std::string& text) const;
};

// Entries by File, enumerated in the order they were added.
class ABResFileMap {
 public:
  using iterator = std::vector<ABResFile>::iterator;
  using const_iterator = std::vector<ABResFile>::const_iterator;

  ABResFileMap();
  // Entries view text this map keeps, so a copy would view the original's.
  ABResFileMap(const ABResFileMap&) = delete;
  ABResFileMap& operator=(const ABResFileMap&) = delete;
  ABResFileMap(ABResFileMap&& other);
  ABResFileMap& operator=(ABResFileMap&& other);

  // Adds `file` after checking its name, keeping a copy of its File and MD5; throws ManifestError
  // for a bad or already listed name.
  ABResFile& Add(const ABResFile& file);
  // The entry named `name`, or null.
  [[nodiscard]] ABResFile* Find(std::string_view name);
  [[nodiscard]] const ABResFile* Find(std::string_view name) const;
  [[nodiscard]] bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // The position of `entry`, one of this map's entries, in the order they were added.
  [[nodiscard]] size_t IndexOf(const ABResFile& entry) const { return static_cast<size_t>(&entry - m_files.data()); }
  [[nodiscard]] size_t size() const { return m_files.size(); }
  [[nodiscard]] bool empty() const { return m_files.empty(); }
  void clear();
  // Room for `count` entries, so that a whole manifest is read without regrowing.
  void reserve(size_t count);

  // File must not be changed through these: it is the key. MD5 may be pointed at other text that
  // outlives the map.
  iterator begin() { return m_files.begin(); }
  iterator end() { return m_files.end(); }
  const_iterator begin() const { return m_files.begin(); }
  const_iterator end() const { return m_files.end(); }

 private:
  friend class ABResInfo;
  // Adds `file` as it is: its text must outlive the map (the manifest's own text).
  ABResFile& AddViewing(const ABResFile& file);

  // The index holds positions in m_files, 4 bytes a slot, and hashes and compares the names they
  // lead to: a table of 200 000 names then stays small enough for the caches while a manifest is
  // read. Both functions look into the map's own m_files, so a moved map builds its index anew.
  struct NameHash {
    using is_transparent = void;
    const std::vector<ABResFile>* files;
    size_t operator()(std::string_view name) const { return absl::Hash<std::string_view>{}(name); }
    size_t operator()(uint32_t index) const { return (*this)((*files)[index].File); }
  };
  struct NameEquals {
    using is_transparent = void;
    const std::vector<ABResFile>* files;
    std::string_view Name(std::string_view name) const { return name; }
    std::string_view Name(uint32_t index) const { return (*files)[index].File; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const { return Name(a) == Name(b); }
  };
  using Index = absl::flat_hash_set<uint32_t, NameHash, NameEquals>;

  // An empty index that looks into this map's m_files.
  [[nodiscard]] Index EmptyIndex() const { return Index(0, NameHash{&m_files}, NameEquals{&m_files}); }
  void Reindex();

  std::vector<ABResFile> m_files;
  Index m_index;
  // Text of entries added by hand; a deque never moves what it holds.
  std::deque<std::string> m_addedText;
};

class ABResInfo {
 public:
  ABResInfo() = default;
  // Parses a whole manifest, keeping `fileTxt` as the entries' text (hand a fetched text over with
  // std::move, and it is never copied); `isStreaming` is the reader flag (true for the built-in
  // manifest). Throws ManifestError.
  explicit ABResInfo(std::string fileTxt, bool isStreaming = false);

  // Removes every entry and lets go of the text; the header values stay.
  void Dispose();

  // The manifest as ABFiles.txt: "Version|VersionData" and every entry's GetFileString(), each
  // line ending in a line feed, no byte-order mark. Throws ManifestError when VersionData or an
  // MD5 holds "|" or a line break, which the file could not carry.
  [[nodiscard]] std::string ToText() const;

  int32_t Version = 0;
  std::string VersionData;
  ABResFileMap dicFileInfo;

 private:
  void setFileInfo(std::string_view infoStr, bool isStreaming, size_t lineNumber);

  // The manifest's text, which the entries view. Held through a pointer so that its bytes never
  // move, also when this moves and the text is short enough to sit inside the string.
  std::unique_ptr<const std::string> m_text;
};

}  // namespace Veltra

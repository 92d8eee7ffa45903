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
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "update/manifest_error.h"

namespace Veltra {

struct ABResFile {
  std::string File;  // the bundle name, checked; also the key in ABResInfo::dicFileInfo
  std::string MD5;
  uint64_t Size = 0;
  bool isStreaming = false;
  int32_t Version = 0;

  // The five-field line, without line end: File|MD5|Size|True or False|Version.
  [[nodiscard]] std::string GetFileString() const;
};

// Entries by File, enumerated in the order they were added.
class ABResFileMap {
 public:
  using iterator = std::vector<ABResFile>::iterator;
  using const_iterator = std::vector<ABResFile>::const_iterator;

  // Adds `file` after checking its name; throws ManifestError for a bad or already listed name.
  ABResFile& Add(ABResFile file);
  // The entry named `name`, or null.
  [[nodiscard]] ABResFile* Find(std::string_view name);
  [[nodiscard]] const ABResFile* Find(std::string_view name) const;
  [[nodiscard]] bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  [[nodiscard]] size_t size() const { return m_files.size(); }
  [[nodiscard]] bool empty() const { return m_files.empty(); }
  void clear();
  // Room for `count` entries, so that a whole manifest is read without regrowing.
  void reserve(size_t count);

  // File must not be changed through these: it is the key.
  iterator begin() { return m_files.begin(); }
  iterator end() { return m_files.end(); }
  const_iterator begin() const { return m_files.begin(); }
  const_iterator end() const { return m_files.end(); }

 private:
  // Looks names up as string views, without making a string for each lookup.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };

  std::vector<ABResFile> m_files;
  std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> m_indexByName;
};

class ABResInfo {
 public:
  ABResInfo() = default;
  // Parses a whole manifest; `isStreaming` is the reader flag (true for the built-in manifest).
  // Throws ManifestError.
  explicit ABResInfo(std::string_view fileTxt, bool isStreaming = false);

  // Removes every entry; the header values stay.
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
};

}  // namespace Veltra

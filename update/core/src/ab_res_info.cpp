#include "update/ab_res_info.h"

#include <optional>

#include "text_fields.h"
#include "update/bundle_name.h"

namespace Veltra {
namespace {

using Internal::ParseNumber;
using Internal::Printable;

[[noreturn]] void FailAt(size_t lineNumber, const std::string& problem) {
  throw ManifestError("ABFiles.txt line " + std::to_string(lineNumber) + ": " + problem);
}

template <typename T>
T NumberAt(std::string_view field, const char* what, size_t lineNumber) {
  const std::optional<T> value = ParseNumber<T>(field);
  if (!value) FailAt(lineNumber, std::string(what) + " \"" + Printable(field) + "\" is not a valid number");
  return *value;
}

bool FlagAt(std::string_view field, size_t lineNumber) {
  const std::string_view word = Internal::Trim(field);
  const auto equalsIgnoringCase = [word](std::string_view expected) {
    if (word.size() != expected.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      if ((word[i] | 0x20) != (expected[i] | 0x20)) return false;
    }
    return true;
  };
  if (equalsIgnoringCase("true")) return true;
  if (equalsIgnoringCase("false")) return false;
  FailAt(lineNumber, "isStreaming \"" + Printable(field) + "\" is neither True nor False");
}

void CheckWritable(std::string_view field, const char* what) {
  if (field.find_first_of("|\n") != std::string_view::npos) {
    throw ManifestError(std::string("cannot write ABFiles.txt: ") + what + " \"" + Printable(field) + "\" holds \"|\" or a line feed");
  }
}

}  // namespace

std::string ABResFile::GetFileString() const {
  return File + "|" + MD5 + "|" + std::to_string(Size) + "|" + (isStreaming ? "True" : "False") + "|" + std::to_string(Version);
}

ABResFile& ABResFileMap::Add(ABResFile file) {
  CheckBundleName(file.File);
  if (!m_indexByName.try_emplace(file.File, m_files.size()).second)
    throw ManifestError("the bundle \"" + file.File + "\" is listed twice");
  return m_files.emplace_back(std::move(file));
}

ABResFile* ABResFileMap::Find(std::string_view name) {
  const auto found = m_indexByName.find(name);
  return found == m_indexByName.end() ? nullptr : &m_files[found->second];
}

void ABResFileMap::reserve(size_t count) {
  m_files.reserve(count);
  m_indexByName.reserve(count);
}

const ABResFile* ABResFileMap::Find(std::string_view name) const { return const_cast<ABResFileMap*>(this)->Find(name); }

void ABResFileMap::clear() {
  m_files.clear();
  m_indexByName.clear();
}

ABResInfo::ABResInfo(std::string_view fileTxt, bool isStreaming) {
  const std::vector<std::string_view> lines = Internal::Split(fileTxt, '\n');
  const std::vector<std::string_view> header = Internal::Split(lines[0], '|');
  if (header.size() < 2) FailAt(1, "the header needs \"Version|VersionData\", not \"" + Printable(lines[0]) + "\"");
  Version = NumberAt<int32_t>(header[0], "the version", 1);
  VersionData = std::string(header[1]);
  dicFileInfo.reserve(lines.size() - 1);
  for (size_t i = 1; i < lines.size(); ++i) setFileInfo(lines[i], isStreaming, i + 1);
}

void ABResInfo::setFileInfo(std::string_view infoStr, bool isStreaming, size_t lineNumber) {
  const std::vector<std::string_view> fields = Internal::Split(infoStr, '|');
  if (fields.size() < 3) return;
  ABResFile file;
  file.File = std::string(fields[0]);
  file.MD5 = std::string(fields[1]);
  file.Size = NumberAt<uint64_t>(fields[2], "the size", lineNumber);
  if (fields.size() == 5) {
    file.isStreaming = FlagAt(fields[3], lineNumber);
    file.Version = NumberAt<int32_t>(fields[4], "the version", lineNumber);
  } else {
    file.isStreaming = isStreaming;
    file.Version = isStreaming ? Version : 0;
  }
  try {
    dicFileInfo.Add(std::move(file));
  } catch (const ManifestError& error) {
    FailAt(lineNumber, error.what());
  }
}

void ABResInfo::Dispose() { dicFileInfo.clear(); }

std::string ABResInfo::ToText() const {
  CheckWritable(VersionData, "VersionData");
  std::string text = std::to_string(Version) + "|" + VersionData + "\n";
  for (const ABResFile& file : dicFileInfo) {
    CheckWritable(file.MD5, "the MD5");
    text += file.GetFileString();
    text += '\n';
  }
  return text;
}

}  // namespace Veltra

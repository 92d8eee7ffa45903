/*
 * Reads a manifest into entries that view its text, finds them by name and writes them back as
 * text. The ABResInfo constructor takes the header first, because entries may inherit its version,
 * then feeds each further line through LineFields and setFileInfo into ABResFileMap::AddViewing,
 * which checks the name and refuses duplicates. The map keeps entries in a vector and an index of
 * positions into it, so the two must change together. Add serves entries that come from elsewhere
 * and copies their text first.
 */
#include "update/ab_res_info.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/core/text.h"

#include "text_fields.h"
#include "update/bundle_name.h"

namespace Veltra {
namespace {

using Internal::ParseNumber;
using Internal::Printable;

// Being noreturn lets FlagAt end with this call and no return value.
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
  if (Engine::AsciiEqualsIgnoringCase(word, "true")) return true;
  if (Engine::AsciiEqualsIgnoringCase(word, "false")) return false;
  FailAt(lineNumber, "isStreaming \"" + Printable(field) + "\" is neither True nor False");
}

// Up to six "|"-separated fields of a line; a count of six stands for six or more, which read
// alike. Only the fields found are set: zeroing all six for each of 200 000 lines shows in a
// profile.
class LineFields {
 public:
  static constexpr size_t Most = 6;

  // One plain loop over the bytes: fields are short, and a search call per field costs more than
  // the bytes it looks at.
  explicit LineFields(std::string_view line) : m_line(line) {
    m_start[0] = 0;
    // For "a|b|c" the starts become 0, 2, 4 and the ends 1, 3, 5, the last end being set after the
    // loop.
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] != '|') continue;
      m_end[m_count++] = i;
      // Leaves before m_start would be written past its end; the rest of the line is ignored.
      if (m_count == Most) return;
      m_start[m_count] = i + 1;
    }
    // The last field has no bar after it. An empty line thus counts as one empty field.
    m_end[m_count++] = line.size();
  }

  [[nodiscard]] size_t Count() const { return m_count; }
  // `index` must be below Count(), as the positions beyond it are not set.
  [[nodiscard]] std::string_view operator[](size_t index) const {
    return m_line.substr(m_start[index], m_end[index] - m_start[index]);
  }

 private:
  std::string_view m_line;
  size_t m_count = 0;
  size_t m_start[Most];
  size_t m_end[Most];
};

// The line of `text` that starts at `start`, without its line feed; `start` moves past it.
std::string_view NextLine(std::string_view text, size_t& start) {
  const size_t end = text.find('\n', start);
  const std::string_view line = text.substr(start, end - start);
  // After a last line without a line feed, `start` goes one past the size, which ends the
  // constructor's loop. Text ending in a line feed leaves `start` at the size and yields one more,
  // empty line, which setFileInfo skips.
  start = end == std::string_view::npos ? text.size() + 1 : end + 1;
  return line;
}

// A separator inside a field would read back as further fields or lines. Names need no such test
// here, since CheckBundleName refuses both characters on entry.
void CheckWritable(std::string_view field, const char* what) {
  if (field.find_first_of("|\n") != std::string_view::npos) {
    throw ManifestError(std::string("cannot write ABFiles.txt: ") + what + " \"" + Printable(field) + "\" holds \"|\" or a line feed");
  }
}

}  // namespace

std::string ABResFile::GetFileString() const {
  std::string text;
  AppendFileString(text);
  return text;
}

void ABResFile::AppendFileString(std::string& text) const {
  // Enough for the 20 digits of the largest Size and the 11 characters of -2147483648, so to_chars
  // cannot run out of room.
  char number[24];
  text.append(File).append(1, '|').append(MD5).append(1, '|');
  text.append(number, std::to_chars(number, number + sizeof number, Size).ptr);
  text.append(isStreaming ? "|True|" : "|False|");
  text.append(number, std::to_chars(number, number + sizeof number, Version).ptr);
}

ABResFile& ABResFileMap::Add(const ABResFile& file) {
  // One string holds both texts: "a/b" and "09" are kept as "a/b09" and split again at 3.
  const std::string& text = m_addedText.emplace_back(std::string(file.File).append(file.MD5));
  ABResFile kept = file;
  kept.File = std::string_view(text).substr(0, file.File.size());
  kept.MD5 = std::string_view(text).substr(file.File.size());
  try {
    return AddViewing(kept);
  } catch (const ManifestError&) {
    // AddViewing has already taken its entry back, so nothing views this text any more.
    m_addedText.pop_back();
    throw;
  }
}

ABResFileMap::ABResFileMap() : m_index(EmptyIndex()) {}

ABResFileMap::ABResFileMap(ABResFileMap&& other)
    : m_files(std::move(other.m_files)), m_index(EmptyIndex()), m_addedText(std::move(other.m_addedText)) {
  Reindex();
  // The old index still holds positions of entries that have moved away; clearing makes `other` an
  // empty map that can be used again.
  other.clear();
}

ABResFileMap& ABResFileMap::operator=(ABResFileMap&& other) {
  // Without this test the clear below would empty the map itself.
  if (this == &other) return *this;
  m_files = std::move(other.m_files);
  // Moving a deque hands over its blocks, so even short strings keep their place and the views
  // stay valid.
  m_addedText = std::move(other.m_addedText);
  Reindex();
  other.clear();
  return *this;
}

void ABResFileMap::Reindex() {
  // Replaces the hash and comparison too, which must point at this map's m_files. The entries have
  // to be in place already, because inserting a position hashes the name found there.
  m_index = EmptyIndex();
  m_index.reserve(m_files.size());
  for (uint32_t i = 0; i < m_files.size(); ++i) m_index.insert(i);
}

// The entry is pushed first because the index reads names through positions, and growing it may
// hash them again. The callback runs only for a new name; for a duplicate the index is unchanged
// and removing the last entry restores the map. The returned reference lasts until m_files next
// reallocates.
ABResFile& ABResFileMap::AddViewing(const ABResFile& file) {
  CheckBundleName(file.File);
  // One lookup both finds a name listed before and takes the new one's place.
  m_files.push_back(file);
  bool added = false;
  m_index.lazy_emplace(file.File, [&](const Index::constructor& construct) {
    construct(static_cast<uint32_t>(m_files.size() - 1));
    added = true;
  });
  if (added) return m_files.back();
  m_files.pop_back();
  throw ManifestError("the bundle \"" + std::string(file.File) + "\" is listed twice");
}

ABResFile* ABResFileMap::Find(std::string_view name) {
  const auto found = m_index.find(name);
  return found == m_index.end() ? nullptr : &m_files[*found];
}

const ABResFile* ABResFileMap::Find(std::string_view name) const { return const_cast<ABResFileMap*>(this)->Find(name); }

void ABResFileMap::reserve(size_t count) {
  m_files.reserve(count);
  m_index.reserve(count);
}

void ABResFileMap::clear() {
  // Emptied rather than cleared, so that the memory of a large manifest goes back as well.
  m_files = {};
  m_index = EmptyIndex();
  m_addedText = {};
}

ABResInfo::ABResInfo(std::string fileTxt, bool isStreaming)
    : m_text(std::make_unique<const std::string>(std::move(fileTxt))) {
  const std::string_view text = *m_text;
  size_t next = 0;
  const std::string_view headerLine = NextLine(text, next);
  const LineFields header(headerLine);
  if (header.Count() < 2) FailAt(1, "the header needs \"Version|VersionData\", not \"" + Printable(headerLine) + "\"");
  Version = NumberAt<int32_t>(header[0], "the version", 1);
  VersionData = std::string(header[1]);
  // An upper bound: three line feeds make at most four lines, of which one is the header.
  dicFileInfo.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
  for (size_t lineNumber = 2; next <= text.size(); ++lineNumber) setFileInfo(NextLine(text, next), isStreaming, lineNumber);
}

void ABResInfo::setFileInfo(std::string_view infoStr, bool isStreaming, size_t lineNumber) {
  const LineFields fields(infoStr);
  // Skipped lines are still counted by the caller, so the numbers in messages match the file.
  if (fields.Count() < 3) return;
  ABResFile file;
  file.File = fields[0];
  file.MD5 = fields[1];
  file.Size = NumberAt<uint64_t>(fields[2], "the size", lineNumber);
  if (fields.Count() == 5) {
    file.isStreaming = FlagAt(fields[3], lineNumber);
    file.Version = NumberAt<int32_t>(fields[4], "the version", lineNumber);
  } else {
    file.isStreaming = isStreaming;
    file.Version = isStreaming ? Version : 0;
  }
  try {
    dicFileInfo.AddViewing(file);
  } catch (const ManifestError& error) {
    // The map knows nothing of lines, so its error is thrown again with the line number in front.
    FailAt(lineNumber, error.what());
  }
}

void ABResInfo::Dispose() {
  // The entries go before the text they view.
  dicFileInfo.clear();
  m_text.reset();
}

std::string ABResInfo::ToText() const {
  CheckWritable(VersionData, "VersionData");
  std::string text = std::to_string(Version) + "|" + VersionData + "\n";
  // File, "|", MD5, "|", up to 20 digits, "|False|", up to 11 characters and a line feed.
  size_t size = text.size();
  // The parts listed above come to 41 characters at most, so 42 per entry covers them and the text
  // is built without regrowing.
  for (const ABResFile& file : dicFileInfo) size += file.File.size() + file.MD5.size() + 42;
  text.reserve(size);
  for (const ABResFile& file : dicFileInfo) {
    CheckWritable(file.MD5, "the MD5");
    file.AppendFileString(text);
    text += '\n';
  }
  return text;
}

}  // namespace Veltra

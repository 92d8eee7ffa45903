/*
 * Reads arbitrary text as a manifest, writes it out and reads that again, requiring the same
 * content and the same text. A ManifestError refuses the input on the first read, but on the first
 * write it only ends the check with the input accepted. The second read and write have no handler,
 * so an error there reaches the caller.
 */
#include <optional>
#include <string_view>

#include "harnesses.h"
#include "update/ab_res_info.h"
#include "update/bundle_name.h"

namespace Veltra::Fuzz {
namespace {

bool SameEntries(const ABResInfo& left, const ABResInfo& right) {
  // Equal sizes keep the second iterator in range during the loop, which compares entries pairwise
  // in iteration order.
  if (left.dicFileInfo.size() != right.dicFileInfo.size()) return false;
  auto other = right.dicFileInfo.begin();
  for (const ABResFile& file : left.dicFileInfo) {
    if (file.File != other->File || file.MD5 != other->MD5 || file.Size != other->Size ||
        file.isStreaming != other->isStreaming || file.Version != other->Version)
      return false;
    ++other;
  }
  return true;
}

bool ReadAndWriteBack(std::string_view text, bool isStreaming) {
  // An optional lets the manifest be constructed inside the try block and used after it.
  std::optional<ABResInfo> manifest;
  try {
    manifest.emplace(std::string(text), isStreaming);
  } catch (const ManifestError&) {
    return false;
  }
  for (const ABResFile& file : manifest->dicFileInfo) {
    if (BundleNameProblem(file.File)) throw BrokenPromise("an entry with a bad name was accepted: " + std::string(file.File));
  }
  std::string written;
  try {
    written = manifest->ToText();
  } catch (const ManifestError&) {
    return true;  // a VersionData or MD5 the file format cannot carry
  }
  // The flag is false even if the first read used true, so the written text itself has to carry
  // each entry's isStreaming.
  const ABResInfo again(std::string(written), false);  // a manifest written by the client reads back whole
  if (again.Version != manifest->Version || again.VersionData != manifest->VersionData || !SameEntries(*manifest, again))
    throw BrokenPromise("a written manifest reads back differently");
  if (again.ToText() != written) throw BrokenPromise("a manifest written twice differs");
  return true;
}

}  // namespace

bool Manifest(Input input) {
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  const bool accepted = ReadAndWriteBack(text, false);
  // The flag may affect what the entries hold, but not whether the text is accepted.
  if (ReadAndWriteBack(text, true) != accepted) throw BrokenPromise("the reader flag changed whether a manifest reads");
  return accepted;
}

Seeds ManifestSeeds() {
  // Beyond a plain manifest, the texts cover signed versions, extra and absent fields, CRLF line
  // ends and extreme numbers such as 18446744073709551615, the largest unsigned 64-bit value.
  const std::vector<std::string_view> texts = {
      "3|data\nui/uiroot.prefab.bundle|0123456789abcdef0123456789abcdef|19|True|0\n"
      "data/config.bundle|fedcba9876543210fedcba9876543210|3000|False|3\nAndroid|00112233445566778899aabbccddeeff|812|False|3\n",
      "+7 | free text|ignored\na.bundle|m|12\nb.bundle|m|0|true\nc/d e#%.bundle|m|18446744073709551615|FALSE|-2|x\n\n",
      "-2147483648|\r\nx|y|1|True|2147483647\r\n",
  };
  Seeds seeds;
  for (std::string_view text : texts) seeds.emplace_back(text.begin(), text.end());
  return seeds;
}

}  // namespace Veltra::Fuzz

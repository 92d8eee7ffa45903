// The UTF-8 <-> UTF-16 conversion of script strings, malformed input included.
#include "utf.h"

#include <gtest/gtest.h>

namespace Veltra::Scripting::Utf {
namespace {

TEST(UtfTest, Utf8ToUtf16ReplacesEachMalformedByte) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"abc", u"abc"},
      {"é✓😀", u"é✓\U0001F600"},
      {"a\xFF" "b", u"a\uFFFDb"},                       // not a lead byte
      {"\xE2\x9C", u"\uFFFD\uFFFD"},                    // cut off
      {"\xE2(\xA0", u"\uFFFD(\uFFFD"},                  // continuation byte missing
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                    // overlong '/'
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},          // a surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
  };
  for (const auto& [utf8, utf16] : cases) EXPECT_EQ(ToUtf16(utf8), utf16) << utf8;
}

TEST(UtfTest, Utf16ToUtf8ReplacesUnpairedSurrogates) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"é✓\U0001F600", "é✓😀"},
      {u"a\xD83D", "a\xEF\xBF\xBD"},                   // high surrogate at the end
      {u"\xDE00x", "\xEF\xBF\xBDx"},                   // low surrogate alone
      {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},   // a pair the wrong way round
  };
  for (const auto& [utf16, utf8] : cases) EXPECT_EQ(ToUtf8(utf16), utf8) << utf8;
}

}  // namespace
}  // namespace Veltra::Scripting::Utf

// Rich-text runs as the window draws them: nesting, unknown tags kept as text, colour values.
#include <gtest/gtest.h>

#include "rich_text.h"

namespace Engine::Internal {
namespace {

// Checks how marked-up text is split into runs that each carry their own text, colour, size and
// weight, and how colour values are read. A tag changes the style for the text after it, and its
// closing tag brings back the style that was in force before. The base colour and size passed in
// apply wherever no tag overrides them.
TEST(RichTextTest, TagsNestAndCloseIntoStyledRunsAndUnknownTagsStayText) {
  const Color base{0.5f, 0.5f, 0.5f, 1};
  const auto runs = ParseRichText("a<color=#ff0000>b<b>c</b><size=30>d</size></color><x>e<quad>", base, 20, true);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(runs[0].color, base);
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(runs[2].text, "c");
  EXPECT_TRUE(runs[2].bold);
  EXPECT_EQ(runs[2].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(runs[3].text, "d");
  EXPECT_EQ(runs[3].size, 30);
  EXPECT_FALSE(runs[3].bold);
  // After </color> the base style is back; <x> is text, <quad> is dropped.
  EXPECT_EQ(runs[4].text, "<x>e");
  EXPECT_EQ(runs[4].color, base);
  EXPECT_EQ(runs[4].size, 20);
}

TEST(RichTextTest, WithoutRichTextTheTagsAreText) {
  const auto runs = ParseRichText("<b>x</b>", Color::White(), 14, false);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<b>x</b>");
  EXPECT_FALSE(runs[0].bold);
}

TEST(RichTextTest, ColourValues) {
  struct Case {
    const char* value;
    bool valid;
    Color color;
  };
  // Short forms double each digit, so #0f0 equals #00ff00. Eight digits add alpha: 7f is 127,
  // hence 127 / 255.
  const Case cases[] = {
      {"#0f0", true, {0, 1, 0, 1}},
      {"#0000ff", true, {0, 0, 1, 1}},
      {"#FF00007f", true, {1, 0, 0, 127 / 255.0f}},
      {"red", true, {1, 0, 0, 1}},
      {"#12345", false, {}},
      {"#ggg", false, {}},
      {"purple-ish", false, {}},
  };
  for (const Case& c : cases) {
    // Starts outside the range of the expected colours, so a call that reports success without
    // writing the colour fails the comparison.
    Color color{9, 9, 9, 9};
    EXPECT_EQ(ParseColorValue(c.value, color), c.valid) << c.value;
    if (c.valid) {
      EXPECT_EQ(color, c.color) << c.value;
    }
  }
}

}  // namespace
}  // namespace Engine::Internal

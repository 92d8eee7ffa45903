// The text forms of snapshot values: whole percents, progress bars and rich-text removal.
#include <gtest/gtest.h>

#include "ui_text.h"

namespace Engine {
namespace {

// Checks three pure text helpers against fixed input and output pairs. Percentages are cut, not
// rounded, so 0.999 stays 99 and 100 means completely full; inputs outside 0 to 1 clamp to the
// nearer end.
TEST(UiTextTest, WholePercentRoundsDownAndStaysInRange) {
  const std::pair<float, int> cases[] = {{0, 0}, {0.29f, 29}, {0.4999f, 49}, {0.999f, 99}, {1, 100}, {-0.5f, 0}, {1.5f, 100}};
  for (const auto& [normalized, percent] : cases) EXPECT_EQ(WholePercent(normalized), percent) << normalized;
}

// The number is padded to three characters, so the text keeps one length: 4 fills no cell, 50
// fills 10 of 20.
TEST(UiTextTest, ProgressBarFillsOneCellPerFivePercent) {
  EXPECT_EQ(ProgressBar(0), "[--------------------]   0%");
  EXPECT_EQ(ProgressBar(4), "[--------------------]   4%");
  EXPECT_EQ(ProgressBar(50), "[##########----------]  50%");
  EXPECT_EQ(ProgressBar(100), "[####################] 100%");
}

// A tag goes only if its name is known and its '>' is present; other angle brackets stay.
TEST(UiTextTest, StripRichTextRemovesOnlyRichTextTags) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"<color=#FF8000>[SYS:]</color> ready", "[SYS:] ready"},
      {"<b>Platform:</b>Android", "Platform:Android"},
      {"<size=20><i>big</i></size>", "big"},
      {"a < b and c > d", "a < b and c > d"},
      {"<unknown>kept</unknown>", "<unknown>kept</unknown>"},
      {"unclosed <b", "unclosed <b"},
  };
  for (const auto& [rich, plain] : cases) EXPECT_EQ(StripRichText(rich), plain) << rich;
}

}  // namespace
}  // namespace Engine

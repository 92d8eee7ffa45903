#pragma once
// Turning a UI snapshot into text: the lines of the in-place block and the plain log lines.
#include <string>
#include <string_view>
#include <vector>

#include "ui_snapshot.h"

namespace Engine {

// The text without rich-text tags (<b>, <i>, <color=…>, <size=…> and their closing tags).
std::string StripRichText(std::string_view text);
// The whole percent (0..100, rounded down) of a normalised value.
int WholePercent(float normalized);
// "[##########----------]  50%"
std::string ProgressBar(int percent);

// The rows of the in-place block, ending with a line naming the keys.
std::vector<std::string> BlockLines(const UiSnapshot& snapshot);
// One line for the log, without a line break: "[ui] …".
std::string PlainLine(const UiItem& item);

}  // namespace Engine

#pragma once
// What the canvases show this frame, reduced to what a text presenter can draw (see
// terminal_presenter.h for the rules), plus the buttons in their numbered order.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/widgets.h"

namespace Engine {

enum class UiItemKind { Label, Progress, Dialog };

struct UiButtonEntry {
  int number = 0;  // 1-based, across the whole snapshot
  std::string label;
  bool interactable = true;
};

struct UiItem {
  UiItemKind kind = UiItemKind::Label;
  // The component (label, progress) or the dialog's object: the item's identity across frames.
  ObjectId id;
  // A label's text, or a dialog's texts in hierarchy order; rich-text tags removed.
  std::vector<std::string> texts;
  int percent = 0;
  std::vector<UiButtonEntry> buttons;
};

struct UiSnapshot {
  std::vector<UiItem> items;
  // buttons[n - 1] is the button numbered n.
  std::vector<Ref<Button>> buttons;
};

UiSnapshot TakeUiSnapshot();

}  // namespace Engine

// Walks the visible canvases and groups buttons into dialogs.
#include "ui_snapshot.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "ui_text.h"

namespace Engine {
namespace {

// The shown text of a Text component, or nothing when it is not visible.
std::optional<std::string> VisibleText(const Text& text) {
  if (!text.IsEnabledInHierarchy() || text.GetColor().a <= 0) return std::nullopt;
  std::string shown = text.RichText() ? StripRichText(text.GetText()) : text.GetText();
  if (shown.empty()) return std::nullopt;
  return shown;
}

Button* EnabledButton(const SceneObject& object) {
  for (Button* button : object.GetComponents<Button>()) {
    if (button->IsEnabledInHierarchy()) return button;
  }
  return nullptr;
}

UiItem MakeItem(UiItemKind kind, ObjectId id) {
  UiItem item;
  item.kind = kind;
  item.id = id;
  return item;
}

bool HasEnabledCanvas(const SceneObject& object) {
  const auto* canvas = object.GetComponent<Canvas>();
  return canvas && canvas->IsEnabled();
}

void CollectTexts(const SceneObject& object, std::vector<std::string>& texts) {
  if (!object.IsActiveInHierarchy()) return;
  for (const Text* text : object.GetComponents<Text>()) {
    if (auto shown = VisibleText(*text)) texts.push_back(std::move(*shown));
  }
  for (const SceneObject* child : object.Children()) CollectTexts(*child, texts);
}

std::string ButtonLabel(const SceneObject& object) {
  std::vector<std::string> texts;
  CollectTexts(object, texts);
  if (texts.empty()) return object.Name();
  std::string label = texts.front();
  for (size_t i = 1; i < texts.size(); ++i) label += " " + texts[i];
  return label;
}

class SnapshotBuilder {
 public:
  UiSnapshot Build() {
    for (const Canvas* canvas : RootCanvases()) FindDialogs(canvas->Owner());
    for (const Canvas* canvas : RootCanvases()) Visit(canvas->Owner(), std::nullopt);
    return std::move(m_snapshot);
  }

 private:
  static std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
      if (canvas->IsRootCanvas()) roots.push_back(canvas);
    }
    // Stable: among equal orders the canvas enabled earlier is drawn first, as it is further back.
    std::ranges::stable_sort(roots, {}, &Canvas::SortingOrder);
    return roots;
  }

  // Visible text below `object` that is not a button's label.
  bool HoldsOwnText(const SceneObject& object) {
    if (auto known = m_holdsText.find(&object); known != m_holdsText.end()) return known->second;
    bool holds = false;
    if (object.IsActiveInHierarchy() && !EnabledButton(object)) {
      for (const Text* text : object.GetComponents<Text>()) holds = holds || VisibleText(*text).has_value();
      for (const SceneObject* child : object.Children()) holds = holds || HoldsOwnText(*child);
    }
    m_holdsText[&object] = holds;
    return holds;
  }

  // The nearest object above the button, below its canvas, that holds text of its own; with none,
  // the button is a dialog by itself (the canvas's labels are not its message).
  SceneObject* DialogOf(SceneObject& buttonObject) {
    for (SceneObject* candidate = buttonObject.Parent(); candidate && !HasEnabledCanvas(*candidate);
         candidate = candidate->Parent()) {
      if (HoldsOwnText(*candidate)) return candidate;
    }
    return &buttonObject;
  }

  void FindDialogs(SceneObject& object) {
    if (!object.IsActiveInHierarchy()) return;
    if (EnabledButton(object)) {
      m_dialogs.insert(DialogOf(object));
      return;
    }
    for (SceneObject* child : object.Children()) FindDialogs(*child);
  }

  // `dialog` is the index of the dialog item that `object` lies in, if any.
  void Visit(SceneObject& object, std::optional<size_t> dialog) {
    if (!object.IsActiveInHierarchy()) return;
    if (m_dialogs.contains(&object)) {
      dialog = m_snapshot.items.size();
      m_snapshot.items.push_back(MakeItem(UiItemKind::Dialog, object.Id()));
    }
    if (Button* button = EnabledButton(object)) {
      m_snapshot.buttons.push_back(button);
      const int number = static_cast<int>(m_snapshot.buttons.size());
      m_snapshot.items[*dialog].buttons.push_back({number, ButtonLabel(object), button->Interactable()});
      return;
    }
    for (const Text* text : object.GetComponents<Text>()) {
      auto shown = VisibleText(*text);
      if (!shown) continue;
      if (dialog) {
        m_snapshot.items[*dialog].texts.push_back(std::move(*shown));
      } else {
        UiItem& label = m_snapshot.items.emplace_back(MakeItem(UiItemKind::Label, text->Id()));
        label.texts.push_back(std::move(*shown));
      }
    }
    for (const Slider* slider : object.GetComponents<Slider>()) {
      if (!slider->IsEnabledInHierarchy()) continue;
      UiItem& progress = m_snapshot.items.emplace_back(MakeItem(UiItemKind::Progress, slider->Id()));
      progress.percent = WholePercent(slider->NormalizedValue());
    }
    for (SceneObject* child : object.Children()) Visit(*child, dialog);
  }

  UiSnapshot m_snapshot;
  std::set<const SceneObject*> m_dialogs;
  std::map<const SceneObject*, bool> m_holdsText;
};

}  // namespace

UiSnapshot TakeUiSnapshot() { return SnapshotBuilder().Build(); }

}  // namespace Engine

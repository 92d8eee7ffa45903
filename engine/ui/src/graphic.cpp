/*
 * Holds the visible properties of graphics, images and texts, and tells listeners when one
 * changes. Setters store through Change and call SetVerticesDirty only for a new value; the
 * listeners then run at once, inside the setter. Hit testing is separate: it goes from the flags
 * to the rectangle and last to the filters on the object, stopping at the first refusal.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {

// Assigns and reports whether the value changed, so setters mark the graphic dirty only then.
template <class T>
bool Change(T& field, T value) {
  if (field == value) return false;
  field = std::move(value);
  return true;
}

}  // namespace

void Graphic::SetColor(Color color) {
  if (Change(m_color, color)) SetVerticesDirty();
}

RectTransform* Graphic::GetRectTransform() const { return Owner().GetComponent<RectTransform>(); }

bool Graphic::IsHitAt(Vector2 screenPoint) const {
  if (!m_raycastTarget || !IsEnabledInHierarchy()) return false;
  const RectTransform* rect = GetRectTransform();
  if (!rect || !rect->ContainsScreenPoint(screenPoint)) return false;
  const auto filters = Owner().GetComponents<IHitTestFilter>();
  // No filters means a hit. A disabled filter component is passed over, not counted as a refusal.
  return std::ranges::all_of(filters, [&](const IHitTestFilter* filter) {
    const auto* component = dynamic_cast<const Component*>(filter);
    return (component && !component->IsEnabled()) || filter->AcceptsHit(screenPoint);
  });
}

int Graphic::AddVerticesDirtyListener(std::function<void()> listener) {
  // Ids only count up, so a removed listener's id is not handed out again.
  const int id = m_nextListenerId++;
  m_dirtyListeners.emplace(id, std::move(listener));
  return id;
}

void Graphic::RemoveVerticesDirtyListener(int id) { m_dirtyListeners.erase(id); }

void Graphic::SetVerticesDirty() {
  // A listener that changes this graphic stores its value but starts no second round, which would
  // otherwise recurse.
  if (m_notifying) return;
  // Cleared on the way out even when a listener throws.
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{m_notifying = true};
  // A copy, so a listener may add or remove listeners while they run.
  std::vector<std::function<void()>> listeners;
  for (const auto& [id, listener] : m_dirtyListeners) listeners.push_back(listener);
  for (const auto& listener : listeners) listener();
}

void Image::SetSprite(std::string sprite) {
  if (Change(m_sprite, std::move(sprite))) SetVerticesDirty();
}

void Image::SetFilled(bool filled) {
  if (Change(m_filled, filled)) SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  // Clamped before the comparison, so setting 1.5 on a full image changes nothing and notifies
  // nobody.
  if (Change(m_fillAmount, std::clamp(amount, 0.0f, 1.0f))) SetVerticesDirty();
}

void Text::SetText(std::string text) {
  if (Change(m_text, std::move(text))) SetVerticesDirty();
}

void Text::SetFontSize(int size) {
  if (Change(m_fontSize, size)) SetVerticesDirty();
}

void Text::SetRichText(bool richText) {
  if (Change(m_richText, richText)) SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor alignment) {
  // The field is an int, and Change needs both arguments to be of one type.
  if (Change(m_alignment, static_cast<int>(alignment))) SetVerticesDirty();
}

}  // namespace Engine

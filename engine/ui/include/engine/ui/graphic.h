#pragma once
// Things a canvas draws: Graphic (colour and hit-test flag), Image and Text, and the filter
// interface a component implements to refuse hits inside its graphic's rect.
//
// A graphic is hit where its object's RectTransform rect is; an object without a RectTransform is
// never hit. Renderers learn of changes through the vertices-dirty listeners, which fire whenever
// what the graphic shows changes (colour, text, font size, rich-text flag, sprite, fill).
#include <functional>
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

class RectTransform;

// Implemented by a component on the same object as a graphic to narrow where that graphic can be
// hit, for example to the polygon of a non-rectangular image.
class IHitTestFilter {
 public:
  virtual ~IHitTestFilter() = default;
  virtual bool AcceptsHit(Vector2 screenPoint) const = 0;
};

class Graphic : public Component {
 public:
  Color GetColor() const { return m_color; }
  void SetColor(Color color);
  bool RaycastTarget() const { return m_raycastTarget; }
  void SetRaycastTarget(bool target) { m_raycastTarget = target; }

  RectTransform* GetRectTransform() const;
  // Enabled, hit-testable, and the point inside the rect and accepted by every filter.
  bool IsHitAt(Vector2 screenPoint) const;

  // Listeners run in the order added. A listener may change the graphic (a text component
  // rewriting rich-text colour tags does); such a change does not run the listeners again.
  int AddVerticesDirtyListener(std::function<void()> listener);
  void RemoveVerticesDirtyListener(int id);
  void SetVerticesDirty();

 protected:
  Graphic() = default;

 private:
  friend void RegisterUiComponents();

  Color m_color = Color::White();
  bool m_raycastTarget = true;
  int m_nextListenerId = 1;
  bool m_notifying = false;
  std::map<int, std::function<void()>> m_dirtyListeners;
};

class Image : public Graphic {
 public:
  // The sprite's name, resolved by whoever draws the image.
  const std::string& Sprite() const { return m_sprite; }
  void SetSprite(std::string sprite);
  // Filled images show the part 0..1 given by the fill amount.
  bool Filled() const { return m_filled; }
  void SetFilled(bool filled);
  float FillAmount() const { return m_fillAmount; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);

 private:
  friend void RegisterUiComponents();

  std::string m_sprite;
  bool m_filled = false;
  float m_fillAmount = 1;
};

// Where a text's lines sit in its rect: vertical position first, then horizontal.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  const std::string& GetText() const { return m_text; }
  void SetText(std::string text);
  int FontSize() const { return m_fontSize; }
  void SetFontSize(int size);
  bool RichText() const { return m_richText; }
  void SetRichText(bool richText);
  // Centred unless a document or a setter says otherwise.
  TextAnchor Alignment() const { return static_cast<TextAnchor>(m_alignment); }
  void SetAlignment(TextAnchor alignment);

 private:
  friend void RegisterUiComponents();

  std::string m_text;
  int m_fontSize = 14;
  bool m_richText = true;
  // Kept as the enum's number so documents can set it ("alignment": 0 is upper left).
  int m_alignment = static_cast<int>(TextAnchor::MiddleCenter);
};

}  // namespace Engine

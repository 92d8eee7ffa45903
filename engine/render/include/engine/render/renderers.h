#pragma once
// Components that put something into the world: what every renderer shares (where it sorts and
// which baked lightmap lights it) and the two kinds the game uses, sprites and world-space text
// labels. They hold data only: a presenter reads these fields to draw them (the window presenter
// does; the terminal presenter shows only the canvases).
//
// Sorting: renderers draw by sorting layer (in the project's layer order), then by sorting order
// within a layer, lower first.
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

class Renderer : public Component {
 public:
  static constexpr int kNoLightmap = -1;

  const std::string& SortingLayer() const { return m_sortingLayer; }
  void SetSortingLayer(std::string layer) { m_sortingLayer = std::move(layer); }
  int SortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }

  // Index into Lightmaps::Entries(), or kNoLightmap.
  int LightmapIndex() const { return m_lightmapIndex; }
  void SetLightmapIndex(int index) { m_lightmapIndex = index; }
  // Where this renderer's part of its lightmap lies: (x, y) scale the texture coordinates and
  // (z, w) offset them. The default covers the whole lightmap.
  Vector4 LightmapScaleOffset() const { return m_lightmapScaleOffset; }
  void SetLightmapScaleOffset(Vector4 scaleOffset) { m_lightmapScaleOffset = scaleOffset; }

 protected:
  Renderer() = default;

 private:
  friend void RegisterRenderComponents();

  std::string m_sortingLayer = "Default";
  int m_sortingOrder = 0;
  int m_lightmapIndex = kNoLightmap;
  Vector4 m_lightmapScaleOffset{1, 1, 0, 0};
};

// A sprite by name, optionally inside an atlas; both empty: no sprite.
struct SpriteReference {
  // The tag of the sprite atlas that holds it ("" for a sprite of its own).
  std::string atlasTag;
  std::string spriteName;

  bool IsEmpty() const { return spriteName.empty(); }
  friend bool operator==(const SpriteReference&, const SpriteReference&) = default;
};

class SpriteRenderer final : public Renderer {
 public:
  const SpriteReference& Sprite() const { return m_sprite; }
  // Copies into the names held, so switching among sprites whose names fit allocates nothing.
  void SetSprite(const SpriteReference& sprite) { m_sprite = sprite; }
  // Multiplies the sprite's pixels; white leaves them as they are.
  Color GetColor() const { return m_color; }
  void SetColor(Color color) { m_color = color; }
  // Mirror the sprite across its vertical (x) or horizontal (y) axis.
  bool FlipX() const { return m_flipX; }
  void SetFlipX(bool flip) { m_flipX = flip; }
  bool FlipY() const { return m_flipY; }
  void SetFlipY(bool flip) { m_flipY = flip; }

 private:
  friend void RegisterRenderComponents();

  SpriteReference m_sprite;
  Color m_color = Color::White();
  bool m_flipX = false;
  bool m_flipY = false;
};

// Text drawn in the world (a damage number, a name over a unit), placed by its transform.
class TextLabel final : public Renderer {
 public:
  const std::string& Text() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }
  Color GetColor() const { return m_color; }
  void SetColor(Color color) { m_color = color; }
  // In points, as the font renderer takes it.
  int FontSize() const { return m_fontSize; }
  void SetFontSize(int size) { m_fontSize = size; }

 private:
  friend void RegisterRenderComponents();

  std::string m_text;
  Color m_color = Color::White();
  int m_fontSize = 14;
};

}  // namespace Engine

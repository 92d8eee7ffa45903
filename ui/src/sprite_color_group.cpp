/*
 * Gives each renderer sprite number index of its list; an index outside throws.
 */
#include "ui/sprite_color_group.h"

void SpriteColorGroup::SetColorIndex(int index) {
  for (const SpriteColorGroupData& entry : ColorList) {
    const Engine::SpriteReference& sprite = entry.Sprites.at(static_cast<size_t>(index));
    if (entry.Renderer) entry.Renderer->SetSprite(sprite);
  }
}

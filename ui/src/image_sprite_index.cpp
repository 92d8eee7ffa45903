/*
 * Shows sprite number index of each list; an index outside a list throws.
 */
#include "ui/image_sprite_index.h"

void ImageSpriteIndex::SetIndex(int index) {
  Index = index;
  for (const ImageSpriteIndexData& entry : ImageList) {
    const std::string& sprite = entry.Sprites.at(static_cast<size_t>(index));
    if (entry.Image) entry.Image->SetSprite(sprite);
  }
}

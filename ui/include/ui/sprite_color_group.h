#pragma once
// Switches a group of world sprites together to the n-th sprite of each one's list.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/renderers.h"

struct SpriteColorGroupData {
  Engine::Ref<Engine::SpriteRenderer> Renderer;
  std::vector<Engine::SpriteReference> Sprites;
};

class SpriteColorGroup : public Engine::Component {
 public:
  std::vector<SpriteColorGroupData> ColorList;

  // As ImageSpriteIndex::SetIndex, except that the index is not kept.
  void SetColorIndex(int index);
};

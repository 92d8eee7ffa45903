#pragma once
// Switches a group of UI images together to the n-th sprite of each one's list.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

struct ImageSpriteIndexData {
  Engine::Ref<Engine::Image> Image;
  // Sprite names, as images take them.
  std::vector<std::string> Sprites;
};

class ImageSpriteIndex : public Engine::Component {
 public:
  std::vector<ImageSpriteIndexData> ImageList;
  int Index = 0;

  // Entries switch in list order. Throws std::out_of_range at the first entry whose list has no
  // sprite `index`; the entries before it are switched. An entry whose image is gone is skipped.
  void SetIndex(int index);
};

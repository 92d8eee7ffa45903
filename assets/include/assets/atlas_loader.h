#pragma once
// Sprite atlases on demand, and the components that only hold atlases set on templates.
#include <string>
#include <vector>

#include "engine/assets/asset_types.h"
#include "engine/assets/sprite_atlas_requests.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "tasks/ctask.h"

// Answers the engine's requests for sprite atlases that are not loaded yet by loading them from
// their bundles: tags starting with "Map" live under "Maps/", tags starting with "Monster_" under
// "Monster/", every other tag at the top of the atlas folder.
class AtlasLoader : public Engine::Component {
 public:
  // The atlas path a tag is looked up under, below the atlas folder.
  static std::string AtlasPath(const std::string& tag);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RequestAtlas(const std::string& tag, Engine::SpriteAtlasRequests::Callback callback);
  static Veltra::Tasks::CTask<> loadSpriteAtlas(std::string tag, Engine::SpriteAtlasRequests::Callback callback);

  int m_subscription = 0;
};

class SpriteAtlasList : public Engine::Component {
 public:
  std::vector<Engine::Ref<Engine::SpriteAtlas>> AtlasList;
};

class SpriteAtlasSouce : public Engine::Component {
 public:
  Engine::Ref<Engine::SpriteAtlas> Souce;
};

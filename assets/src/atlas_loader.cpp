/*
 * Subscribes to the engine's atlas requests while enabled, and answers each by turning the tag
 * into a path, awaiting the load and passing the atlas to the callback.
 */
#include "assets/atlas_loader.h"

#include "assets/assetbundle_mgr.h"
#include "shell/managers.h"

std::string AtlasLoader::AtlasPath(const std::string& tag) {
  if (tag.starts_with("Map")) return "Maps/" + tag;
  if (tag.starts_with("Monster_")) return "Monster/" + tag;
  return tag;
}

void AtlasLoader::OnEnable() {
  m_subscription = Engine::SpriteAtlasRequests::Subscribe(
      [this](const std::string& tag, Engine::SpriteAtlasRequests::Callback callback) { RequestAtlas(tag, std::move(callback)); });
}

void AtlasLoader::OnDisable() { Engine::SpriteAtlasRequests::Unsubscribe(m_subscription); }

void AtlasLoader::RequestAtlas(const std::string& tag, Engine::SpriteAtlasRequests::Callback callback) {
  // Without the bundle manager the request is dropped and its callback is not called.
  if (!Veltra::Mgr::Assetbundle) return;
  Veltra::Tasks::CTaskExtension::Run(loadSpriteAtlas(AtlasPath(tag), std::move(callback)));
}

// The parameters are taken by value because the coroutine can outlive the caller's arguments.
Veltra::Tasks::CTask<> AtlasLoader::loadSpriteAtlas(std::string tag, Engine::SpriteAtlasRequests::Callback callback) {
  Veltra::Tasks::CTask<Engine::Ref<Engine::SpriteAtlas>> load = Veltra::Mgr::Assetbundle->LoadSpriteAtlas(tag);
  Engine::Ref<Engine::SpriteAtlas> atlas = co_await load;
  callback(atlas.Get());
}

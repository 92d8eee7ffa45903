/*
 * Saves and restores baked lighting at two levels: the global lightmap list and mode, and each
 * renderer's index into that list with its scale and offset. SceneLightMapSetting saves both
 * levels, but its LoadSettings restores only the global one; a renderer gets its values back
 * through its own LoadSettings. PrefabLightmapData instead adds a template's lightmaps to the
 * current list when an instance is created, and shifts its renderers' indices to match.
 */
#include "gameplay/lightmap_settings.h"

#include <algorithm>
#include <utility>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace {

// Parents come before children, and inactive children are visited as well.
void CollectRendererSettings(Engine::SceneObject& object, std::vector<RendererLightMapSetting*>& found) {
  for (RendererLightMapSetting* setting : object.GetComponents<RendererLightMapSetting>()) found.push_back(setting);
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectRendererSettings(*object.Child(i), found);
}

}  // namespace

void SceneLightMapSetting::SaveSettings() {
  mode = Engine::Lightmaps::Mode();
  lightmapFar.clear();
  lightmapNear.clear();
  for (const Engine::LightmapData& entry : Engine::Lightmaps::Entries()) {
    lightmapFar.push_back(entry.lightmapColor);
    lightmapNear.push_back(entry.lightmapDir);
  }
  std::vector<RendererLightMapSetting*> settings;
  for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes()) {
    for (Engine::SceneObject* root : scene->RootObjects()) CollectRendererSettings(*root, settings);
  }
  for (RendererLightMapSetting* setting : settings) setting->SaveSettings();
}

void SceneLightMapSetting::LoadSettings() {
  Engine::Lightmaps::SetMode(mode);
  // The lists may differ in length: 3 far and 2 near maps give 3 entries, the last keeping its
  // default lightmapDir.
  const size_t count = std::max(lightmapFar.size(), lightmapNear.size());
  // With nothing saved the current entries stay in place, though the mode has already been set.
  if (count == 0) return;
  std::vector<Engine::LightmapData> entries(count);
  for (size_t i = 0; i < count; ++i) {
    if (i < lightmapFar.size()) entries[i].lightmapColor = lightmapFar[i];
    if (i < lightmapNear.size()) entries[i].lightmapDir = lightmapNear[i];
  }
  Engine::Lightmaps::SetEntries(std::move(entries));
}

bool RendererLightMapSetting::IsLightMapGo(const Engine::SceneObject* go) {
  return go && !go->IsDestroyed() && go->GetComponent<Engine::Renderer>() != nullptr;
}

void RendererLightMapSetting::SaveSettings() {
  // Without a renderer the values saved earlier are kept.
  if (!IsLightMapGo(&Owner())) return;
  const Engine::Renderer* renderer = Owner().GetComponent<Engine::Renderer>();
  lightmapIndex = renderer->LightmapIndex();
  lightmapScaleOffset = renderer->LightmapScaleOffset();
}

void RendererLightMapSetting::LoadSettings() {
  if (!IsLightMapGo(&Owner())) return;
  Engine::Renderer* renderer = Owner().GetComponent<Engine::Renderer>();
  renderer->SetLightmapIndex(lightmapIndex);
  renderer->SetLightmapScaleOffset(lightmapScaleOffset);
}

// Baked indices count from the template's own first lightmap: with 4 entries already in the list,
// index 1 becomes 5.
void PrefabLightmapData::ApplyRendererInfo(const std::vector<RendererInfo>& infos, int lightmapOffsetIndex) {
  for (const RendererInfo& info : infos) {
    // A renderer the template lost since baking is skipped rather than failing the instance.
    Engine::Renderer* renderer = info.renderer.Get();
    if (!renderer) continue;
    renderer->SetLightmapIndex(info.lightmapIndex + lightmapOffsetIndex);
    renderer->SetLightmapScaleOffset(info.lightmapOffsetScale);
  }
}

void PrefabLightmapData::OnCreate() {
  if (m_RendererInfo.empty()) return;
  std::vector<Engine::LightmapData> combined = Engine::Lightmaps::Entries();
  // Taken before the template's maps are appended, so it is the position of the first of them.
  // Appending at the end keeps the indices of renderers already in the scene valid.
  const int offset = static_cast<int>(combined.size());
  for (const std::string& lightmap : m_Lightmaps) combined.push_back({lightmap, ""});
  ApplyRendererInfo(m_RendererInfo, offset);
  Engine::Lightmaps::SetEntries(std::move(combined));
}

#pragma once
// Baked lighting for scenes and object templates loaded from bundles, which lose the engine's
// links to it: the global lightmap list and each renderer's lightmap slot. The values are stored
// in these components when lighting is baked and put back at run time.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/lightmaps.h"
#include "engine/render/renderers.h"

// A scene's global lightmap list and mode. Nothing calls it on its own: its owner saves when
// lighting is baked and loads when the scene should get its lighting back.
class SceneLightMapSetting : public Engine::Component {
 public:
  // Per lightmap entry, the names of its colour and its directional texture.
  std::vector<std::string> lightmapFar;
  std::vector<std::string> lightmapNear;
  Engine::LightmapsMode mode = Engine::LightmapsMode::NonDirectional;

  // Takes the engine's list and mode, then saves every RendererLightMapSetting of the loaded scenes.
  void SaveSettings();
  // Installs the stored mode and, when anything is stored, a list as long as the longer array;
  // an entry past the end of the other array lacks that texture.
  void LoadSettings();
};

// One renderer's lightmap slot, given back to the renderer when the component is created.
class RendererLightMapSetting : public Engine::Component {
 public:
  int lightmapIndex = Engine::Renderer::kNoLightmap;
  Engine::Vector4 lightmapScaleOffset{1, 1, 0, 0};

  // `go` exists and has a renderer.
  static bool IsLightMapGo(const Engine::SceneObject* go);
  void SaveSettings();
  void LoadSettings();

 protected:
  void OnCreate() override { LoadSettings(); }
};

// The lightmaps and renderer slots of a whole object template. Each instance appends the
// template's lightmaps to the global list when it is created and points its renderers at them.
class PrefabLightmapData : public Engine::Component {
 public:
  struct RendererInfo {
    Engine::Ref<Engine::Renderer> renderer;
    // Into the template's own m_Lightmaps.
    int lightmapIndex = 0;
    Engine::Vector4 lightmapOffsetScale{1, 1, 0, 0};
  };

  std::vector<RendererInfo> m_RendererInfo;
  // The template's own colour lightmaps, by texture name.
  std::vector<std::string> m_Lightmaps;

  // Gives each entry's renderer its slot, its index shifted by `lightmapOffsetIndex`.
  static void ApplyRendererInfo(const std::vector<RendererInfo>& infos, int lightmapOffsetIndex);

 protected:
  void OnCreate() override;
};

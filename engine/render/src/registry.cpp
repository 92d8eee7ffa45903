/*
 * Makes sprite renderers, text labels and cameras known to the component registry, each with the
 * fields a document may set. Both renderer types pass through one lambda that adds the fields they
 * share before their own, and the sprite has its own reader because its JSON is an object. This
 * has to run before a document naming these types is built.
 */
#include "engine/render/registry.h"

#include <string>

#include "engine/render/camera.h"
#include "engine/serialize/component_registry.h"

namespace Engine {

// Everything is checked before the assignment, so a refused value leaves `sprite` as it was. A
// missing atlas becomes an empty string, but a null one is refused.
bool ReadSpriteReference(const nlohmann::json& value, SpriteReference& sprite) {
  if (!value.is_object()) return false;
  const auto name = value.find("name");
  const auto atlas = value.find("atlas");
  if (name == value.end() || !name->is_string()) return false;
  if (atlas != value.end() && !atlas->is_string()) return false;
  sprite = {atlas == value.end() ? "" : atlas->get<std::string>(), name->get<std::string>()};
  return true;
}

void RegisterRenderComponents() {
  // The fields every renderer shares.
  const auto registerRenderer = []<class T>(std::string name, T*) {
    auto registration = ComponentRegistry::Register<T>(std::move(name));
    // Naming the field type lets a pointer to a Renderer member convert to one of T; deduction
    // would not make that conversion.
    registration.template Field<std::string>("sortingLayer", &Renderer::m_sortingLayer)
        .template Field<int>("sortingOrder", &Renderer::m_sortingOrder)
        .template Field<int>("lightmapIndex", &Renderer::m_lightmapIndex)
        .template Field<Vector4>("lightmapScaleOffset", &Renderer::m_lightmapScaleOffset);
    return registration;
  };
  // The null pointer only tells the lambda which T to use.
  registerRenderer("SpriteRenderer", static_cast<SpriteRenderer*>(nullptr))
      .Custom("sprite", &SpriteRenderer::m_sprite, "a sprite", [](SpriteRenderer& renderer, const nlohmann::json& value, ObjectLinks&) {
        return ReadSpriteReference(value, renderer.m_sprite);
      })
      .Field<Color>("color", &SpriteRenderer::m_color)
      .Field<bool>("flipX", &SpriteRenderer::m_flipX)
      .Field<bool>("flipY", &SpriteRenderer::m_flipY);
  registerRenderer("TextLabel", static_cast<TextLabel*>(nullptr))
      .Field<std::string>("text", &TextLabel::m_text)
      .Field<Color>("color", &TextLabel::m_color)
      .Field<int>("fontSize", &TextLabel::m_fontSize);
  ComponentRegistry::Register<Camera>("Camera")
      .Field("orthographicSize", &Camera::m_orthographicSize)
      .Field("primary", &Camera::m_primary);
}

}  // namespace Engine

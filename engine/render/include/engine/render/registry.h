#pragma once
// Registers the render components with the component registry, so scene documents and object
// templates can carry them. Call once at start-up, like RegisterUiComponents.
//
// A sprite is written { "atlas": "Common", "name": "Hero_0" } ("atlas" optional).
#include <nlohmann/json.hpp>

#include "engine/render/renderers.h"

namespace Engine {

void RegisterRenderComponents();

// Reads a sprite as documents write it; false for a value of another shape.
bool ReadSpriteReference(const nlohmann::json& value, SpriteReference& sprite);

}  // namespace Engine

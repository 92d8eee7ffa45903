#pragma once
// Makes the gameplay components known to the component registry, so that object templates and
// scenes from bundles carry them with their fields, and the behaviour-tree data class known to the
// asset loader. Call once at start-up.
//
// Beyond the registry's value and reference fields, documents write:
//   a sprite                  as engine/render/registry.h writes it
//   DirectionSpriteComponent  "Sprites": [ { "sprite": <sprite>, "FlipX": true }, ... ]
//   PrefabLightmapData        "m_RendererInfo": [ { "renderer": "Body", "lightmapIndex": 0,
//                                                   "lightmapOffsetScale": [1, 1, 0, 0] }, ... ]
//   CombineMonsterData        "PartsList": [ { "Collider": "Head", "Nodes": ["Head/Eye"] }, ... ]
//                             (the 2D collider on the object "Head")
// where "Body", "Head" and "Head/Eye" are object paths below the template's root.
void RegisterGameplayComponents();

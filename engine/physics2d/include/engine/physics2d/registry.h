#pragma once
// Registers the 2D physics components with the component registry, so scene documents and object
// templates can carry bodies and colliders. Call once at start-up, like RegisterRenderComponents.
//
//   { "type": "Rigidbody2D", "fields": { "bodyType": 1, "gravityScale": 0 } }       // 1: Kinematic
//   { "type": "CircleCollider2D", "fields": { "radius": 0.3, "isTrigger": true } }
//   { "type": "PolygonCollider2D", "fields": { "points": [[0, 0], [1, 0], [0, 1]] } }
//
// Every collider takes "offset", "isTrigger" and "density"; boxes "size", circles "radius",
// polygons and edges "points". Bodies take "bodyType" and "sleepMode" (the enumerations' values
// in declaration order), "gravityScale" and "freezeRotation".
namespace Engine {

void RegisterPhysics2DComponents();

}  // namespace Engine

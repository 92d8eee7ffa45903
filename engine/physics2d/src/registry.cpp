/*
 * Registers the five 2D physics component types with the ComponentRegistry, naming the fields that
 * a template can set. The four colliders go through one lambda that adds their shared fields and
 * returns the registration, so each can chain on its own shape field; the rigid body is registered
 * directly.
 */
#include "engine/physics2d/registry.h"

#include <string>

#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/serialize/component_registry.h"

namespace Engine {

void RegisterPhysics2DComponents() {
  // The fields every collider shares. A template's values are in place before the collider joins
  // the world (OnEnable), which builds its shape from them.
  const auto registerCollider = []<class T>(std::string name, T*) {
    // The unnamed pointer parameter only lets T be deduced; the callers pass null and it is never
    // read.
    auto registration = ComponentRegistry::Register<T>(std::move(name));
    registration.template Field<Vector2>("offset", &Collider2D::m_offset)
        .template Field<bool>("isTrigger", &Collider2D::m_isTrigger)
        .template Field<float>("density", &Collider2D::m_density);
    return registration;
  };
  registerCollider("BoxCollider2D", static_cast<BoxCollider2D*>(nullptr)).Field("size", &BoxCollider2D::m_size);
  registerCollider("CircleCollider2D", static_cast<CircleCollider2D*>(nullptr)).Field("radius", &CircleCollider2D::m_radius);
  registerCollider("PolygonCollider2D", static_cast<PolygonCollider2D*>(nullptr)).Field("points", &PolygonCollider2D::m_points);
  registerCollider("EdgeCollider2D", static_cast<EdgeCollider2D*>(nullptr)).Field("points", &EdgeCollider2D::m_points);
  ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D")
      .Field("bodyType", &Rigidbody2D::m_type)
      .Field("sleepMode", &Rigidbody2D::m_sleepMode)
      .Field("gravityScale", &Rigidbody2D::m_gravityScale)
      .Field("freezeRotation", &Rigidbody2D::m_freezeRotation);
}

}  // namespace Engine

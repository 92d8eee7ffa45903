/*
 * Joins a component's own enabled flag with its owner's state in the hierarchy, and passes changes
 * of the flag on to the lifecycle.
 */
#include "engine/core/component.h"

#include "engine/core/scene_object.h"
#include "world_private.h"

namespace Engine {

Transform& Component::GetTransform() const { return m_owner->GetTransform(); }

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  // Stored before Sync, which is given only the component and no old or new value.
  m_enabled = enabled;
  Internal::Lifecycle::Sync(*this);
}

bool Component::IsEnabledInHierarchy() const {
  return !IsDestroyed() && m_enabled && m_owner->IsActiveInHierarchy();
}

}  // namespace Engine

/*
 * Turns Target by pointer drags, horizontal movement about the y axis and vertical about x.
 */
#include "ui/image_scrol.h"

#include "engine/core/transform.h"

namespace {

// Turns before the current rotation, about the parent's axes.
void TurnLocal(Engine::Transform& transform, Engine::Vector3 eulerDegrees) {
  transform.SetLocalRotation(Engine::Quaternion::Euler(eulerDegrees) * transform.LocalRotation());
}

}  // namespace

void ImageScrol::OnDrag(Engine::PointerEvent& event) {
  if (!Target) return;
  Engine::Transform& transform = Target->GetTransform();
  // With speed 0.5, a 10 pixel drag right gives -5 degrees; a vertical turn then builds on that
  // result.
  if (Horizontal) TurnLocal(transform, {0, -event.delta.x * speed, 0});
  if (Vertical) TurnLocal(transform, {event.delta.y * speed, 0, 0});
}

#include "ui/ui_follow_target.h"

#include "engine/core/transform.h"
#include "ui/ui_mgr.h"

void UIFollowTarget::OnFirstFrame() {
  owner = Owner().GetComponent<Engine::RectTransform>();
  ResetMainCamera();
  if (Veltra::Mgr::UI && Veltra::Mgr::UI->canvas)
    uiCamera = dynamic_cast<Engine::Camera*>(Veltra::Mgr::UI->canvas->Camera().Get());
}

void UIFollowTarget::ResetMainCamera() { mainCamera = Engine::Camera::Primary(); }

void UIFollowTarget::OnLateUpdate() {
  if (!Target || !mainCamera || !owner) return;
  const Engine::Vector3 screen = mainCamera->WorldToScreenPoint(Target->GetTransform().Position() + OffSet);
  // Canvas world space is screen pixels, so the screen point is already a world point of the UI.
  const Engine::Vector3 point{screen.x, screen.y, 0};
  const Engine::Transform* parent = owner->GetTransform().Parent();
  const Engine::Vector3 local = parent ? parent->WorldToLocal(point) : point;
  pos = {local.x, local.y};
  owner->SetAnchoredPosition(pos);
}

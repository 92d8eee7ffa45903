#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/screen.h"
#include "engine/core/transform.h"

namespace Engine {
namespace {

// Created cameras in creation order. A camera joins in OnCreate, when its owner is known, and
// leaves in its destructor, so no pointer here outlives its camera.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// A screen of no size counts as one pixel, so that the conversions stay finite.
float ScreenWidth() { return static_cast<float>(std::max(Screen::Width(), 1)); }
float ScreenHeight() { return static_cast<float>(std::max(Screen::Height(), 1)); }

}  // namespace

Camera::~Camera() { std::erase(Cameras(), this); }

void Camera::OnCreate() { Cameras().push_back(this); }

Camera* Camera::Primary() {
  Camera* firstEnabled = nullptr;
  for (Camera* camera : Cameras()) {
    if (!camera->IsEnabledInHierarchy()) continue;
    if (camera->IsPrimary()) return camera;
    if (!firstEnabled) firstEnabled = camera;
  }
  return firstEnabled;
}

float Camera::Aspect() const { return ScreenWidth() / ScreenHeight(); }

Rect Camera::WorldView() const {
  const Vector3 centre = GetTransform().Position();
  const float halfHeight = m_orthographicSize;
  const float halfWidth = m_orthographicSize * Aspect();
  return {centre.x - halfWidth, centre.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screenPoint) const {
  return {screenPoint.x / ScreenWidth(), screenPoint.y / ScreenHeight(), screenPoint.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewportPoint) const {
  return {viewportPoint.x * ScreenWidth(), viewportPoint.y * ScreenHeight(), viewportPoint.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewportPoint) const {
  const Rect view = WorldView();
  return {view.x + viewportPoint.x * view.width, view.y + viewportPoint.y * view.height, viewportPoint.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 worldPoint) const {
  const Rect view = WorldView();
  return {(worldPoint.x - view.x) / view.width, (worldPoint.y - view.y) / view.height, worldPoint.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
  return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

}  // namespace Engine

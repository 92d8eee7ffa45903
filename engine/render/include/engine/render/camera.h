#pragma once
// An orthographic 2D camera. Its view is centred on its transform's world position (x and y), is
// OrthographicSize() world units from the centre to the top edge, and is as wide as the screen's
// aspect ratio makes it; the whole screen is its viewport. The camera's rotation is ignored.
//
// The three spaces the conversions connect:
//   screen    pixels, origin at the bottom-left corner, y up (as Screen reports them)
//   viewport  fractions of the screen: (0, 0) bottom-left, (1, 1) top-right
//   world     world units
// z passes through every conversion unchanged: in 2D it only says what is drawn in front.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

class Camera final : public Component {
 public:
  ~Camera() override;

  // The camera the game draws with: the first created camera flagged primary that is enabled in
  // hierarchy, or else the first created camera that is enabled in hierarchy; nullptr when there
  // is none. Creation order is the order of their OnCreate.
  static Camera* Primary();

  // Half the view's height in world units; 5 unless set.
  float OrthographicSize() const { return m_orthographicSize; }
  void SetOrthographicSize(float size) { m_orthographicSize = size; }
  bool IsPrimary() const { return m_primary; }
  void SetPrimary(bool primary) { m_primary = primary; }

  // Screen width over height.
  float Aspect() const;
  // The part of the world the camera shows.
  Rect WorldView() const;

  Vector3 ScreenToViewportPoint(Vector3 screenPoint) const;
  Vector3 ViewportToScreenPoint(Vector3 viewportPoint) const;
  Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
  Vector3 WorldToViewportPoint(Vector3 worldPoint) const;
  Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
  Vector3 WorldToScreenPoint(Vector3 worldPoint) const;

 protected:
  void OnCreate() override;

 private:
  friend void RegisterRenderComponents();

  float m_orthographicSize = 5;
  bool m_primary = false;
};

}  // namespace Engine

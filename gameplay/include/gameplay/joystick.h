#pragma once
// On-screen joysticks on the UI canvas, driven by the pointer events of the engine's event router.
//
// JoystickComponent steers: a background ring (rectJoyBg), a knob (rectJoyTouch, a child of the
// ring; its anchored position is the stick offset) and a direction arrow (rectJoyTouchDir, turned
// so its up axis points along the stick, shown only while dragging). A press moves the ring under
// the finger unless IsFixedPostion; a drag raises onDragState(true), then onMove every frame with
// the movement vector and the frame's delta time; the release puts everything back and raises
// onDragState(false) when a drag had begun. The vector reaches full length with the knob at 1/1.2
// of the radius and grows linearly below that; IsConstantSpeed reports its direction only.
//
// JoystickScroll is the light variant on a scroll view whose content is the knob: it reports drag
// start and end only and offers the current direction (pos).
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace Engine {
class NavMap;
}

class JoystickComponent : public Engine::Component,
                          public Engine::PointerDownTarget,
                          public Engine::DragBeginTarget,
                          public Engine::PointerUpTarget,
                          public Engine::DragTarget {
 public:
  // The finger keeps at most this far from a following ring's centre.
  static constexpr float kFollowDistance = 100;
  // The share of the ring's width the knob may travel from its centre.
  static constexpr float kRadiusOfWidth = 0.3f;
  static constexpr float kMoveGain = 1.2f;

  float mRadius = 50;
  bool IsFixedPostion = false;
  Engine::Ref<Engine::RectTransform> rectJoyBg;
  Engine::Ref<Engine::RectTransform> rectJoyTouch;
  Engine::Ref<Engine::SceneObject> rectJoyTouchDir;
  bool isDrag = false;
  Engine::Vector2 touchedAxis;
  Engine::Vector2 initPostion;
  bool IsFollowMouse = false;
  bool IsConstantSpeed = false;
  std::function<void(bool)> onDragState;
  std::function<void(Engine::Vector2, float)> onMove;
  Engine::Vector2 moveDir;

  // The knob offset as a share of the radius: 0 to 1 long.
  Engine::Vector2 TouchedAxis() const { return mRadius > 0 ? touchedAxis / mRadius : Engine::Vector2{}; }
  Engine::Vector2 TouchedAxisNormailzed() const { return touchedAxis.Normalized(); }

  // Kept for callers; the joystick needs nothing of its target or map.
  void Initialize(Engine::SceneObject* target, const Engine::NavMap* map = nullptr) {
    (void)target;
    (void)map;
  }

  void OnPointerDown(Engine::PointerEvent& event) override;
  void OnDragBegin(Engine::PointerEvent& event) override;
  void OnPointerUp(Engine::PointerEvent& event) override;
  void OnDrag(Engine::PointerEvent& event) override;

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  void FollowFinger(Engine::Vector2 finger, Engine::RectTransform& background);
  void PlaceKnob(Engine::Vector2 screenPoint, Engine::RectTransform& background);
  void TurnArrow();
};

class JoystickScroll : public Engine::ScrollRect {
 public:
  // The knob follows the drag freely; OnDrag holds it inside the radius.
  JoystickScroll() { SetMovement(Engine::ScrollMovement::Unrestricted); }

  float mRadius = 0;
  std::function<void(bool)> onDragState;
  Engine::Vector2 InitPostion;
  Engine::Ref<Engine::RectTransform> rectTransfor;
  // The knob an object template names ("content"), given to the scroll view when it is created.
  Engine::Ref<Engine::RectTransform> templateContent;

  // The stick direction as a unit vector; zero at rest.
  Engine::Vector2 pos() const;

  void OnDragBegin(Engine::PointerEvent& event) override;
  void OnDragEnd(Engine::PointerEvent& event) override;
  void OnDrag(Engine::PointerEvent& event) override;

 protected:
  void OnCreate() override {
    if (templateContent) SetContent(templateContent.Get());
  }
  void OnFirstFrame() override;
  void OnUpdate() override;
};

#include "gameplay/joystick.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/event_router.h"
#include "ui/extension_methods.h"

namespace {

Engine::Vector2 XY(Engine::Vector3 v) { return {v.x, v.y}; }

// A screen point in the local space of `space`. Canvases lay out and hit-test in screen space, so
// the world space under them is screen pixels whichever camera the press came through.
Engine::Vector2 ScreenToLocal(const Engine::Transform& space, Engine::Vector2 screenPoint) {
  return XY(space.WorldToLocal({screenPoint.x, screenPoint.y, 0}));
}

// Where `rect` stands in its parent's space.
Engine::Vector2 LocalPosition(const Engine::RectTransform& rect) { return XY(rect.GetTransform().LocalPosition()); }

// Moves `rect` so that it stands at `position` in its parent's space. The layout owns the local
// position, so the move goes through the anchored position, which shifts it one for one.
void MoveTo(Engine::RectTransform& rect, Engine::Vector2 position) {
  rect.SetAnchoredPosition(rect.AnchoredPosition() + (position - LocalPosition(rect)));
}

// The space the background moves in: its parent's, or the world's for a root.
Engine::Vector2 ToParentSpace(const Engine::RectTransform& rect, Engine::Vector2 screenPoint) {
  const Engine::Transform* parent = rect.GetTransform().Parent();
  return parent ? ScreenToLocal(*parent, screenPoint) : screenPoint;
}

void SetVisible(const Engine::Ref<Engine::SceneObject>& object, bool visible) {
  if (object) ExtensionMethods::SetVisible(*object, visible);
}

}  // namespace

void JoystickComponent::OnFirstFrame() {
  if (Engine::RectTransform* background = rectJoyBg.Get()) {
    initPostion = LocalPosition(*background);
    mRadius = background->SizeDelta().x * kRadiusOfWidth;
  }
  SetVisible(rectJoyTouchDir, false);
}

void JoystickComponent::OnPointerDown(Engine::PointerEvent& event) {
  Engine::RectTransform* background = rectJoyBg.Get();
  if (IsFixedPostion || !background || event.under.Get() != &Owner()) return;
  MoveTo(*background, ToParentSpace(*background, Engine::Input::MousePosition()));
}

void JoystickComponent::OnDragBegin(Engine::PointerEvent&) {
  isDrag = true;
  SetVisible(rectJoyTouchDir, true);
  if (onDragState) onDragState(true);
}

void JoystickComponent::OnDrag(Engine::PointerEvent& event) {
  Engine::RectTransform* background = rectJoyBg.Get();
  if (!background) return;
  if (IsFollowMouse) FollowFinger(ToParentSpace(*background, event.position), *background);
  PlaceKnob(event.position, *background);
  TurnArrow();
}

void JoystickComponent::FollowFinger(Engine::Vector2 finger, Engine::RectTransform& background) {
  const Engine::Vector2 centre = LocalPosition(background);
  const float distance = Engine::Vector2::Distance(centre, finger);
  if (distance > kFollowDistance) MoveTo(background, centre + (finger - centre).Normalized() * (distance - kFollowDistance));
}

void JoystickComponent::PlaceKnob(Engine::Vector2 screenPoint, Engine::RectTransform& background) {
  Engine::Vector2 knob = ScreenToLocal(background.GetTransform(), screenPoint);
  if (knob.Magnitude() >= mRadius) knob = knob.Normalized() * mRadius;
  if (Engine::RectTransform* touch = rectJoyTouch.Get()) touch->SetAnchoredPosition(knob);
  touchedAxis = knob;
}

void JoystickComponent::TurnArrow() {
  Engine::SceneObject* arrow = rectJoyTouchDir.Get();
  const Engine::Vector2 direction = touchedAxis.Normalized();
  if (!arrow || direction == Engine::Vector2{}) return;
  // The turn about z that brings the up axis (0, 1) onto the direction.
  const float degrees = std::atan2(-direction.x, direction.y) * 180 / std::numbers::pi_v<float>;
  arrow->GetTransform().SetRotation(Engine::Quaternion::Euler(0, 0, degrees));
}

void JoystickComponent::OnPointerUp(Engine::PointerEvent&) {
  SetVisible(rectJoyTouchDir, false);
  if (Engine::RectTransform* touch = rectJoyTouch.Get()) touch->SetAnchoredPosition({});
  touchedAxis = {};
  if (Engine::RectTransform* background = rectJoyBg.Get()) MoveTo(*background, initPostion);
  if (isDrag) {
    isDrag = false;
    if (onDragState) onDragState(false);
  }
}

void JoystickComponent::OnUpdate() {
  if (!isDrag) return;
  moveDir = TouchedAxis() * kMoveGain;
  if (Engine::Vector2::Dot(moveDir, moveDir) > 1) moveDir = moveDir.Normalized();
  if (onMove) onMove(IsConstantSpeed ? moveDir.Normalized() : moveDir, Engine::Time::DeltaTime());
}

Engine::Vector2 JoystickScroll::pos() const {
  const Engine::RectTransform* content = Content();
  return content ? content->AnchoredPosition().Normalized() : Engine::Vector2{};
}

void JoystickScroll::OnFirstFrame() {
  rectTransfor = Owner().GetComponent<Engine::RectTransform>();
  if (Engine::RectTransform* own = rectTransfor.Get()) {
    mRadius = own->GetRect().width * 0.5f;
    InitPostion = own->AnchoredPosition();
  }
}

void JoystickScroll::OnUpdate() {
  Engine::RectTransform* own = rectTransfor.Get();
  if (!own || !Engine::Input::GetMouseButtonDown(Engine::MouseButton::Left) || Engine::EventRouter::IsPointerOverUI()) return;
  own->SetAnchoredPosition(ToParentSpace(*own, Engine::Input::MousePosition()));
}

void JoystickScroll::OnDragBegin(Engine::PointerEvent& event) {
  ScrollRect::OnDragBegin(event);
  if (onDragState) onDragState(true);
  Engine::Log::Error("开始移动");
}

void JoystickScroll::OnDragEnd(Engine::PointerEvent& event) {
  ScrollRect::OnDragEnd(event);
  // The knob goes back to the centre, so that pos reads zero at rest.
  if (Engine::RectTransform* content = Content()) content->SetAnchoredPosition({});
  if (onDragState) onDragState(false);
  Engine::Log::Error("停止移动");
}

void JoystickScroll::OnDrag(Engine::PointerEvent& event) {
  ScrollRect::OnDrag(event);
  Engine::RectTransform* content = Content();
  if (!content) return;
  const Engine::Vector2 knob = content->AnchoredPosition();
  if (knob.Magnitude() > mRadius) content->SetAnchoredPosition(knob.Normalized() * mRadius);
}

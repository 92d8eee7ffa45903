#pragma once
// Routes pointer input to UI components. Put one EventRouter on any scene object of a scene set-up;
// if several are enabled, the one enabled last routes and the others wait. In its OnUpdate (after
// Input has taken the frame's feed at frame start) it handles the mouse (left button, pointer id
// kMousePointerId, once a mouse has been fed) and every touch (pointer id = finger id), each
// frame in this order:
//
//   hover   the topmost raycast-target graphic under the pointer (Canvas::RaycastAll) is the object
//           under it. When that changes, exit goes to the old object and its ancestors and enter to
//           the new one and its ancestors, except for the ancestors the two share (moving between
//           two children of a panel does not make the panel exit). A pointer that moved since the
//           last frame sends move to the object under it.
//   press   selection moves to the nearest selectable (SelectTarget) of the object hit, or to
//           nothing; then down goes to the nearest down handler, which becomes the pressed object
//           (or, with no down handler, the nearest click handler does).
//   drag    once the pointer has moved DragThreshold() pixels (default 10) from where it went down,
//           drag begin goes to the nearest drag handler of the object pressed, then drag every frame
//           it moves. A press that started a drag will not click.
//   release up goes to the pressed object; click follows when no drag happened and the nearest
//           click handler of the object under the pointer is the pressed object. Ending a drag
//           sends drop to the nearest drop handler under the pointer, then drag end.
//           A cancelled touch sends up and drag end but no click and no drop. A lifted touch then
//           exits what it hovered.
//   every frame the selected object gets update-selected.
//
// "Nearest" means the event bubbles: it goes to the object itself if one of its enabled components
// handles it, else to the closest ancestor with one; every handling component of that object gets
// it. Enter, exit and the selection events go to the named objects only.
#include <map>

#include "engine/core/component.h"
#include "engine/ui/events.h"

namespace Engine {

class EventRouter : public Component {
 public:
  static constexpr float kDefaultDragThreshold = 10;
  static constexpr double kMultiClickSeconds = 0.3;

  float DragThreshold() const { return m_dragThreshold; }
  void SetDragThreshold(float pixels) { m_dragThreshold = pixels; }

  SceneObject* Selected() const { return m_selected.Get(); }
  // Deselects the previous object and selects `object` (nullptr: nothing) unless it is selected.
  void SetSelected(SceneObject* object);

  // The router that routes this frame, or nullptr.
  static EventRouter* Active();
  // Whether the pointer (the mouse, or the touch with that finger id in this frame) is over a
  // raycast-target graphic of an active canvas. Needs no router.
  static bool IsPointerOverUI(int pointerId = kMousePointerId);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  friend void RegisterUiComponents();

  struct Pointer {
    PointerEvent event;
    Ref<SceneObject> hovered;
    Ref<SceneObject> dragCandidate;
    Ref<SceneObject> lastPressed;
    double lastPressTime = -1;
    bool seen = false;
    bool pressing = false;
    bool clickEligible = false;
  };
  struct Frame {
    Vector2 position;
    bool pressed = false;
    bool released = false;
    bool cancelled = false;
  };

  void Route(Pointer& pointer, const Frame& frame);
  void Hover(Pointer& pointer, SceneObject* under);
  void Press(Pointer& pointer);
  void Drag(Pointer& pointer);
  void Release(Pointer& pointer, bool cancelled);

  float m_dragThreshold = kDefaultDragThreshold;
  Ref<SceneObject> m_selected;
  std::map<int, Pointer> m_pointers;
};

}  // namespace Engine

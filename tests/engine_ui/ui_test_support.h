/*
 * Puts a canvas and an event router into a player with a 1000 x 2000 screen and turns synthetic
 * mouse input into frames. A test builds rects below canvasObject, feeds input through the frame
 * helpers, then reads a widget's state or the journal that probes append to. Each frame helper
 * feeds its input before it steps the player, so the checks after it see the result of that frame.
 */
#pragma once
// A player with a screen-space canvas, builders for panels on it, and a probe component that
// writes down every UI event it receives.
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_router.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine_test_support.h"

namespace Engine::Testing {

inline constexpr float kFrame = 1.0f / 60;

// The tolerance is absolute and applies to each axis, so 149.9995 passes for 150.
inline void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// A rect pinned by its centre to the parent's centre, `position` away from it.
inline RectTransform* AddPanel(SceneObject& object, Vector2 position, Vector2 size) {
  // Only position and size are set here; the centre pinning comes from the component's default
  // anchors and pivot. On the 1000 x 2000 canvas, {0, 0} with size {200, 20} covers x 400..600 and
  // y 990..1010.
  auto* rect = object.AddComponent<RectTransform>();
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return rect;
}

inline SceneObject* MakePanel(const std::string& name, SceneObject* parent, Vector2 position, Vector2 size) {
  SceneObject* object = SceneObject::Create(name);
  object->SetParent(parent, false);
  AddPanel(*object, position, size);
  return object;
}

// A panel that can be hit.
inline SceneObject* MakeImage(const std::string& name, SceneObject* parent, Vector2 position, Vector2 size) {
  SceneObject* object = MakePanel(name, parent, position, size);
  object->AddComponent<Image>();
  return object;
}

// Probes on several objects can share one journal, which then shows the order of events across
// those objects.
class Probe : public Component,
              public PointerDownTarget,
              public PointerUpTarget,
              public PointerClickTarget,
              public PointerEnterTarget,
              public PointerExitTarget,
              public DragBeginTarget,
              public DragTarget,
              public DragEndTarget,
              public DropTarget {
 public:
  Probe(std::vector<std::string>& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}

  void OnPointerDown(PointerEvent& e) override { Record("down", e); }
  void OnPointerUp(PointerEvent& e) override { Record("up", e); }
  void OnPointerClick(PointerEvent& e) override { Record("click", e); }
  void OnPointerEnter(PointerEvent& e) override { Record("enter", e); }
  void OnPointerExit(PointerEvent& e) override { Record("exit", e); }
  void OnDragBegin(PointerEvent& e) override { Record("dragBegin", e); }
  void OnDrag(PointerEvent& e) override { Record("drag", e); }
  void OnDragEnd(PointerEvent& e) override { Record("dragEnd", e); }
  void OnDrop(PointerEvent& e) override { Record("drop", e); }

  // A copy of the latest event of whatever kind; the next event overwrites it.
  PointerEvent last;

 private:
  void Record(const char* what, const PointerEvent& e) {
    // A probe named "A" that is pressed adds "A.down".
    m_journal.push_back(m_name + "." + what);
    last = e;
  }

  // Held by reference, so the vector must outlive the probe.
  std::vector<std::string>& m_journal;
  std::string m_name;
};

// A 1000 x 2000 screen with an overlay canvas (scale 1) and an event router.
class UiTest : public PlayerTest {
 protected:
  PlayerOptions Options() const override {
    PlayerOptions options = PlayerTest::Options();
    options.screenWidth = 1000;
    options.screenHeight = 2000;
    return options;
  }
  void SetUp() override {
    PlayerTest::SetUp();
    canvasObject = SceneObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = canvasObject->AddComponent<Canvas>();
    router = SceneObject::Create("Router")->AddComponent<EventRouter>();
  }

  // Feeds a mouse move (and optionally a button change), then runs a frame.
  void MouseFrame(Vector2 position) {
    // The button keeps the state it was last fed, so a move after a press continues that press as
    // a drag.
    Input::FeedMousePosition(position);
    player->Step(kFrame);
  }
  void MouseButtonFrame(Vector2 position, bool down) {
    // Position and button go into the same frame, so a press lands at the new position.
    Input::FeedMousePosition(position);
    Input::FeedMouseButton(MouseButton::Left, down);
    player->Step(kFrame);
  }

  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  EventRouter* router = nullptr;
  std::vector<std::string> journal;
};

}  // namespace Engine::Testing

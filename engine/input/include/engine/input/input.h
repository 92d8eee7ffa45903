#pragma once
// Pointer input as the game sees it in one frame: touches, mouse buttons and the pointer position,
// in screen pixels with the origin at the bottom-left corner (as Screen uses).
//
// A presenter (terminal, window) or a test feeds raw events at any time with the Feed… calls. At
// the start of each frame, before any other engine service, the player's Input service turns what
// was fed since the previous frame start into the frame's state, so every reader in a frame sees
// the same answers:
//   - GetMouseButtonDown/Up are true in the one frame after a press/release was fed. A press and a
//     release fed between the same two frames give Down and Up in the same frame (held stays false),
//     so a quick tap is never lost.
//   - A touch that began is in phase Began for one frame, then Moved or Stationary, then Ended or
//     Cancelled for one frame, after which it is gone. A touch fed as begun and ended between two
//     frames shows Began in one frame and Ended in the next.
// The state belongs to the running player: a new player starts with no touches and no buttons held.
// Without a running player, queries answer "nothing" and feeding throws std::logic_error.
#include <vector>

#include "engine/core/math.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;
  // Movement since the previous frame; zero in the frame the touch began.
  Vector2 deltaPosition;
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

class Input {
 public:
  static constexpr int kMouseButtonCount = 3;

  // The last pointer position fed (mouse or, on a touch device, the presenter's choice).
  static Vector2 MousePosition();
  // Whether a mouse (position or button) has ever been fed in this run.
  static bool MousePresent();
  // Held during this frame.
  static bool GetMouseButton(MouseButton button);
  // Pressed / released since the previous frame.
  static bool GetMouseButtonDown(MouseButton button);
  static bool GetMouseButtonUp(MouseButton button);

  static int TouchCount();
  // The frame's touches in the order they began. Throws std::out_of_range for a bad index.
  static Touch GetTouch(int index);
  static std::vector<Touch> Touches();

  // Feeding, for presenters and tests. Effects show from the next frame start.
  static void FeedMousePosition(Vector2 position);
  static void FeedMouseButton(MouseButton button, bool down);
  // A touch id that is already down is moved instead of restarted; moves and ends of unknown ids
  // are ignored.
  static void FeedTouchDown(int fingerId, Vector2 position);
  static void FeedTouchMove(int fingerId, Vector2 position);
  static void FeedTouchUp(int fingerId, Vector2 position);
  static void FeedTouchCancel(int fingerId);
};

}  // namespace Engine

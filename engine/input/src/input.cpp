#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/core/player.h"

namespace Engine {
namespace {

struct ButtonState {
  bool fedDown = false;
  int pressesFed = 0;
  int releasesFed = 0;
  bool held = false;
  bool down = false;
  bool up = false;
};

// One touch from its first feed until the frame after the one that showed its end.
struct TouchRecord {
  Touch frame;
  Vector2 fedPosition;
  bool shown = false;  // has been part of a frame
  bool movedSinceFrame = false;
  std::optional<TouchPhase> ending;  // set by an up or cancel feed

  bool IsLive() const { return !ending; }
  bool IsFinished() const {
    return shown && (frame.phase == TouchPhase::Ended || frame.phase == TouchPhase::Cancelled);
  }
};

// The player's Input service: what was fed since the last frame becomes the frame's state.
struct InputState final : PlayerService {
  Vector2 fedMouse;
  Vector2 mouse;
  bool mousePresent = false;
  std::array<ButtonState, Input::kMouseButtonCount> buttons;
  std::vector<TouchRecord> touches;  // in the order they began

  void Run() override {
    mouse = fedMouse;
    for (ButtonState& button : buttons) {
      button.held = button.fedDown;
      button.down = button.pressesFed > 0;
      button.up = button.releasesFed > 0;
      button.pressesFed = button.releasesFed = 0;
    }
    std::erase_if(touches, [](const TouchRecord& record) { return record.IsFinished(); });
    for (TouchRecord& record : touches) AdvanceTouch(record);
  }

  static void AdvanceTouch(TouchRecord& record) {
    Touch& touch = record.frame;
    if (!record.shown) {
      // A touch shows Began first even when its end was fed in the same interval.
      record.shown = true;
      touch.phase = TouchPhase::Began;
      touch.position = record.fedPosition;
      touch.deltaPosition = {};
      record.movedSinceFrame = false;
      return;
    }
    touch.deltaPosition = record.fedPosition - touch.position;
    touch.position = record.fedPosition;
    if (record.ending) touch.phase = *record.ending;
    else touch.phase = record.movedSinceFrame ? TouchPhase::Moved : TouchPhase::Stationary;
    record.movedSinceFrame = false;
  }

  TouchRecord* LiveTouch(int fingerId) {
    auto found = std::ranges::find_if(touches, [fingerId](const TouchRecord& record) {
      return record.IsLive() && record.frame.fingerId == fingerId;
    });
    return found == touches.end() ? nullptr : &*found;
  }
};

// The running player's input, or null before the run's first feed.
InputState* State() {
  const Player* player = Player::Current();
  return player ? player->FindService<InputState>(EngineService::Input) : nullptr;
}

// The state to feed into, installed on the first feed of a run.
InputState& FeedState() {
  Player* player = Player::Current();
  if (!player) throw std::logic_error("feeding input needs a running Player");
  return player->UseService<InputState>(EngineService::Input);
}

const ButtonState* Button(MouseButton button) {
  const InputState* state = State();
  return state ? &state->buttons.at(static_cast<size_t>(button)) : nullptr;
}

}  // namespace

Vector2 Input::MousePosition() {
  const InputState* state = State();
  return state ? state->mouse : Vector2{};
}

bool Input::MousePresent() {
  const InputState* state = State();
  return state && state->mousePresent;
}

bool Input::GetMouseButton(MouseButton button) {
  const ButtonState* state = Button(button);
  return state && state->held;
}

bool Input::GetMouseButtonDown(MouseButton button) {
  const ButtonState* state = Button(button);
  return state && state->down;
}

bool Input::GetMouseButtonUp(MouseButton button) {
  const ButtonState* state = Button(button);
  return state && state->up;
}

std::vector<Touch> Input::Touches() {
  std::vector<Touch> touches;
  if (const InputState* state = State()) {
    for (const TouchRecord& record : state->touches) {
      // Touches fed after this frame started belong to the next frame.
      if (record.shown) touches.push_back(record.frame);
    }
  }
  return touches;
}

int Input::TouchCount() { return static_cast<int>(Touches().size()); }

Touch Input::GetTouch(int index) {
  const std::vector<Touch> touches = Touches();
  if (index < 0 || index >= static_cast<int>(touches.size())) throw std::out_of_range("no touch at this index");
  return touches[static_cast<size_t>(index)];
}

void Input::FeedMousePosition(Vector2 position) {
  InputState& state = FeedState();
  state.mousePresent = true;
  state.fedMouse = position;
}

void Input::FeedMouseButton(MouseButton button, bool down) {
  InputState& state = FeedState();
  state.mousePresent = true;
  ButtonState& fed = state.buttons.at(static_cast<size_t>(button));
  if (fed.fedDown == down) return;
  fed.fedDown = down;
  ++(down ? fed.pressesFed : fed.releasesFed);
}

void Input::FeedTouchDown(int fingerId, Vector2 position) {
  InputState& state = FeedState();
  if (state.LiveTouch(fingerId)) return FeedTouchMove(fingerId, position);
  TouchRecord record;
  record.frame.fingerId = fingerId;
  record.fedPosition = position;
  state.touches.push_back(record);
}

void Input::FeedTouchMove(int fingerId, Vector2 position) {
  if (TouchRecord* record = FeedState().LiveTouch(fingerId)) {
    record->fedPosition = position;
    record->movedSinceFrame = true;
  }
}

void Input::FeedTouchUp(int fingerId, Vector2 position) {
  if (TouchRecord* record = FeedState().LiveTouch(fingerId)) {
    record->fedPosition = position;
    record->ending = TouchPhase::Ended;
  }
}

void Input::FeedTouchCancel(int fingerId) {
  if (TouchRecord* record = FeedState().LiveTouch(fingerId)) record->ending = TouchPhase::Cancelled;
}

}  // namespace Engine

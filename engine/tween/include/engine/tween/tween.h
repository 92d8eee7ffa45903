#pragma once
// Tweens: a property (an alpha, a scale, any float or Vector3 behind a getter and a setter) moved
// from a start value to an end value over a duration along an easing curve, or a point moved
// along a path through waypoints.
//
// The running player advances every tween once a frame, as its Tweens service (after the frame's
// input, web requests and asset loads: see player.h); the tweens end with that player. The rules a caller can count on:
//   - A tween advances from the frame after the one it was made in (one made before the first
//     Step advances in the first), by that frame's delta time: scaled game time unless told to use
//     unscaled time, times its own time scale. A 0.5 s tween stepped at 0.1 s completes in its 5th
//     update. Frame times rarely add up exactly in float, so a tween within a millionth of its
//     duration counts as done.
//   - Values are applied at the start of the frame, before any component's OnUpdate, so every
//     component sees the frame's value.
//   - A "to" tween reads its start value when it starts (its first update after the delay); a
//     "from" tween jumps to its given value at once and ends at the value the property had then.
//   - At the end the property is set to exactly the end value, the update callback runs a last
//     time, then the completion callback, once. A duration of 0 completes in the first update.
//   - Each tween belongs to a target object. Once the target is destroyed, the tween ends at its
//     next update, or when killed, without calling its setter or any callback.
//   - Callbacks may create and kill tweens, their own included; tweens made in a callback start in
//     the next frame. An exception from a getter, setter or callback is logged and ends that tween.
//   - Several tweens on one property all run; the one made last writes last.
//
// Path tweens move a point along straight segments through their waypoints, at constant speed
// (linear easing unless another is set, which then eases the progress along the whole path):
//   - The point starts at waypoint 0 and reaches the last one at the end. Each waypoint is
//     reported once, in order, as the point reaches it: waypoint 0 in the first update, the last
//     one in the completing update before the update and completion callbacks. Several waypoints
//     passed in one frame are all reported, each with the point set exactly on it.
//   - A waypoint callback that pauses the tween stops it exactly on that waypoint; the rest of the
//     frame's way is dropped, the update callback still runs, and Play goes on from there (at the
//     last waypoint, Play completes it in the next update).
//   - "From" mode runs the path backwards, from the last waypoint to the first; waypoints are
//     still reported by their places in the given list.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/easing.h"

namespace Engine {

class Transform;

namespace Internal {
class TweenRunner;
}

// A handle to a tween, copied freely. Once the tween has completed or been killed, every call on
// the handle does nothing, so a handle kept past its tween is harmless. Zero is the null handle.
class Tween {
 public:
  Tween() = default;
  // The handle of the tween whose Id() is `id`, for code that keeps tweens by number (scripts). Ids
  // are never reused, so the handle of a tween that has ended does nothing, as any other would.
  static Tween FromId(uint64_t id) { return Tween(id); }

  uint64_t Id() const { return m_id; }
  bool IsNull() const { return m_id == 0; }
  // Neither completed nor killed; it may be paused or still waiting for its delay.
  bool IsActive() const;
  bool IsPaused() const;

  // Settings, meant to be chained right after creation. Each returns the same handle.
  // "From" mode: the property jumps to the tween's given value now and animates back to the value
  // it has at this moment.
  Tween AsFrom() const;
  Tween WithEasing(Easing curve) const;
  // Seconds (in the tween's own time) before it starts moving.
  Tween WithDelay(float seconds) const;
  // Multiplies the frame time the tween advances by; negative values count as 0.
  Tween WithTimeScale(float scale) const;
  // Advance by real frame time, unaffected by Time::TimeScale (for menus shown while the game is
  // paused).
  Tween WithUnscaledTime(bool unscaled = true) const;
  // Runs after each frame's value has been applied.
  Tween WhenUpdated(std::function<void()> callback) const;
  // Runs once, when the tween reaches its end or is killed with `complete`.
  Tween WhenCompleted(std::function<void()> callback) const;
  // Path tweens: runs with a waypoint's index as the point reaches it (see above). A tween killed
  // with `complete` reports the waypoints it skips, and cannot be stopped by them.
  Tween WhenWaypointReached(std::function<void(int index)> callback) const;

  void Pause() const;
  void Play() const;
  // Ends the tween. With `complete` it first jumps to the end value and runs its update and
  // completion callbacks, as its last frame would, unless its target has been destroyed.
  void Kill(bool complete = false) const;

  friend bool operator==(const Tween&, const Tween&) = default;

 private:
  friend class Internal::TweenRunner;
  explicit Tween(uint64_t id) : m_id(id) {}

  uint64_t m_id = 0;
};

// Making tweens and ending them by target. Making one needs a running Player. `target` may be
// nullptr for a tween that belongs to no object (it then ends only by completing or being killed).
class Tweens {
 public:
  // Any float property, with the default easing.
  static Tween Value(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                     float duration);
  // Any Vector3 property, with the default easing.
  static Tween Vector(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                      Vector3 end, float duration);
  // An alpha (a graphic's colour alpha, say). The values set are clamped to [0, 1], since an
  // overshooting curve would otherwise push them out of range.
  static Tween Alpha(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                     float duration);
  // The transform's local scale to `uniformEnd` on every axis; the target is the transform's owner.
  static Tween Scale(Transform& transform, float uniformEnd, float duration);

  // A point along a path through `waypoints` (at least one) in `duration` seconds, handed to `set`.
  // Throws std::invalid_argument without waypoints or a setter.
  static Tween Path(Object* target, std::function<void(Vector3)> set, std::vector<Vector3> waypoints,
                    float duration);
  // The transform's world position along the path; the target is the transform's owner.
  static Tween Path(Transform& transform, std::vector<Vector3> waypoints, float duration);
  // The same in the plane: x and y follow the path, the transform keeps its own z.
  static Tween Path(Transform& transform, const std::vector<Vector2>& waypoints, float duration);
  // The transform's world position along the path at `unitsPerSecond`: the duration is the path's
  // length divided by the speed, fixed when the tween is made. Throws std::invalid_argument for a
  // speed that is not positive.
  static Tween PathAtSpeed(Transform& transform, std::vector<Vector3> waypoints, float unitsPerSecond);

  // Ends every active tween of `target` that exists now (not those its callbacks make meanwhile),
  // in creation order; with `complete`, as Tween::Kill(true) does. Returns how many were ended.
  static int KillAll(Object* target, bool complete = false);
  // Active tweens of `target`.
  static int ActiveCount(Object* target);
};

}  // namespace Engine

/*
 * Connects the copyable handles to the tweens that the running player's runner owns. A handle
 * holds just an id, looked up again on each call, so calls on an ended tween fall through without
 * effect. Making a tween installs the runner if needed; lookups, kills and counts use only one
 * that already exists.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "tween_private.h"

namespace Engine {
namespace {

using Internal::TweenBase;
using Internal::TweenRunner;

// Use the pointer at once and don't store it: the runner frees ended tweens after its update pass.
TweenBase* FindTween(uint64_t id) {
  TweenRunner* runner = TweenRunner::Existing();
  return runner ? runner->Find(id) : nullptr;
}

template <class T>
Tween MakePropertyTween(Object* target, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
  if (!get || !set) throw std::invalid_argument("a tween needs both a getter and a setter");
  TweenRunner& runner = TweenRunner::Current();
  // A null id marks a tween without a target, which the runner never treats as having lost its
  // target.
  const ObjectId id = target ? target->Id() : ObjectId{};
  return runner.Add(std::make_unique<Internal::PropertyTween<T>>(id, std::move(get), std::move(set), end, duration));
}

}  // namespace

// ---- Tween

bool Tween::IsActive() const { return FindTween(m_id) != nullptr; }

bool Tween::IsPaused() const {
  const TweenBase* tween = FindTween(m_id);
  return tween && tween->IsPaused();
}

// Calls the setter right here, outside the runner's exception handling, so what it throws reaches
// the caller. A property at 0.2 with a given value of 1 jumps to 1 and later ends at 0.2.
Tween Tween::AsFrom() const {
  if (TweenBase* tween = FindTween(m_id)) tween->MakeFrom();
  return *this;
}

Tween Tween::WithEasing(Easing curve) const {
  if (TweenBase* tween = FindTween(m_id)) tween->Settings().easing = curve;
  return *this;
}

// The delay comes before the duration: 0.5 s of delay on a 1 s tween completes it at 1.5 s of its
// own time.
Tween Tween::WithDelay(float seconds) const {
  if (TweenBase* tween = FindTween(m_id)) tween->Settings().delay = seconds;
  return *this;
}

// A scale of 0 stops the tween's time but, unlike Pause, still lets a started tween set its value
// and run its update callback each frame.
Tween Tween::WithTimeScale(float scale) const {
  if (TweenBase* tween = FindTween(m_id)) tween->Settings().timeScale = std::max(scale, 0.0f);
  return *this;
}

Tween Tween::WithUnscaledTime(bool unscaled) const {
  if (TweenBase* tween = FindTween(m_id)) tween->Settings().unscaledTime = unscaled;
  return *this;
}

Tween Tween::WhenUpdated(std::function<void()> callback) const {
  if (TweenBase* tween = FindTween(m_id)) tween->Settings().onUpdate = std::move(callback);
  return *this;
}

Tween Tween::WhenCompleted(std::function<void()> callback) const {
  if (TweenBase* tween = FindTween(m_id)) tween->Settings().onComplete = std::move(callback);
  return *this;
}

Tween Tween::WhenWaypointReached(std::function<void(int)> callback) const {
  if (TweenBase* tween = FindTween(m_id)) tween->Settings().onWaypoint = std::move(callback);
  return *this;
}

void Tween::Pause() const {
  if (TweenBase* tween = FindTween(m_id)) tween->SetPaused(true);
}

void Tween::Play() const {
  if (TweenBase* tween = FindTween(m_id)) tween->SetPaused(false);
}

// Killing only marks the tween ended and leaves its memory to the runner, so a callback can kill
// its own tween.
void Tween::Kill(bool complete) const {
  if (TweenBase* tween = FindTween(m_id)) TweenRunner::KillGuarded(*tween, complete);
}

// ---- Tweens

Tween Tweens::Value(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                    float duration) {
  return MakePropertyTween(target, std::move(get), std::move(set), end, duration);
}

Tween Tweens::Vector(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                     float duration) {
  return MakePropertyTween(target, std::move(get), std::move(set), end, duration);
}

Tween Tweens::Alpha(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                    float duration) {
  // Checked before wrapping, since the lambda below is never empty and would hide a missing setter
  // from MakePropertyTween.
  if (!set) throw std::invalid_argument("a tween needs both a getter and a setter");
  auto clamped = [set = std::move(set)](float alpha) { set(std::clamp(alpha, 0.0f, 1.0f)); };
  // The type is spelled out because it can't be deduced from a lambda.
  return MakePropertyTween<float>(target, std::move(get), std::move(clamped), end, duration);
}

Tween Tweens::Scale(Transform& transform, float uniformEnd, float duration) {
  // The owner is passed as target so that updates and kills drop the tween once it is destroyed,
  // before using this bare pointer.
  Transform* scaled = &transform;
  return MakePropertyTween<Vector3>(
      &transform.Owner(), [scaled] { return scaled->LocalScale(); },
      [scaled](Vector3 scale) { scaled->SetLocalScale(scale); }, Vector3{uniformEnd, uniformEnd, uniformEnd},
      duration);
}

Tween Tweens::Path(Object* target, std::function<void(Vector3)> set, std::vector<Vector3> waypoints, float duration) {
  if (!set) throw std::invalid_argument("a path tween needs a setter");
  // The path's code reads the first and last waypoint unconditionally. A single waypoint is
  // enough: the point stays on it for the whole duration.
  if (waypoints.empty()) throw std::invalid_argument("a path tween needs at least one waypoint");
  TweenRunner& runner = TweenRunner::Current();
  const ObjectId id = target ? target->Id() : ObjectId{};
  return runner.Add(std::make_unique<Internal::PathTween>(id, std::move(set), std::move(waypoints), duration));
}

Tween Tweens::Path(Transform& transform, std::vector<Vector3> waypoints, float duration) {
  Transform* moved = &transform;
  return Path(
      &transform.Owner(), [moved](Vector3 position) { moved->SetPosition(position); }, std::move(waypoints), duration);
}

Tween Tweens::Path(Transform& transform, const std::vector<Vector2>& waypoints, float duration) {
  std::vector<Vector3> points;
  points.reserve(waypoints.size());
  // With z at 0 throughout, distance and speed are measured in x and y alone; the setter below
  // reads the transform's current z each time, so other code may change it meanwhile.
  for (Vector2 point : waypoints) points.push_back({point.x, point.y, 0});
  Transform* moved = &transform;
  return Path(
      &transform.Owner(),
      [moved](Vector3 position) { moved->SetPosition({position.x, position.y, moved->Position().z}); },
      std::move(points), duration);
}

Tween Tweens::PathAtSpeed(Transform& transform, std::vector<Vector3> waypoints, float unitsPerSecond) {
  // Written as a negation so that NaN is refused too.
  if (!(unitsPerSecond > 0)) throw std::invalid_argument("a path tween's speed must be positive");
  double length = 0;
  // Waypoints (0,0,0), (3,4,0) and (3,10,0) give 5 + 6 = 11 units, so 5.5 s at 2 units per second.
  // An empty list gives 0 here and is refused by Path.
  for (size_t i = 1; i < waypoints.size(); ++i) length += Vector3::Distance(waypoints[i - 1], waypoints[i]);
  return Path(transform, std::move(waypoints), static_cast<float>(length / unitsPerSecond));
}

// A null target ends nothing, so tweens made without a target have to be killed through their
// handles.
int Tweens::KillAll(Object* target, bool complete) {
  TweenRunner* runner = TweenRunner::Existing();
  return runner && target ? runner->KillAll(target->Id(), complete) : 0;
}

// Paused and delayed tweens count as well.
int Tweens::ActiveCount(Object* target) {
  TweenRunner* runner = TweenRunner::Existing();
  return runner && target ? runner->ActiveCount(target->Id()) : 0;
}

}  // namespace Engine

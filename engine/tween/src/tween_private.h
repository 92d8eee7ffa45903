#pragma once
// The machinery behind Tween handles. TweenBase keeps what every kind of tween shares (time,
// delay, easing, pause, callbacks, its target); a kind only says how the property looks at a
// point of the eased progress. PropertyTween is the kind for a getter and a setter, PathTween the
// kind for a path through waypoints.
//
// The runner owns the tweens of one player. It is the player's Tweens service, so the tweens end
// with that player, after its world is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/player.h"
#include "engine/tween/tween.h"

namespace Engine::Internal {

struct TweenSettings {
  Easing easing = kDefaultEasing;
  float delay = 0;
  float timeScale = 1;
  bool unscaledTime = false;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  std::function<void(int)> onWaypoint;
};

class TweenBase {
 public:
  TweenBase(ObjectId target, float duration) : m_target(target), m_duration(duration) {}
  virtual ~TweenBase() = default;
  TweenBase(const TweenBase&) = delete;
  TweenBase& operator=(const TweenBase&) = delete;

  uint64_t Id() const { return m_id; }
  ObjectId Target() const { return m_target; }
  // The frame the tween was made in; it advances from the next one.
  int64_t CreatedFrame() const { return m_createdFrame; }
  bool IsEnded() const { return m_ended; }
  bool IsPaused() const { return m_paused; }
  void SetPaused(bool paused) { m_paused = paused; }
  TweenSettings& Settings() { return m_settings; }
  const TweenSettings& Settings() const { return m_settings; }

  // "From" mode; see Tween::AsFrom.
  virtual void MakeFrom() = 0;
  // One frame's advance.
  void Update();
  // Ends the tween; with `complete` it jumps to the end first (see Tween::Kill).
  void Kill(bool complete);
  // Ends it without touching the property or running a callback.
  void Drop() { m_ended = true; }

 protected:
  // The first update after the delay.
  virtual void Begin() = 0;
  // Sets the property for an eased progress, which the back curves take outside [0, 1].
  virtual void Apply(float eased) = 0;
  // Sets the property to exactly its end.
  virtual void ApplyEnd() = 0;

  // Progress before easing, in [0, 1].
  double LinearProgress() const;
  // Whether the tween may stop short of this frame's point (a callback paused it at a waypoint);
  // not while it is being killed to its end.
  bool MayHold() const { return !m_killing; }
  // Moves the tween's time back to `linearProgress`, from which it goes on when played again.
  // Within ApplyEnd this keeps the tween from completing in this update.
  void HoldAt(double linearProgress);

 private:
  friend class TweenRunner;

  bool TargetGone() const { return !m_target.IsNull() && !Object::Resolve(m_target); }
  float FrameTime() const;
  void Finish();
  void RunUpdateCallback();

  uint64_t m_id = 0;
  int64_t m_createdFrame = 0;
  ObjectId m_target;
  float m_duration;
  TweenSettings m_settings;
  // Tween time since the first update, delay included; double so long tweens keep precision.
  double m_elapsed = 0;
  bool m_started = false;
  bool m_paused = false;
  bool m_ended = false;
  bool m_held = false;     // HoldAt was called during this update
  bool m_killing = false;  // inside Kill(true)
};

template <class T>
class PropertyTween final : public TweenBase {
 public:
  PropertyTween(ObjectId target, std::function<T()> get, std::function<void(T)> set, T end, float duration)
      : TweenBase(target, duration), m_get(std::move(get)), m_set(std::move(set)), m_end(end) {}

 private:
  void Begin() override {
    if (!m_from) m_start = m_get();
  }
  void Apply(float eased) override { m_set(m_start + (m_end - m_start) * eased); }
  void ApplyEnd() override { m_set(m_end); }
  void MakeFrom() override {
    if (m_from) return;
    m_from = true;
    m_start = std::exchange(m_end, m_get());
    m_set(m_start);
  }

  std::function<T()> m_get;
  std::function<void(T)> m_set;
  T m_start{};
  T m_end;
  bool m_from = false;
};

// Straight segments through the waypoints at constant speed along the path (before easing). Each
// waypoint is reported as the tween reaches it, the first when the tween starts; a report that
// pauses the tween stops it exactly there, with the rest of the frame's way left for later.
class PathTween final : public TweenBase {
 public:
  PathTween(ObjectId target, std::function<void(Vector3)> set, std::vector<Vector3> waypoints, float duration);
  // The path's length in world units.
  double Length() const { return m_reachedAt.back(); }

 private:
  void Begin() override {}
  void Apply(float eased) override { MoveTo(static_cast<double>(eased) * Length()); }
  void ApplyEnd() override { MoveTo(Length()); }
  void MakeFrom() override;

  // Reports the waypoints up to `distance` along the path and sets the point there, unless a
  // report stops it at its waypoint.
  void MoveTo(double distance);
  Vector3 PointAt(double distance) const;
  // The linear progress at which the eased progress reached `eased`, found between the last
  // update's progress and this one's.
  double ProgressWhereEased(double eased) const;

  std::function<void(Vector3)> m_set;
  std::vector<Vector3> m_waypoints;
  // Distance along the path at which each waypoint is reached.
  std::vector<double> m_reachedAt;
  size_t m_nextWaypoint = 0;
  double m_lastProgress = 0;
  bool m_from = false;
};

class TweenRunner final : public PlayerService {
 public:
  // The running player's runner, installed on first use. Throws std::logic_error without a player.
  static TweenRunner& Current();
  // The running player's runner if it has one already, or nullptr.
  static TweenRunner* Existing();

  Tween Add(std::unique_ptr<TweenBase> tween);
  // The tween behind `id` while it is active, or nullptr.
  TweenBase* Find(uint64_t id) const;
  // Kill with `complete`, logging what the tween's own code throws.
  static void KillGuarded(TweenBase& tween, bool complete);
  int KillAll(ObjectId target, bool complete);
  int ActiveCount(ObjectId target) const;

  // Advances every tween by the frame's time.
  void Run() override;

 private:
  // In creation order, which is also id order; ended tweens leave after each update pass.
  std::vector<std::unique_ptr<TweenBase>> m_tweens;
};

}  // namespace Engine::Internal

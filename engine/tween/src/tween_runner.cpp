#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/player.h"
#include "engine/core/time.h"
#include "tween_private.h"

namespace Engine::Internal {
namespace {

// Ids are never reused, not even across players, so an old handle never reaches a newer tween.
uint64_t s_lastId = 0;

// Float frame times rarely add up to a duration exactly (0.1f three times falls short of 0.3f);
// forgiving this fraction of it makes a tween end in the frame anyone choosing the times expects.
constexpr double kTimeSlack = 1e-6;

bool Reached(double elapsed, double mark) { return elapsed >= mark * (1 - kTimeSlack); }

}  // namespace

// ---- TweenBase

float TweenBase::FrameTime() const {
  const float frame = m_settings.unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  return frame * m_settings.timeScale;
}

void TweenBase::Update() {
  m_elapsed += FrameTime();
  const double delay = m_settings.delay;
  if (!Reached(m_elapsed, delay)) return;
  if (!m_started) {
    m_started = true;
    Begin();
  }
  if (Reached(m_elapsed, delay + m_duration)) return Finish();
  Apply(ApplyEasing(m_settings.easing, static_cast<float>(LinearProgress())));
  // A waypoint callback may have killed the tween.
  if (m_ended) return;
  RunUpdateCallback();
}

double TweenBase::LinearProgress() const {
  if (m_duration <= 0) return 1;
  return std::clamp((m_elapsed - m_settings.delay) / m_duration, 0.0, 1.0);
}

void TweenBase::HoldAt(double linearProgress) {
  m_elapsed = m_settings.delay + linearProgress * m_duration;
  m_held = true;
}

void TweenBase::Kill(bool complete) {
  if (m_ended) return;
  if (!complete || TargetGone()) return Drop();
  m_killing = true;
  Finish();
  // Killed is ended, whatever its last callbacks did.
  m_ended = true;
}

void TweenBase::Finish() {
  m_held = false;
  ApplyEnd();
  if (m_ended) return;
  RunUpdateCallback();
  // The update callback may have killed the tween, which then does not complete; one held at a
  // waypoint short of its end completes in a later update.
  if (m_ended || m_held) return;
  m_ended = true;
  if (m_settings.onComplete) m_settings.onComplete();
}

void TweenBase::RunUpdateCallback() {
  if (m_settings.onUpdate) m_settings.onUpdate();
}

// ---- TweenRunner

TweenRunner& TweenRunner::Current() {
  Player* player = Player::Current();
  if (!player) throw std::logic_error("tweens need a running Player");
  return player->UseService<TweenRunner>(EngineService::Tweens);
}

TweenRunner* TweenRunner::Existing() {
  const Player* player = Player::Current();
  return player ? player->FindService<TweenRunner>(EngineService::Tweens) : nullptr;
}

Tween TweenRunner::Add(std::unique_ptr<TweenBase> tween) {
  tween->m_id = ++s_lastId;
  tween->m_createdFrame = Time::FrameCount();
  m_tweens.push_back(std::move(tween));
  return Tween(s_lastId);
}

TweenBase* TweenRunner::Find(uint64_t id) const {
  const auto found = std::ranges::lower_bound(m_tweens, id, {}, &TweenBase::Id);
  if (found == m_tweens.end() || (*found)->Id() != id || (*found)->IsEnded()) return nullptr;
  return found->get();
}

void TweenRunner::KillGuarded(TweenBase& tween, bool complete) {
  try {
    tween.Kill(complete);
  } catch (...) {
    tween.Drop();
    Log::Exception(std::current_exception());
  }
}

int TweenRunner::KillAll(ObjectId target, bool complete) {
  // Ids first: completion callbacks may add tweens, which would move the vector's elements.
  std::vector<uint64_t> ids;
  for (const auto& tween : m_tweens) {
    if (tween->Target() == target && !tween->IsEnded()) ids.push_back(tween->Id());
  }
  int killed = 0;
  for (uint64_t id : ids) {
    // An earlier tween's callback may have ended this one already.
    if (TweenBase* tween = Find(id)) {
      KillGuarded(*tween, complete);
      ++killed;
    }
  }
  return killed;
}

int TweenRunner::ActiveCount(ObjectId target) const {
  return static_cast<int>(std::ranges::count_if(
      m_tweens, [target](const auto& tween) { return tween->Target() == target && !tween->IsEnded(); }));
}

void TweenRunner::Run() {
  const int64_t frame = Time::FrameCount();
  // By index, and only over the tweens there were at the start: callbacks may add tweens (which
  // would start next frame anyway) and moving the vector must not disturb the pass.
  const size_t count = m_tweens.size();
  for (size_t i = 0; i < count; ++i) {
    TweenBase& tween = *m_tweens[i];
    // Checked before pausing, so that a paused tween of a destroyed target ends too.
    if (!tween.IsEnded() && tween.TargetGone()) tween.Drop();
    if (tween.IsEnded() || tween.IsPaused() || tween.CreatedFrame() == frame) continue;
    try {
      tween.Update();
    } catch (...) {
      tween.Drop();
      Log::Exception(std::current_exception());
    }
  }
  std::erase_if(m_tweens, [](const auto& tween) { return tween->IsEnded(); });
}

}  // namespace Engine::Internal

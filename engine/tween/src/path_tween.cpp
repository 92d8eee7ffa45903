#include <algorithm>
#include <cmath>
#include <utility>

#include "tween_private.h"

namespace Engine::Internal {
namespace {

// Waypoints within this fraction of the path's length of the point reached count as reached,
// as float frame times rarely land on them exactly.
constexpr double kDistanceSlack = 1e-6;

std::vector<double> ReachedAt(const std::vector<Vector3>& waypoints) {
  std::vector<double> reachedAt{0};
  for (size_t i = 1; i < waypoints.size(); ++i) {
    reachedAt.push_back(reachedAt.back() + Vector3::Distance(waypoints[i - 1], waypoints[i]));
  }
  return reachedAt;
}

}  // namespace

PathTween::PathTween(ObjectId target, std::function<void(Vector3)> set, std::vector<Vector3> waypoints, float duration)
    : TweenBase(target, duration), m_set(std::move(set)), m_waypoints(std::move(waypoints)) {
  m_reachedAt = ReachedAt(m_waypoints);
  // Constant speed along the path unless an easing is asked for.
  Settings().easing = Easing::Linear;
}

void PathTween::MakeFrom() {
  if (m_from) return;
  m_from = true;
  std::ranges::reverse(m_waypoints);
  m_reachedAt = ReachedAt(m_waypoints);
  m_set(m_waypoints.front());
}

void PathTween::MoveTo(double distance) {
  const double slack = Length() * kDistanceSlack;
  while (m_nextWaypoint < m_waypoints.size() && m_reachedAt[m_nextWaypoint] <= distance + slack) {
    const size_t reached = m_nextWaypoint++;
    m_set(m_waypoints[reached]);
    if (Settings().onWaypoint) {
      // A reversed path still reports each waypoint by its place in the list it was given.
      Settings().onWaypoint(static_cast<int>(m_from ? m_waypoints.size() - 1 - reached : reached));
    }
    if (IsEnded()) return;
    if (IsPaused() && MayHold()) {
      const double eased = Length() > 0 ? m_reachedAt[reached] / Length() : 0;
      const double progress = ProgressWhereEased(eased);
      HoldAt(progress);
      m_lastProgress = progress;
      return;
    }
  }
  m_set(PointAt(distance));
  m_lastProgress = LinearProgress();
}

Vector3 PathTween::PointAt(double distance) const {
  const auto after = std::ranges::upper_bound(m_reachedAt, distance);
  if (after == m_reachedAt.begin()) return m_waypoints.front();
  if (after == m_reachedAt.end()) return m_waypoints.back();
  const size_t segment = static_cast<size_t>(after - m_reachedAt.begin()) - 1;
  const double length = m_reachedAt[segment + 1] - m_reachedAt[segment];
  const float along = static_cast<float>((distance - m_reachedAt[segment]) / length);
  return Vector3::Lerp(m_waypoints[segment], m_waypoints[segment + 1], along);
}

double PathTween::ProgressWhereEased(double eased) const {
  if (Settings().easing == Easing::Linear) return eased;
  // Bisection between the last update's progress, where the curve had not reached the waypoint,
  // and this one's, where it had.
  double low = m_lastProgress, high = LinearProgress();
  for (int i = 0; i < 40; ++i) {
    const double middle = (low + high) / 2;
    (ApplyEasing(Settings().easing, static_cast<float>(middle)) < eased ? low : high) = middle;
  }
  return high;
}

}  // namespace Engine::Internal

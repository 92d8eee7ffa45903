#pragma once
// Navigation agents: movers that walk to a destination along the shortest path of a navigation
// map, at their own speed, advanced once a frame.
//
// Frame work. The running player's system (Current) is its Navigation service: the player runs its
// Update with the frame's game time (Time::DeltaTime) once a frame, after the tweens and before
// any component (see player.h); a system made apart is stepped by its owner. Update only moves
// agents along the paths planned when their destinations were set; it never searches and, once
// the agents' path buffers have grown to their longest path, never allocates. Planning
// (SetDestination) runs one path search at once, on the caller's frame.
//
// Ownership. The system owns its agents; callers hold NavAgentId handles, which stay safe after
// the agent is removed (Contains answers false; other calls on a removed agent throw
// std::invalid_argument). An agent refers to the map it walks on, which must outlive it; maps
// rebuilt after planning leave planned paths as they were until the next SetDestination.
//
// Callbacks. onArrived is raised from Update, once per arrival, after the agent stands on its
// destination. It may call anything on the system, removing agents included; agents it adds
// start moving with the next Update.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_map.h"

namespace Engine {

// Zero means no agent.
struct NavAgentId {
  uint32_t index = 0;       // slot + 1
  uint32_t generation = 0;  // of the slot when the agent was added
  friend bool operator==(NavAgentId, NavAgentId) = default;
};

class NavAgentSystem {
 public:
  // The running player's system, installed into its Navigation slot on first use; it ends with
  // that player. Throws std::logic_error without a running player.
  static NavAgentSystem& Current();

  std::function<void(NavAgentId)> onArrived;

  // A standing agent at `position` (moved to the map's closest valid point), walking at `speed`
  // units per second once given a destination.
  NavAgentId Add(const NavMap& map, Vector2 position, float speed);
  // Does nothing for an agent already removed.
  void Remove(NavAgentId agent);
  [[nodiscard]] bool Contains(NavAgentId agent) const noexcept;
  [[nodiscard]] size_t Count() const noexcept { return m_count; }

  // Plans the shortest path to `destination` (an invalid one is moved to its nearest edge point)
  // and starts walking it. False, with the agent standing, when no path reaches it.
  bool SetDestination(NavAgentId agent, Vector2 destination);
  // Stands still where it is; the destination is forgotten.
  void Stop(NavAgentId agent);
  // Puts the agent at `position` (its closest valid point), standing.
  void Warp(NavAgentId agent, Vector2 position);
  void SetSpeed(NavAgentId agent, float speed);

  [[nodiscard]] Vector2 Position(NavAgentId agent) const;
  [[nodiscard]] bool IsMoving(NavAgentId agent) const;
  // The planned path's corners still ahead of the agent, the destination last; empty when standing.
  [[nodiscard]] std::span<const Vector2> CornersAhead(NavAgentId agent) const;
  // Length of the walk still ahead; 0 when standing.
  [[nodiscard]] float RemainingDistance(NavAgentId agent) const;

  // Moves every walking agent speed * dt along its path (dt in seconds, >= 0).
  void Update(float dt);

 private:
  struct Agent {
    const NavMap* map = nullptr;
    Vector2 position;
    float speed = 0;
    std::vector<Vector2> path;  // corners from the start of the walk; the destination last
    size_t next = 0;            // index of the corner it walks towards; a standing agent has no path
    uint32_t generation = 0;
    bool alive = false;
  };

  Agent& Get(NavAgentId agent);
  const Agent& Get(NavAgentId agent) const;
  // Advances one agent; true when it arrived in this step.
  static bool Advance(Agent& agent, float distance);

  std::vector<Agent> m_agents;
  std::vector<uint32_t> m_freeSlots;
  size_t m_count = 0;
};

}  // namespace Engine

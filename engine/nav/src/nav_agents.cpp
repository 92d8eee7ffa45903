/*
 * Steps agents along corner paths that were planned earlier. Agents live in slots that are reused
 * after removal, and a handle pairs a slot with its generation, so each access by handle is
 * checked first. SetDestination fills an agent's path and Update consumes it through Advance, with
 * `next` below the path's size being what marks an agent as walking.
 */
#include "engine/nav/nav_agents.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/player.h"
#include "engine/core/time.h"

namespace Engine {
namespace {

// The player's Navigation slot: the run's agents, moved by each frame's game time.
class NavigationService final : public PlayerService {
 public:
  void Run() override { agents.Update(Time::DeltaTime()); }
  NavAgentSystem agents;
};

}  // namespace

NavAgentSystem& NavAgentSystem::Current() {
  Player* player = Player::Current();
  if (!player) throw std::logic_error("navigation agents need a running Player");
  return player->UseService<NavigationService>(EngineService::Navigation).agents;
}

// The slot's generation rises on each reuse, which retires older handles: slot 0 first yields {1,
// 1}, and after a removal {1, 2}, so {1, 1} no longer matches. A reused slot keeps its path's
// capacity.
NavAgentId NavAgentSystem::Add(const NavMap& map, Vector2 position, float speed) {
  uint32_t slot;
  if (!m_freeSlots.empty()) {
    slot = m_freeSlots.back();
    m_freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(m_agents.size());
    m_agents.emplace_back();
  }
  Agent& agent = m_agents[slot];
  agent.map = &map;
  agent.position = map.ClosestValidPoint(position);
  agent.speed = speed;
  agent.path.clear();
  agent.next = 0;
  agent.alive = true;
  ++agent.generation;
  ++m_count;
  return {slot + 1, agent.generation};
}

// The early return keeps a second removal from listing the slot as free twice, which would hand it
// to two agents.
void NavAgentSystem::Remove(NavAgentId id) {
  if (!Contains(id)) return;
  Agent& agent = m_agents[id.index - 1];
  agent.alive = false;
  agent.path.clear();
  m_freeSlots.push_back(id.index - 1);
  --m_count;
}

bool NavAgentSystem::Contains(NavAgentId id) const noexcept {
  return id.index > 0 && id.index <= m_agents.size() && m_agents[id.index - 1].alive &&
         m_agents[id.index - 1].generation == id.generation;
}

NavAgentSystem::Agent& NavAgentSystem::Get(NavAgentId id) {
  // Casting away const is sound here because this overload runs only on a non-const system.
  return const_cast<Agent&>(static_cast<const NavAgentSystem&>(*this).Get(id));
}

const NavAgentSystem::Agent& NavAgentSystem::Get(NavAgentId id) const {
  if (!Contains(id)) throw std::invalid_argument("no such navigation agent");
  return m_agents[id.index - 1];
}

bool NavAgentSystem::SetDestination(NavAgentId id, Vector2 destination) {
  Agent& agent = Get(id);
  // FindPath overwrites the old path even when it fails, leaving it empty, so a failed plan also
  // ends the previous walk.
  const bool found = agent.map->FindPath(agent.position, destination, agent.path);
  // The first corner is where the agent stands (or its closest valid point).
  agent.next = found ? 1 : 0;
  if (found) agent.position = agent.path.front();
  return found;
}

void NavAgentSystem::Stop(NavAgentId id) {
  Agent& agent = Get(id);
  agent.path.clear();
  agent.next = 0;
}

void NavAgentSystem::Warp(NavAgentId id, Vector2 position) {
  Agent& agent = Get(id);
  agent.position = agent.map->ClosestValidPoint(position);
  agent.path.clear();
  agent.next = 0;
}

void NavAgentSystem::SetSpeed(NavAgentId id, float speed) { Get(id).speed = speed; }

Vector2 NavAgentSystem::Position(NavAgentId id) const { return Get(id).position; }

bool NavAgentSystem::IsMoving(NavAgentId id) const {
  const Agent& agent = Get(id);
  return agent.next < agent.path.size();
}

std::span<const Vector2> NavAgentSystem::CornersAhead(NavAgentId id) const {
  const Agent& agent = Get(id);
  // The span views the agent's own path, so it must not be kept across calls that replan, clear or
  // advance it.
  return std::span<const Vector2>(agent.path).subspan(std::min(agent.next, agent.path.size()));
}

float NavAgentSystem::RemainingDistance(NavAgentId id) const {
  const Agent& agent = Get(id);
  float remaining = 0;
  Vector2 from = agent.position;
  for (const Vector2& corner : CornersAhead(id)) {
    remaining += Vector2::Distance(from, corner);
    from = corner;
  }
  return remaining;
}

// Distance left over at a corner carries into the next leg: with 5 to walk and legs of 3 and 4,
// the agent passes the first corner and ends 2/4 along the second. Landing exactly on a corner
// counts as reaching it, so a zero-length leg is never divided by when `distance` is not negative.
bool NavAgentSystem::Advance(Agent& agent, float distance) {
  while (agent.next < agent.path.size()) {
    const Vector2 corner = agent.path[agent.next];
    const float toCorner = Vector2::Distance(agent.position, corner);
    if (distance < toCorner) {
      agent.position = agent.position + (corner - agent.position) * (distance / toCorner);
      return false;
    }
    distance -= toCorner;
    agent.position = corner;
    ++agent.next;
  }
  // Standing agents keep an empty path, so arrival is reported once.
  agent.path.clear();
  agent.next = 0;
  return true;
}

void NavAgentSystem::Update(float dt) {
  // Agents added by onArrived land in free slots or past `slots`: both start next frame, as a
  // new agent stands until given a destination anyway.
  const size_t slots = m_agents.size();
  for (size_t slot = 0; slot < slots; ++slot) {
    // Fetched anew for each slot, since a callback that adds agents may reallocate `m_agents`;
    // nothing reads this reference after the callback.
    Agent& agent = m_agents[slot];
    if (!agent.alive || agent.next >= agent.path.size()) continue;
    if (!Advance(agent, agent.speed * dt)) continue;
    if (onArrived) onArrived({static_cast<uint32_t>(slot) + 1, agent.generation});
  }
}

}  // namespace Engine

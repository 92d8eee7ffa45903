#pragma once
// The player owns the engine's world for one run and advances it frame by frame. Everything the
// engine keeps globally (scenes, objects, time, screen, application data, stored settings) is set
// up by the constructor and torn down by the destructor, so one run never sees another's state.
// One player exists at a time.
//
// A frame (Step) runs, in this order:
//   1. Time::BeginFrame
//   2. the frame-start services, in this order (those a run has not used yet are skipped):
//        Input        fed input becomes the frame's state, so every component sees the same
//        HostMessages messages the host activity sent since the last frame reach their objects
//        WebRequests  transfers move on; finished ones raise their completion events
//        AssetLoads   load work queued in an earlier frame runs (it may use finished downloads)
//        Tweens       tweens advance by the frame's time
//        Navigation   agents walk toward their destinations
//      then the FrameStart hooks
//   3. physics steps at the fixed rate (at most 8 a frame), each: components' OnPhysicsStep, the
//      Physics2D service (the 2D world steps and reports its contacts), then the PhysicsStep hooks
//   4. OnFirstFrame for every component waiting for it, including ones added meanwhile
//   5. OnUpdate of all components in creation order, then OnLateUpdate of all
//   6. the FrameEnd hooks
//   7. release of destroyed objects (OnDisable, OnDestroy, memory)
//   8. saving the stored settings if they changed
//   9. if quitting was asked for: OnApplicationQuit on every component, and a last save
//
// The engine services (input, web requests, asset loads, tweens, navigation, physics) belong to the
// player. A module installs its service into its slot on first use (engine/core knows none of
// them); the slot, not the moment of first use, fixes when it runs. Services end with the player,
// after its world, in the reverse of their order, so one may still use those before it as it ends.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

struct PlayerOptions {
  // Holds app.json, the start scene and StreamingAssets/.
  std::filesystem::path packageDir;
  // Persistent storage; created when missing.
  std::filesystem::path dataDir;
  bool editor = false;
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::vector<Rect> cutouts;
  // A SystemLanguage name such as "ChineseSimplified" or a language tag such as "zh-Hans", in any
  // letter case; empty: taken from the LANG variable.
  std::string systemLanguage;
  float fixedDeltaTime = 0.02f;
};

// The slots of the engine services, in the order they run (see the frame's order above).
enum class EngineService : uint8_t {
  // At the start of the frame, after the frame's time is set, before any component:
  Input,
  HostMessages,
  WebRequests,
  AssetLoads,
  Tweens,
  Navigation,
  // In every physics step, after the components' OnPhysicsStep:
  Physics2D,
};
inline constexpr size_t kEngineServiceCount = static_cast<size_t>(EngineService::Physics2D) + 1;

// An engine service, run by the player at its slot's point of every frame.
class PlayerService {
 public:
  virtual ~PlayerService() = default;
  virtual void Run() = 0;
};

// Points in a frame where code outside the engine services (a presenter, a test) can do its work.
enum class FrameHook {
  FrameStart,   // after the frame's time is set, before any component runs
  PhysicsStep,  // after each physics step's OnPhysicsStep callbacks
  FrameEnd,     // after the late updates, before destroyed objects are released
};

class Player {
 public:
  // Throws std::runtime_error when app.json is missing or bad, the language name is unknown or the
  // data folder can not be created, and std::logic_error when another player exists.
  explicit Player(PlayerOptions options);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // The running player, or nullptr.
  static Player* Current();
  const PlayerOptions& Options() const { return m_options; }

  // Runs one frame in which `realDeltaSeconds` passed. Does nothing once the player has quit.
  void Step(float realDeltaSeconds);

  // Quits at the end of the current frame (or of the next one, when called between frames).
  void Quit() { m_quitRequested = true; }
  // Quit has been asked for.
  bool IsQuitting() const { return m_quitRequested; }
  // The quit callbacks ran and the settings were saved; no further frame runs.
  bool HasQuit() const { return m_hasQuit; }
  // The status RunRealTime returns: 0 unless something that the run could not do set it (the game
  // failed to start, say); the run goes on either way.
  void SetExitCode(int code) { m_exitCode = code; }
  int ExitCode() const { return m_exitCode; }

  // Runs frames in real time until the player quits, `maxFrames` frames have run, or `interrupt`
  // is set; in each case it ends by quitting cleanly. Between frames it sleeps only as long as
  // needed to hold `targetFps` (no sleeping when it is 0 or less). Returns ExitCode().
  int RunRealTime(std::optional<int64_t> maxFrames, const std::atomic<bool>& interrupt, double targetFps = 60);

  // The service in `slot`, or null while none is installed. T is the type its module installs.
  template <class T>
  [[nodiscard]] T* FindService(EngineService slot) const noexcept {
    return static_cast<T*>(m_services[static_cast<size_t>(slot)].get());
  }
  // The service in `slot`, installed as a new T when there is none yet.
  template <class T>
  T& UseService(EngineService slot) {
    if (T* existing = FindService<T>(slot)) return *existing;
    return static_cast<T&>(InstallService(slot, std::make_unique<T>()));
  }
  // Puts `service` into `slot`; throws std::logic_error when the slot is taken.
  PlayerService& InstallService(EngineService slot, std::unique_ptr<PlayerService> service);

  // Registers `hook` to run at `when` in every frame; returns an id for RemoveFrameHook.
  int AddFrameHook(FrameHook when, std::function<void()> hook);
  void RemoveFrameHook(int id);

  // How RunRealTime waits for the next frame. By default it sleeps; the web requests' transfer
  // engine installs a wait that keeps its transfers moving meanwhile. It must return by `until`.
  using IdleWait = std::function<void(std::chrono::steady_clock::time_point until)>;
  void SetIdleWait(IdleWait wait) { m_idleWait = std::move(wait); }
  // Waits until `until` as the installed idle wait does.
  void WaitUntil(std::chrono::steady_clock::time_point until);

 private:
  void RunServices(EngineService first, EngineService last);
  void EndServices();
  void RunHooks(FrameHook when);
  void RunPhysicsSteps();
  void FinishQuit();

  PlayerOptions m_options;
  double m_physicsTimeOwed = 0;
  bool m_quitRequested = false;
  bool m_hasQuit = false;
  int m_exitCode = 0;
  int m_nextHookId = 1;
  std::map<int, std::pair<FrameHook, std::function<void()>>> m_hooks;
  IdleWait m_idleWait;
  std::array<std::unique_ptr<PlayerService>, kEngineServiceCount> m_services;
};

}  // namespace Engine

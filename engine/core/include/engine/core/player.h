#pragma once
// The player owns the engine's world for one run and advances it frame by frame. Everything the
// engine keeps globally (scenes, objects, time, screen, application data, stored settings) is set
// up by the constructor and torn down by the destructor, so one run never sees another's state.
// One player exists at a time.
//
// A frame (Step) runs, in this order:
//   1. Time::BeginFrame, then the FrameStart hooks
//   2. physics steps at the fixed rate (at most 8 a frame): components' OnPhysicsStep, then the
//      PhysicsStep hooks
//   3. OnFirstFrame for every component waiting for it, including ones added meanwhile
//   4. OnUpdate of all components in creation order, then OnLateUpdate of all
//   5. the FrameEnd hooks
//   6. release of destroyed objects (OnDisable, OnDestroy, memory)
//   7. saving the stored settings if they changed
//   8. if quitting was asked for: OnApplicationQuit on every component, and a last save
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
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
  // A SystemLanguage name such as "ChineseSimplified"; empty: taken from the LANG variable.
  std::string systemLanguage;
  float fixedDeltaTime = 0.02f;
};

// Points in a frame where engine systems (input, web requests, the physics world) do their work.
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
};

}  // namespace Engine

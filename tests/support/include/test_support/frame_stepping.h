#pragma once
// The one way a test or a benchmark runs a player until something has happened: frames of a chosen
// delta time and, between two frames, a short wait through the player's own idle wait (which keeps
// the web requests' transfers moving on their sockets, and gives server and worker threads the
// machine), until a condition holds.
//
// Frame time is the caller's parameter and does not depend on the machine. Only the cap on the
// whole wait is wall time, and it is generous: a busy machine makes a run slower, never different.
// A condition that should hold within so many seconds of frame time says so itself (compare
// Time::RealtimeSinceStartup), instead of being cut off by a count of frames.
//
// Tests use StepUntil (step_until.h), which fails with a message; this header needs no GoogleTest.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/player.h"

namespace Engine::Testing {

struct StepOptions {
  float deltaSeconds = 1.0f / 60;
  // Instead of deltaSeconds, each frame gets the wall time since the previous one began, as a
  // device's frames do (for benchmarks that time a run as a user would see it).
  bool realTimeDeltas = false;
  // Wall time the player's idle wait gets between two frames.
  std::chrono::milliseconds betweenFrames{1};
  // A condition still false after this much wall time ends the stepping as failed.
  std::chrono::seconds wallTimeCap{60};
};

// How a stepping ended.
struct SteppedFrames {
  bool held = false;
  bool playerQuit = false;  // no further frame could run
  int64_t frames = 0;
  double wallSeconds = 0;

  explicit operator bool() const { return held; }
  // Why `what` is not there, for a failure message.
  [[nodiscard]] std::string Describe(std::string_view what, const StepOptions& options) const {
    std::string text(what);
    text += playerQuit ? " had not happened when the player quit" : " did not happen within the wall-time cap of " +
                                                                        std::to_string(options.wallTimeCap.count()) + " s";
    return text + " (" + std::to_string(frames) + " frames of " + std::to_string(options.deltaSeconds) + " s, " +
           std::to_string(wallSeconds) + " s of wall time)";
  }
};

// Checks `done` before every frame and steps `player` until it holds.
template <class Condition>
SteppedFrames StepFramesUntil(Player& player, Condition&& done, const StepOptions& options = {}) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point previousFrame = start;
  SteppedFrames stepped;
  while (!(stepped.held = done())) {
    if (player.HasQuit()) {
      stepped.playerQuit = true;
      break;
    }
    if (Clock::now() - start >= options.wallTimeCap) break;
    const Clock::time_point frameStart = Clock::now();
    player.Step(options.realTimeDeltas ? std::chrono::duration<float>(frameStart - previousFrame).count()
                                       : options.deltaSeconds);
    previousFrame = frameStart;
    ++stepped.frames;
    if (options.betweenFrames.count() > 0) player.WaitUntil(Clock::now() + options.betweenFrames);
  }
  stepped.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  return stepped;
}

}  // namespace Engine::Testing

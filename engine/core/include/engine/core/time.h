#pragma once
// Frame time as the player advances it. Every value is a parameter of the frame: the player passes
// the real time that elapsed, and tests pass whatever they choose, so nothing here reads a clock.
#include <cstdint>

namespace Engine {

class Time {
 public:
  // Seconds of game time in the current frame (real elapsed time times the time scale).
  static float DeltaTime() { return s_deltaTime; }
  // Real seconds the current frame took, not affected by the time scale.
  static float UnscaledDeltaTime() { return s_unscaledDeltaTime; }
  // Scaled game time since start-up, in seconds.
  static double GameTime() { return s_gameTime; }
  // Real time since start-up, in seconds.
  static double RealtimeSinceStartup() { return s_realTime; }
  static float TimeScale() { return s_timeScale; }
  static void SetTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
  // Length of one physics step.
  static float FixedDeltaTime() { return s_fixedDeltaTime; }
  static void SetFixedDeltaTime(float seconds) { s_fixedDeltaTime = seconds; }
  // Frames begun since start-up; 0 before the first.
  static int64_t FrameCount() { return s_frameCount; }

  // Called by the player at the start of each frame.
  static void BeginFrame(float realDeltaSeconds) {
    s_unscaledDeltaTime = realDeltaSeconds;
    s_deltaTime = realDeltaSeconds * s_timeScale;
    s_gameTime += s_deltaTime;
    s_realTime += realDeltaSeconds;
    ++s_frameCount;
  }
  // Back to start-up values; a new player starts its own clock.
  static void Reset() {
    s_deltaTime = s_unscaledDeltaTime = 0;
    s_gameTime = s_realTime = 0;
    s_timeScale = 1;
    s_fixedDeltaTime = 0.02f;
    s_frameCount = 0;
  }

 private:
  static inline float s_deltaTime = 0;
  static inline float s_unscaledDeltaTime = 0;
  static inline double s_gameTime = 0;
  static inline double s_realTime = 0;
  static inline float s_timeScale = 1;
  static inline float s_fixedDeltaTime = 0.02f;
  static inline int64_t s_frameCount = 0;
};

}  // namespace Engine

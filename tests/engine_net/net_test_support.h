#pragma once
// A player with a loopback server on a temporary folder, and frame stepping for transfers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "engine/net/web_request.h"
#include "engine_test_support.h"
#include "test_support/loopback_http_server.h"

namespace Engine::Testing {

// Enough frames for any loopback transfer and for time-outs of a second or two; a frame takes a
// millisecond or more, because StepFrame sleeps that long.
inline constexpr int kMaxFrames = 5000;

// `count` bytes in a pattern that shows a lost, repeated or reordered piece.
inline std::string PatternBytes(size_t count) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 31 + i / 251) % 256);
  return bytes;
}

class NetTest : public PlayerTest {
 protected:
  // One frame, then a millisecond for the server's threads and curl's real-time clocks: loopback
  // transfers need wall time, not frame time.
  void StepFrame() {
    player->Step(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // Steps frames until `done` holds or kMaxFrames ran; returns whether it holds.
  template <typename Condition>
  bool StepUntil(Condition done) {
    for (int frame = 0; frame < kMaxFrames && !done(); ++frame) StepFrame();
    return done();
  }
  bool StepUntilDone(const WebRequest& request) {
    return StepUntil([&] { return request.IsDone(); });
  }

  // Writes `body` to `path` below the served folder.
  void Serve(std::string_view path, std::string_view body) { WriteFile(served.Path() / path, body); }

  TempDir served;  // before the server, which serves it
  LoopbackHttpServer server{served.Path()};
};

}  // namespace Engine::Testing

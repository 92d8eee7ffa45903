#pragma once
// A player with a loopback server on a temporary folder, and frame stepping for transfers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "engine/net/web_request.h"
#include "engine_test_support.h"
#include "test_support/loopback_http_server.h"
#include "test_support/step_until.h"

namespace Engine::Testing {

// `count` bytes in a pattern that shows a lost, repeated or reordered piece.
inline std::string PatternBytes(size_t count) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 31 + i / 251) % 256);
  return bytes;
}

class NetTest : public PlayerTest {
 protected:
  static constexpr StepOptions kStep{};

  // One frame, then a millisecond of the player's idle wait for the server's threads and curl's
  // real-time clocks: loopback transfers need wall time, not frame time.
  void StepFrame() {
    player->Step(kStep.deltaSeconds);
    player->WaitUntil(std::chrono::steady_clock::now() + kStep.betweenFrames);
  }

  template <typename Condition>
  ::testing::AssertionResult StepUntil(Condition done, const StepOptions& options = kStep) {
    return Testing::StepUntil(*player, std::move(done), options);
  }
  ::testing::AssertionResult StepUntilDone(const WebRequest& request) {
    return StepUntil([&] { return request.IsDone(); });
  }

  // Writes `body` to `path` below the served folder.
  void Serve(std::string_view path, std::string_view body) { WriteFile(served.Path() / path, body); }

  TempDir served;  // before the server, which serves it
  LoopbackHttpServer server{served.Path()};
};

}  // namespace Engine::Testing

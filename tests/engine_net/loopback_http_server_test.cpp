// The loopback test server is the resource server, whose answers and faults
// tests/update/resserver_test.cpp covers. Here: a prompt stop with curl's connections open, an
// idle one kept for reuse and one whose answer stalls.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/net/web_request.h"
#include "net_test_support.h"

namespace Engine {
namespace {

using Testing::LoopbackHttpServer;
using Testing::PatternBytes;

class LoopbackHttpServerTest : public Testing::NetTest {
 protected:
  std::shared_ptr<WebRequest> Fetch(const std::string& url) {
    auto request = WebRequest::Get(url);
    EXPECT_TRUE(StepUntilDone(*request)) << url;
    return request;
  }
};

TEST_F(LoopbackHttpServerTest, StopsPromptlyWithAStalledAnswerAndAnIdleClientOpen) {
  Serve("slow.bin", PatternBytes(10'000));
  Serve("quick.txt", "quick");
  auto stalling = std::make_unique<LoopbackHttpServer>(served.Path());
  stalling->SetStall("/slow.bin", 100);
  const auto stalled = WebRequest::Get(stalling->Url("/slow.bin"));
  ASSERT_TRUE(StepUntil([&] { return stalled->DownloadedBytes() == 100; }));
  // curl keeps this second connection for reuse, unless the server closes it.
  EXPECT_EQ(Fetch(stalling->Url("/quick.txt"))->Text(), "quick");

  const auto stopping = std::chrono::steady_clock::now();
  stalling.reset();
  // Not held until the stalled answer's time-outs (5 s); the bound leaves room for a busy machine.
  EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(3));
  // The stalled answer was cut off, not finished.
  ASSERT_TRUE(StepUntilDone(*stalled));
  EXPECT_TRUE(stalled->HasError());
  EXPECT_EQ(stalled->DownloadedBytes(), 100u);
}

}  // namespace
}  // namespace Engine

// The loopback test server's own promises: what it serves, its fault switches, a prompt stop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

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

TEST_F(LoopbackHttpServerTest, ServesOnlyFilesBelowItsFolder) {
  const auto root = served.Path() / "root";
  Testing::WriteFile(root / "a.txt", "inside");
  Testing::WriteFile(root / "sub" / "b.txt", "deeper");
  Testing::WriteFile(served.Path() / "secret.txt", "outside");
  std::filesystem::create_symlink(served.Path() / "secret.txt", root / "link.txt");
  LoopbackHttpServer rooted(root);

  struct Case {
    std::string_view path;
    long status;
    std::string_view body;
  };
  // curl resolves literal dot segments itself; encoded ones reach the server as written.
  const Case cases[] = {
      {"a.txt", 200, "inside"},
      {"sub/b.txt", 200, "deeper"},
      {"%2e%2e/secret.txt", 403, ""},
      {"sub/%2e%2e/%2e%2e/secret.txt", 403, ""},
      {"link.txt", 403, ""},
      {"sub", 404, ""},
      {"missing.txt", 404, ""},
  };
  for (const Case& expected : cases) {
    SCOPED_TRACE(expected.path);
    const auto request = Fetch(rooted.Url(expected.path));
    EXPECT_EQ(request->ResponseCode(), expected.status);
    EXPECT_EQ(request->Text(), expected.body);
  }
}

TEST_F(LoopbackHttpServerTest, WrongBytesKeepTheLengthAndChangeEveryByteUntilCleared) {
  const std::string body = PatternBytes(10'000);
  Serve("file.bin", body);
  server.SetWrongBytes("/file.bin");
  const auto wrong = Fetch(server.Url("/file.bin"));
  ASSERT_EQ(wrong->Text().size(), body.size());
  for (size_t i = 0; i < body.size(); ++i) ASSERT_NE(wrong->Text()[i], body[i]) << "byte " << i;

  server.ClearFaults();
  EXPECT_TRUE(Fetch(server.Url("/file.bin"))->Text() == body);
}

TEST_F(LoopbackHttpServerTest, CountsEveryGetPerPathFaultyAnswersIncluded) {
  Serve("a.txt", "a");
  server.SetStatus("/b.txt", 503);
  Fetch(server.Url("/a.txt"));
  Fetch(server.Url("/a.txt"));
  Fetch(server.Url("/b.txt"));
  Fetch(server.Url("/missing.txt"));
  EXPECT_EQ(server.RequestCount("/a.txt"), 2);
  EXPECT_EQ(server.RequestCount("/b.txt"), 1);
  EXPECT_EQ(server.RequestCount("/missing.txt"), 1);
  EXPECT_EQ(server.RequestCount("/never.txt"), 0);
}

TEST_F(LoopbackHttpServerTest, DelaysEveryAnswer) {
  Serve("a.txt", "a");
  server.SetDelayMs(300);
  const auto started = std::chrono::steady_clock::now();
  const auto request = Fetch(server.Url("/a.txt"));
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
  EXPECT_EQ(request->Text(), "a");
}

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
  EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::milliseconds(500));
  // The stalled answer was cut off, not finished.
  ASSERT_TRUE(StepUntilDone(*stalled));
  EXPECT_TRUE(stalled->HasError());
  EXPECT_EQ(stalled->DownloadedBytes(), 100u);
}

}  // namespace
}  // namespace Engine

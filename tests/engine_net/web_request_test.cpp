// Web requests against the loopback server and local files, stepped frame by frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "net_test_support.h"
#include "web_session_private.h"

namespace Engine {
namespace {

using ::testing::Contains;
using ::testing::Eq;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Lt;
using ::testing::Matcher;
using ::testing::Pair;
using Testing::PatternBytes;

// The fixture's server stalls this file after kStallBytes, so a request for it stays in flight.
constexpr size_t kStalledSize = 10'000;
constexpr size_t kStallBytes = 100;

class WebRequestTest : public Testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    Serve("stalled.bin", PatternBytes(kStalledSize));
    server.SetStall("/stalled.bin", kStallBytes);
  }

  // A request for the stalled file once its first bytes arrived.
  std::shared_ptr<WebRequest> GetStalled(WebRequestOptions options = {}) {
    auto request = WebRequest::Get(server.Url("/stalled.bin"), std::move(options));
    EXPECT_TRUE(StepUntil([&] { return request->DownloadedBytes() == kStallBytes; }));
    return request;
  }

  static std::string AsText(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  }
};

void CountCompletions(WebRequest& request, int& completions) {
  request.AddCompleted([&completions](AsyncOperation&) { ++completions; });
}

TEST_F(WebRequestTest, GetDeliversTheBodyAndCompletesOnceDuringAFrame) {
  const std::string body = PatternBytes(200'000);
  Serve("a/b.bin", body);
  const auto request = WebRequest::Get(server.Url("/a/b.bin"));
  bool inFrame = false;
  int completions = 0;
  request->AddCompleted([&](AsyncOperation& done) {
    EXPECT_TRUE(inFrame) << "completed outside the frame's poll";
    EXPECT_EQ(&done, request.get());
    ++completions;
  });
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->ExpectedBytes(), -1);

  std::vector<float> progress;
  // The frame's poll is the only place a completion may come from: between frames it may not.
  player->AddFrameHook(FrameHook::FrameEnd, [&] {
    inFrame = false;
    progress.push_back(request->Progress());
  });
  ASSERT_TRUE(StepUntil([&] {
    inFrame = true;  // what runs next is a frame
    return request->IsDone();
  }));
  inFrame = false;

  ASSERT_TRUE(request->IsDone());
  EXPECT_FALSE(request->HasError());
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->ResponseCode(), 200);
  EXPECT_TRUE(request->Text() == body);
  EXPECT_EQ(request->DownloadedBytes(), body.size());
  EXPECT_EQ(request->ExpectedBytes(), static_cast<int64_t>(body.size()));
  EXPECT_TRUE(std::ranges::is_sorted(progress));
  EXPECT_EQ(request->Progress(), 1.0f);
  EXPECT_EQ(server.RequestCount("/a/b.bin"), 1);

  request->Abort();  // too late: it is done
  for (int frame = 0; frame < 5; ++frame) StepFrame();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(request->Error(), "");
}

// The answer's headers are readable while its body arrives, as a download that asked for a range
// must know whether it got it.
TEST_F(WebRequestTest, TheAnswersHeadersAreKnownFromItsFirstBodyByteOn) {
  const std::string body = PatternBytes(1000);
  Serve("ranged.bin", body);
  WebRequestOptions options;
  std::string rangeSeenByData;
  std::shared_ptr<WebRequest> request;
  options.headers = {{"Range", "bytes=600-"}};
  options.onData = [&](std::span<const uint8_t>) {
    rangeSeenByData = std::string(request->ResponseHeader("content-range"));
    return true;
  };
  request = WebRequest::Get(server.Url("/ranged.bin"), std::move(options));
  ASSERT_TRUE(StepUntil([&] { return request->IsDone(); }));
  EXPECT_EQ(request->ResponseCode(), 206);
  EXPECT_EQ(rangeSeenByData, "bytes 600-999/1000");
  EXPECT_EQ(request->ResponseHeader("Content-Length"), "400");
  EXPECT_EQ(request->ResponseHeader("X-Not-Sent"), "");
}

TEST_F(WebRequestTest, FailuresEndWithAnError) {
  Serve("cut.bin", PatternBytes(100'000));
  server.SetResetAfter("/cut.bin", 1000);
  server.SetStatus("/broken", 500);
  const int closedPort = Testing::LoopbackHttpServer(served.Path()).Port();
  struct Case {
    std::string url;
    Matcher<const std::string&> error;
    long responseCode;
    uint64_t downloadedBytes;
  };
  const Case cases[] = {
      {server.Url("/missing.txt"), Eq("HTTP error 404"), 404, 0},
      {server.Url("/broken"), Eq("HTTP error 500"), 500, 0},
      {server.Url("/cut.bin"), HasSubstr("transfer closed with 99000 bytes remaining"), 200, 1000},
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/a.txt", HasSubstr("Failed to connect"), 0, 0},
      {"ftp://127.0.0.1/a.txt", HasSubstr("not supported"), 0, 0},
  };
  for (const Case& expected : cases) {
    SCOPED_TRACE(expected.url);
    const auto request = WebRequest::Get(expected.url);
    int completions = 0;
    CountCompletions(*request, completions);
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_TRUE(request->HasError());
    EXPECT_THAT(request->Error(), expected.error);
    EXPECT_EQ(request->ResponseCode(), expected.responseCode);
    EXPECT_EQ(request->DownloadedBytes(), expected.downloadedBytes);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(WebRequestTest, FollowsRedirectsOnTheWebButNotIntoLocalFiles) {
  Serve("new.txt", "moved here");
  server.SetRedirect("/old.txt", "/new.txt");
  const auto moved = WebRequest::Get(server.Url("/old.txt"));
  ASSERT_TRUE(StepUntilDone(*moved));
  EXPECT_EQ(moved->Error(), "");
  EXPECT_EQ(moved->Text(), "moved here");
  EXPECT_EQ(moved->ResponseCode(), 200);
  EXPECT_EQ(server.RequestCount("/new.txt"), 1);

  server.SetRedirect("/sneaky", FileUrl(served.Path() / "new.txt"));
  const auto sneaky = WebRequest::Get(server.Url("/sneaky"));
  ASSERT_TRUE(StepUntilDone(*sneaky));
  EXPECT_TRUE(sneaky->HasError());
  EXPECT_THAT(sneaky->Data(), IsEmpty());
}

// What the server's echo endpoint received, as the request's answer describes it.
nlohmann::json Echoed(const WebRequest& request) { return nlohmann::json::parse(request.Text()); }

TEST_F(WebRequestTest, PostSendsItsBodyAndTheCallersHeadersAndReadsTheResponseHeaders) {
  WebRequestOptions options;
  options.headers = {{"X-Token", "abc 123"}};
  const auto posted = WebRequest::Post(server.Url("/_echo"), std::string("{\"n\":1}\0tail", 12), "application/json", options);
  ASSERT_TRUE(StepUntilDone(*posted));
  ASSERT_EQ(posted->Error(), "");
  EXPECT_EQ(posted->ResponseCode(), 200);
  const nlohmann::json echoed = Echoed(*posted);
  EXPECT_EQ(echoed["method"], "POST");
  EXPECT_EQ(echoed["body"], std::string("{\"n\":1}\0tail", 12));
  EXPECT_EQ(echoed["headers"]["Content-Type"], "application/json");
  EXPECT_EQ(echoed["headers"]["X-Token"], "abc 123");
  EXPECT_FALSE(echoed["headers"].contains("Expect"));
  EXPECT_FALSE(echoed["headers"].contains("REMOTE_ADDR"));
  EXPECT_EQ(posted->ResponseHeader("x-echo-method"), "POST");
  EXPECT_EQ(posted->ResponseHeader("Content-Type"), "application/json");
  EXPECT_EQ(posted->ResponseHeader("X-Missing"), "");
  EXPECT_THAT(posted->ResponseHeaders(), Contains(testing::Field(&WebHeader::name, Eq("X-Echo-Method"))));

  // A GET sends headers too; a body without a type goes as bytes; a POST never reads a local file.
  const auto got = WebRequest::Get(server.Url("/_echo"), options);
  const auto untyped = WebRequest::Post(server.Url("/_echo"), "raw", "");
  Serve("local.txt", "secret");
  const auto local = WebRequest::Post(FileUrl(served.Path() / "local.txt"), "x", "text/plain");
  ASSERT_TRUE(StepUntil([&] { return got->IsDone() && untyped->IsDone() && local->IsDone(); }));
  EXPECT_EQ(Echoed(*got)["method"], "GET");
  EXPECT_EQ(Echoed(*got)["headers"]["X-Token"], "abc 123");
  EXPECT_EQ(Echoed(*untyped)["headers"]["Content-Type"], "application/octet-stream");
  EXPECT_THAT(local->Error(), HasSubstr("not supported"));
  EXPECT_THAT(local->Data(), IsEmpty());
}

TEST_F(WebRequestTest, HeadersThatCouldForgeOthersAreRefusedWhenTheRequestIsMade) {
  const WebHeader refused[] = {{"", "x"}, {"Bad Name", "x"}, {"X-Split\r\nHost", "x"}, {"X-Ok", "a\r\nHost: evil"},
                               {"X-Ok", "a\nb"}, {"X-Ok", std::string("a\0b", 3)}};
  for (const WebHeader& header : refused) {
    SCOPED_TRACE(header.name + ": " + header.value);
    WebRequestOptions options;
    options.headers = {header};
    EXPECT_THROW(WebRequest::Get(server.Url("/_echo"), options), std::invalid_argument);
    EXPECT_THROW(WebRequest::Post(server.Url("/_echo"), "", "text/plain", options), std::invalid_argument);
  }
}

TEST_F(WebRequestTest, StalledTransferFailsAfterTheLowSpeedTimeOut) {
  WebRequestOptions options;
  // The bytes sent before the stall never reach this speed, so the second counts from the start.
  options.lowSpeedLimitBytesPerSecond = 1000;
  options.lowSpeedTimeSeconds = 1;
  const auto started = std::chrono::steady_clock::now();
  const auto request = GetStalled(options);
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->ExpectedBytes(), static_cast<int64_t>(kStalledSize));
  EXPECT_FLOAT_EQ(request->Progress(), static_cast<float>(kStallBytes) / kStalledSize);

  ASSERT_TRUE(StepUntilDone(*request));
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  EXPECT_THAT(request->Error(), HasSubstr("too slow"));
  EXPECT_EQ(request->DownloadedBytes(), kStallBytes);
}

TEST_F(WebRequestTest, ReadsFileUrls) {
  const std::string names[] = {"plain.bin", "a name with spaces, ü and #.txt", "empty.txt"};
  const std::string bodies[] = {PatternBytes(50'000), "text", ""};
  for (size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i]);
    const auto path = served.Path() / "local" / names[i];
    Testing::WriteFile(path, bodies[i]);
    const auto request = WebRequest::Get(FileUrl(path));
    EXPECT_FALSE(request->IsDone());  // even a local file completes in a frame, never inside Get
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_TRUE(request->Text() == bodies[i]);
    EXPECT_EQ(request->ExpectedBytes(), static_cast<int64_t>(bodies[i].size()));
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_EQ(request->Progress(), 1.0f);
  }
}

// The forms in which the shell names its local files: the platform's absolute path of the streaming
// assets, and "file:///" glued to an absolute path (four slashes).
TEST_F(WebRequestTest, AnAbsolutePathAndAFourSlashFileUrlNameLocalFilesToo) {
  const auto path = served.Path() / "local" / "a name with spaces, ü and #.txt";
  Testing::WriteFile(path, "text");
  const auto plain = served.Path() / "local" / "plain.txt";
  Testing::WriteFile(plain, "plain");
  for (const auto& [url, body] : {std::pair(path.string(), "text"), std::pair("file:///" + plain.string(), "plain")}) {
    SCOPED_TRACE(url);
    const auto request = WebRequest::Get(url);
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), body);
  }
}

// A request started by another's completion goes to the transfer engine in the same poll: two
// local reads in a row take one frame.
TEST_F(WebRequestTest, ARequestStartedOnCompletionProceedsInTheSamePoll) {
  // Time enough for the whole chain, however busy the machine: the bound itself is tested apart.
  Internal::WebSession::Current().SetDeliveryTimePerPoll(std::chrono::seconds(60));
  Serve("first.txt", "first");
  Serve("second.txt", "second");
  std::shared_ptr<WebRequest> second;
  const auto first = WebRequest::Get(FileUrl(served.Path() / "first.txt"));
  first->AddCompleted([&](AsyncOperation&) { second = WebRequest::Get(FileUrl(served.Path() / "second.txt")); });
  StepFrame();
  ASSERT_TRUE(first->IsDone());
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsDone());
  EXPECT_EQ(second->Text(), "second");
}

TEST_F(WebRequestTest, MissingLocalFileIsAnErrorNotAnEmptyBody) {
  const auto request = WebRequest::Get(FileUrl(served.Path() / "absent.txt"));
  ASSERT_TRUE(StepUntilDone(*request));
  EXPECT_TRUE(request->HasError());
  EXPECT_THAT(request->Error(), HasSubstr("absent.txt"));
  EXPECT_EQ(request->ResponseCode(), 0);
  EXPECT_THAT(request->Data(), IsEmpty());
}

TEST_F(WebRequestTest, OnDataReceivesTheWholeBodyInOrderAndDataStaysEmpty) {
  const std::string body = PatternBytes(3'000'000);
  Serve("big.bin", body);
  std::string received;
  int chunks = 0;
  WebRequestOptions options;
  options.onData = [&](std::span<const uint8_t> chunk) {
    received += AsText(chunk);
    ++chunks;
    return true;
  };
  const auto request = WebRequest::Get(server.Url("/big.bin"), options);
  ASSERT_TRUE(StepUntilDone(*request));
  EXPECT_EQ(request->Error(), "");
  EXPECT_TRUE(received == body);
  EXPECT_GT(chunks, 1);
  EXPECT_THAT(request->Data(), IsEmpty());
  EXPECT_EQ(request->DownloadedBytes(), body.size());
}

// Receiving takes a bounded share of each frame: a slow receiver (3 ms a piece here) gets at most
// the pieces that start within 8 ms of the frame's poll, and the rest waits, in order, for later
// frames.
TEST_F(WebRequestTest, APollDeliversForABoundedTimeAndTheRestArrivesInLaterFrames) {
  const std::string body = PatternBytes(400'000);
  Serve("slow.bin", body);
  std::string received;
  int piecesThisFrame = 0;
  int mostInAFrame = 0;
  WebRequestOptions options;
  options.onData = [&](std::span<const uint8_t> piece) {
    received += AsText(piece);
    mostInAFrame = std::max(mostInAFrame, ++piecesThisFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    return true;
  };
  const auto request = WebRequest::Get(server.Url("/slow.bin"), options);
  // No idle wait between the frames: it would hand pieces over outside any frame's poll.
  Testing::StepOptions framesOnly = kStep;
  framesOnly.betweenFrames = std::chrono::milliseconds(0);
  ASSERT_TRUE(StepUntil(
      [&] {
        piecesThisFrame = 0;
        return request->IsDone();
      },
      framesOnly));
  EXPECT_EQ(request->Error(), "");
  EXPECT_TRUE(received == body);
  EXPECT_LE(mostInAFrame, 3);
}

// While the player waits for its next frame the transfers go on, so a frame's poll finds the bytes
// already received; the completion still comes with a frame.
TEST_F(WebRequestTest, ARequestMovesFromWhenItIsMadeAndTheNextFramesPollCompletesIt) {
  const std::string body = PatternBytes(1'000'000);
  Serve("idle.bin", body);
  // No frame in between: the request went to the transfer engine when it was made, and the idle
  // wait between frames moves it to its end.
  const auto request = WebRequest::Get(server.Url("/idle.bin"));
  const auto capped = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (request->DownloadedBytes() < body.size() && std::chrono::steady_clock::now() < capped) {
    Player::Current()->WaitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
  }
  EXPECT_EQ(request->DownloadedBytes(), body.size());
  EXPECT_FALSE(request->IsDone());
  StepFrame();
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), "");
  EXPECT_TRUE(request->Text() == body);

  // The wait ends at its time even while a transfer has nothing to give (a wait that went on for
  // the transfer would never end); the bound only allows for a busy machine.
  const auto stalled = GetStalled();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  Player::Current()->WaitUntil(until);
  EXPECT_LT(std::chrono::steady_clock::now() - until, std::chrono::seconds(5)) << "the wait ends on time";
  EXPECT_FALSE(stalled->IsDone());
}

TEST_F(WebRequestTest, OnDataStopsTheTransferByRefusingThrowingOrAborting) {
  Serve("big.bin", PatternBytes(3'000'000));
  std::shared_ptr<WebRequest> request;
  struct Way {
    const char* name;
    std::function<bool()> stop;
    std::ptrdiff_t exceptionsLogged;
  };
  const Way ways[] = {
      {"refuse", [] { return false; }, 0},
      {"throw", []() -> bool { throw std::runtime_error("disk full"); }, 1},
      {"abort",
       [&] {
         request->Abort();
         return true;
       },
       0},
  };
  for (const auto& [name, stop, exceptionsLogged] : ways) {
    SCOPED_TRACE(name);
    Testing::LogCapture log;
    int chunks = 0;
    int completions = 0;
    WebRequestOptions options;
    options.onData = [&](std::span<const uint8_t>) {
      ++chunks;
      return stop();
    };
    request = WebRequest::Get(server.Url("/big.bin"), options);
    CountCompletions(*request, completions);
    ASSERT_TRUE(StepUntilDone(*request));
    for (int frame = 0; frame < 5; ++frame) StepFrame();
    EXPECT_EQ(request->Error(), "aborted");
    EXPECT_EQ(chunks, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_THAT(request->DownloadedBytes(), Lt(3'000'000u));
    EXPECT_EQ(std::ranges::count(log.Lines(), std::pair{LogType::Exception, std::string("disk full")}), exceptionsLogged);
  }
}

TEST_F(WebRequestTest, AbortEndsTheRequestAtOnceAndRaisesCompletionOnce) {
  for (const bool receiving : {false, true}) {
    SCOPED_TRACE(receiving ? "receiving" : "queued");
    const auto request = receiving ? GetStalled() : WebRequest::Get(server.Url("/stalled.bin"));
    int completions = 0;
    CountCompletions(*request, completions);
    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request->Error(), "aborted");

    request->Abort();
    for (int frame = 0; frame < 5; ++frame) StepFrame();
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(WebRequestTest, DroppingARequestInFlightCancelsItWithoutCompletion) {
  bool completed = false;
  for (const bool receiving : {false, true}) {
    SCOPED_TRACE(receiving ? "receiving" : "queued");
    auto request = receiving ? GetStalled() : WebRequest::Get(server.Url("/stalled.bin"));
    request->AddCompleted([&](AsyncOperation&) { completed = true; });
    request.reset();
    for (int frame = 0; frame < 5; ++frame) StepFrame();
  }
  EXPECT_FALSE(completed);

  Serve("after.txt", "still serving");
  const auto after = WebRequest::Get(server.Url("/after.txt"));
  ASSERT_TRUE(StepUntilDone(*after));
  EXPECT_EQ(after->Text(), "still serving");
}

TEST_F(WebRequestTest, CallbacksMayReleaseRequestsTheSessionIsWorkingOn) {
  // Under AddressSanitizer this fails if the session touches a request after its release.
  auto stalled = GetStalled();
  Serve("stream.bin", PatternBytes(1'000'000));
  WebRequestOptions options;
  options.onData = [&](std::span<const uint8_t>) {
    stalled.reset();
    return true;
  };
  auto streaming = WebRequest::Get(server.Url("/stream.bin"), options);
  bool laterHandlerSawItDone = false;
  streaming->AddCompleted([&](AsyncOperation&) { streaming.reset(); });
  streaming->AddCompleted([&](AsyncOperation& done) { laterHandlerSawItDone = done.IsDone(); });

  ASSERT_TRUE(StepUntil([&] { return streaming == nullptr; }));
  EXPECT_TRUE(laterHandlerSawItDone);
  EXPECT_EQ(stalled, nullptr);
  for (int frame = 0; frame < 5; ++frame) StepFrame();

  // The same when the completion comes from Abort.
  auto aborted = WebRequest::Get(server.Url("/stalled.bin"));
  laterHandlerSawItDone = false;
  aborted->AddCompleted([&](AsyncOperation&) { aborted.reset(); });
  aborted->AddCompleted([&](AsyncOperation& done) { laterHandlerSawItDone = done.IsDone(); });
  aborted->Abort();
  EXPECT_TRUE(laterHandlerSawItDone);
}

TEST_F(WebRequestTest, OnDataMayAbortAnotherRequestInTheMiddleOfTheFramesTransfers) {
  // Local files are read whole within one poll, and curl serves requests in start order: the
  // second one is aborted from inside the poll just before curl reaches it.
  const std::string body = PatternBytes(1'000'000);
  Testing::WriteFile(served.Path() / "first.bin", body);
  Testing::WriteFile(served.Path() / "second.bin", body);
  std::shared_ptr<WebRequest> second;
  WebRequestOptions abortSecond;
  abortSecond.onData = [&](std::span<const uint8_t>) {
    second->Abort();
    return true;
  };
  const auto first = WebRequest::Get(FileUrl(served.Path() / "first.bin"), abortSecond);
  second = WebRequest::Get(FileUrl(served.Path() / "second.bin"));

  ASSERT_TRUE(StepUntil([&] { return first->IsDone() && second->IsDone(); }));
  EXPECT_EQ(first->Error(), "");
  EXPECT_EQ(first->DownloadedBytes(), body.size());
  EXPECT_EQ(second->Error(), "aborted");
  EXPECT_THAT(second->Data(), IsEmpty());
  for (int frame = 0; frame < 5; ++frame) StepFrame();
}

TEST_F(WebRequestTest, TwentyRequestsAtOnceAllComplete) {
  std::vector<std::string> bodies;
  std::vector<std::shared_ptr<WebRequest>> requests;
  std::vector<int> completions(20);
  for (int i = 0; i < 20; ++i) {
    bodies.push_back(std::to_string(i) + PatternBytes(static_cast<size_t>(i) * 5000));
    Serve("many/" + std::to_string(i) + ".bin", bodies.back());
    requests.push_back(WebRequest::Get(server.Url("/many/" + std::to_string(i) + ".bin")));
    CountCompletions(*requests.back(), completions[static_cast<size_t>(i)]);
  }
  ASSERT_TRUE(StepUntil([&] { return std::ranges::all_of(requests, &WebRequest::IsDone); }));
  for (size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(requests[i]->Error(), "");
    EXPECT_TRUE(requests[i]->Text() == bodies[i]);
    EXPECT_EQ(completions[i], 1);
    EXPECT_EQ(server.RequestCount("/many/" + std::to_string(i) + ".bin"), 1);
  }
}

TEST_F(WebRequestTest, EndingThePlayerFailsRequestsInFlightWithAborted) {
  const auto receiving = GetStalled();
  const auto queued = WebRequest::Get(server.Url("/stalled.bin"));
  int completions = 0;
  CountCompletions(*receiving, completions);
  CountCompletions(*queued, completions);

  player.reset();
  EXPECT_EQ(completions, 2);
  for (const auto& request : {receiving, queued}) {
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "aborted");
  }
  EXPECT_THROW(WebRequest::Get(server.Url("/stalled.bin")), std::logic_error);

  // The next player's requests run on a transfer engine of their own.
  Relaunch();
  Serve("next.txt", "next run");
  const auto next = WebRequest::Get(server.Url("/next.txt"));
  ASSERT_TRUE(StepUntilDone(*next));
  EXPECT_EQ(next->Text(), "next run");
}

TEST_F(WebRequestTest, AThrowingCompletionHandlerIsLoggedAndThePollGoesOn) {
  Serve("a.txt", "a");
  Serve("b.txt", "b");
  Testing::LogCapture log;
  const auto first = WebRequest::Get(server.Url("/a.txt"));
  const auto second = WebRequest::Get(server.Url("/b.txt"));
  first->AddCompleted([](AsyncOperation&) { throw std::runtime_error("handler failed"); });
  int completions = 0;
  CountCompletions(*second, completions);

  ASSERT_TRUE(StepUntil([&] { return first->IsDone() && second->IsDone(); }));
  EXPECT_EQ(completions, 1);
  EXPECT_THAT(log.Lines(), Contains(Pair(LogType::Exception, "handler failed")));
}

}  // namespace
}  // namespace Engine

// Time, the application, stored settings, web requests and tweens from scripts, through the real
// runtime and the test hot-fix (cs/ServiceTests.cs), stepped frame by frame: requests against a
// loopback server awaited by script tasks, tweens that reach their targets, settings on disk.
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "script_api_test.h"
#include "scripthost/script_tasks.h"
#include "test_support/step_until.h"

namespace Veltra::Testing {
namespace {

using Engine::SceneObject;
using Engine::Vector3;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr std::string_view kTests = "ServiceTests";

class ServicesTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    Call(kTests, "Forget");
  }

  std::vector<std::string> Seen() { return Split(Call(kTests, "Seen").As<std::string>(), '\n'); }
  std::vector<std::string> Words(std::string_view method) { return Split(Call(kTests, method).As<std::string>(), ' '); }

  // Runs the script's async method as a root task to its end, frames stepped with waits for the
  // server between them; the exception it stopped with, or null.
  template <class... Args>
  std::exception_ptr RunScriptTask(std::string_view method, Args&&... args) {
    return RunToEnd(ScriptTasks::TaskOf<void>(Call(kTests, method, std::forward<Args>(args)...)));
  }
};

// What the log reported as exceptions.
std::vector<std::string> Exceptions(const LogCapture& log) {
  std::vector<std::string> reported;
  for (const auto& [type, message] : log.Lines()) {
    if (type == Engine::LogType::Exception) reported.push_back(message);
  }
  return reported;
}

// [Time and the application]

TEST_F(ServicesTest, TimeFollowsTheSteppedFramesAndAScriptSetsItsScale) {
  const int64_t frames = Engine::Time::FrameCount();
  const double gameTime = Engine::Time::GameTime();
  const double realTime = Engine::Time::RealtimeSinceStartup();
  Frame(0.25f);
  Frame(0.5f);
  const std::vector<std::string> now = Words("TimeNow");
  ASSERT_EQ(now.size(), 6u);
  EXPECT_EQ(now[0], "0.5");
  EXPECT_EQ(now[1], "0.5");
  EXPECT_FLOAT_EQ(std::stof(now[2]), static_cast<float>(gameTime + 0.75));
  EXPECT_FLOAT_EQ(std::stof(now[3]), static_cast<float>(realTime + 0.75));
  EXPECT_EQ(now[4], "1");
  EXPECT_EQ(now[5], std::to_string(frames + 2));

  Call(kTests, "SetTimeScale", 0.5f);
  EXPECT_EQ(Engine::Time::TimeScale(), 0.5f);
  Frame(0.5f);
  const std::vector<std::string> slowed = Words("TimeNow");
  EXPECT_EQ(slowed[0], "0.25") << "game time runs at half speed";
  EXPECT_EQ(slowed[1], "0.5") << "real time does not";
  EXPECT_FLOAT_EQ(std::stof(slowed[2]), static_cast<float>(gameTime + 1.0));
  EXPECT_EQ(slowed[4], "0.5");
  Call(kTests, "SetTimeScale", -2.0f);
  EXPECT_EQ(Engine::Time::TimeScale(), 0.0f) << "a negative scale counts as 0";
}

TEST_F(ServicesTest, TheApplicationDescribesItselfAndQuitsAtTheEndOfTheFrame) {
  EXPECT_EQ(Call(kTests, "AboutTheApplication").As<std::string>(),
            "2.0.1 com.example.tarvik Tarvik Android False ChineseSimplified|" +
                Engine::Application::PersistentDataPath() + "|" + Engine::Application::PackagePath());

  Call(kTests, "Quit");
  EXPECT_FALSE(player->HasQuit()) << "the frame ends first";
  Frame();
  EXPECT_TRUE(player->HasQuit());
  EXPECT_EQ(player->ExitCode(), 0);
}

// [Stored settings]

// A previous run left settings behind; the player reads them when it starts.
class StoredSettingsScriptTest : public ServicesTest {
 protected:
  void SetUp() override {
    WriteFile(SettingsFile(), R"({"sample.counter": 41, "old": "gone soon"})");
    ServicesTest::SetUp();
  }
  std::filesystem::path SettingsFile() const { return DataDir() / "settings.json"; }
};

TEST_F(StoredSettingsScriptTest, AScriptReadsWhatAnEarlierRunStoredAndSaveWritesAtOnce) {
  EXPECT_EQ(Call(kTests, "CountAndSave").As<std::string>(), "42 0.75 Ada False not a string -1");
  // Save wrote the file before any frame ended.
  const nlohmann::json saved = nlohmann::json::parse(Engine::Testing::ReadFile(SettingsFile()));
  EXPECT_EQ(saved.at("sample.counter"), 42);
  EXPECT_EQ(saved.at("volume"), 0.75);
  EXPECT_EQ(saved.at("name"), "Ada");
  EXPECT_FALSE(saved.contains("old"));
  EXPECT_EQ(RaisedBy(kTests, "UseNullKey"), "System.ArgumentNullException: Value cannot be null.\nParameter name: key");
}

// [Web requests]

class WebRequestScriptTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    WriteFile(served.Path() / "sample" / "news.json", R"({"headline":"Spring event"})");
  }

  TempDir served;
  Engine::Testing::LoopbackHttpServer site{served.Path()};
};

TEST_F(WebRequestScriptTest, AScriptTaskAwaitsAGetAndAPostAndGoesOnInTheFrameTheyFinish) {
  ASSERT_EQ(RunScriptTask("FetchThenPost", site.Url("/sample/news.json"), site.Url("/_echo")), nullptr);
  const std::vector<std::string> seen = Seen();
  ASSERT_EQ(seen.size(), 9u) << Call(kTests, "Seen").As<std::string>();
  EXPECT_EQ(seen[0], "before send: GET 0 done False progress 0 error none");
  EXPECT_EQ(seen[1], "sent: same True, done False, text null") << "a request never completes inside Send";
  EXPECT_EQ(seen[2], "finished True 200");
  EXPECT_EQ(seen[3], "resumed in the finishing frame True");
  EXPECT_EQ(seen[4], "get: GET 200 done True progress 1 error none");
  EXPECT_EQ(seen[5], R"({"headline":"Spring event"})");
  EXPECT_EQ(seen[6], "post: POST 200 done True progress 1 error none, completions 1, echo header POST");
  const nlohmann::json echoed = nlohmann::json::parse(seen[7]);
  EXPECT_EQ(echoed.at("method"), "POST");
  EXPECT_EQ(echoed.at("body"), "{\"n\":1,\"name\":\"\u00e9t\u00e9\"}") << "the body goes as UTF-8";
  EXPECT_EQ(echoed.at("headers").at("Content-Type"), "application/json");
  EXPECT_EQ(echoed.at("headers").at("X-Token"), "xyz");
  EXPECT_EQ(seen[8], "awaited again in the same frame");
  EXPECT_EQ(site.RequestCount("/sample/news.json"), 1);
}

TEST_F(WebRequestScriptTest, FailuresReachTheScriptAsTheRequestsError) {
  const int closedPort = Engine::Testing::LoopbackHttpServer(served.Path()).Port();
  ASSERT_EQ(RunScriptTask("FailingRequests", site.Url("/sample/missing.json"),
                          "http://127.0.0.1:" + std::to_string(closedPort) + "/news.json"),
            nullptr);
  const std::vector<std::string> seen = Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "missing: GET 404 done True progress 1 error HTTP error 404 has error True");
  EXPECT_THAT(seen[1], HasSubstr("refused: 0 True "));
  EXPECT_THAT(seen[1], HasSubstr("Failed to connect"));
}

TEST_F(WebRequestScriptTest, AbortEndsAnAwaitedRequestWithTheErrorAborted) {
  WriteFile(served.Path() / "big.bin", std::string(100'000, 'x'));
  site.SetStall("/big.bin", 1000);
  bool ended = false;
  std::exception_ptr error;
  Mgr::Task->Run(ScriptTasks::TaskOf<void>(Call(kTests, "AwaitStalled", site.Url("/big.bin"))), [&](std::exception_ptr stopped) {
    ended = true;
    error = stopped;
  });
  // The server sends 1000 of the 100 000 bytes, then nothing.
  ASSERT_TRUE(Engine::Testing::StepUntil(*player, [&] { return Call(kTests, "StalledProgress").As<float>() >= 0.01f; }));
  EXPECT_FLOAT_EQ(Call(kTests, "StalledProgress").As<float>(), 0.01f);
  EXPECT_FALSE(ended);
  Call(kTests, "AbortStalled");
  // The callback, and then the awaiting task, run inside Abort.
  EXPECT_TRUE(ended);
  EXPECT_EQ(error, nullptr);
  EXPECT_THAT(Seen(), ElementsAre("finished with aborted", "after abort: GET 200 done True progress 1 error aborted"));
}

TEST_F(WebRequestScriptTest, MisusesRaiseClearScriptExceptions) {
  const std::string url = site.Url("/sample/news.json");
  EXPECT_EQ(RaisedBy(kTests, "SendTwice", url),
            "System.InvalidOperationException: the request to " + url + " is sent already");
  EXPECT_EQ(RaisedBy(kTests, "HeaderAfterSend", url),
            "System.InvalidOperationException: the request to " + url + " is sent already; set its headers before Send");
  EXPECT_EQ(RaisedBy(kTests, "ForgedHeader", url),
            "System.ArgumentException: the value of the HTTP header X-Ok holds a line break or NUL");
  const std::exception_ptr unsent = RunScriptTask("AwaitUnsent", url);
  EXPECT_THAT(Describe(unsent), HasSubstr("the operation has not started; a web request is awaited after Send"));
}

TEST_F(WebRequestScriptTest, AThrowingFinishedCallbackIsLoggedAndTheAwaitingTaskGoesOn) {
  LogCapture log;
  ASSERT_EQ(RunScriptTask("ThrowingCallback", site.Url("/sample/news.json")), nullptr);
  EXPECT_THAT(Seen(), ElementsAre("went on after the callback threw: 200"));
  EXPECT_THAT(Exceptions(log), ElementsAre(HasSubstr("callback broke")));
}

// [Tweens]

class TweenScriptTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    popup = SceneObject::Create("Popup");
    popup->GetTransform().SetLocalScale({0.1f, 0.1f, 0.1f});
  }

  float PopupScale() const { return popup->GetTransform().LocalScale().x; }
  std::vector<std::string> Counts() { return Words("TweenCounts"); }

  SceneObject* popup = nullptr;
};

TEST_F(TweenScriptTest, AScaleTweenOvershootsWithOutBackAndEndsExactlyAtItsTargetThenCallsBack) {
  Call(kTests, "OpenPopup");
  float largest = 0;
  for (int frame = 1; frame <= 4; ++frame) {
    Frame(0.05f);
    largest = std::max(largest, PopupScale());
    EXPECT_EQ(Counts()[0], "0") << "frame " << frame;
  }
  EXPECT_GT(largest, 1.0f) << "OutBack overshoots";
  Frame(0.05f);
  EXPECT_EQ(popup->GetTransform().LocalScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(Counts()[0], "1");
  Frame(0.05f);
  EXPECT_EQ(Counts()[0], "1") << "the completion runs once";
}

TEST_F(TweenScriptTest, AValueTweenGoesThroughTheScriptsGetterAndSetter) {
  Call(kTests, "MoveLevel", 10.0f, 1.0f);
  Frame(0.25f);
  Frame(0.25f);
  EXPECT_THAT(Counts(), ElementsAre("0", "2", "5", "2")) << "linear: halfway after half the time";
  Frame(0.25f);
  Frame(0.25f);
  EXPECT_THAT(Counts(), ElementsAre("1", "4", "10", "4"));
}

TEST_F(TweenScriptTest, AnAlphaTweenFadesAGraphic) {
  SceneObject* fader = SceneObject::Create("Fader");
  auto* image = fader->AddComponent<Engine::Image>();
  image->SetColor({1, 0.5f, 0.25f, 1});
  Call(kTests, "FadeOut", 0.5f);
  for (int frame = 0; frame < 5; ++frame) Frame(0.1f);
  EXPECT_EQ(image->GetColor(), (Engine::Color{1, 0.5f, 0.25f, 0})) << "only the alpha moves";
  EXPECT_EQ(Counts()[0], "1");
}

TEST_F(TweenScriptTest, FromModeJumpsNowAndGrowsBack) {
  popup->GetTransform().SetLocalScale({1, 1, 1});
  Call(kTests, "GrowFrom", 0.2f);
  EXPECT_FLOAT_EQ(PopupScale(), 0.2f);
  for (int frame = 0; frame < 5; ++frame) Frame(0.1f);
  EXPECT_FLOAT_EQ(PopupScale(), 1.0f);
}

TEST_F(TweenScriptTest, KillByTargetStopsItsTweensWithOrWithoutCompleting) {
  Call(kTests, "OpenPopup");
  Call(kTests, "MoveLevel", 10.0f, 1.0f);
  Frame(0.1f);
  const float scaleWhenKilled = PopupScale();
  EXPECT_EQ(Call(kTests, "KillPopupTweens", false).As<std::string>(), "2 2 0");
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_EQ(PopupScale(), scaleWhenKilled) << "killed tweens change nothing";
  EXPECT_THAT(Counts(), ElementsAre("0", "1", "1", "1")) << "nor call back";

  Call(kTests, "MoveLevel", 10.0f, 1.0f);
  Frame(0.1f);
  EXPECT_EQ(Call(kTests, "KillPopupTweens", true).As<std::string>(), "1 1 0");
  EXPECT_THAT(Counts(), ElementsAre("1", "2", "10", "2")) << "completing: the end value, then the callbacks";
}

TEST_F(TweenScriptTest, ATweenOfADestroyedTargetEndsWithoutCallingTheScript) {
  Call(kTests, "MoveLevel", 10.0f, 1.0f);
  Frame(0.25f);
  SceneObject::Destroy(popup);
  Frame(0.25f);
  Frame(0.25f);
  EXPECT_THAT(Counts(), ElementsAre("0", "1", "2.5", "1"));
}

TEST_F(TweenScriptTest, AThrowingSetterIsLoggedAndEndsItsTweenAndABadEaseRaises) {
  LogCapture log;
  Call(kTests, "ThrowingSetter");
  EXPECT_TRUE(Call(kTests, "HandleActive").As<bool>());
  Frame(0.1f);
  EXPECT_FALSE(Call(kTests, "HandleActive").As<bool>());
  EXPECT_THAT(Exceptions(log), ElementsAre(HasSubstr("setter broke")));
  EXPECT_EQ(RaisedBy(kTests, "BadEase"), "System.ArgumentOutOfRangeException: no easing curve 42");
}

}  // namespace
}  // namespace Veltra::Testing

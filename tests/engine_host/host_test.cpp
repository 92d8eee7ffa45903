// The host over a real Java VM: lazy start, calls with typed results and exact texts, Java
// exceptions, no host at all, and messages back from a Java thread delivered inside a frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/player.h"
#include "engine/core/scene_object.h"
#include "engine/host/host_messages.h"
#include "engine/host/java.h"
#include "engine_test_support.h"
#include "test_support/step_until.h"

namespace Engine {
namespace {

using Testing::LogCapture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

// The VM's library is mapped into the process.
bool VmLibraryLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libjvm.so") != std::string::npos) return true;
  return false;
}

class ProbeHostEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    JavaHost::UseJava({.classPath = {ENGINE_HOST_JAR, PROBE_JAR}, .activityClass = "tarvik.probe.ProbeActivity"});
  }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new ProbeHostEnvironment);

JavaObject Activity() { return JavaClass(JavaHost::PlayerClassName).GetStaticObject("currentActivity"); }

// ctest runs every test in a process of its own; run all in one, the VM is already up for these.
#define SKIP_ONCE_VM_RUNS() \
  if (JavaHost::IsVmStarted()) GTEST_SKIP() << "needs a process whose VM has not started"

TEST(JavaHostTest, StartsTheVmOnlyWhenAClassIsFirstUsed) {
  SKIP_ONCE_VM_RUNS();
  EXPECT_FALSE(VmLibraryLoaded());
  const JavaClass player(JavaHost::PlayerClassName);
  EXPECT_TRUE(JavaHost::IsVmStarted());
  EXPECT_TRUE(VmLibraryLoaded());
  EXPECT_TRUE(player.GetStaticObject("currentActivity"));
}

TEST(JavaHostTest, WithoutAHostThereIsNoActivityAndNoVm) {
  SKIP_ONCE_VM_RUNS();
  JavaHost::UseNone();
  EXPECT_FALSE(Activity());
  EXPECT_FALSE(JavaHost::IsVmStarted());
  EXPECT_FALSE(VmLibraryLoaded());
  EXPECT_THROW(Activity().Call("Fail", "x"), std::logic_error);
  JavaHost::UseJava({.classPath = {ENGINE_HOST_JAR, PROBE_JAR}, .activityClass = "tarvik.probe.ProbeActivity"});
}

TEST(JavaHostTest, AVmThatCannotLoadSaysWhyAndCanBeStartedLater) {
  SKIP_ONCE_VM_RUNS();
  JavaHost::UseJava({.classPath = {ENGINE_HOST_JAR}, .activityClass = "x", .jvmLibrary = "/nonexistent/libjvm.so"});
  try {
    (void)JavaClass(JavaHost::PlayerClassName);
    FAIL() << "a VM started without its library";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr("the Java host could not start: cannot load /nonexistent/libjvm.so"));
  }
  EXPECT_FALSE(JavaHost::IsVmStarted());
  JavaHost::UseJava({.classPath = {ENGINE_HOST_JAR, PROBE_JAR}, .activityClass = "tarvik.probe.ProbeActivity"});
  EXPECT_TRUE(Activity());
}

TEST(JavaHostTest, CallsPassStringsInOrderAndReturnTypedResults) {
  const JavaObject activity = Activity();
  ASSERT_TRUE(activity);
  EXPECT_EQ(activity.Call<std::string>("Join", "请求视频广告", "", "🎁 id"), "请求视频广告||🎁 id");
  EXPECT_TRUE(activity.Call<bool>("IsEmpty", ""));
  EXPECT_FALSE(activity.Call<bool>("IsEmpty", "广告加载完成"));
  EXPECT_EQ(activity.Call<int32_t>("Units", "a🎁"), 3);
  EXPECT_THAT(activity.Call<std::vector<std::string>>("Split", "a,,对"), ElementsAre("a", "", "对"));
  EXPECT_EQ(activity.Call<std::string>("Nothing"), "");
  EXPECT_EQ(JavaClass("tarvik.probe.ProbeActivity").GetStaticObject("label").Call<int32_t>("length"), 5);
  // Bytes that are no UTF-8 arrive as replacement characters, not as garbage in the VM.
  EXPECT_EQ(activity.Call<std::string>("Join", "\xff", "\xe4\xb8", "ok"), "\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD|ok");
}

TEST(JavaHostTest, JavaExceptionsReachTheCaller) {
  const JavaObject activity = Activity();
  try {
    activity.Call("Fail", "no advert");
    FAIL() << "Fail did not throw";
  } catch (const JavaException& error) {
    EXPECT_STREQ(error.what(), "java.lang.IllegalStateException: no advert");
  }
  // No method of that name and signature; the VM goes on working afterwards.
  EXPECT_THROW(activity.Call<bool>("Join", "a"), JavaException);
  EXPECT_THROW(JavaClass("tarvik.probe.Missing"), JavaException);
  EXPECT_THROW((void)JavaClass(JavaHost::PlayerClassName).GetStaticObject("noSuchField"), JavaException);
  EXPECT_TRUE(activity.Call<bool>("IsEmpty", ""));
}

// Receives host messages and notes the thread and the frame they came in.
class MessageProbe : public Component, public HostMessageReceiver {
 public:
  bool ReceiveHostMessage(std::string_view method, const std::string& argument) override {
    if (method == "Boom") throw std::runtime_error("boom from " + argument);
    if (method != "Note") return false;
    received.push_back(argument);
    threads.push_back(std::this_thread::get_id());
    return true;
  }
  std::vector<std::string> received;
  std::vector<std::thread::id> threads;
};

class HostMessagesTest : public Testing::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    probe = SceneObject::Create("SDKMgr")->AddComponent<MessageProbe>();
  }
  MessageProbe* probe = nullptr;
};

TEST_F(HostMessagesTest, MessagesFromAJavaThreadArriveOnTheMainThreadInTheNextFrame) {
  const JavaObject activity = Activity();
  activity.Call("Reply", "SDKMgr", "Note", "");
  activity.Call("Reply", "SDKMgr", "Note", "奖励 7");
  // Sent (the Java thread has ended) but not delivered outside a frame.
  EXPECT_TRUE(probe->received.empty());
  player->Step(1.0f / 60);
  EXPECT_THAT(probe->received, ElementsAre("", "奖励 7"));
  EXPECT_THAT(probe->threads, ElementsAre(std::this_thread::get_id(), std::this_thread::get_id()));
}

TEST_F(HostMessagesTest, UndeliverableMessagesAndThrowingReceiversAreLoggedAndTheRestArrive) {
  LogCapture log;
  HostMessages::DeliverInFrames();
  HostMessages::Send("Nobody", "Note", "a");
  HostMessages::Send("SDKMgr", "Unknown", "b");
  HostMessages::Send("SDKMgr", "Boom", "c");
  HostMessages::Send("SDKMgr", "Note", "d");
  player->Step(1.0f / 60);
  EXPECT_THAT(probe->received, ElementsAre("d"));
  EXPECT_THAT(log.Lines(), ElementsAre(Pair(LogType::Warning, "host message Note: no active object named Nobody"),
                                       Pair(LogType::Warning, "host message Unknown has no receiver on SDKMgr"),
                                       Pair(LogType::Exception, HasSubstr("boom from c"))));
}

}  // namespace
}  // namespace Engine

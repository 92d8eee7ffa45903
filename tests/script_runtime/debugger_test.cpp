// The soft-debugger agent, in a test binary of its own since the agent can only be chosen when the
// runtime starts. Skips when another process holds the port.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <thread>

#include "script_test_support.h"

namespace Veltra::Scripting::Testing {
namespace {

constexpr int Port = 56000;

sockaddr_in LoopbackAddress(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

bool PortFree(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  const int reuse = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  const sockaddr_in address = LoopbackAddress(port);
  const bool free = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return free;
}

// Checked before the runtime starts, since afterwards the agent itself holds the port.
const bool portWasFree = PortFree(Port);

const auto* const environment = testing::AddGlobalTestEnvironment(
    new RuntimeEnvironment({.debuggerAgent = true, .debuggerPort = Port}));

// Connects to the agent, retrying while its thread gets to accept (for up to a minute, which only a
// broken agent needs); -1 if it never does. Reads time out after a minute as well.
int ConnectToAgent() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  const sockaddr_in address = LoopbackAddress(Port);
  while (std::chrono::steady_clock::now() < deadline) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      const timeval timeout{.tv_sec = 60, .tv_usec = 0};
      setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
      return fd;
    }
    close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

bool ReadExactly(int fd, uint8_t* data, size_t size) {
  for (size_t done = 0; done < size;) {
    const ssize_t got = recv(fd, data + done, size - done, 0);
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

class DebuggerTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!portWasFree) GTEST_SKIP() << "port " << Port << " was taken by another process before the runtime started";
  }
};

TEST_F(DebuggerTest, AgentAnswersTheHandshakeAndAnnouncesTheVm) {
  const int fd = ConnectToAgent();
  ASSERT_GE(fd, 0) << "nothing accepted on 127.0.0.1:" << Port;
  constexpr char handshake[] = "DWP-Handshake";
  ASSERT_EQ(send(fd, handshake, 13, 0), 13);
  std::array<uint8_t, 13> answer{};
  ASSERT_TRUE(ReadExactly(fd, answer.data(), answer.size()));
  EXPECT_EQ(std::memcmp(answer.data(), handshake, 13), 0);

  // The first packet is the VM_START event: 11 header bytes (length, id, flags), command set 64,
  // command 100.
  std::array<uint8_t, 11> header{};
  ASSERT_TRUE(ReadExactly(fd, header.data(), header.size()));
  EXPECT_EQ(header[9], 64);
  EXPECT_EQ(header[10], 100);
  close(fd);
}

TEST_F(DebuggerTest, TheAgentListensInThisProcess) {
  EXPECT_TRUE(ProcessListensOn(Port));
  EXPECT_TRUE(ScriptRuntime::Options().debuggerAgent);
  EXPECT_EQ(LoadTestDomain()->InvokeStatic("HotFix.Tests.Version", "Number"), 1);
}

std::vector<std::string> hookMessages;

// With the debug service, the hook hears of each exception once, where it left its innermost script
// method, before the one that escapes reaches C++.
TEST(ExceptionHookTest, HearsOfEveryScriptExceptionOnceCaughtOrNot) {
  hookMessages.clear();
  ScriptRuntime::SetExceptionHook([](const ScriptException& exception) {
    hookMessages.push_back(exception.Message() + " @ " + exception.StackTrace().substr(0, exception.StackTrace().find('\n')));
  });
  std::unique_ptr<ScriptDomain> domain = LoadTestDomain();
  EXPECT_THROW(domain->InvokeStatic("HotFix.Tests.Thrower", "CatchOneLetOneOut"), ScriptException);
  ScriptRuntime::SetExceptionHook(nullptr);
  ASSERT_EQ(hookMessages.size(), 2u);
  EXPECT_THAT(hookMessages[0], testing::StartsWith("caught by the script @   at HotFix.Tests.Thrower.Helper"));
  EXPECT_THAT(hookMessages[1], testing::StartsWith("rethrown @   at HotFix.Tests.Thrower.Helper"));
}

}  // namespace
}  // namespace Veltra::Scripting::Testing

#pragma once
// A task manager driven frame by frame with chosen times, and a log that tests can read.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "tasks/tasks.h"

namespace Veltra::Tasks::Testing {

struct LogLine {
  Engine::LogType type;
  std::string text;
};

// Records what reaches a root's stop handler.
struct StopRecorder {
  int calls = 0;
  std::vector<std::string> messages;  // "" for a stop without exception

  StopHandler Handler() {
    return [this](std::exception_ptr exception) {
      ++calls;
      messages.push_back(exception ? Engine::Log::DescribeException(exception) : "");
    };
  }
};

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Time::Reset();
    m_previousHandler = Engine::Log::SetHandler(
        [this](Engine::LogType type, std::string_view text) { logs.push_back({type, std::string(text)}); });
    liveTasksAtStart = RoutineBase::Pool().LiveCount();
  }
  void TearDown() override {
    manager.StopAll();
    manager.Update();
    Engine::Log::SetHandler(std::move(m_previousHandler));
  }

  // Test code runs as if in the update phase of the current frame. Frame() ends that frame (the
  // manager's late flush) and runs the next one's update, as the player orders them.
  void Frame(float realDelta = 1.0f / 60) {
    manager.Flush();
    Engine::Time::BeginFrame(realDelta);
    manager.Update();
  }

  int LiveTasks() const { return RoutineBase::Pool().LiveCount() - liveTasksAtStart; }

  RoutineManager manager;
  std::vector<LogLine> logs;
  int liveTasksAtStart = 0;

 private:
  Engine::Log::Handler m_previousHandler;
};

}  // namespace Veltra::Tasks::Testing

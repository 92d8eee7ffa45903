#pragma once
// Helpers for engine tests: temporary folders, a player on them, a log recorder, and a component
// that writes down every callback it receives.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/player.h"

namespace Engine::Testing {

// A fresh folder, removed with its contents when the test ends.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> FileNamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::ranges::sort(names);
  return names;
}

// No physics step happens in a frame this short, which keeps journals about the other phases.
inline constexpr float kShortFrame = 0.001f;

inline constexpr std::string_view kAppJson = R"({
  "identifier": "com.example.tarvik",
  "version": "1.4.2",
  "productName": "Tarvik",
  "startScene": "Scenes/Start.json",
  "settings": { "serverURL": "http://127.0.0.1:8080/" }
})";

// Records log lines while it lives.
class LogCapture {
 public:
  LogCapture()
      : m_previous(Log::SetHandler([this](LogType type, std::string_view message) {
          m_lines.emplace_back(type, std::string(message));
        })) {}
  ~LogCapture() { Log::SetHandler(std::move(m_previous)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::pair<LogType, std::string>>& Lines() const { return m_lines; }
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const auto& [type, message] : m_lines) {
      if (type == LogType::Error) errors.push_back(message);
    }
    return errors;
  }

 private:
  Log::Handler m_previous;
  std::vector<std::pair<LogType, std::string>> m_lines;
};

// A test with a running player on temporary package and data folders.
class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(PackageDir() / "app.json", AppJson());
    player = std::make_unique<Player>(Options());
  }
  void TearDown() override { player.reset(); }

  std::filesystem::path PackageDir() const { return m_dir.Path() / "package"; }
  std::filesystem::path DataDir() const { return m_dir.Path() / "data"; }
  // The package's app.json, written before the player starts.
  virtual std::string AppJson() const { return std::string(kAppJson); }
  virtual PlayerOptions Options() const {
    PlayerOptions options;
    options.packageDir = PackageDir();
    options.dataDir = DataDir();
    options.systemLanguage = "English";
    return options;
  }
  // Ends the run and starts a new one on the same folders, as a relaunch of the app would.
  void Relaunch() {
    player.reset();
    player = std::make_unique<Player>(Options());
  }

  std::unique_ptr<Player> player;

 private:
  TempDir m_dir;
};

// Writes "<name>.<Callback>" into a shared journal for each callback it receives, and runs the
// action registered for that callback, if any, right after.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}

  void On(const std::string& callback, std::function<void()> action) { m_actions[callback] = std::move(action); }

 protected:
  void OnCreate() override { Record("OnCreate"); }
  void OnEnable() override { Record("OnEnable"); }
  void OnFirstFrame() override { Record("OnFirstFrame"); }
  void OnUpdate() override { Record("OnUpdate"); }
  void OnLateUpdate() override { Record("OnLateUpdate"); }
  void OnPhysicsStep() override { Record("OnPhysicsStep"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }
  void OnApplicationQuit() override { Record("OnApplicationQuit"); }

 private:
  void Record(const std::string& callback) {
    m_journal.push_back(m_name + "." + callback);
    if (auto action = m_actions.find(callback); action != m_actions.end()) action->second();
  }

  std::vector<std::string>& m_journal;
  std::string m_name;
  std::map<std::string, std::function<void()>> m_actions;
};

// Returns the journal's entries and empties it, so each frame can be checked on its own.
inline std::vector<std::string> Take(std::vector<std::string>& journal) { return std::exchange(journal, {}); }

}  // namespace Engine::Testing

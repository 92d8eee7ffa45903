/*
 * Gives each test its own package and data folders and the shell's components, but leaves starting
 * the player to the test. Between SetUp and StartPlayer a test can therefore rewrite app.json or
 * change settings. StartPlayer then builds the player on those folders, and TearDown destroys it
 * before the shared state is reset.
 */
#pragma once
// A shell run on temporary folders: a player whose package names the three servers, with the
// shell's process-wide state back at its start before and after each test.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/player.h"
#include "engine/core/stored_settings.h"
#include "engine/ui/registry.h"
#include "engine_test_support.h"
#include "scripthost/ilr_mgr.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/main.h"
#include "shell/managers.h"
#include "shell/mgr.h"
#include "tasks/routine_manager_behavior.h"

namespace Veltra::Testing {

using Engine::Testing::LogCapture;
using Engine::Testing::TempDir;
using Engine::Testing::WriteFile;

// TestServerURL alone lacks a final slash, so tests can see that one is added.
inline constexpr std::string_view kShellAppJson = R"({
  "identifier": "com.example.tarvik",
  "version": "2.0.1",
  "productName": "Tarvik",
  "startScene": "Start.scene",
  "settings": {
    "ExtName": ".bundle",
    "ReleaseServerURL": "http://127.0.0.1:9001/",
    "LocalServerURL": "http://127.0.0.1:9002/",
    "TestServerURL": "http://127.0.0.1:9003"
  }
})";

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RestoreShellStartState();
    Engine::RegisterUiComponents();
    RegisterShellComponents();
    WriteFile(PackageDir() / "app.json", kShellAppJson);
  }
  void TearDown() override {
    player.reset();
    RestoreShellStartState();
  }

  // Starts as a device unless told otherwise; the fixed language keeps logged device details
  // predictable.
  void StartPlayer(bool editor = false) {
    Engine::PlayerOptions options;
    options.packageDir = PackageDir();
    options.dataDir = DataDir();
    options.editor = editor;
    options.systemLanguage = "ChineseSimplified";
    player = std::make_unique<Engine::Player>(options);
  }

  std::filesystem::path PackageDir() const { return m_dir.Path() / "package"; }
  std::filesystem::path DataDir() const { return m_dir.Path() / "data"; }

  std::unique_ptr<Engine::Player> player;

 private:
  // Declared after player, so it would be destroyed first; the reset in TearDown ends the player
  // while its folders still exist.
  TempDir m_dir;
};

}  // namespace Veltra::Testing

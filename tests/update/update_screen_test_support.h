#pragma once
// The UI test player with what the update screen needs: the UI manager on the test canvas, the
// task manager, the update components registered, and the screen's texts back at their start.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/ui/registry.h"
#include "shell/managers.h"
#include "shell/main.h"
#include "shell/mgr.h"
#include "ui/ui_mgr.h"
#include "ui_test_support.h"
#include "update/ver_check_lang.h"
#include "update/version_check_ui.h"

namespace Veltra::Testing {

using Engine::Testing::LogCapture;
using Engine::Testing::ReadFile;
using Engine::Testing::WriteFile;

class UpdateScreenTest : public Engine::Testing::UiTest {
 protected:
  void SetUp() override {
    Engine::RegisterUiComponents();
    RegisterUpdateComponents();
    RestoreShellStartState();
    UiTest::SetUp();
    Engine::SceneObject* host = Engine::SceneObject::Create("__Manager__");
    Mgr::UI = host->AddComponent<UIMgr>();
    Mgr::UI->canvas = canvas;
    Mgr::Task = host->AddComponent<CTaskMgr>();
  }
  void TearDown() override {
    UiTest::TearDown();
    RestoreShellStartState();
  }

  // A file of the package's built-in resources, e.g. "VersionCheck/VerCheckLang.json".
  void WriteResource(const std::string& path, std::string_view text) {
    WriteFile(PackageDir() / "Resources" / path, text);
  }
  void WriteLangTable(std::string_view json) { WriteResource("VersionCheck/VerCheckLang.json", json); }
  static Engine::Vector2 Centre(const Engine::Button& button) {
    const auto corners = button.Owner().GetComponent<Engine::RectTransform>()->WorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  // A press and release at `at`, as a user's tap.
  void Tap(Engine::Vector2 at) {
    MouseButtonFrame(at, true);
    MouseButtonFrame(at, false);
  }
  // Steps frames of 1/16 s (exact in binary) for `seconds`.
  void StepSeconds(float seconds) {
    for (float passed = 0; passed < seconds; passed += 1.0f / 16) player->Step(1.0f / 16);
  }
};

}  // namespace Veltra::Testing

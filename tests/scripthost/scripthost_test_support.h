#pragma once
// A shell run for script host tests: the player, the manager registry, the sample hot-fix bundles
// served over loopback, and a code folder for development-mode loads. The script runtime starts
// once per test binary, without the debugger agent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/asset_bundle_manager.h"
#include "script_runtime/script_error.h"
#include "scripthost/ilr_mgr.h"
#include "shell_test_support.h"
#include "tasks/tasks.h"
#include "test_support/loopback_http_server.h"

namespace Veltra::Testing {

class ScriptHostTest : public ShellTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Registers every file of the sample server's manifest under the loopback server's URL, as the
  // version check will.
  void RegisterSampleBundles();
  // The same for the bundles veltra-bundle built into `folder`, served by `from`.
  static void RegisterBundles(const std::filesystem::path& folder, const Engine::Testing::LoopbackHttpServer& from);
  // Runs `task` as a root of the task manager and steps frames until it ends. Returns the
  // exception it stopped with, or null.
  std::exception_ptr RunToEnd(Tasks::CTask<> task);
  // Points the working directory at a folder whose ../Product/ILR/ holds `assembly` (and its
  // symbols, when `withSymbols`) as HotFix_Tarvik.dll and HotFix_Tarvik.dll.mdb.
  void UseCodeFolder(const std::filesystem::path& assembly, bool withSymbols = true);

  // Release mode, the bundles registered, the managers made and the bundle system initialised.
  void PrepareBundleLoad();

  static std::vector<std::string> Split(const std::string& text, char separator);

  std::unique_ptr<Engine::Testing::LoopbackHttpServer> server;

 private:
  std::filesystem::path m_previousDir;
  TempDir m_codeRoot;
};

// The bundle file name of a bundle path as the sample server holds it.
std::string SampleBundleFile(const std::string& bundlePath);

}  // namespace Veltra::Testing

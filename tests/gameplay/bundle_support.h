#pragma once
// Bundles built by veltra-bundle from sources a test writes, loaded back from their files.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_types.h"
#include "engine/core/text.h"
#include "gameplay_test_support.h"

namespace Engine::Testing {

class BundleSourceTest : public GameplayTest {
 protected:
  void Source(const std::string& path, std::string_view text) { WriteFile(m_dir.Path() / "src" / path, text); }

  // Runs the tool over every source written so far.
  void BuildBundles() {
    const std::string command = std::string(VELTRA_BUNDLE_PATH) + " build --src " + (m_dir.Path() / "src").string() + " --out " +
                                Out().string() + " --version 1 > " + (m_dir.Path() / "tool.log").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(m_dir.Path() / "tool.log");
  }

  // The bundle built from the source at `path` (e.g. "Data/BT/Monster.asset"), loaded.
  AssetBundle* LoadBuilt(const std::string& path) {
    const std::string name = AsciiLower(path) + ".bundle";
    const Result<AssetBundle*> bundle = AssetBundle::LoadFromFile(Out() / name, name);
    EXPECT_TRUE(bundle) << bundle.Error();
    return bundle ? bundle.Value() : nullptr;
  }

  std::filesystem::path Out() const { return m_dir.Path() / "out"; }

 private:
  TempDir m_dir;
};

}  // namespace Engine::Testing

#pragma once
// An editor project folder for the configuration tables: the test runs inside a temporary folder
// whose "Assets/GameRes/BundleRes/Data/Config/" holds the tables it writes or links.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "config/config_mgr.h"
#include "engine_test_support.h"

namespace Veltra::Testing {

// The sample game's bundle sources: its tables in JSON (Data/Config) and delimited
// (Data/ConfigDelimited).
inline std::filesystem::path SampleBundles() { return TARVIK_SAMPLE_BUNDLES; }

class EditorFolder {
 public:
  EditorFolder() : m_previous(std::filesystem::current_path()) {
    std::filesystem::create_directories(ConfigFolder());
    std::filesystem::current_path(m_dir.Path());
  }
  ~EditorFolder() { std::filesystem::current_path(m_previous); }
  EditorFolder(const EditorFolder&) = delete;
  EditorFolder& operator=(const EditorFolder&) = delete;

  std::filesystem::path ConfigFolder() const {
    return (m_dir.Path() / EditorTools::ConfigMgr::EditorTablePath("x")).parent_path();
  }
  void WriteTable(std::string_view name, std::string_view text) const {
    Engine::Testing::WriteFile(m_dir.Path() / EditorTools::ConfigMgr::EditorTablePath(name), text);
  }
  // The editor folder's tables become the sample's, in one of its two formats.
  void LinkSampleTables(std::string_view sampleFolder) const {
    const std::filesystem::path folder = ConfigFolder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory_symlink(SampleBundles() / "Data" / std::string(sampleFolder), folder);
  }

 private:
  Engine::Testing::TempDir m_dir;
  std::filesystem::path m_previous;
};

}  // namespace Veltra::Testing

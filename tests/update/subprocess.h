#pragma once
// The update module's tool tests: the process helper and a fresh scratch folder per test.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "test_support/subprocess.h"

namespace Veltra::Testing {

// An empty folder `name` below a folder of this process's own, which goes when the process ends:
// the same tests run at the same time from other build trees on the machine must not share one.
inline std::filesystem::path FreshDir(const std::string& name) {
  struct ProcessFolder {
    ProcessFolder() {
      std::string pattern = (std::filesystem::path(::testing::TempDir()) / "tarvik-update-tests-XXXXXX").string();
      if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
      path = pattern;
    }
    ~ProcessFolder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
  };
  static const ProcessFolder folder;
  const std::filesystem::path dir = folder.path / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace Veltra::Testing

#pragma once
// The update module's tool tests: the process helper and a fresh scratch folder per test.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "test_support/subprocess.h"

namespace Veltra::Testing {

inline std::filesystem::path FreshDir(const std::string& name) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace Veltra::Testing

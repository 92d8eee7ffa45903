#pragma once
// The bundle build behind `veltra-bundle build`: a source tree in, bundle files, the platform's
// manifest bundle and ABFiles.txt out. main.cpp's help text states the rules for users; the code
// follows the same order: plan the bundles, read and check every asset, work out dependencies,
// write the output.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace BundleTool {

struct BuildOptions {
  std::filesystem::path sourceDir;
  std::filesystem::path outputDir;
  std::string platform = "Android";
  // The resource version; without one, the version of the previous build in outputDir when the
  // bundles are the same, the next one when they differ, and 1 when there was none.
  std::optional<int> version;
  std::string extension = ".bundle";
  // When set, ABFiles.txt.sig (its signature, update/manifest_signature.h) is written beside it.
  std::string secretKeyHex;
};

// A problem with the sources or the options; the text says which file and what is wrong.
class BuildError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BuildSummary {
  size_t bundles = 0;  // without the manifest bundle
  size_t assets = 0;
  int version = 0;  // the resource version written
};

// Throws BuildError; nothing is written unless every source checks out.
BuildSummary Build(const BuildOptions& options);

}  // namespace BundleTool

#pragma once
// The yardstick for the shell's update: the same files fetched by curl with five parallel
// transfers, then checked by md5sum, as a script on the same machine would do it.
#include <filesystem>
#include <string>

#include "resource_set.h"

namespace UpdateBench {

struct BaselineRun {
  double fetchSeconds = 0;
  double checkSeconds = 0;
  // Then pushing the fetched files to disk with sync(2), as the shell does for each file before it
  // takes its place; shown beside the baseline, not part of it.
  double syncSeconds = 0;
  std::string failure;  // empty when both commands succeeded

  [[nodiscard]] double TotalSeconds() const { return fetchSeconds + checkSeconds; }
};

// The full path of `program` found on PATH; throws std::runtime_error when it is not there.
[[nodiscard]] std::string FindProgram(const std::string& program);

// Fetches every file of `set` from `baseUrl` (which ends in "/") into `outDir`, then checks their
// digests, then syncs. `scratch` holds the command files and the commands' output.
[[nodiscard]] BaselineRun RunCurlBaseline(const std::string& baseUrl, const ResourceSet& set,
                                          const std::filesystem::path& outDir, const std::filesystem::path& scratch);

}  // namespace UpdateBench

/*
 * Times an outside download and digest check of a file set. The set is first turned into two text
 * files, a transfer list for curl and a digest list for md5sum, and each command then runs as a
 * child process under a steady clock. A command that exits nonzero is reported as text in the
 * result, while a program that cannot be found throws.
 */
#include "baseline.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <vector>

// The tests' process helper; its FreshDir names gtest's temporary folder, so the declaration must
// be there although this program never calls it.
#include <gtest/gtest.h>

#include "subprocess.h"

namespace UpdateBench {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Runs `argv` to its end; the failure text names the command and its error output, or is empty.
std::string RunToEnd(std::vector<std::string> argv, const std::filesystem::path& scratch, double& seconds) {
  std::filesystem::create_directories(scratch);
  // Copied out first, because argv is moved into the process below and the failure text still
  // needs the name.
  const std::string command = argv[0];
  const Clock::time_point start = Clock::now();
  Veltra::Testing::Subprocess process(std::move(argv), scratch);
  const int status = process.Wait();
  seconds = SecondsSince(start);
  if (status == 0) return "";
  return command + " exited with " + std::to_string(status) + ": " + process.Err().substr(0, 500);
}

}  // namespace

std::string FindProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  // With PATH unset, only /usr/bin and then /bin are searched.
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  throw std::runtime_error(program + " is not on PATH");
}

BaselineRun RunCurlBaseline(const std::string& baseUrl, const ResourceSet& set, const std::filesystem::path& outDir,
                            const std::filesystem::path& scratch) {
  std::filesystem::create_directories(scratch);
  std::string transfers;
  std::string digests;
  for (const BundleFile& file : set.files) {
    const std::string target = (outDir / file.name).string();
    // curl pairs each url with the output that follows it, so the two lines stay together.
    transfers += "url = \"" + baseUrl + file.name + "\"\noutput = \"" + target + "\"\n";
    // md5sum --check expects the digest, two spaces, then the path.
    digests += file.md5 + "  " + target + "\n";
  }
  WriteText(scratch / "transfers.curl", transfers);
  WriteText(scratch / "digests.md5", digests);

  BaselineRun run;
  // --fail turns an HTTP error into a nonzero exit. FindProgram runs before the clock starts, so
  // its search is not timed.
  run.failure = RunToEnd({FindProgram("curl"), "--parallel", "--parallel-max", "5", "--fail", "--silent", "--show-error",
                          "--create-dirs", "--config", (scratch / "transfers.curl").string()},
                         scratch / "curl", run.fetchSeconds);
  // A failed fetch leaves the check and sync times at 0.
  if (!run.failure.empty()) return run;
  run.failure = RunToEnd({FindProgram("md5sum"), "--check", "--quiet", (scratch / "digests.md5").string()},
                         scratch / "md5sum", run.checkSeconds);
  const Clock::time_point syncStart = Clock::now();
  ::sync();
  run.syncSeconds = SecondsSince(syncStart);
  return run;
}

}  // namespace UpdateBench

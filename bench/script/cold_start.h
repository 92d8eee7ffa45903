#pragma once
// Cold starts to the hot-fix entry, timed from outside: from the spawn of a fresh process to the
// arrival of its "HotFix_Tarvik started on resource version N" line on a pipe.
//
// The shell runs as a device that is up to date: release mode, a package whose release server is
// a veltra-resserver on a free loopback port (serving a copy of the sample server folder), and a
// data folder that one first start (its download confirmed as a user would) has brought to the
// server's version. Every timed start then asks the server for its version only; a start that
// fetches anything else fails the benchmark.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "temp_folder.h"

namespace Bench {

struct ColdStartPaths {
  std::filesystem::path tarvik;
  std::filesystem::path resserver;
  std::filesystem::path trivialHost;
  std::filesystem::path sampleServer;   // Version.json, Version.txt, Android/
  std::filesystem::path samplePackage;  // app.json, the start scene, StreamingAssets/
  std::filesystem::path hotFixAssembly;
};

struct TimedStart {
  double ms = 0;
  // The process's log lines up to the start line, with the milliseconds after the spawn at which
  // each arrived.
  std::vector<std::pair<double, std::string>> timeline;
};

class ColdStartBench {
 public:
  // Prepares the work folder, starts the server and makes the first start. Throws
  // std::runtime_error when any of it fails.
  explicit ColdStartBench(ColdStartPaths paths);
  ~ColdStartBench();
  ColdStartBench(const ColdStartBench&) = delete;
  ColdStartBench& operator=(const ColdStartBench&) = delete;

  // The resource version the server answers, which every start must report.
  [[nodiscard]] int ResourceVersion() const { return resourceVersion_; }

  // A start of tarvik in release mode with `extraArguments`, ended by Ctrl-C once started.
  TimedStart TimeTarvik(const std::vector<std::string>& extraArguments);
  // A start of the trivial Mono host on the same assembly.
  TimedStart TimeTrivialHost();
  // Process start alone, up to the exit: tarvik printing its help, and the host its usage message.
  double TarvikHelpMs() const;
  double TrivialHostUsageMs() const;

 private:
  void PrepareServerAndPackage(const std::string& serverUrl);
  void FirstStart();
  std::vector<std::string> TarvikCommand(const std::vector<std::string>& extraArguments) const;
  TimedStart Timed(ChildProcess& process, const std::string& what);
  void ExpectOnlyVersionRequests(const std::string& what);

  ColdStartPaths paths_;
  TempFolder folder_;
  const std::filesystem::path work_;
  // Declared after the folder it serves, so that it stops first.
  std::unique_ptr<ChildProcess> server_;
  int resourceVersion_ = 0;
};

}  // namespace Bench

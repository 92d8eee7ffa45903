/*
 * Measures how long a fresh process takes to write the start line, for tarvik and for a trivial
 * host running the same assembly. The constructor copies the samples into a work folder, starts a
 * resource server there, writes its URL into the copies and runs tarvik once to fill the data
 * folder. Timed runs reuse that folder and are rejected if they start on another version or
 * request more than the version. The server's log is drained between runs, so the requests found
 * belong to the run just made.
 */
#include "cold_start.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

namespace Bench {
namespace {

using namespace std::chrono_literals;

// What Main.Start of the sample hot-fix logs, followed by the version.
constexpr std::string_view kStartLine = "HotFix_Tarvik started on resource version ";
constexpr auto kStartTimeout = 30s;
// Longer than the half second the dialog takes to scale in, which leaves 200 ms to spare.
constexpr auto kDialogScaleIn = 700ms;

nlohmann::json ReadJson(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  return nlohmann::json::parse(file);
}

void WriteJson(const std::filesystem::path& path, const nlohmann::json& json) {
  std::ofstream(path) << json.dump(2) << '\n';
}

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The digit of the button labelled `label` on a terminal presenter's dialog line
// ("[ui] dialog: ... | [1] OK [2] Cancel").
std::string ButtonKey(const std::string& dialogLine, const std::string& label) {
  // For "[1] OK [2] Cancel" and the label "OK", the search finds the bracket after the 1, and the
  // character before it is the key. This works for single-digit buttons; a match at position 0
  // would have no digit in front.
  const size_t button = dialogLine.find("] " + label);
  if (button == std::string::npos || button == 0) {
    throw std::runtime_error("no button '" + label + "' on the dialog: " + dialogLine);
  }
  return dialogLine.substr(button - 1, 1);
}

// From the spawn to the end of the output and the exit, whatever the exit status.
double MsToExit(const std::vector<std::string>& command) {
  ChildProcess process(command);
  // The output normally ends when the process exits, which ends the drain at once; the long quiet
  // time is just an upper limit for a silent process.
  process.Drain(kStartTimeout);
  process.Wait();
  return MsBetween(process.Started(), Clock::now());
}

}  // namespace

// The order is fixed: the server must be listening before its URL is known, since port 0 lets the
// system choose one, and the URL must be in the server's and the package's files before tarvik
// first starts.
ColdStartBench::ColdStartBench(ColdStartPaths paths)
    : paths_(std::move(paths)), folder_("bench-script"), work_(folder_.Path()) {
  std::filesystem::copy(paths_.sampleServer, work_ / "server", std::filesystem::copy_options::recursive);
  server_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{paths_.resserver.string(), "--root", (work_ / "server").string(), "--port", "0"});
  const std::string listening = server_->WaitFor("listening on http://", 10s).text;
  PrepareServerAndPackage(listening.substr(listening.find("http://")));
  FirstStart();
}

// Runs before the members are destroyed, so the server is stopped and reaped while the folder it
// serves still exists.
ColdStartBench::~ColdStartBench() { server_->Stop(SIGTERM); }

void ColdStartBench::PrepareServerAndPackage(const std::string& serverUrl) {
  const std::filesystem::path server = work_ / "server";
  nlohmann::json answer = ReadJson(server / "Version.json");
  answer["ResURL"] = serverUrl + "Android/";
  // The version that Timed expects in each start line and that the trivial host receives as an
  // argument.
  resourceVersion_ = answer.at("ResVersion").get<int>();
  WriteJson(server / "Version.json", answer);
  // Despite its extension this file is JSON too, a list of records that each carry a resource URL.
  nlohmann::json records = ReadJson(server / "Version.txt");
  for (nlohmann::json& record : records) record["ResURL"] = serverUrl + "Android/";
  WriteJson(server / "Version.txt", records);

  std::filesystem::copy(paths_.samplePackage, work_ / "package", std::filesystem::copy_options::recursive);
  nlohmann::json app = ReadJson(work_ / "package" / "app.json");
  app["settings"]["ReleaseServerURL"] = serverUrl;
  WriteJson(work_ / "package" / "app.json", app);
}

// All tarvik runs share this package and data folder, so what FirstStart downloads is what makes
// the timed starts up to date. Extra arguments come last.
std::vector<std::string> ColdStartBench::TarvikCommand(const std::vector<std::string>& extraArguments) const {
  std::vector<std::string> command = {
      paths_.tarvik.string(), "--package", (work_ / "package").string(), "--data-dir", (work_ / "data").string(),
      "--language",           "English"};
  command.insert(command.end(), extraArguments.begin(), extraArguments.end());
  return command;
}

// The download of everything the package does not ship, confirmed on the update dialog through
// the terminal presenter's keys.
void ColdStartBench::FirstStart() {
  ChildProcess tarvik(TarvikCommand({}), /*keyboard=*/true);
  const OutputLine dialog = tarvik.WaitFor("need to be downloaded", kStartTimeout);
  // The dialog scales in from nothing over half a second; a press before that hits no button.
  std::this_thread::sleep_for(kDialogScaleIn);
  tarvik.Type(ButtonKey(dialog.text, "OK"));
  tarvik.WaitFor(kStartLine, kStartTimeout);
  // Zero requires a normal exit; dying of the signal itself would give 130, that is 128 + 2.
  if (tarvik.Stop(SIGINT) != 0) throw std::runtime_error("the first start did not quit cleanly on Ctrl-C");
  if (!std::filesystem::exists(work_ / "data" / "Android" / "ABFiles.txt")) {
    throw std::runtime_error("the first start left no local ABFiles.txt");
  }
  // Discards the log lines of the download, which ExpectOnlyVersionRequests would otherwise count
  // against the first timed run.
  server_->Drain(100ms);
}

// Expects a process whose output has not been read yet. The timeline then holds the lines up to
// and including the start line, whose arrival time is the result.
TimedStart ColdStartBench::Timed(ChildProcess& process, const std::string& what) {
  const OutputLine started = process.WaitFor(kStartLine, kStartTimeout);
  const std::string version = started.text.substr(started.text.find(kStartLine) + kStartLine.size());
  // The text after the start line's prefix is the version; atoi reads its leading digits and gives
  // 0 if there are none.
  if (std::atoi(version.c_str()) != resourceVersion_) {
    throw std::runtime_error(what + " started on resource version " + version + ", not the server's " +
                             std::to_string(resourceVersion_));
  }
  TimedStart timed{MsBetween(process.Started(), started.arrived), {}};
  for (const OutputLine& line : process.Lines())
    timed.timeline.emplace_back(MsBetween(process.Started(), line.arrived), line.text);
  return timed;
}

TimedStart ColdStartBench::TimeTarvik(const std::vector<std::string>& extraArguments) {
  std::vector<std::string> arguments = {"--presenter", "none"};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  ChildProcess tarvik(TarvikCommand(arguments));
  // The time is fixed when the start line arrives, so the shutdown below does not count.
  TimedStart timed = Timed(tarvik, "tarvik");
  if (tarvik.Stop(SIGINT) != 0) throw std::runtime_error("tarvik did not quit cleanly on Ctrl-C");
  ExpectOnlyVersionRequests("tarvik");
  return timed;
}

TimedStart ColdStartBench::TimeTrivialHost() {
  ChildProcess host({paths_.trivialHost.string(), paths_.hotFixAssembly.string(), std::to_string(resourceVersion_)});
  TimedStart timed = Timed(host, "the trivial host");
  // The host ends by itself after the start line, so it is waited for and not signalled.
  if (host.Wait() != 0) throw std::runtime_error("the trivial host failed after the start line");
  return timed;
}

double ColdStartBench::TarvikHelpMs() const { return MsToExit({paths_.tarvik.string(), "--help"}); }

double ColdStartBench::TrivialHostUsageMs() const { return MsToExit({paths_.trivialHost.string()}); }

// The server logs one line per request: "GET /Version 200 203".
void ColdStartBench::ExpectOnlyVersionRequests(const std::string& what) {
  bool asked = false;
  // Takes the requests logged since the last drain, allowing 50 ms for late lines.
  for (const OutputLine& request : server_->Drain(50ms)) {
    // The space after the path matters: a request for "/Version.txt" does not match and is
    // reported as a download.
    if (request.text.rfind("GET /Version ", 0) != 0) {
      throw std::runtime_error(what + " was not up to date: it requested " + request.text);
    }
    asked = true;
  }
  // A run without any version request did not do the online check that the figure is meant to
  // include, so it is rejected as well.
  if (!asked) throw std::runtime_error(what + " started without asking the server for its version");
}

}  // namespace Bench

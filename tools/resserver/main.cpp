// veltra-resserver: serves a resource folder to the shell over HTTP, with injected faults.
#include <csignal>
#include <charconv>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resource_server.h"

namespace {

constexpr std::string_view kHelp = R"(veltra-resserver: the development resource server

Usage:
  veltra-resserver --root DIR --port P [--host HOST] [--fault FAULT]... [--delay-ms N]
  veltra-resserver --help

Options:
  --root DIR      the folder served: Version.json, Version.txt and the platform folders
                  (Android/ with ABFiles.txt, ABFiles.txt.sig and the bundle files)
  --port P        the port; 0 lets the system pick one (the line "listening on" names it)
  --host HOST     the address to bind (default 127.0.0.1). Anything but a loopback address
                  exposes the folder and the admin endpoint's faults to the network.
  --fault FAULT   a fault for one request path, repeatable:
                    status:/PATH:CODE    answer CODE with an empty body
                    reset:/PATH:BYTES    send BYTES of the body, then close the connection
                    stall:/PATH:BYTES    send BYTES of the body, then nothing more
                    wrong:/PATH          send the body with every byte changed
                    failfirst:/PATH:N    answer 503 to the next N requests, then recover
                    redirect:/PATH:LOCATION
                                         answer 302 to LOCATION, a path or a URL (PATH
                                         ends at its first ":")
  --delay-ms N    wait N milliseconds before every answer

Requests:
  GET /Version?v=APPVERSION&pf=PLATFORM[&t=TIME]  the contents of <root>/Version.json
                  (400 when v or pf is missing; the values are not used otherwise)
  GET /PATH       the file below the root; 404 when missing, 403 outside the root
  POST /_faults   {"faults": ["status:/Version:500", ...], "delayMs": N}: adds faults (one per
                  path, replacing the old one) and sets the delay when given
  DELETE /_faults removes every fault and the delay
  GET or POST /_echo  what the server received, as JSON: {"method", "headers", "body"}
  The admin endpoint /_faults and /_echo answer loopback clients only.

Every request is logged on standard output: METHOD PATH STATUS BYTES [fault].
Stops on SIGINT or SIGTERM. Exit status: 0 after a stop, 1 on bad options or when the port
cannot be bound.
)";

int Usage(const std::string& problem) {
  std::cerr << "veltra-resserver: " << problem << "\n(veltra-resserver --help explains the options)\n";
  return 1;
}

// Gives the number when the whole text is one integer from `low` to `high`, both included, and
// nullopt otherwise. With the port's range 0 to 65535, "8080" passes while "70000", "80x" and an
// empty text don't.
std::optional<int> ParseInt(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

// Compares the text without resolving names, so another name for the local machine still draws the
// warning in main. The result decides just that warning, not what the server binds.
bool IsLoopbackHost(std::string_view host) { return host.starts_with("127.") || host == "::1" || host == "localhost"; }

// Blocks until SIGINT or SIGTERM. Called with both signals blocked in every thread.
void WaitForStop(const sigset_t& stopSignals) {
  int signal = 0;
  // Takes a pending signal too, so a stop requested while the server was still starting ends the
  // wait at once. Which of the two signals came makes no difference.
  sigwait(&stopSignals, &signal);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Help is recognised only as the sole argument; next to other words, "--help" is treated as an
  // unknown option.
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::cout << kHelp;
    return 0;
  }
  ResServer::Options options;
  bool hasRoot = false;
  bool hasPort = false;
  // Walks over option and value pairs. A repeated option overwrites its earlier value, except
  // --fault, which adds to the list.
  for (size_t i = 0; i < arguments.size(); i += 2) {
    const std::string& option = arguments[i];
    if (i + 1 >= arguments.size()) return Usage(option + " needs a value");
    const std::string& value = arguments[i + 1];
    if (option == "--root") {
      options.root = value;
      // A flag of its own, as is hasPort, because the value can't show whether the option was
      // given: port 0 is a valid request.
      hasRoot = true;
    } else if (option == "--port") {
      const auto port = ParseInt(value, 0, 65535);
      if (!port) return Usage("--port needs a port number, not \"" + value + "\"");
      options.port = *port;
      hasPort = true;
    } else if (option == "--host") {
      options.host = value;
    } else if (option == "--delay-ms") {
      // The upper limit is one hour in milliseconds.
      const auto delay = ParseInt(value, 0, 3'600'000);
      if (!delay) return Usage("--delay-ms needs milliseconds, not \"" + value + "\"");
      options.delayMs = *delay;
    } else if (option == "--fault") {
      // Caught here so that a malformed fault counts as a bad option and ends the program before a
      // server exists.
      try {
        options.faults.push_back(ResServer::ParseFault(value));
      } catch (const std::invalid_argument& error) {
        return Usage(error.what());
      }
    } else {
      return Usage("unknown option \"" + option + "\"");
    }
  }
  if (!hasRoot || !hasPort) return Usage("--root and --port are required");
  // A root without a version answer is most often the wrong folder (the sample's is
  // build/<preset>/sample/server): the shell would only ever see its version request fail.
  std::error_code error;
  // The error_code overloads return false instead of throwing. A root that is no folder therefore
  // skips this warning, and a missing Version.json warns without stopping the start.
  if (std::filesystem::is_directory(options.root, error) &&
      !std::filesystem::is_regular_file(std::filesystem::path(options.root) / "Version.json", error)) {
    std::cerr << "veltra-resserver: warning: " << options.root.string()
              << " has no Version.json: every version request will be answered 404\n";
  }
  if (!IsLoopbackHost(options.host)) {
    std::cerr << "veltra-resserver: warning: listening on " << options.host
              << ", not loopback: other machines can read the folder and set faults\n";
  }

  // Blocked before the server's threads start, so that they inherit the mask and only
  // WaitForStop receives the signals.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  try {
    // Copied before options is moved into the server, since the moved-from string could no longer
    // be relied on for the line below.
    const std::string host = options.host;
    ResServer::ResourceServer server(std::move(options), std::cout);
    // Asks the server for the port because with --port 0 the options don't hold the real one.
    // std::endl flushes, so a script reading through a pipe sees the line before the wait begins.
    std::cout << "veltra-resserver: listening on http://" << host << ":" << server.Port() << "/" << std::endl;
    // Keeps the server in scope until a signal arrives; leaving the try block then destroys it
    // before main returns 0.
    WaitForStop(stopSignals);
  } catch (const std::exception& error) {
    std::cerr << "veltra-resserver: error: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

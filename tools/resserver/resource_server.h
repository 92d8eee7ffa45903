#pragma once
// The development resource server: what the version check of the shell talks to.
//
//   GET /Version?v=APPVERSION&pf=PLATFORM[&t=TIME]   <root>/Version.json (400 without v or pf; the
//                                                    query is only checked, never used in a path)
//   GET /anything/else                               the file below <root> (Version.txt, the
//                                                    platform folder's ABFiles.txt, ABFiles.txt.sig
//                                                    and bundles); 404 when missing, 403 for paths
//                                                    that lead outside <root>
//   POST /_faults   {"faults": ["stall:/a:10", ...], "delayMs": N}   adds faults (faults.h), one
//                   per path replacing the old one, and sets the delay when given
//   DELETE /_faults                                  removes every fault and the delay
//   GET or POST /_echo   what the server received, for trying out a client's requests: a JSON
//                        object {"method", "headers": {name: value}, "body"}, with the response
//                        header "X-Echo-Method: METHOD"
// The admin and echo endpoints answer loopback clients only (403 otherwise) and are never faulted
// or counted.
// Every request is logged as one line: METHOD PATH STATUS BYTES [fault].
//
// Every connection carries one request (the answer says "Connection: close"), so no idle client
// keeps a server thread busy. The port is never shared: one that another server listens on is
// refused. The constructor binds and starts answering on threads of its own; the destructor stops
// the server promptly, stalled answers included. The tests' loopback server is this server too.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "faults.h"

namespace ResServer {

struct Options {
  std::filesystem::path root;
  std::string host = "127.0.0.1";
  int port = 0;  // 0: a free port the system picks
  std::vector<Fault> faults;
  int delayMs = 0;  // before every answer but the admin endpoint's
};

class ResourceServer {
 public:
  // Throws std::runtime_error when the root is not a folder or the address cannot be bound.
  ResourceServer(Options options, std::ostream& log);
  ~ResourceServer();
  ResourceServer(const ResourceServer&) = delete;
  ResourceServer& operator=(const ResourceServer&) = delete;

  [[nodiscard]] int Port() const;
  // How many GETs reached `path` (without the query: "/Version"), faulty answers included; the
  // admin endpoint's requests are not counted.
  [[nodiscard]] int RequestCount(std::string_view path) const;
  // Faults, the delay and the counts may be changed or read from any thread while the server
  // answers. A new fault for a path replaces the old one.
  void AddFault(Fault fault);
  void SetDelayMs(int milliseconds);
  void ClearFaults();

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace ResServer

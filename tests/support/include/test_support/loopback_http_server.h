#pragma once
// An HTTP server on 127.0.0.1 for tests that cross the network: the development resource server
// (tools/resserver/resource_server.h) on a port the system picks, its request log discarded, with
// its fault switches named for tests. It serves the files below a folder, answers on threads of
// its own, and can be told, per path, to fail the way real servers and networks do. The
// constructor starts it; the destructor stops it promptly, even while an answer is stalled. Like
// the resource server it also answers GET /Version and the admin endpoint /_faults.
//
// Every connection carries one request (the answer says "Connection: close"), so no idle
// connection keeps a server thread busy.
#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "resource_server.h"

namespace Engine::Testing {

class LoopbackHttpServer {
 public:
  // Serves GETs of the files below the folder `root` (which may be filled later): 404 for missing
  // files and folders, 403 for paths that lead outside `root`. Throws std::runtime_error when
  // `root` is not a folder or the server can not listen.
  explicit LoopbackHttpServer(std::filesystem::path root);

  int Port() const;
  // "http://127.0.0.1:PORT/"
  std::string BaseUrl() const;
  // BaseUrl() followed by `path` ("/a/b.txt" or "a/b.txt").
  std::string Url(std::string_view path) const;
  // How many GETs reached `path` ("/a/b.txt"), faulty answers included.
  int RequestCount(std::string_view path) const;

  // Fault switches, per path (as in RequestCount); a new one for a path replaces the old. They
  // may be changed from any thread while the server answers.
  // Answers `status` with an empty body.
  void SetStatus(std::string path, int status);
  // Answers 302 with `location`.
  void SetRedirect(std::string path, std::string location);
  // Announces the whole file, sends its first `bytes` bytes, then closes the connection.
  void SetResetAfter(std::string path, size_t bytes);
  // Announces the whole file, sends its first `bytesBeforeStall` bytes, then sends nothing more
  // until the server stops.
  void SetStall(std::string path, size_t bytesBeforeStall);
  // Sends as many bytes as the file has, every one of them different from the file's.
  void SetWrongBytes(std::string path);
  // Waits this long before every answer (0: no wait).
  void SetDelayMs(int milliseconds);
  // Removes every fault and the delay.
  void ClearFaults();

 private:
  // A stream without a buffer writes nothing: the server's request log is not kept. Declared
  // before the server, which writes to it until it stops.
  std::ostream m_discardedLog{nullptr};
  ResServer::ResourceServer m_server;
};

}  // namespace Engine::Testing

#pragma once
// Injected faults of veltra-resserver, one per request path, written as text both on the command
// line (--fault) and in the admin endpoint's JSON:
//   status:/PATH:CODE       answer CODE with an empty body
//   reset:/PATH:BYTES       announce the whole body, send BYTES of it, close the connection
//   stall:/PATH:BYTES       announce the whole body, send BYTES of it, then nothing until shutdown
//   wrong:/PATH             send as many bytes as the body has, every one of them changed
//   bloat:/PATH:BYTES       send the body over and over: BYTES announced and sent, or with 0 no
//                           length announced and no end
//   failfirst:/PATH:N       answer 503 to the next N requests of PATH, then answer normally
//   redirect:/PATH:LOCATION answer 302 with an empty body and "Location: LOCATION"; the path ends
//                           at its first ':', so that LOCATION may be a URL
// PATH is the request path without the query ("/Version", "/Android/ABFiles.txt").
#include <cstddef>
#include <string>
#include <string_view>

namespace ResServer {

struct Fault {
  enum class Kind { Status, Reset, Stall, Wrong, Bloat, FailFirst, Redirect };
  Kind kind = Kind::Status;
  std::string path;
  size_t value = 0;      // the status, the byte count or the number of failures, as the kind says
  std::string location;  // where a redirect sends the client
};

// Throws std::invalid_argument saying what is wrong.
[[nodiscard]] Fault ParseFault(std::string_view text);

}  // namespace ResServer

/*
 * Serves files below a root folder over HTTP and can spoil its answers on purpose, so that a
 * client's error handling can be tried out. A GET is counted, held back by the delay, matched
 * against the fault table by path, and then answered with an error status, a redirect, the file,
 * or a damaged form of it. Requests run on httplib's threads and share one State, whose mutex
 * guards the fault table, counts, delay and stop flag. The constructor binds, registers the routes
 * and starts the listening thread; the destructor wakes every sleeping answer before it joins that
 * thread.
 */
#include "resource_server.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace ResServer {
namespace {

constexpr const char* kAdminPath = "/_faults";
constexpr const char* kEchoPath = "/_echo";

struct FileAnswer {
  int status = 200;
  std::string body;
  // The file's validator (size and modification time), for a client's If-Range; "" for no file.
  std::string etag;
};

// Size and modification time are written in hex inside the quotes that HTTP entity tags need, so a
// 4096-byte file gets a tag starting with 1000 and a dash. The content itself is not hashed.
std::string EntityTag(const std::filesystem::path& file, std::error_code& error) {
  const auto size = std::filesystem::file_size(file, error);
  const auto modified = std::filesystem::last_write_time(file, error).time_since_epoch().count();
  std::ostringstream tag;
  tag << '"' << std::hex << size << '-' << modified << '"';
  return tag.str();
}

// Purely lexical, so both paths must already be canonical. With root /srv/res, the file /srv/res/a
// gives "a" and passes, while /srv/other gives "../other" and fails. The root itself gives "." and
// passes; ReadFileBelow then answers 404 because it is no regular file.
bool IsBelow(const std::filesystem::path& root, const std::filesystem::path& file) {
  const std::filesystem::path relative = file.lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

// `requestPath` arrives percent-decoded, so "%2e%2e" is ".." here; canonical, so that neither ".."
// nor a link leads out of root unnoticed.
FileAnswer ReadFileBelow(const std::filesystem::path& root, const std::string& requestPath) {
  if (requestPath.find('\0') != std::string::npos || requestPath.find('\\') != std::string::npos) return {403, {}, {}};
  std::error_code error;
  // relative_path drops the leading slash; without that, joining "/a" to root would yield "/a"
  // itself. The weak form accepts a path whose tail does not exist, so a missing file gets as far
  // as the 404 below.
  const auto file = std::filesystem::weakly_canonical(root / std::filesystem::path(requestPath).relative_path(), error);
  if (error || !IsBelow(root, file)) return {403, {}, {}};
  if (!std::filesystem::is_regular_file(file, error)) return {404, {}, {}};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream body;
  body << in.rdbuf();
  // Tests the input stream and not `body`: streaming an empty file sets the fail bit on `body`,
  // yet an empty file is a valid 200 answer.
  if (!in.is_open() || in.bad()) return {500, {}, {}};
  return {200, std::move(body).str(), EntityTag(file, error)};
}

// The last form is an IPv4 loopback address as a dual-stack IPv6 socket reports it.
bool IsLoopbackClient(const std::string& address) {
  return address.starts_with("127.") || address == "::1" || address.starts_with("::ffff:127.");
}

const char* KindName(Fault::Kind kind) {
  switch (kind) {
    case Fault::Kind::Status: return "status";
    case Fault::Kind::Reset: return "reset";
    case Fault::Kind::Stall: return "stall";
    case Fault::Kind::Wrong: return "wrong";
    case Fault::Kind::Bloat: return "bloat";
    case Fault::Kind::FailFirst: return "failfirst";
    case Fault::Kind::Redirect: return "redirect";
  }
  return "?";
}

}  // namespace

// Everything the request handlers share. The options, root and port are settled before the
// listening thread starts, so handlers read them without a lock. The log stream is only referenced
// and must outlive the server.
struct ResourceServer::State {
  State(Options options, std::ostream& log) : options(std::move(options)), log(log) {}

  void Answer(const httplib::Request& request, httplib::Response& response);
  FileAnswer Content(const httplib::Request& request) const;
  // The fault to apply to this request, counting down a failfirst fault.
  std::optional<Fault> TakeFault(const std::string& path);
  void SendPart(httplib::Response& response, std::string body, size_t bytes, bool stall);
  void SendRepeated(httplib::Response& response, std::string body, size_t announced);
  void Admin(const httplib::Request& request, httplib::Response& response);
  void Echo(const httplib::Request& request, httplib::Response& response);
  void Log(const httplib::Request& request, int status, size_t bytes, const std::optional<Fault>& fault);
  void Clear();
  // Waits `duration` or until the server stops; false when it stopped.
  bool Sleep(std::chrono::milliseconds duration);
  bool IsStopping() {
    std::lock_guard lock(mutex);
    return stopping;
  }

  Options options;
  std::filesystem::path root;
  std::ostream& log;
  std::mutex logMutex;  // apart from `mutex`, so a line can be logged while the fault table is held
  httplib::Server server;
  int port = -1;
  std::thread thread;
  std::atomic<bool> listenEnded = false;

  // Guards the fields below it. It is not recursive, so code holding it must not call Sleep,
  // IsStopping, TakeFault or Clear, which lock it themselves.
  std::mutex mutex;
  std::condition_variable stoppingChanged;
  bool stopping = false;
  std::map<std::string, Fault, std::less<>> faults;
  // Counted per path as requested, so the version check is found under /Version and not under the
  // file that answers it.
  std::map<std::string, int, std::less<>> requestCounts;
  int delayMs = 0;
};

void ResourceServer::State::Answer(const httplib::Request& request, httplib::Response& response) {
  int delay = 0;
  {
    std::lock_guard lock(mutex);
    // Counted before the delay, so a request that is still waiting already shows in RequestCount.
    ++requestCounts[request.path];
    // Copied out because Sleep takes the same mutex. A later change of the delay does not affect a
    // request that is already waiting.
    delay = delayMs;
  }
  if (delay > 0 && !Sleep(std::chrono::milliseconds(delay))) {
    response.status = 503;
    return;
  }
  // Taken after the delay, so a fault added while the request waited still applies to it.
  const std::optional<Fault> fault = TakeFault(request.path);
  if (fault && (fault->kind == Fault::Kind::Status || fault->kind == Fault::Kind::FailFirst)) {
    response.status = fault->kind == Fault::Kind::Status ? static_cast<int>(fault->value) : 503;
    return Log(request, response.status, 0, fault);
  }
  if (fault && fault->kind == Fault::Kind::Redirect) {
    response.set_redirect(fault->location);
    return Log(request, response.status, 0, fault);
  }
  FileAnswer content = Content(request);
  if (content.status != 200) {
    response.status = content.status;
    // The log line names no fault here: a fault that alters the body has nothing to work on when
    // there is no file.
    return Log(request, content.status, 0, std::nullopt);
  }
  const size_t length = content.body.size();
  if (!content.etag.empty()) response.set_header("ETag", content.etag);
  // A range of another version of the file would be spliced onto the client's part of this one.
  if (request.has_header("If-Range") && request.get_header_value("If-Range") != content.etag)
    const_cast<httplib::Request&>(request).ranges.clear();
  if (fault && fault->kind == Fault::Kind::Wrong) {
    // Inverting every bit changes each byte but keeps the length, so 0x41 becomes 0xBE. The ETag
    // still describes the real file, which leaves only the content to give the damage away.
    for (char& byte : content.body) byte = static_cast<char>(~byte);
  }
  if (fault && (fault->kind == Fault::Kind::Reset || fault->kind == Fault::Kind::Stall)) {
    // Logged before sending, because the body goes out only after this handler has returned. The
    // minimum keeps the logged count within the file's length.
    Log(request, 200, std::min(fault->value, length), fault);
    return SendPart(response, std::move(content.body), fault->value, fault->kind == Fault::Kind::Stall);
  }
  // An empty file falls through to the normal answer, since repeating it would mean a remainder by
  // zero in SendRepeated.
  if (fault && fault->kind == Fault::Kind::Bloat && length > 0) {
    Log(request, 200, fault->value, fault);
    return SendRepeated(response, std::move(content.body), fault->value);
  }
  // httplib answers a single range of the body itself.
  if (request.ranges.size() == 1 && request.ranges[0].first >= 0 && static_cast<size_t>(request.ranges[0].first) < length) {
    const auto [first, last] = request.ranges[0];
    // Both ends of a range are inclusive and a last of -1 means up to the end. For a 100-byte
    // file, 10-19 logs 10 bytes, while 10- and 10-500 both log 90.
    Log(request, 206, (last < 0 ? length - 1 : std::min(static_cast<size_t>(last), length - 1)) - static_cast<size_t>(first) + 1, fault);
  } else {
    Log(request, 200, length, fault);
  }
  response.set_content(std::move(content.body), request.path == "/Version" ? "application/json" : "application/octet-stream");
}

// The version check needs both parameters to be present, but their values are not examined and do
// not affect the answer.
FileAnswer ResourceServer::State::Content(const httplib::Request& request) const {
  if (request.path != "/Version") return ReadFileBelow(root, request.path);
  if (!request.has_param("v") || !request.has_param("pf")) return {400, {}, {}};
  return ReadFileBelow(root, "/Version.json");
}

// Lookup and countdown happen under one lock, so parallel requests cannot use up the same failure
// twice. A failfirst fault with value 2 is returned for two requests; the third finds 0, removes
// the entry and is answered normally.
std::optional<Fault> ResourceServer::State::TakeFault(const std::string& path) {
  std::lock_guard lock(mutex);
  const auto found = faults.find(path);
  if (found == faults.end()) return std::nullopt;
  Fault fault = found->second;
  if (fault.kind == Fault::Kind::FailFirst) {
    if (fault.value == 0) {
      faults.erase(found);
      return std::nullopt;
    }
    --found->second.value;
  }
  return fault;
}

// Announces all of `body` but sends only its first `bytes`; then drops the connection or, when
// `stall`, holds it open without sending until the server stops.
void ResourceServer::State::SendPart(httplib::Response& response, std::string body, size_t bytes, bool stall) {
  const size_t length = body.size();
  const size_t sent = std::min(bytes, length);
  response.set_content_provider(length, "application/octet-stream",
                                [this, body = std::move(body), sent, stall](size_t offset, size_t, httplib::DataSink& sink) {
                                  // httplib calls again with the offset advanced by what was
                                  // written. With 10 bytes of a 100-byte body, the first call
                                  // writes 10 and the next, at offset 10, reaches the lines below.
                                  if (offset < sent) return sink.write(body.data() + offset, sent - offset);
                                  // The long wait is cut short when the destructor sets
                                  // `stopping`, so a stalled answer does not delay shutdown.
                                  if (stall) Sleep(std::chrono::hours(24));
                                  return false;  // httplib closes the connection of a provider that gives up
                                });
}

// Sends `body` again and again: `announced` bytes in all, or with 0 no length and no end; the
// client hanging up ends it.
void ResourceServer::State::SendRepeated(httplib::Response& response, std::string body, size_t announced) {
  // Writes at most one copy of the body per call, starting where the offset falls within it. A
  // 100-byte body with 250 announced goes out as 100, 100 and 50 bytes. The body must not be
  // empty.
  const auto piece = [body = std::move(body)](size_t offset, httplib::DataSink& sink, size_t end) {
    const size_t start = offset % body.size();
    return sink.write(body.data() + start, std::min(body.size() - start, end - offset));
  };
  if (announced == 0) {
    response.set_chunked_content_provider("application/octet-stream", [this, piece](size_t offset, httplib::DataSink& sink) {
      // No end is ever signalled to the sink, so chunks follow until a write fails or the server
      // stops. SIZE_MAX as the end leaves each piece limited by the body alone.
      return !IsStopping() && piece(offset, sink, SIZE_MAX);
    });
    return;
  }
  response.set_content_provider(announced, "application/octet-stream",
                                [this, piece, announced](size_t offset, size_t, httplib::DataSink& sink) {
                                  return !IsStopping() && piece(offset, sink, announced);
                                });
}

void ResourceServer::State::Admin(const httplib::Request& request, httplib::Response& response) {
  const auto answer = [&](int status, const std::string& text) {
    response.status = status;
    response.set_content(text + "\n", "text/plain");
    Log(request, status, text.size() + 1, std::nullopt);
  };
  // Checked before the method or body is looked at, so a refused client changes nothing.
  if (!IsLoopbackClient(request.remote_addr)) return answer(403, "the admin endpoint answers loopback clients only");
  if (request.method == "DELETE") {
    Clear();
    return answer(200, "faults cleared");
  }
  // The whole request is parsed into locals first. One bad entry or a negative delay therefore
  // answers 400 and leaves the table and delay as they were.
  std::vector<Fault> added;
  // Empty means the request named no delay and the current one stays; an explicit 0 switches it
  // off.
  std::optional<int> delay;
  try {
    const nlohmann::json body = nlohmann::json::parse(request.body);
    for (const auto& text : body.value("faults", nlohmann::json::array())) added.push_back(ParseFault(text.get<std::string>()));
    if (body.contains("delayMs")) delay = body.at("delayMs").get<int>();
    if (delay && *delay < 0) throw std::invalid_argument("delayMs must not be negative");
  } catch (const std::exception& error) {
    return answer(400, std::string("bad fault list: ") + error.what());
  }
  {
    std::lock_guard lock(mutex);
    // When the list names a path twice, the later entry wins, though the count in the reply
    // includes both.
    for (Fault& fault : added) faults[fault.path] = std::move(fault);
    if (delay) delayMs = *delay;
  }
  answer(200, std::to_string(added.size()) + " faults set");
}

void ResourceServer::State::Echo(const httplib::Request& request, httplib::Response& response) {
  if (!IsLoopbackClient(request.remote_addr)) {
    response.status = 403;
    return Log(request, 403, 0, std::nullopt);
  }
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& [name, value] : request.headers) {
    // httplib files the connection's addresses among the headers; the client never sent them.
    if (!name.starts_with("REMOTE_") && !name.starts_with("LOCAL_")) headers[name] = value;
  }
  const std::string text = nlohmann::json{{"method", request.method}, {"headers", headers}, {"body", request.body}}.dump();
  response.set_header("X-Echo-Method", request.method);
  response.set_content(text, "application/json");
  Log(request, 200, text.size(), std::nullopt);
}

void ResourceServer::State::Log(const httplib::Request& request, int status, size_t bytes, const std::optional<Fault>& fault) {
  std::ostringstream line;
  line << request.method << " " << request.path << " " << status << " " << bytes;
  if (fault) line << " [" << KindName(fault->kind) << "]";
  line << "\n";
  // The line is complete before the lock is taken and is written in one go, so lines from parallel
  // requests do not mix.
  std::lock_guard lock(logMutex);
  log << line.str() << std::flush;
}

// Request counts are kept; only faults and the delay are reset.
void ResourceServer::State::Clear() {
  std::lock_guard lock(mutex);
  faults.clear();
  delayMs = 0;
}

// The mutex is released while waiting, so other requests go on. The wait returns the value of
// `stopping`, hence the negation; if the server is already stopping, it returns false at once.
bool ResourceServer::State::Sleep(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex);
  return !stoppingChanged.wait_for(lock, duration, [this] { return stopping; });
}

ResourceServer::ResourceServer(Options options, std::ostream& log) : m_state(std::make_unique<State>(std::move(options), log)) {
  State& state = *m_state;
  std::error_code error;
  // The error-code overload turns a missing or unreadable path into this message instead of a
  // filesystem exception.
  if (!std::filesystem::is_directory(state.options.root, error)) throw std::runtime_error("--root " + state.options.root.string() + " is not a folder");
  // Has to be canonical because IsBelow compares it lexically with a canonical file path; a root
  // reached through a link would otherwise fail for every file.
  state.root = std::filesystem::canonical(state.options.root);
  for (Fault& fault : state.options.faults) state.faults[fault.path] = fault;
  state.delayMs = state.options.delayMs;
  // One request per connection, and a short idle time-out: an idle client never holds a thread.
  state.server.set_keep_alive_max_count(1).set_keep_alive_timeout(1);
  // Address reuse only: the library's default port sharing would let a second server bind a port
  // another one listens on, and the two would split the requests.
  state.server.set_socket_options([](socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // The handlers capture a reference to State, which lives on the heap and stays in place until
  // the destructor has joined the thread.
  const auto echo = [&state](const httplib::Request& request, httplib::Response& response) { state.Echo(request, response); };
  state.server.Get(kEchoPath, echo);
  state.server.Post(kEchoPath, echo);
  // Registered after the echo route because httplib takes the first pattern that matches; placed
  // earlier, this one would swallow GETs of the echo path.
  state.server.Get(".*", [&state](const httplib::Request& request, httplib::Response& response) { state.Answer(request, response); });
  const auto admin = [&state](const httplib::Request& request, httplib::Response& response) { state.Admin(request, response); };
  state.server.Post(kAdminPath, admin);
  state.server.Delete(kAdminPath, admin);
  const std::string& host = state.options.host;
  // Either branch leaves -1 when binding fails. The throw below comes before the thread exists, so
  // nothing has to be joined.
  state.port = state.options.port == 0 ? state.server.bind_to_any_port(host) : (state.server.bind_to_port(host, state.options.port) ? state.options.port : -1);
  if (state.port < 0) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(state.options.port));
  state.thread = std::thread([&state] {
    state.server.listen_after_bind();
    // Lets the wait below finish even if the accept loop ends before it was seen running;
    // otherwise the constructor could spin forever.
    state.listenEnded = true;
  });
  // stop() does nothing before the accept loop runs, so the server is handed out once it does.
  while (!state.server.is_running() && !state.listenEnded) std::this_thread::yield();
}

// The order matters: the flag is set under the mutex so that no sleeper misses it, then sleepers
// are woken, then the accept loop is stopped. Joining without the wake-up could wait on a stalled
// answer for hours.
ResourceServer::~ResourceServer() {
  {
    std::lock_guard lock(m_state->mutex);
    m_state->stopping = true;
  }
  m_state->stoppingChanged.notify_all();
  m_state->server.stop();
  m_state->thread.join();
}

int ResourceServer::Port() const { return m_state->port; }

int ResourceServer::RequestCount(std::string_view path) const {
  std::lock_guard lock(m_state->mutex);
  // A lookup instead of operator[], so asking about a path that was not requested adds no entry.
  // The transparent comparator accepts the string_view directly.
  const auto found = m_state->requestCounts.find(path);
  return found == m_state->requestCounts.end() ? 0 : found->second;
}

void ResourceServer::AddFault(Fault fault) {
  std::lock_guard lock(m_state->mutex);
  m_state->faults[fault.path] = std::move(fault);
}

// Zero or a negative value means no delay, since Answer waits only for positive ones.
void ResourceServer::SetDelayMs(int milliseconds) {
  std::lock_guard lock(m_state->mutex);
  m_state->delayMs = milliseconds;
}

void ResourceServer::ClearFaults() { m_state->Clear(); }

}  // namespace ResServer

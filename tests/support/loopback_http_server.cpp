#include "test_support/loopback_http_server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>
#include <variant>

namespace Engine::Testing {
namespace {

struct AnswerStatus {
  int status;
};
struct Redirect {
  std::string location;
};
struct ResetAfter {
  size_t bytes;
};
struct StallAfter {
  size_t bytes;
};
struct WrongBytes {};
using Fault = std::variant<std::monostate, AnswerStatus, Redirect, ResetAfter, StallAfter, WrongBytes>;

constexpr const char* kContentType = "application/octet-stream";

struct FileAnswer {
  int status;
  std::string body;
};

bool IsBelow(const std::filesystem::path& root, const std::filesystem::path& file) {
  const std::filesystem::path relative = file.lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

// `requestPath` arrives percent-decoded, so "%2e%2e" is ".." here.
FileAnswer ReadFileBelow(const std::filesystem::path& root, const std::string& requestPath) {
  std::error_code error;
  // Canonical, so that neither ".." nor a link leads out of root unnoticed.
  const auto file = std::filesystem::weakly_canonical(root / std::filesystem::path(requestPath).relative_path(), error);
  if (error || !IsBelow(root, file)) return {403, {}};
  if (!std::filesystem::is_regular_file(file, error)) return {404, {}};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream body;
  body << in.rdbuf();
  if (!in.is_open() || in.bad()) return {500, {}};
  return {200, std::move(body).str()};
}

}  // namespace

struct LoopbackHttpServer::State {
  explicit State(const std::filesystem::path& root) : root(std::filesystem::weakly_canonical(root)) {}

  void Answer(const httplib::Request& request, httplib::Response& response);
  void SendPart(httplib::Response& response, std::string body, size_t bytes, bool stall);
  void SetFault(std::string path, Fault fault);
  // Waits `duration` or until the server stops; false when it stopped.
  bool Sleep(std::chrono::milliseconds duration);
  void WaitUntilStopping();

  const std::filesystem::path root;
  httplib::Server server;
  int port = -1;
  std::thread thread;
  std::atomic<bool> listenEnded = false;

  std::mutex mutex;
  std::condition_variable stoppingChanged;
  bool stopping = false;
  std::map<std::string, Fault, std::less<>> faults;
  std::map<std::string, int, std::less<>> requestCounts;
  int delayMs = 0;
};

void LoopbackHttpServer::State::Answer(const httplib::Request& request, httplib::Response& response) {
  Fault fault;
  std::chrono::milliseconds delay;
  {
    std::lock_guard lock(mutex);
    ++requestCounts[request.path];
    if (const auto found = faults.find(request.path); found != faults.end()) fault = found->second;
    delay = std::chrono::milliseconds(delayMs);
  }
  if (delay.count() > 0 && !Sleep(delay)) {
    response.status = 503;
    return;
  }
  if (const auto* status = std::get_if<AnswerStatus>(&fault)) {
    response.status = status->status;
    return;
  }
  if (const auto* redirect = std::get_if<Redirect>(&fault)) return response.set_redirect(redirect->location);

  FileAnswer file = ReadFileBelow(root, request.path);
  if (file.status != 200) {
    response.status = file.status;
    return;
  }
  if (std::holds_alternative<WrongBytes>(fault)) {
    for (char& byte : file.body) byte = static_cast<char>(~byte);
  }
  if (const auto* reset = std::get_if<ResetAfter>(&fault)) return SendPart(response, std::move(file.body), reset->bytes, false);
  if (const auto* stall = std::get_if<StallAfter>(&fault)) return SendPart(response, std::move(file.body), stall->bytes, true);
  response.set_content(std::move(file.body), kContentType);
}

// Announces all of `body` but sends only its first `bytes`; then drops the connection or, when
// `stall`, holds it open without sending until the server stops.
void LoopbackHttpServer::State::SendPart(httplib::Response& response, std::string body, size_t bytes, bool stall) {
  const size_t length = body.size();
  const size_t sent = std::min(bytes, length);
  response.set_content_provider(
      length, kContentType, [this, body = std::move(body), sent, stall](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset < sent) return sink.write(body.data() + offset, sent - offset);
        if (stall) WaitUntilStopping();
        return false;  // httplib closes the connection of a provider that gives up
      });
}

void LoopbackHttpServer::State::SetFault(std::string path, Fault fault) {
  std::lock_guard lock(mutex);
  faults[std::move(path)] = std::move(fault);
}

bool LoopbackHttpServer::State::Sleep(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex);
  return !stoppingChanged.wait_for(lock, duration, [this] { return stopping; });
}

void LoopbackHttpServer::State::WaitUntilStopping() {
  std::unique_lock lock(mutex);
  stoppingChanged.wait(lock, [this] { return stopping; });
}

LoopbackHttpServer::LoopbackHttpServer(std::filesystem::path root) : m_state(std::make_unique<State>(root)) {
  State& state = *m_state;
  // The time-out bounds how long a client that connects but never asks holds a server thread.
  state.server.set_keep_alive_max_count(1).set_keep_alive_timeout(1);
  state.server.Get(".*", [&state](const httplib::Request& request, httplib::Response& response) {
    state.Answer(request, response);
  });
  state.port = state.server.bind_to_any_port("127.0.0.1");
  if (state.port < 0) throw std::runtime_error("the loopback server can not bind a port on 127.0.0.1");
  state.thread = std::thread([&state] {
    state.server.listen_after_bind();
    state.listenEnded = true;
  });
  // stop() does nothing before the accept loop runs, so the server is handed out once it does.
  while (!state.server.is_running() && !state.listenEnded) std::this_thread::yield();
}

LoopbackHttpServer::~LoopbackHttpServer() {
  {
    std::lock_guard lock(m_state->mutex);
    m_state->stopping = true;
  }
  m_state->stoppingChanged.notify_all();
  m_state->server.stop();
  m_state->thread.join();
}

int LoopbackHttpServer::Port() const { return m_state->port; }

std::string LoopbackHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(Port()) + "/"; }

std::string LoopbackHttpServer::Url(std::string_view path) const {
  if (path.starts_with('/')) path.remove_prefix(1);
  return BaseUrl() + std::string(path);
}

int LoopbackHttpServer::RequestCount(std::string_view path) const {
  std::lock_guard lock(m_state->mutex);
  const auto found = m_state->requestCounts.find(path);
  return found == m_state->requestCounts.end() ? 0 : found->second;
}

void LoopbackHttpServer::SetStatus(std::string path, int status) {
  m_state->SetFault(std::move(path), AnswerStatus{status});
}

void LoopbackHttpServer::SetRedirect(std::string path, std::string location) {
  m_state->SetFault(std::move(path), Redirect{std::move(location)});
}

void LoopbackHttpServer::SetResetAfter(std::string path, size_t bytes) {
  m_state->SetFault(std::move(path), ResetAfter{bytes});
}

void LoopbackHttpServer::SetStall(std::string path, size_t bytesBeforeStall) {
  m_state->SetFault(std::move(path), StallAfter{bytesBeforeStall});
}

void LoopbackHttpServer::SetWrongBytes(std::string path) { m_state->SetFault(std::move(path), WrongBytes{}); }

void LoopbackHttpServer::SetDelayMs(int milliseconds) {
  std::lock_guard lock(m_state->mutex);
  m_state->delayMs = milliseconds;
}

void LoopbackHttpServer::ClearFaults() {
  std::lock_guard lock(m_state->mutex);
  m_state->faults.clear();
  m_state->delayMs = 0;
}

}  // namespace Engine::Testing

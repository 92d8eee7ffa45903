/*
 * Turns each per-path fault call into one Fault record for the resource server, which the other
 * calls simply query or forward to.
 */
#include "test_support/loopback_http_server.h"

#include <utility>

namespace Engine::Testing {

using ResServer::Fault;

// Options is filled by position, so the order of these values matters. The port is known only once
// m_server exists.
LoopbackHttpServer::LoopbackHttpServer(std::filesystem::path root)
    : m_server(ResServer::Options{std::move(root), "127.0.0.1", 0, {}, 0}, m_discardedLog) {}

int LoopbackHttpServer::Port() const { return m_server.Port(); }

std::string LoopbackHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(Port()) + "/"; }

std::string LoopbackHttpServer::Url(std::string_view path) const {
  // BaseUrl() already ends in a slash, so one leading slash is dropped: "/a/b.txt" and "a/b.txt"
  // give the same URL, while "//a" keeps one slash.
  if (path.starts_with('/')) path.remove_prefix(1);
  return BaseUrl() + std::string(path);
}

int LoopbackHttpServer::RequestCount(std::string_view path) const { return m_server.RequestCount(path); }

void LoopbackHttpServer::SetStatus(std::string path, int status) {
  // The third field depends on the kind: a status here, a byte count for Reset and Stall. Braces
  // reject an implicit int to size_t conversion, hence the cast.
  m_server.AddFault({Fault::Kind::Status, std::move(path), static_cast<size_t>(status), {}});
}

void LoopbackHttpServer::SetRedirect(std::string path, std::string location) {
  m_server.AddFault({Fault::Kind::Redirect, std::move(path), 0, std::move(location)});
}

void LoopbackHttpServer::SetResetAfter(std::string path, size_t bytes) {
  m_server.AddFault({Fault::Kind::Reset, std::move(path), bytes, {}});
}

void LoopbackHttpServer::SetStall(std::string path, size_t bytesBeforeStall) {
  m_server.AddFault({Fault::Kind::Stall, std::move(path), bytesBeforeStall, {}});
}

void LoopbackHttpServer::SetWrongBytes(std::string path) {
  m_server.AddFault({Fault::Kind::Wrong, std::move(path), 0, {}});
}

void LoopbackHttpServer::SetDelayMs(int milliseconds) { m_server.SetDelayMs(milliseconds); }

void LoopbackHttpServer::ClearFaults() { m_server.ClearFaults(); }

}  // namespace Engine::Testing

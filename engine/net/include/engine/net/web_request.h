#pragma once
// Web requests: GET of http, https and file URLs, POST of a body to http and https URLs, with
// request headers of the caller's and the response's headers. All requests of a player share one transfer
// engine that the player polls at the start of every frame (its WebRequests service), so a request
// never blocks a frame. A request reaches the engine when it is made, and its transfer moves in the
// player's idle wait between frames as well as in the polls; its completion event is raised on
// the main thread in the first poll after the transfer ended, never between frames.
// A poll hands received network bytes to their requests for at most 8 ms; the rest waits in the
// transfer engine for the next frame, so a fast link never makes a long frame.
// Time-outs are counted in real time, not in frame time.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.h"

namespace Engine {

namespace Internal {
class WebSession;
struct Transfer;
}  // namespace Internal

// One header line of a request or a response.
struct WebHeader {
  std::string name;
  std::string value;
};

struct WebRequestOptions {
  // Sent with the request, after the ones the transfer engine adds (a header named here replaces
  // the engine's own of that name). Making a request throws std::invalid_argument for a name that
  // is empty or holds anything but letters, digits and !#$%&'*+-.^_`|~, and for a value with a
  // line break or a NUL, which would end the header early and start another.
  std::vector<WebHeader> headers;
  // When set, receives the body as it arrives instead of the request keeping it (Data() stays
  // empty); returning false aborts the transfer, which then ends with the error "aborted". It runs
  // on the main thread, in a frame's poll or in the idle wait between frames (never inside Get); an
  // exception it throws is logged and aborts the transfer too.
  std::function<bool(std::span<const uint8_t> chunk)> onData;
  long connectTimeoutSeconds = 15;
  // A transfer slower than lowSpeedLimitBytesPerSecond for lowSpeedTimeSeconds ends with an error.
  long lowSpeedLimitBytesPerSecond = 1;
  long lowSpeedTimeSeconds = 20;
};

// Progress() is DownloadedBytes() / ExpectedBytes() while the size is known (0 until then) and 1
// once done, failed or not. Requests still in flight when the player ends complete with "aborted"
// while it is torn down, when Player::Current() is already null.
class WebRequest : public AsyncOperation {
 public:
  // Starts the transfer now (its completion is raised in a later poll, never inside this call, so
  // handlers added right after it never miss the completion). An absolute path stands for the local file it names,
  // as the platform gives the package's streaming assets. Throws std::logic_error when no Player
  // runs.
  static std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});
  // Like Get, but POSTs `body` as `contentType` ("application/octet-stream" when empty); only to
  // http and https URLs (any other ends with curl's "Protocol ... not supported" error). A redirect
  // is followed with a GET, as browsers do.
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType,
                                          WebRequestOptions options = {});

  // Dropping a request in flight cancels its transfer without raising the completion event.
  ~WebRequest() override;

  const std::string& Url() const { return m_url; }
  // Done with an error.
  bool HasError() const { return !m_error.empty(); }
  // "" when none: the transfer's error text, "HTTP error <status>" for statuses from 400 on, or
  // "aborted" (Abort, onData refusing, or the player ending first).
  const std::string& Error() const { return m_error; }
  // The HTTP status of the last response; 0 for file URLs and failures before a response.
  long ResponseCode() const { return m_responseCode; }
  uint64_t DownloadedBytes() const { return m_downloadedBytes; }
  // The announced body size; -1 while unknown (or for the whole transfer when none is announced).
  int64_t ExpectedBytes() const { return m_expectedBytes; }
  const std::vector<uint8_t>& Data() const { return m_data; }
  std::string_view Text() const;
  // The header lines of the last response (after redirects), in the order received; set when its
  // first body byte arrives and again when the request completes (empty for file URLs and failures
  // before a response).
  const std::vector<WebHeader>& ResponseHeaders() const { return m_responseHeaders; }
  // The value of the response header `name`, found regardless of case ("" when there is none; the
  // last one when it came several times).
  std::string_view ResponseHeader(std::string_view name) const;

  // Ends the request now with the error "aborted", raising the completion event. Does nothing once
  // the request is done.
  void Abort();

 private:
  friend class Internal::WebSession;

  WebRequest(std::string url, WebRequestOptions options);
  static std::shared_ptr<WebRequest> Start(std::shared_ptr<WebRequest> request);

  std::string m_url;
  WebRequestOptions m_options;
  // A POST's body; it stays here while curl sends it.
  std::optional<std::string> m_postBody;
  std::vector<WebHeader> m_responseHeaders;
  std::string m_error;
  long m_responseCode = 0;
  uint64_t m_downloadedBytes = 0;
  int64_t m_expectedBytes = -1;
  std::vector<uint8_t> m_data;
  // A chunk was refused (onData said no or threw): the write failure reads as "aborted".
  bool m_refusedData = false;
  // Lets the session hold the request while callbacks that might release it run.
  std::weak_ptr<WebRequest> m_self;
  // Both set while the request is in flight; the transfer exists once curl works on it.
  Internal::WebSession* m_session = nullptr;
  std::unique_ptr<Internal::Transfer> m_transfer;
};

// The file URL of `path` (made absolute, with every character a URL can not hold escaped), for
// WebRequest::Get.
std::string FileUrl(const std::filesystem::path& path);

}  // namespace Engine

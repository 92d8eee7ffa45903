#include "web_session_private.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/player.h"

namespace Engine::Internal {
namespace {

constexpr long kMaxRedirects = 10;
// Passes of one poll over requests that completions started (a bound for handlers that keep
// starting requests).
constexpr int kRoundsPerPoll = 4;

void InitCurlOnce() {
  static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (result != CURLE_OK) throw std::runtime_error(std::string("curl_global_init failed: ") + curl_easy_strerror(result));
}

std::string DescribeResult(CURLcode result, long responseCode, bool refusedData, const char* detail) {
  switch (result) {
    case CURLE_OK: return "";
    case CURLE_HTTP_RETURNED_ERROR: return "HTTP error " + std::to_string(responseCode);
    case CURLE_WRITE_ERROR:
      if (refusedData) return "aborted";
      break;
    default: break;
  }
  return *detail ? detail : curl_easy_strerror(result);
}

}  // namespace

Transfer::~Transfer() {
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_slist_free_all(headers);
}

WebSession& WebSession::Current() {
  Player* player = Player::Current();
  if (!player) throw std::logic_error("web requests need a running Player");
  if (WebSession* session = player->FindService<WebSession>(EngineService::WebRequests)) return *session;
  WebSession& session = player->UseService<WebSession>(EngineService::WebRequests);
  player->SetIdleWait([&session](std::chrono::steady_clock::time_point until) { session.WaitBetweenFrames(until); });
  return session;
}

WebSession::WebSession() {
  InitCurlOnce();
  m_multi = curl_multi_init();
  if (!m_multi) throw std::runtime_error("curl_multi_init failed");
}

WebSession::~WebSession() {
  // The player is ending: nothing in flight can finish any more.
  for (const auto& request : HoldAll()) {
    if (!request->IsDone()) End(*request, "aborted");
  }
  curl_multi_cleanup(m_multi);
}

void WebSession::Start(WebRequest& request) {
  request.m_session = this;
  m_requests.push_back(&request);
  m_startedSinceRound = true;
  // Inside curl's callbacks the multi handle must not change; the poll attaches those requests.
  if (!m_performing) TryAttach(request);
}

void WebSession::End(WebRequest& request, std::string error) {
  request.m_error = std::move(error);
  Remove(request);
  // Handlers are the caller's code: a failing one is reported and the poll goes on, as a failing
  // component callback is.
  try {
    request.Complete();
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

void WebSession::Remove(WebRequest& request) {
  std::erase(m_requests, &request);
  request.m_session = nullptr;
  if (m_performing && request.m_transfer) m_endedDuringPerform.push_back(std::move(request.m_transfer));
  request.m_transfer.reset();
}

void WebSession::Run() {
  if (m_requests.empty()) return;
  m_deliveryDeadline = std::chrono::steady_clock::now() + m_deliveryTimePerPoll;
  // Until the poll returns, no callback below can free a request that curl or this poll still uses.
  std::vector<std::vector<std::shared_ptr<WebRequest>>> held{HoldAll()};
  AttachWaiting(held.back());
  ResumePaused(held.back());
  // Completion handlers often start the next request (a manifest, then the file it names); those
  // are performed in the same poll, so a chain of local reads takes one frame, not one per link.
  for (int round = 1;; ++round) {
    m_startedSinceRound = false;
    Perform();
    CompleteFinished();
    if (round == kRoundsPerPoll || DeliveryTimeSpent()) break;
    held.push_back(HoldAll());
    const bool attachedNow = AttachWaiting(held.back());
    if (!attachedNow && !m_startedSinceRound) break;
  }
}

bool WebSession::AttachWaiting(const std::vector<std::shared_ptr<WebRequest>>& held) {
  bool attached = false;
  for (const auto& request : held) {
    if (request->m_transfer || request->IsDone()) continue;
    Attach(*request);
    attached = true;
  }
  return attached;
}

void WebSession::WaitBetweenFrames(std::chrono::steady_clock::time_point until) {
  if (m_requests.empty()) return std::this_thread::sleep_until(until);
  const auto held = HoldAll();
  // Nothing waits for a frame now: bytes may be handed over for as long as the wait lasts.
  m_deliveryDeadline = until;
  ResumePaused(held);
  for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    curl_multi_poll(m_multi, nullptr, 0, static_cast<int>(left), nullptr);
    Perform();
  }
}

void WebSession::ResumePaused(const std::vector<std::shared_ptr<WebRequest>>& held) {
  // Resuming hands over the bytes curl kept at once, so callbacks run as inside a perform.
  m_performing = true;
  for (const auto& request : held) {
    Transfer* transfer = request->m_transfer.get();
    if (transfer == nullptr || !transfer->paused) continue;
    transfer->paused = false;
    curl_easy_pause(transfer->easy, CURLPAUSE_CONT);
  }
  m_performing = false;
  m_endedDuringPerform.clear();
}

std::vector<std::shared_ptr<WebRequest>> WebSession::HoldAll() const {
  std::vector<std::shared_ptr<WebRequest>> held;
  held.reserve(m_requests.size());
  for (WebRequest* request : m_requests) held.push_back(request->m_self.lock());
  return held;
}

void WebSession::Attach(WebRequest& request) {
  const std::string failure = TryAttach(request);
  if (!failure.empty()) End(request, failure);
}

std::string WebSession::TryAttach(WebRequest& request) {
  CURL* easy = curl_easy_init();
  if (!easy) return "curl_easy_init failed";
  request.m_transfer = std::make_unique<Transfer>(m_multi, easy);
  request.m_transfer->pausable = !request.m_url.starts_with("file:");
  const WebRequestOptions& options = request.m_options;
  curl_easy_setopt(easy, CURLOPT_URL, request.m_url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &request);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebSession::ReceiveBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request.m_transfer->errorText);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  if (!SetRequestContent(request)) {
    request.m_transfer.reset();
    return "out of memory for the request's headers";
  }
  // A body goes to the web only, never into a local file.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, request.m_postBody ? "http,https" : "http,https,file");
  // A server may send us elsewhere on the web, never to a local file.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Error statuses end the transfer before their body could reach onData.
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedLimitBytesPerSecond);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, options.lowSpeedTimeSeconds);
  if (const CURLMcode result = curl_multi_add_handle(m_multi, easy); result != CURLM_OK) {
    request.m_transfer.reset();
    return curl_multi_strerror(result);
  }
  return "";
}

bool WebSession::SetRequestContent(WebRequest& request) {
  Transfer& transfer = *request.m_transfer;
  if (request.m_postBody) {
    curl_easy_setopt(transfer.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.m_postBody->size()));
    curl_easy_setopt(transfer.easy, CURLOPT_POSTFIELDS, request.m_postBody->data());
    // Without this curl asks the server's leave before a large body and waits a second for servers
    // that never answer the question.
    transfer.headers = curl_slist_append(transfer.headers, "Expect:");
    if (!transfer.headers) return false;
  }
  for (const WebHeader& header : request.m_options.headers) {
    // "Name;" is curl's way of sending a header with an empty value ("Name:" would remove it).
    const std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
    curl_slist* longer = curl_slist_append(transfer.headers, line.c_str());
    if (!longer) return false;
    transfer.headers = longer;
  }
  curl_easy_setopt(transfer.easy, CURLOPT_HTTPHEADER, transfer.headers);
  return true;
}

void WebSession::ReadResponseHeaders(WebRequest& request) {
  request.m_responseHeaders.clear();
  // Request -1 is the last one of the transfer: the answer after any redirects.
  for (curl_header* header = nullptr;
       (header = curl_easy_nextheader(request.m_transfer->easy, CURLH_HEADER, -1, header)) != nullptr;) {
    request.m_responseHeaders.push_back({header->name, header->value});
  }
}

void WebSession::Perform() {
  int running = 0;
  m_performing = true;
  const CURLMcode result = curl_multi_perform(m_multi, &running);
  m_performing = false;
  m_endedDuringPerform.clear();
  if (result != CURLM_OK) Log::Error(std::string("curl_multi_perform failed: ") + curl_multi_strerror(result));
}

void WebSession::CompleteFinished() {
  // Read them all first: completing one request may abort or release others.
  std::vector<std::pair<WebRequest*, CURLcode>> finished;
  int queued = 0;
  while (const CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* request = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
    finished.emplace_back(static_cast<WebRequest*>(request), message->data.result);
  }
  for (const auto& [request, result] : finished) {
    if (request->IsDone()) continue;
    ReadResponseInfo(*request);
    ReadResponseHeaders(*request);
    End(*request, DescribeResult(result, request->m_responseCode, request->m_refusedData,
                                 request->m_transfer->errorText));
  }
}

size_t WebSession::ReceiveBody(char* bytes, size_t size, size_t count, void* userData) {
  WebRequest& request = *static_cast<WebRequest*>(userData);
  // Aborted by a callback earlier in this perform (its handle leaves the multi handle after it), or
  // refused before: curl may still offer bytes it held back while paused, and onData must not see
  // any after it said stop.
  if (request.IsDone() || request.m_refusedData) return CURL_WRITEFUNC_ERROR;
  if (request.m_transfer->pausable && request.m_session->DeliveryTimeSpent()) {
    request.m_transfer->paused = true;
    return CURL_WRITEFUNC_PAUSE;  // curl keeps these bytes and offers them again once resumed
  }
  ReadResponseInfo(request);
  // The answer's headers are known from its first byte on, for onData to go by (a range asked for
  // and given, say).
  if (request.m_downloadedBytes == 0) ReadResponseHeaders(request);
  const size_t length = size * count;
  request.m_downloadedBytes += length;
  if (request.m_expectedBytes > 0) {
    const double fraction = static_cast<double>(request.m_downloadedBytes) / static_cast<double>(request.m_expectedBytes);
    request.SetProgress(static_cast<float>(std::min(fraction, 1.0)));
  }

  if (!Deliver(request, std::span(reinterpret_cast<const uint8_t*>(bytes), length))) {
    request.m_refusedData = true;
    return CURL_WRITEFUNC_ERROR;
  }
  // onData may have aborted this very request.
  return request.IsDone() ? CURL_WRITEFUNC_ERROR : length;
}

void WebSession::ReadResponseInfo(WebRequest& request) {
  CURL* easy = request.m_transfer->easy;
  if (request.m_responseCode == 0) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &request.m_responseCode);
  if (request.m_expectedBytes < 0) {
    curl_off_t expected = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    request.m_expectedBytes = expected;
  }
}

bool WebSession::Deliver(WebRequest& request, std::span<const uint8_t> chunk) {
  // No exception may unwind through curl's frames.
  try {
    if (request.m_options.onData) return request.m_options.onData(chunk);
    request.m_data.insert(request.m_data.end(), chunk.begin(), chunk.end());
    return true;
  } catch (...) {
    Log::Exception(std::current_exception());
    return false;
  }
}

}  // namespace Engine::Internal

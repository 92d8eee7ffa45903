#pragma once
// The transfer engine behind WebRequest: one curl multi handle per player, the player's
// WebRequests service, polled at its point of every frame and kept moving by the player's idle
// wait between frames. The player owns it, so it ends with the player, after the world is gone,
// and fails every request still in flight with "aborted".
//
// A request goes to curl when it is started, so its transfer moves from then on: in the idle wait
// between frames as in the polls. Completion events are raised only in a frame's poll, for every
// transfer that has ended by then.
//
// Callbacks (onData, completion handlers) may start, abort or release any request. Two rules keep
// that safe: every request in flight is held by the poll until it returns, and nothing changes
// the multi handle while curl_multi_perform runs (curl forbids it from inside its callbacks): a
// request started there goes to curl in the next round of the poll instead.
#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/player.h"
#include "engine/net/web_request.h"

namespace Engine::Internal {

// The curl side of a request while curl works on it.
struct Transfer {
  Transfer(CURLM* multi, CURL* easy) : multi(multi), easy(easy) {}
  // Takes the easy handle off the multi handle and frees it.
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  CURLM* multi;
  CURL* easy;
  char errorText[CURL_ERROR_SIZE] = {};
  // The request's own header lines; curl reads them until the transfer ends.
  curl_slist* headers = nullptr;
  // curl can hold back the bytes of network transfers only (not of local files).
  bool pausable = false;
  // Holding bytes for the next poll, which resumes it.
  bool paused = false;
};

class WebSession final : public PlayerService {
 public:
  // The running player's session, installed on first use.
  static WebSession& Current();

  WebSession();
  ~WebSession() override;
  WebSession(const WebSession&) = delete;
  WebSession& operator=(const WebSession&) = delete;

  // Hands `request` to curl now; from inside curl's callbacks, or when curl refuses it, the poll
  // does (and ends it with curl's reason if it still can not). Never raises its completion.
  void Start(WebRequest& request);
  // Ends `request` now with `error`, raising its completion event.
  void End(WebRequest& request, std::string error);
  // Takes `request` out without raising anything (it is being destroyed, or ending).
  void Remove(WebRequest& request);
  // Between frames: keeps the transfers moving until `until`, handing bytes over as they arrive,
  // so that a frame's poll finds them received. Completions wait for that poll.
  void WaitBetweenFrames(std::chrono::steady_clock::time_point until);
  // How long a frame's poll may hand bytes over and complete requests (8 ms). Tests of something
  // else than that bound lengthen it, so that a busy machine cannot cut their polls short.
  void SetDeliveryTimePerPoll(std::chrono::milliseconds time) { m_deliveryTimePerPoll = time; }

  // The frame's poll: hands new requests to curl, receives for a bounded time, completes.
  void Run() override;

 private:
  std::vector<std::shared_ptr<WebRequest>> HoldAll() const;
  // Hands `request` to curl, ending it with the reason when that fails.
  void Attach(WebRequest& request);
  // Hands `request` to curl; the reason when that fails ("" when it did not), with no transfer left.
  std::string TryAttach(WebRequest& request);
  // Hands the requests not yet with curl to it; false when there were none.
  bool AttachWaiting(const std::vector<std::shared_ptr<WebRequest>>& held);
  void ResumePaused(const std::vector<std::shared_ptr<WebRequest>>& held);
  void Perform();
  void CompleteFinished();
  bool DeliveryTimeSpent() const { return std::chrono::steady_clock::now() >= m_deliveryDeadline; }
  static size_t ReceiveBody(char* bytes, size_t size, size_t count, void* userData);
  // Takes what curl knows of the response so far: its status and announced size.
  static void ReadResponseInfo(WebRequest& request);
  // Takes the header lines of the last response, once the transfer ended.
  static void ReadResponseHeaders(WebRequest& request);
  // Gives curl the request's method, body and header lines; false when curl can not hold them.
  static bool SetRequestContent(WebRequest& request);
  // Hands `chunk` to onData, or keeps it; false when the transfer must stop.
  static bool Deliver(WebRequest& request, std::span<const uint8_t> chunk);

  CURLM* m_multi;
  // In flight, in start order; those not attached yet wait for the next poll.
  std::vector<WebRequest*> m_requests;
  bool m_performing = false;
  // A request was started since the poll's last round began: the poll performs once more.
  bool m_startedSinceRound = false;
  // Received bytes go to their requests (which may hash and write them) until this point of the
  // poll; later ones wait in curl for the next frame, so no frame grows long with a fast link.
  std::chrono::steady_clock::time_point m_deliveryDeadline;
  std::chrono::milliseconds m_deliveryTimePerPoll{8};
  // Transfers that ended while curl_multi_perform ran; they leave the multi handle after it.
  std::vector<std::unique_ptr<Transfer>> m_endedDuringPerform;
};

}  // namespace Engine::Internal

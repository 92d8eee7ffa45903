/*
 * Checks a request's input, hands the request to the current WebSession and reads back what the
 * session stored in it. Get and Post both go through the constructor, which validates the headers,
 * and then through Start, which registers the request. From then on the session drives the
 * transfer, and Abort and the destructor call back into it to end or cancel it.
 */
#include "engine/net/web_request.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

#include "web_session_private.h"

namespace Engine {

namespace {

// Spelled-out ranges keep the answer independent of the locale, and bytes above 127 fail.
bool IsTokenCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// The casts matter because tolower is undefined for negative char values other than EOF.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

// A header goes to the server as "name: value" on a line of its own: a line break in either part
// would let the caller's text forge further headers or a second request.
void CheckHeader(const WebHeader& header) {
  // all_of is true for an empty name, so emptiness needs its own test.
  if (header.name.empty() || !std::ranges::all_of(header.name, IsTokenCharacter)) {
    throw std::invalid_argument("not a valid HTTP header name: \"" + header.name + "\"");
  }
  // The explicit length 3 keeps the NUL in the search set; without it the literal would end there.
  if (header.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    throw std::invalid_argument("the value of the HTTP header " + header.name + " holds a line break or NUL");
  }
}

}  // namespace

WebRequest::WebRequest(std::string url, WebRequestOptions options)
    : m_url(std::move(url)), m_options(std::move(options)) {
  // Throws before the session has seen the request, so there is nothing to cancel.
  std::ranges::for_each(m_options.headers, CheckHeader);
}

WebRequest::~WebRequest() {
  if (m_session) m_session->Remove(*this);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
  // Anything with a leading slash counts as a local path, even "//host/x".
  if (url.starts_with('/')) url = FileUrl(url);
  return Start(std::shared_ptr<WebRequest>(new WebRequest(std::move(url), std::move(options))));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType,
                                             WebRequestOptions options) {
  const bool typeGiven = std::ranges::any_of(options.headers, [](const WebHeader& header) {
    return EqualIgnoringCase(header.name, "Content-Type");
  });
  // A Content-Type among the caller's headers wins and contentType is then ignored. Otherwise the
  // type joins the headers before construction, so it passes the same check.
  if (!typeGiven) {
    options.headers.insert(options.headers.begin(),
                           {"Content-Type", contentType.empty() ? "application/octet-stream" : std::move(contentType)});
  }
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), std::move(options)));
  // Set before Start, because the session takes the request up there. It holds a value even for an
  // empty body, whereas Get leaves it unset.
  request->m_postBody = std::move(body);
  return Start(std::move(request));
}

std::shared_ptr<WebRequest> WebRequest::Start(std::shared_ptr<WebRequest> request) {
  Internal::WebSession& session = Internal::WebSession::Current();
  // Weak, since a strong reference to itself would keep the request alive forever.
  request->m_self = request;
  session.Start(*request);
  return request;
}

// A view of the raw bytes, valid only while the request lives and its data is unchanged.
std::string_view WebRequest::Text() const {
  return {reinterpret_cast<const char*>(m_data.data()), m_data.size()};
}

// Searches from the back, so of two lines "a=1" and "b=2" with the same name the second is
// returned.
std::string_view WebRequest::ResponseHeader(std::string_view name) const {
  const auto found = std::ranges::find_if(m_responseHeaders.rbegin(), m_responseHeaders.rend(),
                                          [name](const WebHeader& header) { return EqualIgnoringCase(header.name, name); });
  return found == m_responseHeaders.rend() ? std::string_view() : std::string_view(found->value);
}

void WebRequest::Abort() {
  // The session pointer is set only while the request is in flight, so a finished one must not get
  // past this.
  if (IsDone()) return;
  // A completion handler may release the last outside reference to this request.
  const auto self = m_self.lock();
  m_session->End(*this, "aborted");
}

std::string FileUrl(const std::filesystem::path& path) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  const std::string absolute = std::filesystem::absolute(path).generic_string();
  char* text = nullptr;
  if (!url || curl_url_set(url.get(), CURLUPART_SCHEME, "file", 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_PATH, absolute.c_str(), CURLU_URLENCODE) != CURLUE_OK ||
      curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) {
    throw std::runtime_error("cannot make a file URL of " + absolute);
  }
  std::string result(text);
  // The text was allocated by curl and must go back through its own free, after the copy is made.
  curl_free(text);
  return result;
}

}  // namespace Engine

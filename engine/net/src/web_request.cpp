#include "engine/net/web_request.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "web_session_private.h"

namespace Engine {

WebRequest::WebRequest(std::string url, WebRequestOptions options)
    : m_url(std::move(url)), m_options(std::move(options)) {}

WebRequest::~WebRequest() {
  if (m_session) m_session->Remove(*this);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
  Internal::WebSession& session = Internal::WebSession::Current();
  if (url.starts_with('/')) url = FileUrl(url);
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), std::move(options)));
  request->m_self = request;
  session.Start(*request);
  return request;
}

std::string_view WebRequest::Text() const {
  return {reinterpret_cast<const char*>(m_data.data()), m_data.size()};
}

std::string WebRequest::ResponseHeader(std::string_view name) const {
  for (const std::string& line : m_responseHeaders) {
    const size_t colon = line.find(':');
    if (colon != name.size() || !std::equal(name.begin(), name.end(), line.begin(), [](char left, char right) {
          return std::tolower(static_cast<unsigned char>(left)) == std::tolower(static_cast<unsigned char>(right));
        }))
      continue;
    const size_t value = line.find_first_not_of(" \t", colon + 1);
    return value == std::string::npos ? "" : line.substr(value);
  }
  return "";
}

void WebRequest::Abort() {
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
  curl_free(text);
  return result;
}

}  // namespace Engine

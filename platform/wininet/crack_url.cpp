// Splitting an http or https address into its parts with libcurl's URL parser, into the caller's
// fixed buffers.
#include <cstring>
#include <memory>
#include <string>

#include "platform/wininet/curl_library.h"
#include "platform/wininet/wininet.h"

namespace {

// Splits an address by letting libcurl parse it once and then asking the parsed handle for each
// part. InternetCrackUrlA makes the handle, Part fetches a part as a string, and Copy puts it into
// the caller's buffer. The deleter carries the library table, so Part reaches libcurl's functions
// through the handle alone, and the handle is freed on every return.
struct UrlDeleter {
  const CurlLibrary* curl;
  void operator()(CURLU* url) const { curl->url_cleanup(url); }
};

using Url = std::unique_ptr<CURLU, UrlDeleter>;

std::string Part(const Url& url, CURLUPart which, unsigned flags = 0) {
  const CurlLibrary& curl = *url.get_deleter().curl;
  char* text = nullptr;
  if (curl.url_get(url.get(), which, &text, flags) != CURLUE_OK || !text) return {};
  std::string part = text;
  curl.free(text);
  return part;
}

// Copies a part into its buffer; without a buffer only the length is wanted.
bool Copy(const std::string& part, char* buffer, DWORD* length) {
  if (!buffer) return true;
  // The capacity has to cover the terminating zero: "https" needs 6, while the length handed back
  // is 5.
  if (part.size() + 1 > *length) return false;
  std::memcpy(buffer, part.c_str(), part.size() + 1);
  *length = static_cast<DWORD>(part.size());
  return true;
}

}  // namespace

BOOL InternetCrackUrlA(const char* text, DWORD urlLength, DWORD, URL_COMPONENTSA* parts) {
  if (!text || !parts) return FALSE;
  // A length of 0 means the text ends at its terminating zero.
  const std::string address(text, urlLength ? strnlen(text, urlLength) : std::strlen(text));
  const CurlLibrary* curl = LoadCurl();
  if (!curl) return FALSE;
  const Url url(curl->url(), UrlDeleter{curl});
  if (!url || curl->url_set(url.get(), CURLUPART_URL, address.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
                  CURLUE_OK) {
    return FALSE;
  }
  const std::string scheme = Part(url, CURLUPART_SCHEME);
  parts->nScheme = scheme == "https"  ? INTERNET_SCHEME_HTTPS
                   : scheme == "http" ? INTERNET_SCHEME_HTTP
                                      : INTERNET_SCHEME_UNKNOWN;
  // An address without a port gets its scheme's own, such as 443 for https.
  const std::string port = Part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
  parts->nPort = static_cast<INTERNET_PORT>(port.empty() ? 0 : std::stoul(port));
  std::string host = Part(url, CURLUPART_HOST);
  // An IPv6 host loses its brackets: "[::1]" becomes "::1".
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  const std::string query = Part(url, CURLUPART_QUERY);
  const std::string extra = query.empty() ? std::string() : "?" + query;
  // Stops at the first part that does not fit; buffers before it are already filled.
  return Copy(scheme, parts->lpszScheme, &parts->dwSchemeLength) &&
         Copy(host, parts->lpszHostName, &parts->dwHostNameLength) &&
         Copy(Part(url, CURLUPART_USER), parts->lpszUserName, &parts->dwUserNameLength) &&
         Copy(Part(url, CURLUPART_PASSWORD), parts->lpszPassword, &parts->dwPasswordLength) &&
         Copy(Part(url, CURLUPART_PATH), parts->lpszUrlPath, &parts->dwUrlPathLength) &&
         Copy(extra, parts->lpszExtraInfo, &parts->dwExtraInfoLength);
}

// The two ways of asking the information server (GET and POST), both refused unless networking is
// on, an account is stored and the server's address is an https one. The account travels in the
// query, as the server reads it, and so only to that server: no other address is built with it, and
// the log names a request's page without its query.
#include "online/server_requests.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <span>

#include "core/log.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "online/http_request.h"
#include "online/url_text.h"
#include "platform/wininet/wininet.h"
#include "services/online.h"
#include "services/shell.h"

namespace online {

namespace {

constexpr size_t kAccountHeaderSize = 12;  // the "ZF" block's header, never sent
constexpr const char* kProductFolder = "corvalis_plus/";

std::atomic<bool> insecureServerLogged{false};

std::vector<uint8_t> StoredAccount() { return ShellServices().CurrentAccount(); }

bool StartsWithHttps(const std::string& address) {
  static const char kScheme[] = "https://";
  if (address.size() < sizeof(kScheme) - 1) return false;
  for (size_t i = 0; i + 1 < sizeof(kScheme); ++i) {
    if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i]) return false;
  }
  return true;
}

}  // namespace

bool HasStoredAccount() { return StoredAccount().size() > kAccountHeaderSize; }

namespace {

// Everything a request needs before anything is sent; empty when the request is refused.
struct Prepared {
  std::string base;
  std::string accountQuery;  // "&account=" and the account, escaped for the address
};

// Without the account the request goes out anonymously (the news page); with it, only when one is
// stored.
bool Prepare(Prepared& out, bool withAccount = true) {
  if (Settings.ConnectNetwork == 0) return false;
  const std::vector<uint8_t> account = withAccount ? StoredAccount() : std::vector<uint8_t>();
  if (withAccount && account.size() <= kAccountHeaderSize) return false;
  out.base = ReadTextSetting("InfoServer");
  if (out.base.empty()) return false;
  // The account goes only to an https server whose certificate checks out.
  if (!StartsWithHttps(out.base)) {
    if (!insecureServerLogged.exchange(true))
      LogPrintf("InfoServer is not an https address: online requests are off");
    return false;
  }
  if (out.base.back() != '/') out.base += '/';
  InternetSetCaFile(ReadTextSetting("InfoServerCAFile").c_str());
  if (!withAccount) return true;
  // The query form breaks its text into lines; the line ends are escaped so the address stays one.
  out.accountQuery = "&account=";
  const auto data = std::span<const uint8_t>(account).subspan(kAccountHeaderSize);
  out.accountQuery += SafeExtraQuery(Base64Encode(data));
  return true;
}

std::string AddressOf(const Prepared& prepared, const char* page) {
  std::string address = prepared.base;
  if (page && *page) address += std::string(kProductFolder) + page;
  address += '?';
  address += OnlineServices().BuildServerQuery();
  address += prepared.accountQuery;
  return address;
}

// A failed request is logged with its error number (or the server's status) and its address up to
// the query, which carries the account.
bool Failed(const std::string& address, DWORD code) {
  const std::string page = address.substr(0, address.find('?'));
  LogPrintf("Connect failed(%d) : %s", static_cast<int>(code), page.c_str());
  return false;
}

// The reply's one read, terminated after the bytes read; an error status is a failed request.
bool ReadReply(HttpRequest& request, const std::string& address, char* buffer, uint32_t limit,
               uint32_t* count) {
  const DWORD status = request.StatusCode();
  if (status < 200 || status > 299) return Failed(address, status);
  DWORD read = 0;
  if (limit > 0 && !request.Read(&read, limit, buffer)) {
    return Failed(address, InternetGetLastError());
  }
  buffer[read] = '\0';
  if (count) *count = read;
  return true;
}

}  // namespace

std::string ReadTextSetting(const char* name) {
  char text[1024] = {};
  if (!RegReadValue("main", name, text, sizeof(text) - 1)) return {};
  return text;
}

bool IsServerPageName(const std::string& page) {
  std::string rest = page.starts_with("../") ? page.substr(3) : page;
  if (rest.empty() || rest.front() == '/' || rest.find("//") != std::string::npos) return false;
  for (char c : rest) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '/' &&
        c != '-')
      return false;
  }
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    if (rest.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

std::string SafeExtraQuery(const std::string& extra) {
  std::string safe;
  for (char c : extra) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || c == '#' || c == '"' || c == '<' || c == '>') {
      char escape[4];
      std::snprintf(escape, sizeof(escape), "%%%02X", byte);
      safe += escape;
      continue;
    }
    safe += c;
  }
  return safe;
}

bool ServerGet(const char* page, const char* extraQuery, char* buffer, uint32_t limit,
               uint32_t* count, const std::atomic<bool>* stop) {
  if (count) *count = 0;
  if (!buffer) return false;
  buffer[0] = '\0';
  if (page && *page && !IsServerPageName(page)) return false;
  Prepared prepared;
  if (!Prepare(prepared)) return false;
  std::string address = AddressOf(prepared, page);
  if (extraQuery && *extraQuery) {
    address += '&';
    address += SafeExtraQuery(extraQuery);
  }
  HttpRequest request(stop);
  if (!request.OpenUrl(address.c_str())) return Failed(address, InternetGetLastError());
  return ReadReply(request, address, buffer, limit, count);
}

bool ServerGetTopPage(char* buffer, uint32_t limit, uint32_t* count) {
  if (count) *count = 0;
  if (!buffer) return false;
  buffer[0] = '\0';
  Prepared prepared;
  if (!Prepare(prepared, false)) return false;
  const std::string address = AddressOf(prepared, nullptr);
  HttpRequest request;
  if (!request.OpenUrl(address.c_str())) return Failed(address, InternetGetLastError());
  return ReadReply(request, address, buffer, limit, count);
}

bool ServerPost(const char* page, const FormData& form, char* buffer, uint32_t limit,
                uint32_t* count, const std::atomic<bool>* stop) {
  if (count) *count = 0;
  if (!buffer) return false;
  buffer[0] = '\0';
  if (!page || !IsServerPageName(page)) return false;
  Prepared prepared;
  if (!Prepare(prepared)) return false;
  const std::string address = AddressOf(prepared, page);
  HttpRequest request(stop);
  if (!request.PostForm(address.c_str(), form)) return Failed(address, InternetGetLastError());
  return ReadReply(request, address, buffer, limit, count);
}

}  // namespace online

// `HttpRequest`: one GET or one POST and one read of its reply, on the internet handles; every open
// record is entered in the process-wide request registry.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "online/form_data.h"
#include "platform/wininet/wininet.h"

namespace online {

using StatusHandler = std::function<void(HINTERNET, DWORD_PTR, DWORD, void*, DWORD)>;

// The request address split into its parts, each in a buffer of the size given.
struct UrlParts {
  INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
  INTERNET_PORT port = 0;
  char schemeText[32] = {};
  char host[256] = {};
  char user[128] = {};
  char password[128] = {};
  char path[2048] = {};
  char extra[1024] = {};  // the query with its leading "?"
};

inline constexpr DWORD kRequestFlags =
    INTERNET_FLAG_RELOAD | INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_CACHE_WRITE;

class HttpRequest {
 public:
  HttpRequest();
  // Its requests end as cancelled once `stop` is raised; the flag must outlive the record.
  explicit HttpRequest(const std::atomic<bool>* stop);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool Open();
  void CloseHandles();
  // Closes the last request and its connection; the internet handle stays for the next one.
  void CloseRequest();
  void Close();
  void Unregister();
  bool OpenUrl(const char* url);
  BOOL Read(DWORD* count, DWORD limit, void* buffer);
  BOOL CrackUrl(const char* url);
  bool Connect(const char* host, INTERNET_PORT port, const char* user, const char* password);
  bool OpenPost(const char* objectName);
  BOOL PostForm(const char* url, const FormData& form);
  // The reply's status code, 0 before a reply.
  DWORD StatusCode() const;

  HINTERNET internet = nullptr;
  HINTERNET connection = nullptr;
  HINTERNET request = nullptr;
  StatusHandler statusHandler;
  UrlParts urlParts;
  const std::atomic<bool>* stop = nullptr;

 private:
  BOOL PostUrlEncoded(const FormData& form);
  BOOL PostMultipart(const FormData& form);
};

// Passes a notification to the record whose internet handle it names, when that record has a handler.
void HttpStatusCallback(HINTERNET internet, DWORD_PTR context, DWORD status, void* information,
                        DWORD length);

// The records in the request registry now.
size_t RegisteredRequestCount();

}  // namespace online

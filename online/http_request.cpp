// The request record: opening and closing its handles in order, the GET, the single read, and the
// POST of a form as a URL-encoded or a multipart body.
#include "online/http_request.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "core/whole_file.h"
#include "services/online.h"

namespace online {

namespace {

// Each entry keeps the record's internet handle as registered, so that a lookup from any thread
// never reads another thread's record.
struct RegistryEntry {
  HttpRequest* record;
  HINTERNET internet;
};
struct RequestRegistry {
  std::mutex mutex;
  std::list<RegistryEntry> entries;
};

// Built on first use, at the latest inside the first record's constructor, so it outlives even a
// record with static lifetime.
RequestRegistry& Registry() {
  static RequestRegistry registry;
  return registry;
}

// Changes the entry the constructor made and adds none, so it does nothing for a record that has
// been unregistered.
void Register(HttpRequest* record, HINTERNET internet) {
  RequestRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  for (RegistryEntry& entry : registry.entries) {
    if (entry.record == record) entry.internet = internet;
  }
}

// Counts the terminator: the longest address or object name accepted has 2083 bytes.
constexpr size_t kUrlBuffer = 2084;

// Formats twice, first to learn the length and then into a string of that size; the terminator
// falls on the string's own. A failed measurement gives an empty text. Strings must be passed as
// char pointers, since the values go through C varargs.
std::string Format(const char* format, auto... values) {
  const int length = std::snprintf(nullptr, 0, format, values...);
  std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
  std::snprintf(text.data(), text.size() + 1, format, values...);
  return text;
}

BOOL AddHeaders(HINTERNET request, const std::string& lines) {
  if (lines.empty()) return TRUE;
  // A length of -1 lets the call measure the zero-terminated text. The two flags together replace
  // a header of the same name or add it when there is none.
  return HttpAddRequestHeadersA(request, lines.c_str(), DWORD(-1),
                                HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE);
}

BOOL Write(HINTERNET request, const void* bytes, size_t size) {
  DWORD written = 0;
  // A short write counts as a failure, because the multipart body must match the length already
  // announced.
  return InternetWriteFile(request, bytes, static_cast<DWORD>(size), &written) && written == size;
}

BOOL Write(HINTERNET request, const std::string& text) {
  return Write(request, text.data(), text.size());
}

// One file part of a multipart body: its head and the byte count of its contents.
struct FilePart {
  // Points into the caller's form, which must stay unchanged until the body is sent.
  const FormField* field;
  std::string head;
  uint32_t size;
};

}  // namespace

HttpRequest::HttpRequest() : HttpRequest(nullptr) {}

HttpRequest::HttpRequest(const std::atomic<bool>* stop) : stop(stop) {
  {
    // The entry has to exist before Open, whose Register fills in the handle. The lock ends with
    // this block because Register takes the same mutex, which is not recursive.
    RequestRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.entries.push_back({this, nullptr});
  }
  Open();
}

HttpRequest::~HttpRequest() { Close(); }

// Starts over with a new internet handle, closing whatever was open. The constructor ignores the
// result; OpenUrl and Connect test the handle instead.
bool HttpRequest::Open() {
  CloseHandles();
  if (InternetAttemptConnect(0) != 0) return false;
  internet = InternetOpenA(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (internet) InternetSetStatusCallbackA(internet, HttpStatusCallback);
  if (internet && stop) InternetSetStopFlag(internet, stop);
  // A failed InternetOpenA is entered as well: its null replaces the handle closed above.
  Register(this, internet);
  return internet != nullptr;
}

void HttpRequest::CloseHandles() {
  // Children go before their parents: the request belongs to the connection, and the connection to
  // the internet handle. Setting each to null makes a repeated call close nothing.
  for (HINTERNET* handle : {&request, &connection, &internet}) {
    if (*handle) InternetCloseHandle(*handle);
    *handle = nullptr;
  }
}

void HttpRequest::Close() {
  // Handles close before the entry goes, so a notification raised meanwhile still finds its
  // record. The registry is not locked here, as the callback locks it itself.
  CloseHandles();
  Unregister();
}

// The registry holds a plain pointer to this record, so the entry must go before the record does,
// or a callback could read a destroyed object.
void HttpRequest::Unregister() {
  RequestRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  registry.entries.remove_if([&](const RegistryEntry& entry) { return entry.record == this; });
}

void HttpRequest::CloseRequest() {
  for (HINTERNET* handle : {&request, &connection}) {
    if (*handle) InternetCloseHandle(*handle);
    *handle = nullptr;
  }
}

// Needs no Connect: the request is opened straight from the internet handle. True means there is a
// request to read, not that the server answered with success; StatusCode tells that.
bool HttpRequest::OpenUrl(const char* url) {
  if (!internet) return false;
  CloseRequest();
  request = InternetOpenUrlA(internet, url, nullptr, 0, kRequestFlags, 0);
  return request != nullptr;
}

// With a buffer, reads up to limit bytes; without one, or with limit 0, reports how many bytes can
// be read now. The count is 0 on failure, and TRUE with a count of 0 from a read means the end of
// the reply.
BOOL HttpRequest::Read(DWORD* count, DWORD limit, void* buffer) {
  DWORD ignored = 0;
  if (!count) count = &ignored;
  *count = 0;
  if (!request) return FALSE;
  if (buffer && limit > 0) return InternetReadFile(request, buffer, limit, count);
  return InternetQueryDataAvailable(request, count, 0, 0);
}

BOOL HttpRequest::CrackUrl(const char* url) {
  // Clears the parts of the last address, so none of them remains when the new one lacks a user or
  // a query.
  urlParts = UrlParts{};
  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof(parts);
  parts.lpszScheme = urlParts.schemeText;
  parts.dwSchemeLength = sizeof(urlParts.schemeText);
  parts.lpszHostName = urlParts.host;
  parts.dwHostNameLength = sizeof(urlParts.host);
  parts.lpszUserName = urlParts.user;
  parts.dwUserNameLength = sizeof(urlParts.user);
  parts.lpszPassword = urlParts.password;
  parts.dwPasswordLength = sizeof(urlParts.password);
  parts.lpszUrlPath = urlParts.path;
  parts.dwUrlPathLength = sizeof(urlParts.path);
  parts.lpszExtraInfo = urlParts.extra;
  parts.dwExtraInfoLength = sizeof(urlParts.extra);
  // Fills the buffers named above and fails when a part does not fit. An address ending in
  // "/a.php?x=1" gives path "/a.php" and extra "?x=1". Scheme and port are copied even on failure,
  // so callers must test the result.
  const BOOL cracked = InternetCrackUrlA(url, 0, 0, &parts);
  urlParts.scheme = parts.nScheme;
  urlParts.port = parts.nPort;
  return cracked;
}

bool HttpRequest::Connect(const char* host, INTERNET_PORT port, const char* user,
                          const char* password) {
  if (!internet) return false;
  // The old request hangs on the old connection, so both are closed, the request first.
  for (HINTERNET* handle : {&request, &connection}) {
    if (*handle) InternetCloseHandle(*handle);
    *handle = nullptr;
  }
  connection = InternetConnectA(internet, host, port, user, password, INTERNET_SERVICE_HTTP,
                                kRequestFlags, 0);
  return connection != nullptr;
}

// Replaces the last request but keeps the connection. The scheme comes from the last CrackUrl;
// after a Connect without one it is unknown, and the secure flag is not set.
bool HttpRequest::OpenPost(const char* objectName) {
  if (!connection) return false;
  if (request) InternetCloseHandle(request);
  // An https address is asked for securely; the request flags alone would send it in the clear.
  const DWORD secure = urlParts.scheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0;
  request = HttpOpenRequestA(connection, "POST", objectName, nullptr, nullptr, nullptr,
                             kRequestFlags | secure, 0);
  return request != nullptr;
}

DWORD HttpRequest::StatusCode() const {
  DWORD status = 0;
  DWORD length = sizeof(status);
  // The number flag makes the call store a DWORD instead of the digits as text.
  if (!request || !HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                                  &length, nullptr)) {
    return 0;
  }
  return status;
}

BOOL HttpRequest::PostForm(const char* url, const FormData& form) {
  if (!url) return FALSE;
  const std::string working(url);
  if (working.size() >= kUrlBuffer) return FALSE;
  std::string objectName;
  // With a connection open, url is not split again and the parts of the earlier CrackUrl name the
  // object. Call CloseRequest before posting to another address.
  if (!connection) {
    if (!CrackUrl(working.c_str())) return FALSE;
    if (!Connect(urlParts.host, urlParts.port, urlParts.user, urlParts.password)) return FALSE;
  }
  objectName = std::string(urlParts.path) + urlParts.extra;
  // Path and extra together can hold 2047 + 1023 = 3070 characters, so the joined name is tested
  // against the limit too.
  if (objectName.size() >= kUrlBuffer) return FALSE;
  if (!OpenPost(objectName.c_str())) return FALSE;
  if (!AddHeaders(request, "Accept:*/*\r\n") ||
      !AddHeaders(request, "Accept-Language: ja-JP\r\n") ||
      !AddHeaders(request, "Connection: Keep-Alive\r\n") ||
      !AddHeaders(request, "Cache-Control: no-cache\r\n")) {
    return FALSE;
  }
  // One file field is enough to make the body multipart. Either way the request stays open, so
  // that StatusCode and Read can take the reply.
  return form.files.empty() ? PostUrlEncoded(form) : PostMultipart(form);
}

BOOL HttpRequest::PostUrlEncoded(const FormData& form) {
  std::string body;
  for (const FormField& field : form.texts) {
    // A written field leaves at least its "=", so an empty body marks the first field: a=1 and b=2
    // give "a=1&b=2".
    if (!body.empty()) body += '&';
    body += UrlEncodeText(field.name ? field.name : "");
    body += '=';
    body += UrlEncodeText(field.value ? static_cast<const char*>(field.value) : "");
  }
  static const char kHeader[] = "Content-Type: application/x-www-form-urlencoded\r\n";
  return HttpSendRequestA(request, kHeader, sizeof(kHeader) - 1, body.data(),
                          static_cast<DWORD>(body.size()));
}

BOOL HttpRequest::PostMultipart(const FormData& form) {
  // The C runtime's generator, cut to its classic 15 bits so that the boundary keeps 39 characters;
  // the third value drawn is written first.
  const unsigned first = std::rand() & 0x7FFF, second = std::rand() & 0x7FFF,
                 third = std::rand() & 0x7FFF;
  // Delimiter lines put two more dashes before this text, and the closing one two more after it as
  // well.
  const std::string boundary =
      Format("---------------------------%04x%04x%04x", third, second, first);
  if (!AddHeaders(request,
                  Format("Content-Type: multipart/form-data; boundary=%s\r\n", boundary.c_str()))) {
    return FALSE;
  }

  // The length is announced before the first byte of the body, so the heads, file sizes and texts
  // are gathered first. A missing file thus fails before anything is sent.
  std::vector<FilePart> files;
  uint64_t length = 0;
  for (const FormField& field : form.files) {
    FilePart part{&field, {}, field.size};
    std::string fileName;
    if (field.size != 0) {
      // A field in memory has no path, so the hexadecimal digits of its address become the file
      // name.
      fileName = Format("%" PRIxPTR, reinterpret_cast<uintptr_t>(field.value));
    } else {
      fileName = field.value ? static_cast<const char*>(field.value) : "";
      FileInfo info;
      if (!FileExists(&info, fileName.c_str(), nullptr) || info.size > UINT32_MAX) return FALSE;
      part.size = static_cast<uint32_t>(info.size);
    }
    part.head = Format(
        "--%s\r\nContent-Disposition: form-data; name=\"%s\"; filename=\"%s\"\r\nContent-Type: "
        "application/octet-stream\r\n\r\n",
        boundary.c_str(), field.name ? field.name : "", fileName.c_str());
    // The 2 is the line break after the contents: a head of 150 bytes with 1000 bytes of contents
    // adds 1152.
    length += part.head.size() + part.size + 2;
    files.push_back(std::move(part));
  }
  std::string texts;
  for (const FormField& field : form.texts) {
    texts += Format("--%s\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n%s\r\n",
                    boundary.c_str(), field.name ? field.name : "",
                    field.value ? static_cast<const char*>(field.value) : "");
  }
  const std::string closing = Format("--%s--\r\n", boundary.c_str());
  length += texts.size() + closing.size();
  // The length is written with %d and must fit an int; the 64-bit sum keeps this test right for
  // several large files.
  if (length > INT32_MAX) return FALSE;

  if (!AddHeaders(request, Format("Content-Length: %d\r\n", static_cast<int>(length))))
    return FALSE;
  INTERNET_BUFFERSA buffers{};
  buffers.dwStructSize = sizeof(buffers);
  buffers.dwBufferTotal = static_cast<DWORD>(length);
  // Sends the headers alone; the body follows in pieces through Write until HttpEndRequestA.
  if (!HttpSendRequestExA(request, &buffers, nullptr, 0, 0)) return FALSE;

  for (const FilePart& part : files) {
    if (!Write(request, part.head)) return FALSE;
    if (part.field->size != 0) {
      if (!Write(request, part.field->value, part.size)) return FALSE;
    } else {
      uint32_t size = 0;
      FileBlock bytes = ReadWholeFile(0, static_cast<const char*>(part.field->value), &size);
      // The file is read again here, so its size may have changed since it was measured. A
      // different size would break the announced length and ends the post.
      if (!bytes || size != part.size || !Write(request, bytes.get(), size)) return FALSE;
    }
    if (!Write(request, "\r\n")) return FALSE;
  }
  if (!Write(request, texts) || !Write(request, closing)) return FALSE;
  // Ends the body; the reply can be read after this.
  return HttpEndRequestA(request, nullptr, 0, 0);
}

void HttpStatusCallback(HINTERNET internet, DWORD_PTR context, DWORD status, void* information,
                        DWORD length) {
  StatusHandler handler;
  {
    RequestRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    auto found =
        std::find_if(registry.entries.begin(), registry.entries.end(),
                     [&](const RegistryEntry& entry) { return entry.internet == internet; });
    if (found == registry.entries.end() || !found->record->statusHandler) return;
    // Copied under the lock and called outside it, so the handler may itself open or close records
    // without waiting on the registry. The test above also keeps an empty function from being
    // called, which would throw.
    handler = found->record->statusHandler;
  }
  handler(internet, context, status, information, length);
}

// Counts a record from its constructor until Unregister, whether or not Open got a handle.
size_t RegisteredRequestCount() {
  RequestRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  return registry.entries.size();
}

}  // namespace online

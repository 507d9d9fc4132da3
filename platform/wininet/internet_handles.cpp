// The handle side of the internet calls: sessions, connections and requests kept in a table so that
// a stale or foreign handle is refused, with each thread's last error. The requests of one session
// share its connection pool.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/wininet/http_transfer.h"
#include "platform/wininet/wininet.h"

namespace {

// Serves the internet calls from one table that maps handle numbers to shared records. A session
// gets its limits and connection pool when it opens, and connections and requests copy both from
// their parent. A request goes out through StartTransfer, either in one step from InternetOpenUrlA
// or HttpSendRequestA, or after HttpSendRequestExA, InternetWriteFile and HttpEndRequestA in that
// order. From then on the query and read calls work on the request's transfer. Failures leave
// their number in the calling thread's last error.
enum class Kind { Session, Connection, Request };

// One record serves all three kinds, and the kind decides which fields have a meaning. It is held
// by shared pointer, so a call that has found a record can finish with it even if another thread
// closes the handle meanwhile.
struct InternetHandlesHandle {
  Kind kind;
  HINTERNET session = nullptr;  // the session a connection or request belongs to
  INTERNET_STATUS_CALLBACK callback = nullptr;
  DWORD_PTR context = 0;
  // Copied from the parent at opening; later changes to the session do not reach connections and
  // requests that already exist.
  InternetDefaults limits;
  std::shared_ptr<CConnectionPool> pool;
  // Connections.
  std::string host, user, password;
  INTERNET_PORT port = 0;
  // Requests.
  TransferOptions options;
  bool writing = false;  // between HttpSendRequestExA and HttpEndRequestA
  // The body length promised to HttpSendRequestExA: InternetWriteFile may not go past it, and
  // HttpEndRequestA demands exactly that many bytes.
  DWORD announced = 0;
  // Set by StartTransfer and kept even when the start fails; once it is there, the request takes
  // no more headers and cannot be sent again.
  std::unique_ptr<CHttpTransfer> transfer;
};

// Guards the table and nextId. It is not recursive, so it must not be held while Notify runs,
// which looks up the session itself.
std::mutex tableMutex;
std::map<uintptr_t, std::shared_ptr<InternetHandlesHandle>> table;
// Moved on by 4 before each use, so the first handle is 0x1004. Numbers are not handed out again
// after closing, which is how a stale handle is recognised.
uintptr_t nextId = 0x1000;
thread_local DWORD lastError = 0;

// Returns FALSE so that a BOOL call can record its error and leave in one statement; calls that
// return a handle add their own null return.
BOOL InternetHandlesFail(DWORD error) {
  lastError = error;
  return FALSE;
}

HINTERNET InternetHandlesAdd(std::shared_ptr<InternetHandlesHandle> handle) {
  std::lock_guard lock(tableMutex);
  nextId += 4;
  table[nextId] = std::move(handle);
  return reinterpret_cast<HINTERNET>(nextId);
}

// An unknown number and a handle of the wrong kind give different errors. On success the thread's
// last error is left as it was.
std::shared_ptr<InternetHandlesHandle> InternetHandlesFind(HINTERNET handle, Kind kind) {
  std::lock_guard lock(tableMutex);
  auto found = table.find(reinterpret_cast<uintptr_t>(handle));
  if (found == table.end()) {
    lastError = ERROR_INVALID_HANDLE_INTERNET;
    return nullptr;
  }
  if (found->second->kind != kind) {
    lastError = ERROR_INTERNET_INCORRECT_HANDLE_TYPE;
    return nullptr;
  }
  return found->second;
}

// The session's callback hears about the session itself and about everything opened under it.
void Notify(const InternetHandlesHandle& handle, HINTERNET self, DWORD status) {
  const HINTERNET sessionHandle = handle.kind == Kind::Session ? self : handle.session;
  auto session =
      handle.kind == Kind::Session ? nullptr : InternetHandlesFind(handle.session, Kind::Session);
  // When the session has already been closed, the record itself stands in. Callbacks are set only
  // on sessions, so nothing is reported then.
  const InternetHandlesHandle& owner = session ? *session : handle;
  if (!owner.callback) return;
  // The callback gets the session's handle, but the context of the record the event is about.
  owner.callback(sessionHandle, handle.context, status, nullptr, 0);
}

// "Name: value" lines separated by CR LF (or LF); blank lines are skipped.
std::vector<std::string> SplitHeaders(const char* headers, DWORD length) {
  std::vector<std::string> lines;
  if (!headers) return lines;
  // A length of -1 means zero-terminated text; with any other length, reading still stops at an
  // earlier zero.
  const std::string text(headers,
                         length == DWORD(-1) ? std::strlen(headers) : strnlen(headers, length));
  size_t start = 0;
  while (start < text.size()) {
    // "A: 1\r\n\r\nB: 2" gives "A: 1" and "B: 2": the middle line is only a carriage return,
    // becomes empty and is dropped. The last line needs no line end.
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// A line without a colon is returned whole, since the search then gives npos.
std::string NameOf(const std::string& header) { return header.substr(0, header.find(':')); }

// Replacing drops every header of that name, whatever its case, before the new one goes to the
// end. Without it, headers of the same name stand side by side.
void AddHeader(std::vector<std::string>& headers, const std::string& line, bool replace) {
  if (replace) {
    const std::string name = NameOf(line);
    std::erase_if(headers, [&](const std::string& h) {
      return strcasecmp(NameOf(h).c_str(), name.c_str()) == 0;
    });
  }
  headers.push_back(line);
}

BOOL StartTransfer(InternetHandlesHandle& request) {
  // Refused before a transfer is made, so the request stays unsent and can be tried again once
  // requests are allowed.
  if (InternetRequestsCancelled()) return InternetHandlesFail(ERROR_INTERNET_OPERATION_CANCELLED);
  request.options.connectTimeoutMs = request.limits.connectTimeoutMs;
  request.options.receiveTimeoutMs = request.limits.receiveTimeoutMs;
  request.options.caFile = request.limits.caFile;
  request.options.stop = request.limits.stop;
  // The transfer gets its own copy of the options, so changing the request's options after this
  // would have no effect on it.
  request.transfer = std::make_unique<CHttpTransfer>(request.options, request.pool);
  // Blocks until the head of the reply has come or the attempt has failed.
  if (!request.transfer->Start()) return InternetHandlesFail(request.transfer->Error());
  // The null handle does no harm: Notify uses that argument only for a session, and otherwise
  // takes the session from the record.
  Notify(request, nullptr, INTERNET_STATUS_RESPONSE_RECEIVED);
  return TRUE;
}

// The parent is a session or a connection. The session's handle is passed separately because a
// session's record does not hold its own number.
std::shared_ptr<InternetHandlesHandle> NewRequest(const InternetHandlesHandle& parent,
                                                  HINTERNET session, DWORD_PTR context) {
  auto request = std::make_shared<InternetHandlesHandle>();
  request->kind = Kind::Request;
  request->session = session;
  request->context = context;
  request->limits = parent.limits;
  request->pool = parent.pool;
  return request;
}

// An IPv6 address needs its brackets back, or its colons would be taken for the port separator:
// "::1" becomes "[::1]".
std::string HostForUrl(const std::string& host) {
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

}  // namespace

DWORD InternetGetLastError() { return lastError; }

// Reports success without trying the network.
DWORD InternetAttemptConnect(DWORD) { return 0; }

// The arguments are not used. Opening succeeds even when libcurl could not be loaded; the first
// request then fails to connect.
HINTERNET InternetOpenA(const char*, DWORD, const char*, const char*, DWORD) {
  auto session = std::make_shared<InternetHandlesHandle>();
  session->kind = Kind::Session;
  session->limits = CurrentInternetDefaults();
  session->pool = std::make_shared<CConnectionPool>();
  return InternetHandlesAdd(std::move(session));
}

// Only the pointer is kept, so the flag must outlive the session's requests. Set it before opening
// connections or requests, as they copy the limits at that moment.
BOOL InternetSetStopFlag(HINTERNET internet, const std::atomic<bool>* stop) {
  auto session = InternetHandlesFind(internet, Kind::Session);
  if (!session) return FALSE;
  session->limits.stop = stop;
  return TRUE;
}

INTERNET_STATUS_CALLBACK InternetSetStatusCallbackA(HINTERNET internet,
                                                    INTERNET_STATUS_CALLBACK callback) {
  auto session = InternetHandlesFind(internet, Kind::Session);
  if (!session) return INTERNET_INVALID_STATUS_CALLBACK;
  // Hands back the callback that was set before, or null if there was none.
  return std::exchange(session->callback, callback);
}

BOOL InternetSetOptionA(HINTERNET internet, DWORD option, const void* buffer, DWORD length) {
  // The two time-outs are the only options known here, each given as a DWORD in milliseconds.
  if (option != INTERNET_OPTION_CONNECT_TIMEOUT && option != INTERNET_OPTION_RECEIVE_TIMEOUT) {
    return InternetHandlesFail(ERROR_INTERNET_BAD_OPTION_LENGTH);
  }
  if (!buffer || length != sizeof(DWORD))
    return InternetHandlesFail(ERROR_INTERNET_BAD_OPTION_LENGTH);
  DWORD milliseconds = 0;
  // Copied byte by byte, since the caller's buffer need not be aligned for a DWORD.
  std::memcpy(&milliseconds, buffer, sizeof(milliseconds));
  // Without a handle the process default changes, which only sessions opened later pick up.
  if (!internet) {
    SetDefaultTimeout(option, static_cast<long>(milliseconds));
    return TRUE;
  }
  auto session = InternetHandlesFind(internet, Kind::Session);
  if (!session) return FALSE;
  long& target = option == INTERNET_OPTION_CONNECT_TIMEOUT ? session->limits.connectTimeoutMs
                                                           : session->limits.receiveTimeoutMs;
  target = static_cast<long>(milliseconds);
  return TRUE;
}

BOOL InternetCloseHandle(HINTERNET handle) {
  std::shared_ptr<InternetHandlesHandle> closing;
  {
    std::lock_guard lock(tableMutex);
    auto found = table.find(reinterpret_cast<uintptr_t>(handle));
    if (found == table.end()) return InternetHandlesFail(ERROR_INVALID_HANDLE_INTERNET);
    // Taken out of the table under the lock but kept alive by this pointer, so the callback runs,
    // and a transfer is torn down, after the lock is released. Closing a session leaves its
    // connections and requests in the table, and they keep the pool alive.
    closing = std::move(found->second);
    table.erase(found);
  }
  Notify(*closing, handle, INTERNET_STATUS_HANDLE_CLOSING);
  return TRUE;
}

HINTERNET InternetOpenUrlA(HINTERNET internet, const char* url, const char* headers,
                           DWORD headersLength, DWORD, DWORD_PTR context) {
  auto session = InternetHandlesFind(internet, Kind::Session);
  if (!session) return nullptr;
  if (!url || !*url) {
    InternetHandlesFail(ERROR_INTERNET_INVALID_URL);
    return nullptr;
  }
  auto request = NewRequest(*session, internet, context);
  request->options.url = url;
  request->options.headers = SplitHeaders(headers, headersLength);
  // The handle is added only after a successful start, so a failed call leaves nothing to close.
  if (!StartTransfer(*request)) return nullptr;
  return InternetHandlesAdd(std::move(request));
}

HINTERNET InternetConnectA(HINTERNET internet, const char* host, INTERNET_PORT port,
                           const char* user, const char* password, DWORD service, DWORD,
                           DWORD_PTR context) {
  auto session = InternetHandlesFind(internet, Kind::Session);
  if (!session) return nullptr;
  // Nothing is sent here: the host is only stored, and a wrong name shows up when a request is
  // sent.
  if (!host || !*host || service != INTERNET_SERVICE_HTTP) {
    InternetHandlesFail(ERROR_INTERNET_INVALID_URL);
    return nullptr;
  }
  auto connection = std::make_shared<InternetHandlesHandle>();
  connection->kind = Kind::Connection;
  connection->session = internet;
  connection->context = context;
  connection->limits = session->limits;
  connection->pool = session->pool;
  connection->host = host;
  connection->port = port;
  connection->user = user ? user : "";
  connection->password = password ? password : "";
  return InternetHandlesAdd(std::move(connection));
}

HINTERNET HttpOpenRequestA(HINTERNET connectionHandle, const char* verb, const char* object,
                           const char*, const char*, const char**, DWORD flags, DWORD_PTR context) {
  auto connection = InternetHandlesFind(connectionHandle, Kind::Connection);
  if (!connection) return nullptr;
  const bool secure = (flags & INTERNET_FLAG_SECURE) != 0;
  INTERNET_PORT port = connection->port;
  // A connection opened without a port follows the request's secure flag.
  if (port == INTERNET_INVALID_PORT_NUMBER)
    port = secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
  // The path gets exactly one added slash when it lacks one: null gives "/", "a.txt" gives
  // "/a.txt", and "/a.txt" stays.
  std::string path(object && *object == '/' ? "" : "/");
  if (object) path += object;
  auto request = NewRequest(*connection, connection->session, context);
  request->options.url = std::string(secure ? "https://" : "http://") +
                         HostForUrl(connection->host) + ":" + std::to_string(port) + path;
  request->options.verb = verb && *verb ? verb : "GET";
  request->options.user = connection->user;
  request->options.password = connection->password;
  return InternetHandlesAdd(std::move(request));
}

BOOL HttpAddRequestHeadersA(HINTERNET requestHandle, const char* headers, DWORD length,
                            DWORD modifiers) {
  auto request = InternetHandlesFind(requestHandle, Kind::Request);
  if (!request) return FALSE;
  // Too late for headers: the transfer already has its copy, or the body is being written.
  if (request->transfer || request->writing)
    return InternetHandlesFail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  for (const std::string& line : SplitHeaders(headers, length)) {
    if (line.find(':') == std::string::npos) return InternetHandlesFail(ERROR_INTERNET_INVALID_URL);
    AddHeader(request->options.headers, line, (modifiers & HTTP_ADDREQ_FLAG_REPLACE) != 0);
  }
  return TRUE;
}

BOOL HttpSendRequestA(HINTERNET requestHandle, const char* headers, DWORD headersLength,
                      const void* body, DWORD bodyLength) {
  auto request = InternetHandlesFind(requestHandle, Kind::Request);
  if (!request) return FALSE;
  if (request->transfer || request->writing)
    return InternetHandlesFail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  // Headers given at sending replace those of the same name added earlier.
  for (const std::string& line : SplitHeaders(headers, headersLength))
    AddHeader(request->options.headers, line, true);
  // A body given with GET is ignored. Other verbs are marked as having one even when it is empty,
  // so that a length of 0 is sent.
  if (request->options.verb != "GET") {
    request->options.hasBody = true;
    if (body && bodyLength)
      request->options.body.assign(static_cast<const char*>(body), bodyLength);
  }
  return StartTransfer(*request);
}

BOOL HttpSendRequestExA(HINTERNET requestHandle, const INTERNET_BUFFERSA* in, INTERNET_BUFFERSA*,
                        DWORD, DWORD_PTR) {
  auto request = InternetHandlesFind(requestHandle, Kind::Request);
  if (!request) return FALSE;
  if (request->transfer || request->writing)
    return InternetHandlesFail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  if (in) {
    for (const std::string& line : SplitHeaders(in->lpcszHeader, in->dwHeadersLength)) {
      AddHeader(request->options.headers, line, true);
    }
  }
  // Nothing goes out yet: the body is gathered in memory until HttpEndRequestA sends it in one
  // piece.
  request->writing = true;
  // Without a buffer description the announced length is 0, and only empty writes are accepted.
  request->announced = in ? in->dwBufferTotal : 0;
  request->options.hasBody = true;
  request->options.body.clear();
  request->options.body.reserve(request->announced);
  return TRUE;
}

// The remaining room cannot wrap below zero, because the body never exceeds the announced length.
// With 10 announced and 6 held, 4 more bytes are taken and 5 are refused whole.
BOOL InternetWriteFile(HINTERNET requestHandle, const void* buffer, DWORD size, DWORD* written) {
  if (written) *written = 0;
  auto request = InternetHandlesFind(requestHandle, Kind::Request);
  if (!request) return FALSE;
  if (!request->writing) return InternetHandlesFail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  // The body never grows beyond the length announced for it.
  if (size > request->announced - request->options.body.size())
    return InternetHandlesFail(ERROR_INTERNET_CONNECTION_ABORTED);
  if (size) request->options.body.append(static_cast<const char*>(buffer), size);
  if (written) *written = size;
  return TRUE;
}

BOOL HttpEndRequestA(HINTERNET requestHandle, INTERNET_BUFFERSA*, DWORD, DWORD_PTR) {
  auto request = InternetHandlesFind(requestHandle, Kind::Request);
  if (!request) return FALSE;
  if (!request->writing) return InternetHandlesFail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  // Cleared before the length check, so the writing phase is over whether or not the request goes
  // out.
  request->writing = false;
  // A body that is too short would not match what was announced, so it is not sent.
  if (request->options.body.size() != request->announced)
    return InternetHandlesFail(ERROR_INTERNET_CONNECTION_ABORTED);
  return StartTransfer(*request);
}

namespace {

// The status as a number, or the length header as its text with the text's length (without the
// terminating zero); ERROR_INSUFFICIENT_BUFFER_INTERNET with the size needed when it does not fit.
BOOL QueryContentLength(const CHttpTransfer& transfer, void* buffer, DWORD* length) {
  const std::string& text = transfer.ContentLength();
  if (text.empty()) return InternetHandlesFail(ERROR_HTTP_HEADER_NOT_FOUND);
  // The needed size counts the terminating zero, the length on success does not: "1234" asks for 5
  // and reports 4. A null buffer is thus a way to ask for the size.
  if (!buffer || *length < text.size() + 1) {
    *length = static_cast<DWORD>(text.size() + 1);
    return InternetHandlesFail(ERROR_INSUFFICIENT_BUFFER_INTERNET);
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  *length = static_cast<DWORD>(text.size());
  return TRUE;
}

}  // namespace

BOOL HttpQueryInfoA(HINTERNET requestHandle, DWORD infoLevel, void* buffer, DWORD* length, DWORD*) {
  auto request = InternetHandlesFind(requestHandle, Kind::Request);
  if (!request) return FALSE;
  if (!request->transfer) return InternetHandlesFail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  if (!length) return InternetHandlesFail(ERROR_INSUFFICIENT_BUFFER_INTERNET);
  if (infoLevel == HTTP_QUERY_CONTENT_LENGTH)
    return QueryContentLength(*request->transfer, buffer, length);
  // The status is given only as a number; asking for it without the number flag is refused like
  // any other level.
  if (infoLevel != (HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER))
    return InternetHandlesFail(ERROR_INTERNET_BAD_OPTION_LENGTH);
  if (!buffer || *length < sizeof(DWORD))
    return InternetHandlesFail(ERROR_INSUFFICIENT_BUFFER_INTERNET);
  const DWORD status = static_cast<DWORD>(request->transfer->Status());
  std::memcpy(buffer, &status, sizeof(status));
  *length = sizeof(status);
  return TRUE;
}

BOOL InternetReadFile(HINTERNET requestHandle, void* buffer, DWORD size, DWORD* read) {
  // Set first, so that every failure leaves the count at 0.
  if (read) *read = 0;
  auto request = InternetHandlesFind(requestHandle, Kind::Request);
  if (!request) return FALSE;
  if (!request->transfer || !read || (!buffer && size))
    return InternetHandlesFail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  // Waits until the whole size has come or the reply has ended. For a size above 0, success with 0
  // bytes read marks the end.
  if (!request->transfer->Read(buffer, size, read))
    return InternetHandlesFail(request->transfer->Error());
  return TRUE;
}

BOOL InternetQueryDataAvailable(HINTERNET requestHandle, DWORD* available, DWORD, DWORD_PTR) {
  if (available) *available = 0;
  auto request = InternetHandlesFind(requestHandle, Kind::Request);
  if (!request) return FALSE;
  if (!request->transfer || !available)
    return InternetHandlesFail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  // Takes no bytes from the reply: what is counted here stays pending for InternetReadFile.
  // Success with 0 means the end.
  if (!request->transfer->Available(available))
    return InternetHandlesFail(request->transfer->Error());
  return TRUE;
}

// Internet requests as the game makes them: a session handle, a server connection and one request
// at a time, with bounded reads of the reply; carried by libcurl with time-outs and certificate checks.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/win32/types.h"

struct HINTERNET__;
using HINTERNET = HINTERNET__*;
using INTERNET_PORT = uint16_t;
using DWORD_PTR = uintptr_t;

// Called with the session handle the callback was installed on, the context, the status number,
// its information and length.
using INTERNET_STATUS_CALLBACK = void (*)(HINTERNET, DWORD_PTR, DWORD, void*, DWORD);
inline const INTERNET_STATUS_CALLBACK INTERNET_INVALID_STATUS_CALLBACK =
    reinterpret_cast<INTERNET_STATUS_CALLBACK>(intptr_t{-1});

inline constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
inline constexpr DWORD INTERNET_SERVICE_HTTP = 3;
inline constexpr INTERNET_PORT INTERNET_INVALID_PORT_NUMBER = 0;
inline constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
inline constexpr INTERNET_PORT INTERNET_DEFAULT_HTTPS_PORT = 443;

inline constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
inline constexpr DWORD INTERNET_FLAG_EXISTING_CONNECT = 0x20000000;
inline constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
inline constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;

inline constexpr DWORD HTTP_ADDREQ_FLAG_ADD = 0x20000000;
inline constexpr DWORD HTTP_ADDREQ_FLAG_REPLACE = 0x80000000;

inline constexpr DWORD HTTP_QUERY_CONTENT_LENGTH = 5;
inline constexpr DWORD HTTP_QUERY_STATUS_CODE = 19;
inline constexpr DWORD HTTP_QUERY_FLAG_NUMBER = 0x20000000;

inline constexpr DWORD INTERNET_OPTION_CONNECT_TIMEOUT = 2;
inline constexpr DWORD INTERNET_OPTION_RECEIVE_TIMEOUT = 6;

inline constexpr DWORD INTERNET_STATUS_RESPONSE_RECEIVED = 41;
inline constexpr DWORD INTERNET_STATUS_HANDLE_CLOSING = 70;

enum INTERNET_SCHEME : int32_t {
  INTERNET_SCHEME_UNKNOWN = -1,
  INTERNET_SCHEME_HTTP = 1,
  INTERNET_SCHEME_HTTPS = 4,
};

// Error numbers of the last failed call on this thread.
inline constexpr DWORD ERROR_INVALID_HANDLE_INTERNET = 6;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER_INTERNET = 122;
inline constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
inline constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
inline constexpr DWORD ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006;
inline constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
inline constexpr DWORD ERROR_INTERNET_BAD_OPTION_LENGTH = 12010;
inline constexpr DWORD ERROR_INTERNET_OPERATION_CANCELLED = 12017;
inline constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
inline constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_STATE = 12019;
inline constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
inline constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
inline constexpr DWORD ERROR_HTTP_HEADER_NOT_FOUND = 12150;
inline constexpr DWORD ERROR_INTERNET_SECURE_FAILURE = 12175;

struct URL_COMPONENTSA {
  DWORD dwStructSize;
  char* lpszScheme;
  DWORD dwSchemeLength;
  INTERNET_SCHEME nScheme;
  char* lpszHostName;
  DWORD dwHostNameLength;
  INTERNET_PORT nPort;
  char* lpszUserName;
  DWORD dwUserNameLength;
  char* lpszPassword;
  DWORD dwPasswordLength;
  char* lpszUrlPath;
  DWORD dwUrlPathLength;
  char* lpszExtraInfo;
  DWORD dwExtraInfoLength;
};

struct INTERNET_BUFFERSA {
  DWORD dwStructSize;
  INTERNET_BUFFERSA* Next;
  const char* lpcszHeader;
  DWORD dwHeadersLength;
  DWORD dwHeadersTotal;
  void* lpvBuffer;
  DWORD dwBufferLength;
  DWORD dwBufferTotal;
  DWORD dwOffsetLow;
  DWORD dwOffsetHigh;
};

// Always ERROR_SUCCESS (0): no dial-up connection to make.
DWORD InternetAttemptConnect(DWORD reserved);
// A session; it takes the time-outs and CA file set for the process at this moment.
HINTERNET InternetOpenA(const char* agent, DWORD accessType, const char* proxy,
                        const char* proxyBypass, DWORD flags);
// A flag the session's requests watch from the moment they are opened: once it is raised, a
// request in progress fails as cancelled within one poll step, and so does every later one. The
// flag must outlive the session.
BOOL InternetSetStopFlag(HINTERNET internet, const std::atomic<bool>* stop);
INTERNET_STATUS_CALLBACK InternetSetStatusCallbackA(HINTERNET internet,
                                                    INTERNET_STATUS_CALLBACK callback);
// Time-outs in milliseconds (a DWORD): with no handle for the process, else for that session.
BOOL InternetSetOptionA(HINTERNET internet, DWORD option, const void* buffer, DWORD length);
BOOL InternetCloseHandle(HINTERNET handle);

// Fills caller buffers with the parts of an http or https address; each length is the buffer's
// size on entry and the part's length on return. A part that does not fit fails.
BOOL InternetCrackUrlA(const char* url, DWORD urlLength, DWORD flags, URL_COMPONENTSA* components);

// Sends a GET and waits for the reply's head.
HINTERNET InternetOpenUrlA(HINTERNET internet, const char* url, const char* headers,
                           DWORD headersLength, DWORD flags, DWORD_PTR context);
// A server to send requests to; nothing travels until a request is sent.
HINTERNET InternetConnectA(HINTERNET internet, const char* host, INTERNET_PORT port,
                           const char* user, const char* password, DWORD service, DWORD flags,
                           DWORD_PTR context);
// A request on a connection; INTERNET_FLAG_SECURE makes it https.
HINTERNET HttpOpenRequestA(HINTERNET connection, const char* verb, const char* object,
                           const char* version, const char* referrer, const char** acceptTypes,
                           DWORD flags, DWORD_PTR context);
// CR LF separated "Name: value" lines; a length of DWORD(-1) means up to the terminator.
BOOL HttpAddRequestHeadersA(HINTERNET request, const char* headers, DWORD length, DWORD modifiers);
// Sends the request with its body and waits for the reply's head.
BOOL HttpSendRequestA(HINTERNET request, const char* headers, DWORD headersLength, const void* body,
                      DWORD bodyLength);
// Starts a request whose body of `dwBufferTotal` bytes follows through InternetWriteFile; it is
// sent by HttpEndRequestA, which fails unless exactly that many bytes were written.
BOOL HttpSendRequestExA(HINTERNET request, const INTERNET_BUFFERSA* in, INTERNET_BUFFERSA* out,
                        DWORD flags, DWORD_PTR context);
BOOL InternetWriteFile(HINTERNET request, const void* buffer, DWORD size, DWORD* written);
BOOL HttpEndRequestA(HINTERNET request, INTERNET_BUFFERSA* out, DWORD flags, DWORD_PTR context);
// The status code as a number, or the Content-Length header as text.
BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* length, DWORD* index);

// Blocks until `size` bytes of the reply have arrived or the reply ends; no more than `size` bytes
// are ever held for the caller beyond one network chunk.
BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD size, DWORD* read);
// Blocks until some reply bytes are there (or the reply ended) and reports how many.
BOOL InternetQueryDataAvailable(HINTERNET request, DWORD* available, DWORD flags,
                                DWORD_PTR context);

// The error number of this thread's last failed call.
DWORD InternetGetLastError();

// Certificates to trust in place of the system's (empty: the system's); for the process.
void InternetSetCaFile(const char* path);
// The program is closing: every request in progress fails as cancelled, and so does every later one
// until requests are allowed again.
void InternetCancelRequests();
void InternetAllowRequests();

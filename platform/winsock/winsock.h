// Sockets as the socket library speaks to them: POSIX TCP and UDP sockets behind the Winsock calls
// it makes, and completion ports whose overlapped sends and receives one poll thread carries out.
#pragma once

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cstdint>

#include "platform/win32/types.h"

using SOCKET = uintptr_t;
using ULONG_PTR = uintptr_t;
using WSAPOLLFD = pollfd;

inline constexpr SOCKET INVALID_SOCKET = ~SOCKET{0};
inline constexpr int SOCKET_ERROR = -1;
inline constexpr int WSA_IO_PENDING = 997;
inline constexpr int WSAENOTSOCK = 10038;
inline constexpr int WSAECONNABORTED = 10053;
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSANOTINITIALISED = 10093;
inline constexpr DWORD WSA_FLAG_OVERLAPPED = 0x01;
inline constexpr int CF_ACCEPT = 0;
inline constexpr int CF_REJECT = 1;

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
};

struct WSABUF {
  DWORD len;
  char* buf;
};

// The record of one overlapped operation; its completion hands the same pointer back.
struct OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  void* hEvent;
};

// Decides on a waiting connection: CF_ACCEPT or CF_REJECT. The caller id holds the peer's
// sockaddr_in.
using LPCONDITIONPROC = int (*)(WSABUF* callerId, WSABUF* callerData, void* sqos, void* gqos,
                                WSABUF* calleeId, WSABUF* calleeData, UINT* group,
                                ULONG_PTR callbackData);

struct COMPLETION_PORT__;
using COMPLETION_PORT = COMPLETION_PORT__*;

// Counted: each start needs its cleanup; a cleanup without a start answers SOCKET_ERROR.
int WSAStartup(WORD version, WSADATA* data);
int WSACleanup();
// The last error of this thread's socket call.
int WSAGetLastError();

SOCKET WSASocketA(int family, int type, int protocol, void* info, UINT group, DWORD flags);
// Closes the socket; its pending operations end without completing and its completions not yet
// taken are dropped, so nothing reaches its completion key afterwards.
int closesocket(SOCKET socket);
int bind(SOCKET socket, const sockaddr* address, int length);
int listen(SOCKET socket, int backlog);
int recv(SOCKET socket, char* buffer, int length, int flags);
int WSAPoll(WSAPOLLFD* sockets, DWORD count, int timeoutMs);
// Connects, blocking; connection data is not carried by these sockets and is ignored.
int WSAConnect(SOCKET socket, const sockaddr* address, int length, const WSABUF* callerData,
               WSABUF* calleeData, void* sqos, void* gqos);
// Waits for a connection and asks the condition (when there is one) whether to take it.
SOCKET WSAAccept(SOCKET socket, sockaddr* address, int* length, LPCONDITIONPROC condition,
                 ULONG_PTR callbackData);
// Blocking without `overlapped`. With it the socket must be tied to a completion port: a send
// that goes at once answers 0, else SOCKET_ERROR with WSA_IO_PENDING; either way the completion
// (the byte count) arrives at the port.
int WSASend(SOCKET socket, const WSABUF* buffers, DWORD count, DWORD* sent, DWORD flags,
            OVERLAPPED* overlapped, void* routine);
int WSARecv(SOCKET socket, WSABUF* buffers, DWORD count, DWORD* received, DWORD* flags,
            OVERLAPPED* overlapped, void* routine);
int WSASendDisconnect(SOCKET socket, WSABUF* disconnectData);

// With INVALID_SOCKET a new port; with a socket, ties it to `port` with its completion key.
COMPLETION_PORT CreateIoCompletionPort(SOCKET socket, COMPLETION_PORT port, ULONG_PTR key,
                                       DWORD threads);
BOOL PostQueuedCompletionStatus(COMPLETION_PORT port, DWORD bytes, ULONG_PTR key,
                                OVERLAPPED* overlapped);
// FALSE on time-out (overlapped null) or for a failed operation (overlapped set, bytes 0).
BOOL GetQueuedCompletionStatus(COMPLETION_PORT port, DWORD* bytes, ULONG_PTR* key,
                               OVERLAPPED** overlapped, DWORD timeoutMs);
// Frees a port whose sockets are closed.
BOOL CloseCompletionPort(COMPLETION_PORT port);

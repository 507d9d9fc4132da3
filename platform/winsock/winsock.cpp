// The Winsock calls over POSIX sockets. A SOCKET is the descriptor. Sockets tied to a completion
// port hand their overlapped sends and receives to one poll thread, which carries each out when its
// socket is ready and queues the completion at the port.
#include "platform/winsock/winsock.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win32/sync.h"

namespace {

// Turns overlapped socket calls into queued records and completions. A socket is first tied to a
// port; after that WSASend and WSARecv pass their buffers to the shared poller, which posts a
// result to the port for GetQueuedCompletionStatus to take. Calls without an overlapped record go
// straight to the system. The poller's lock is taken before a port's lock and not the other way
// round, which keeps the two from deadlocking. Failures leave their number in a per-thread
// variable, so WSAGetLastError has to be asked on the thread that made the call.
thread_local int last_error = 0;

int WinsockFail(int code) {
  last_error = code;
  return SOCKET_ERROR;
}

// Only the two "not a socket" errors are translated; any other failure keeps its errno number, so
// callers see EAGAIN and the like under their POSIX values.
int FailFromErrno() {
  return WinsockFail(errno == EBADF || errno == ENOTSOCK ? WSAENOTSOCK : errno);
}

// INVALID_SOCKET is all ones and so fails this test. Without it the cast to int could turn an
// oversized value into the number of some other open descriptor.
bool IsDescriptor(SOCKET socket) { return socket <= SOCKET{INT_MAX}; }
int Descriptor(SOCKET socket) { return static_cast<int>(socket); }

// The socket is kept so that closing it can remove its waiting completions; INVALID_SOCKET marks
// one posted by hand, which no close removes.
struct completion_t {
  DWORD bytes = 0;
  ULONG_PTR key = 0;
  OVERLAPPED* overlapped = nullptr;
  SOCKET socket = INVALID_SOCKET;
  bool failed = false;
};

// Copies the buffer descriptions, not the bytes: the caller's WSABUF array may go after the call,
// but the memory it points to must stay until the operation ends. Empty buffers are left out, so a
// send of nothing but empty buffers makes no system call and ends with 0 bytes.
std::vector<iovec> Parts(const WSABUF* buffers, DWORD count) {
  std::vector<iovec> parts;
  for (DWORD at = 0; at < count; ++at)
    if (buffers[at].len != 0) parts.push_back({buffers[at].buf, buffers[at].len});
  return parts;
}

// Drops `bytes` from the front of the parts.
void Consume(std::vector<iovec>& parts, size_t bytes) {
  // With parts of 10 and 20 bytes and 14 to drop, the first part goes whole, leaving 4; the second
  // then starts 4 bytes later with 16 left.
  size_t whole = 0;
  while (whole < parts.size() && bytes >= parts[whole].iov_len) bytes -= parts[whole++].iov_len;
  parts.erase(parts.begin(), parts.begin() + static_cast<ptrdiff_t>(whole));
  if (bytes == 0 || parts.empty()) return;
  parts.front().iov_base = static_cast<char*>(parts.front().iov_base) + bytes;
  parts.front().iov_len -= bytes;
}

// MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE, which
// would end the process by default.
ssize_t Transfer(SOCKET socket, std::vector<iovec>& parts, bool send, int flags) {
  msghdr message{};
  message.msg_iov = parts.data();
  message.msg_iovlen = parts.size();
  return send ? sendmsg(Descriptor(socket), &message, flags | MSG_NOSIGNAL)
              : recvmsg(Descriptor(socket), &message, flags);
}

}  // namespace

struct COMPLETION_PORT__ {
  std::mutex mutex;
  std::condition_variable queued;
  std::deque<completion_t> completions;

  // One completion serves one waiter, so a single thread is woken; completions leave in the order
  // they were posted.
  void post(const completion_t& completion) {
    {
      std::lock_guard hold(mutex);
      completions.push_back(completion);
    }
    queued.notify_one();
  }

  // Removes the socket's untaken completions. One already taken by GetQueuedCompletionStatus is
  // out of reach here.
  void drop(SOCKET socket) {
    std::lock_guard hold(mutex);
    std::erase_if(completions, [&](const completion_t& c) { return c.socket == socket; });
  }
};

namespace {

// `parts` holds what is still to move and `done` what has moved, so a send cut short resumes where
// it stopped. The overlapped pointer is only handed back, not read or written.
struct operation_t {
  OVERLAPPED* overlapped;
  std::vector<iovec> parts;
  DWORD done = 0;
};

// Both queues run first in, first out, and only the front operation of each is worked on, which
// keeps the bytes of successive calls in order.
struct association_t {
  COMPLETION_PORT port = nullptr;
  ULONG_PTR key = 0;
  std::deque<operation_t> receives;
  std::deque<operation_t> sends;
};

// The one thread that stands in for the completion port's input and output. Its lock is held
// whenever an operation moves on, so a socket closed under it has no operation half done.
class poller_t {
 public:
  // The eventfd is a doorbell for the poll thread. It is non-blocking because the thread reads it
  // after each poll, even when only a socket was ready.
  poller_t() : wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  // The flag is set under the lock, the wake ends the endless poll, and the thread sees the flag
  // on its next round. The eventfd is closed only after the join, since the thread polls it until
  // then.
  ~poller_t() {
    {
      std::lock_guard hold(mutex_);
      stopping_ = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
    close(wake_);
  }

  // The thread starts with the first tied socket, so a program using only blocking calls has none.
  // Overlapped calls on a socket not yet tied are refused as untied.
  void tie(SOCKET socket, COMPLETION_PORT port, ULONG_PTR key) {
    std::lock_guard hold(mutex_);
    sockets_[socket] = association_t{port, key, {}, {}};
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }

  enum class start_t { untied, pending, done };

  // Only queues the receive, even if data is already there; the poll thread does the reading, so
  // the result comes through the port alone.
  start_t receive(SOCKET socket, std::vector<iovec> parts, OVERLAPPED* overlapped) {
    {
      std::lock_guard hold(mutex_);
      const auto found = sockets_.find(socket);
      if (found == sockets_.end()) return start_t::untied;
      found->second.receives.push_back({overlapped, std::move(parts)});
    }
    wake();
    return start_t::pending;
  }

  // Sends at once what the socket takes when nothing waits before it; the rest waits for the
  // thread. Done when everything went at once, with the count in `sent`.
  start_t send(SOCKET socket, std::vector<iovec> parts, OVERLAPPED* overlapped, DWORD* sent) {
    {
      std::lock_guard hold(mutex_);
      const auto found = sockets_.find(socket);
      if (found == sockets_.end()) return start_t::untied;
      operation_t operation{overlapped, std::move(parts)};
      // Sending now while an earlier send still waits would put these bytes ahead of it, hence the
      // test for an empty queue. If the socket takes only some of them, the operation is queued
      // with its remaining parts and its count so far.
      if (found->second.sends.empty() && advance_send(socket, found->second, operation)) {
        if (sent != nullptr) *sent = operation.done;
        // Done also covers a send that failed at once; its completion is already at the port and
        // carries the failure.
        return start_t::done;
      }
      found->second.sends.push_back(std::move(operation));
    }
    wake();
    return start_t::pending;
  }

  // Dropping the completions and erasing the record under one hold of the lock leaves the poll
  // thread no moment to post another completion in between.
  void forget(SOCKET socket) {
    std::lock_guard hold(mutex_);
    const auto found = sockets_.find(socket);
    if (found == sockets_.end()) return;
    found->second.port->drop(socket);
    sockets_.erase(found);
  }

  // After this no record points to the port, so the poll thread cannot post to it once it is
  // freed.
  void forget_port(COMPLETION_PORT port) {
    std::lock_guard hold(mutex_);
    std::erase_if(sockets_, [&](const auto& entry) { return entry.second.port == port; });
  }

 private:
  // The eventfd's counter stays raised until it is read, so a wake that comes after the thread
  // built its list but before it polls still ends that poll.
  void wake() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof(one));
  }

  static void complete(SOCKET socket, const association_t& association, OVERLAPPED* overlapped,
                       DWORD bytes, bool failed) {
    association.port->post({bytes, association.key, overlapped, socket, failed});
  }

  // True when the operation has ended (done or failed) and its completion is queued.
  static bool advance_send(SOCKET socket, const association_t& association,
                           operation_t& operation) {
    while (!operation.parts.empty()) {
      // The descriptors are opened blocking, so each call has to ask not to wait; otherwise one
      // slow peer would hold the lock and stall every tied socket. For 1000 bytes of which 600
      // fit, `done` becomes 600, the next try answers EAGAIN, and the other 400 go when the socket
      // is writable; the completion then reports 1000.
      const ssize_t sent = Transfer(socket, operation.parts, true, MSG_DONTWAIT);
      if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
      if (sent < 0) {
        complete(socket, association, operation.overlapped, operation.done, true);
        return true;
      }
      operation.done += static_cast<DWORD>(sent);
      Consume(operation.parts, static_cast<size_t>(sent));
    }
    complete(socket, association, operation.overlapped, operation.done, false);
    return true;
  }

  // A receive ends with the first bytes that arrive, or with 0 when the peer has closed.
  static bool advance_receive(SOCKET socket, const association_t& association,
                              operation_t& operation) {
    const ssize_t received = Transfer(socket, operation.parts, false, MSG_DONTWAIT);
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    complete(socket, association, operation.overlapped, received < 0 ? 0 : DWORD(received),
             received < 0);
    return true;
  }

  // Hang-ups and errors count as ready for both directions, so a waiting operation gets to run and
  // meet the end or the error itself. At most one receive ends per round; poll reports the socket
  // again while data remains, and the next receive is served then.
  void advance(SOCKET socket, association_t& association, short events) {
    if ((events & (POLLIN | POLLHUP | POLLERR)) && !association.receives.empty() &&
        advance_receive(socket, association, association.receives.front()))
      association.receives.pop_front();
    if ((events & (POLLOUT | POLLHUP | POLLERR)) && !association.sends.empty() &&
        advance_send(socket, association, association.sends.front()))
      association.sends.pop_front();
  }

  // The eventfd is entry 0, which is why the caller's loop begins at 1. Sockets with nothing
  // queued are left out because poll reports hang-ups even when not asked, and a closed peer would
  // keep the thread spinning.
  std::vector<pollfd> watched() {
    std::vector<pollfd> fds{{wake_, POLLIN, 0}};
    for (const auto& [socket, association] : sockets_) {
      const short events = short((association.receives.empty() ? 0 : POLLIN) |
                                 (association.sends.empty() ? 0 : POLLOUT));
      if (events != 0) fds.push_back({Descriptor(socket), events, 0});
    }
    return fds;
  }

  // The lock is released during poll so that other threads can queue work meanwhile; their wake
  // makes the thread build a fresh list.
  void run() {
    for (;;) {
      std::vector<pollfd> fds;
      {
        std::lock_guard hold(mutex_);
        if (stopping_) return;
        fds = watched();
      }
      if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) continue;
      uint64_t count = 0;
      [[maybe_unused]] const ssize_t read_back = read(wake_, &count, sizeof(count));
      std::lock_guard hold(mutex_);
      for (size_t at = 1; at < fds.size(); ++at) {
        // The socket may have been closed, or its number reused, while the lock was free, so it is
        // looked up again. Stale readiness does no harm: the transfer does not wait, and on EAGAIN
        // the operation stays queued.
        const auto found = sockets_.find(SOCKET(fds[at].fd));
        if (fds[at].revents != 0 && found != sockets_.end())
          advance(found->first, found->second, fds[at].revents);
      }
    }
  }

  std::mutex mutex_;
  std::map<SOCKET, association_t> sockets_;
  const int wake_;
  std::thread thread_;
  bool stopping_ = false;
};

// Built on first use and destroyed at program exit, where its destructor joins the thread.
poller_t& Poller() {
  static poller_t poller;
  return poller;
}

std::atomic<int> started{0};

}  // namespace

int WSAStartup(WORD version, WSADATA* data) {
  if (data != nullptr) *data = {version, 0x0202};
  ++started;
  return 0;
}

int WSACleanup() {
  // The compare-and-swap loop keeps the count from going below zero: when two threads clean up a
  // count of 1, one takes it to 0 and the other reloads 0 and gets the error.
  int count = started.load();
  while (count > 0 && !started.compare_exchange_weak(count, count - 1)) {
  }
  return count > 0 ? 0 : WinsockFail(WSANOTINITIALISED);
}

int WSAGetLastError() { return last_error; }

SOCKET WSASocketA(int family, int type, int protocol, void*, UINT, DWORD) {
  const int socket = ::socket(family, type | SOCK_CLOEXEC, protocol);
  if (socket < 0) {
    FailFromErrno();
    return INVALID_SOCKET;
  }
  return SOCKET(socket);
}

int closesocket(SOCKET socket) {
  if (!IsDescriptor(socket)) return WinsockFail(WSAENOTSOCK);
  // Must come before the close: once closed, the number can be given to a new socket, which would
  // inherit the old port, key and queued operations.
  Poller().forget(socket);
  // The shutdown wakes a thread waiting in accept on this socket; close alone would not.
  shutdown(Descriptor(socket), SHUT_RDWR);
  return close(Descriptor(socket)) == 0 ? 0 : FailFromErrno();
}

int bind(SOCKET socket, const sockaddr* address, int length) {
  if (!IsDescriptor(socket) || length < 0) return WinsockFail(WSAENOTSOCK);
  return ::bind(Descriptor(socket), address, socklen_t(length)) == 0 ? 0 : FailFromErrno();
}

int listen(SOCKET socket, int backlog) {
  if (!IsDescriptor(socket)) return WinsockFail(WSAENOTSOCK);
  // The system takes any backlog and cuts it to its own limit.
  return ::listen(Descriptor(socket), backlog) == 0 ? 0 : FailFromErrno();
}

int recv(SOCKET socket, char* buffer, int length, int flags) {
  if (!IsDescriptor(socket) || length < 0) return WinsockFail(WSAENOTSOCK);
  const ssize_t received =
      recvfrom(Descriptor(socket), buffer, size_t(length), flags, nullptr, nullptr);
  return received < 0 ? FailFromErrno() : int(received);
}

int WSAPoll(WSAPOLLFD* sockets, DWORD count, int timeoutMs) {
  const int ready = poll(sockets, count, timeoutMs);
  return ready < 0 ? FailFromErrno() : ready;
}

int WSAConnect(SOCKET socket, const sockaddr* address, int length, const WSABUF*, WSABUF*, void*,
               void*) {
  if (!IsDescriptor(socket) || length < 0) return WinsockFail(WSAENOTSOCK);
  return connect(Descriptor(socket), address, socklen_t(length)) == 0 ? 0 : FailFromErrno();
}

// The system accepts first and the condition is asked afterwards, so a refused peer has briefly
// been connected before its socket is closed.
SOCKET WSAAccept(SOCKET socket, sockaddr* address, int* length, LPCONDITIONPROC condition,
                 ULONG_PTR callbackData) {
  if (!IsDescriptor(socket)) {
    WinsockFail(WSAENOTSOCK);
    return INVALID_SOCKET;
  }
  sockaddr_in peer{};
  socklen_t peerLength = sizeof(peer);
  const int accepted =
      accept4(Descriptor(socket), reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC);
  if (accepted < 0) {
    FailFromErrno();
    return INVALID_SOCKET;
  }
  WSABUF callerId{sizeof(peer), reinterpret_cast<char*>(&peer)};
  if (condition != nullptr && condition(&callerId, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, callbackData) != CF_ACCEPT) {
    close(accepted);
    WinsockFail(WSAECONNREFUSED);
    return INVALID_SOCKET;
  }
  // Copies no more than the caller has room for and reports the number copied: with room for 8
  // bytes of the 16-byte sockaddr_in, 8 are copied and the length stays 8.
  if (address != nullptr && length != nullptr && *length > 0) {
    std::copy_n(reinterpret_cast<const char*>(&peer), std::min<size_t>(*length, sizeof(peer)),
                reinterpret_cast<char*>(address));
    *length = int(std::min<size_t>(*length, sizeof(peer)));
  }
  return SOCKET(accepted);
}

int WSASend(SOCKET socket, const WSABUF* buffers, DWORD count, DWORD* sent, DWORD,
            OVERLAPPED* overlapped, void*) {
  if (!IsDescriptor(socket)) return WinsockFail(WSAENOTSOCK);
  std::vector<iovec> parts = Parts(buffers, count);
  if (overlapped != nullptr) {
    switch (Poller().send(socket, std::move(parts), overlapped, sent)) {
      case poller_t::start_t::done: return 0;
      // Here SOCKET_ERROR is the normal answer for a queued send; callers must check for
      // WSA_IO_PENDING before treating it as a failure. `sent` is not filled in then.
      case poller_t::start_t::pending: return WinsockFail(WSA_IO_PENDING);
      case poller_t::start_t::untied: return WinsockFail(WSAENOTSOCK);
    }
  }
  DWORD done = 0;
  // A blocking send may still take only part of the data, so it repeats until all is gone. On
  // failure `sent` is left unset, even if some bytes went out.
  while (!parts.empty()) {
    const ssize_t step = Transfer(socket, parts, true, 0);
    if (step < 0) return FailFromErrno();
    done += DWORD(step);
    Consume(parts, size_t(step));
  }
  if (sent != nullptr) *sent = done;
  return 0;
}

int WSARecv(SOCKET socket, WSABUF* buffers, DWORD count, DWORD* received, DWORD*,
            OVERLAPPED* overlapped, void*) {
  if (!IsDescriptor(socket)) return WinsockFail(WSAENOTSOCK);
  std::vector<iovec> parts = Parts(buffers, count);
  if (overlapped != nullptr) {
    const bool pending =
        Poller().receive(socket, std::move(parts), overlapped) == poller_t::start_t::pending;
    // An overlapped receive never answers 0: pending is its success, and the byte count comes with
    // the completion.
    return WinsockFail(pending ? WSA_IO_PENDING : WSAENOTSOCK);
  }
  const ssize_t step = Transfer(socket, parts, false, 0);
  if (step < 0) return FailFromErrno();
  if (received != nullptr) *received = DWORD(step);
  return 0;
}

int WSASendDisconnect(SOCKET socket, WSABUF*) {
  if (!IsDescriptor(socket)) return WinsockFail(WSAENOTSOCK);
  return shutdown(Descriptor(socket), SHUT_WR) == 0 ? 0 : FailFromErrno();
}

// A new port belongs to the caller, who frees it with CloseCompletionPort. Asking for a new port
// while also passing one gives null. The fcntl call only tests that the descriptor is open before
// it is recorded.
COMPLETION_PORT CreateIoCompletionPort(SOCKET socket, COMPLETION_PORT port, ULONG_PTR key, DWORD) {
  if (socket == INVALID_SOCKET) return port != nullptr ? nullptr : new COMPLETION_PORT__;
  if (port == nullptr || !IsDescriptor(socket) || fcntl(Descriptor(socket), F_GETFD) < 0) {
    WinsockFail(WSAENOTSOCK);
    return nullptr;
  }
  Poller().tie(socket, port, key);
  return port;
}

BOOL PostQueuedCompletionStatus(COMPLETION_PORT port, DWORD bytes, ULONG_PTR key,
                                OVERLAPPED* overlapped) {
  if (port == nullptr) return FALSE;
  port->post({bytes, key, overlapped, INVALID_SOCKET, false});
  return TRUE;
}

BOOL GetQueuedCompletionStatus(COMPLETION_PORT port, DWORD* bytes, ULONG_PTR* key,
                               OVERLAPPED** overlapped, DWORD timeoutMs) {
  *overlapped = nullptr;
  if (port == nullptr) return FALSE;
  std::unique_lock hold(port->mutex);
  const auto queued = [&] { return !port->completions.empty(); };
  // The condition is checked again after each wake, so a spurious wake or a completion taken by
  // another thread does not end the wait. A time-out of 0 just looks at the queue and returns.
  if (timeoutMs == INFINITE) {
    port->queued.wait(hold, queued);
  } else if (!port->queued.wait_for(hold, std::chrono::milliseconds(timeoutMs), queued)) {
    return FALSE;
  }
  const completion_t completion = port->completions.front();
  port->completions.pop_front();
  *bytes = completion.bytes;
  *key = completion.key;
  *overlapped = completion.overlapped;
  // The failure happened on the poll thread, whose error number the caller cannot see, so a
  // general one is set on the thread that takes the completion.
  if (completion.failed) last_error = WSAECONNABORTED;
  return completion.failed ? FALSE : TRUE;
}

BOOL CloseCompletionPort(COMPLETION_PORT port) {
  if (port == nullptr) return FALSE;
  // The records must go before the port is deleted, or the poll thread could post to freed memory.
  // No thread may still be waiting on the port at this point.
  Poller().forget_port(port);
  delete port;
  return TRUE;
}

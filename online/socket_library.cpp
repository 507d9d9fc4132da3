/*
 * Keeps one process-wide record of sockets, completion port, worker threads and host address.
 * Workers block on the port and, under the registry lock, pass a completion to its socket only
 * while that socket's pointer is in the live set. Shutdown deletes the registered sockets first,
 * while the workers still run, then wakes and joins the workers, and only then closes the port.
 */
#include "online/socket_library.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "online/wsocket.h"
#include "platform/win32/sync.h"

namespace {

struct host_record_t {
  uint32_t address = 0;
  std::string name;
};

// `live` answers whether a pointer taken from a completion may still be used; `registry` lists the
// sockets that shutdown must delete.
struct library_t {
  CriticalSection lock;  // the registry lock
  std::vector<CWSocket*> registry;
  std::set<CWSocket*> live;
  COMPLETION_PORT port = nullptr;
  std::vector<std::thread> workers;
  std::unique_ptr<host_record_t> host;
};

library_t& Library() {
  static library_t library;
  return library;
}

// Takes completions until the empty one that ends it. A completion whose socket is gone is
// dropped: that socket's destruction has freed what the operation held.
void RunWorker(COMPLETION_PORT port) {
  for (;;) {
    DWORD bytes = 0;
    ULONG_PTR key = 0;
    OVERLAPPED* overlapped = nullptr;
    const BOOL succeeded = GetQueuedCompletionStatus(port, &bytes, &key, &overlapped, INFINITE);
    // A failed operation still brings its OVERLAPPED, so only a null one ends the worker, whatever
    // the return value was.
    if (overlapped == nullptr) return;
    library_t& library = Library();
    // Held through Complete: Dead takes the same lock, so a socket cannot leave the live set
    // between the lookup and the call.
    std::lock_guard hold(library.lock);
    auto* socket = reinterpret_cast<CWSocket*>(key);
    if (!library.live.contains(socket)) continue;
    socket->Complete(reinterpret_cast<completion_record_t*>(overlapped), succeeded ? bytes : 0);
  }
}

std::string HostName() {
  char name[256] = {};
  // One byte is held back so that a name cut to fit is still terminated by the zeroed buffer.
  return gethostname(name, sizeof(name) - 1) == 0 ? name : "";
}

}  // namespace

bool SocketStartup(uint32_t localAddress, int32_t workers) {
  library_t& library = Library();
  std::lock_guard hold(library.lock);
  // A second start changes nothing: the first port, workers and address stay.
  if (library.port != nullptr) return true;
  WSADATA data{};
  if (WSAStartup(0x0202, &data) != 0) return false;
  library.port = CreateIoCompletionPort(INVALID_SOCKET, nullptr, 0, 0);
  for (int32_t at = 0; at < std::max(workers, 1); ++at)
    library.workers.emplace_back(RunWorker, library.port);
  library.host = std::make_unique<host_record_t>(host_record_t{localAddress, HostName()});
  return true;
}

void SocketShutdown() {
  library_t& library = Library();
  for (;;) {
    CWSocket* last = nullptr;
    {
      std::lock_guard hold(library.lock);
      if (library.registry.empty()) break;
      last = library.registry.back();
    }
    // Done with the lock released, because the destructor takes it through Dead. The loop reads
    // the registry afresh each time and ends only because each deletion removes its own entry.
    delete last;  // its destructor takes it off the registry
  }
  if (library.port != nullptr) {
    // Each worker returns after taking one empty completion, so one per worker ends them all.
    for (size_t at = 0; at < library.workers.size(); ++at)
      PostQueuedCompletionStatus(library.port, 0, 0, nullptr);
    for (std::thread& worker : library.workers) worker.join();
    library.workers.clear();
    CloseCompletionPort(library.port);
    library.port = nullptr;
  }
  WSACleanup();
  library.host.reset();
}

namespace socket_library {

COMPLETION_PORT Port() { return Library().port; }

uint32_t HostAddress() {
  const library_t& library = Library();
  return library.host != nullptr ? library.host->address : 0;
}

void Live(CWSocket* socket) {
  std::lock_guard hold(Library().lock);
  Library().live.insert(socket);
}

void Dead(CWSocket* socket) {
  library_t& library = Library();
  std::lock_guard hold(library.lock);
  library.live.erase(socket);
  // Finds nothing for a socket that was never registered, which is harmless.
  std::erase(library.registry, socket);
}

void Register(CWSocket* socket) {
  std::lock_guard hold(Library().lock);
  Library().registry.push_back(socket);
}

size_t RegisteredCount() {
  std::lock_guard hold(Library().lock);
  return Library().registry.size();
}

}  // namespace socket_library

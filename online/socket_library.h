// The socket library's shared state: the registry of the sockets its accepting threads made, the
// completion port and its workers, the host record; its start (the game never starts it; tests do)
// and its shutdown at program exit.
#pragma once

#include <cstdint>

#include "platform/winsock/winsock.h"

class CWSocket;

// Starts the sockets, the completion port with `workers` threads taking its completions, and the
// host record with the local IPv4 address (network order) that `CWSocket::Bind` binds to.
bool SocketStartup(uint32_t localAddress, int32_t workers);
// Destroys the registry's sockets, ends the workers, forgets the port and the host record.
void SocketShutdown();

namespace socket_library {

COMPLETION_PORT Port();
uint32_t HostAddress();
// Every socket is live from its construction to its destruction; completions reach only live
// sockets, under the registry lock.
void Live(CWSocket* socket);
void Dead(CWSocket* socket);
// The sockets an accepting thread made belong to the registry until they are destroyed.
void Register(CWSocket* socket);
size_t RegisteredCount();

}  // namespace socket_library

// `CWSocket`: one TCP or UDP socket with overlapped sends and receives on the library's completion
// port, a receive ring whose received blocks are counted as chunks, and an accepting thread while
// it listens.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <thread>

#include "online/queue_buf.h"
#include "platform/win32/sync.h"
#include "platform/winsock/winsock.h"

class CWSocket;

// Events: 1 a connection was accepted (the new socket is passed), 2 the socket connected; a
// result of 0 rejects.
using SocketCallback = int (*)(int32_t event, CWSocket* socket, int32_t value);

struct completion_wait_t {
  ManualResetEvent done;
  DWORD bytes = 0;
};

// One overlapped operation; the OVERLAPPED comes first, so a completion leads back to it.
struct completion_record_t {
  enum : int32_t { kReceive = 1, kSend = 2, kDisconnect = 32 };
  enum : int32_t { kOwnsData = 1 };

  OVERLAPPED overlapped{};
  int32_t kind = 0;
  int32_t flags = 0;
  uint8_t* data = nullptr;
  int32_t length = 0;
  // What the waiting caller (a waited send, a disconnect) is told; shared, so a caller that
  // stopped waiting leaves it to the completion.
  std::shared_ptr<completion_wait_t> waiter;
  int32_t value = 0;
};
static_assert(offsetof(completion_record_t, overlapped) == 0);

class CWSocket {
 public:
  enum : int32_t { kConnected = 1, kBound = 2 };

  explicit CWSocket(int32_t type);
  virtual ~CWSocket();
  CWSocket(const CWSocket&) = delete;
  CWSocket& operator=(const CWSocket&) = delete;

  virtual bool IsConnected() const { return (state_ & kConnected) != 0; }
  virtual SOCKET GetHandle() const { return socket_; }
  virtual uint32_t GetPeerAddress() const { return peer_.sin_addr.s_addr; }
  virtual uint16_t GetPeerPort() const { return peer_.sin_port; }
  virtual int Bind(uint16_t port);
  virtual int ConnectByName(const char* host, uint16_t port, WSABUF* callerData,
                            WSABUF* calleeData);
  virtual int Connect(uint32_t address, uint16_t port, WSABUF* callerData, WSABUF* calleeData);
  virtual void Disconnect(WSABUF* disconnectData);
  virtual void Create();
  virtual int ReceiveWait(char* buffer, int32_t size, int32_t timeoutMs);
  virtual int PostReceive(int32_t size);
  virtual void DropReceiveBuffer();
  virtual int32_t GetPendingSize(bool all);
  virtual int32_t ReadReceived(void* destination, int32_t n);
  virtual int32_t Send(const void* bytes, int32_t length, int32_t timeoutMs);
  virtual int32_t SendAsync(const void* bytes, int32_t length, int32_t value);
  virtual bool Listen(uint16_t port, SocketCallback callback, int32_t value,
                      LPCONDITIONPROC condition, ULONG_PTR conditionData);
  virtual bool IsListening() const { return accept_thread_.joinable(); }
  virtual void SetCallback(SocketCallback callback, int32_t value);

  // What the library's completion workers do with a completed operation of this socket.
  void Complete(completion_record_t* record, DWORD bytes);

 private:
  friend void AcceptConnections(CWSocket* listener);

  bool is_plain_stream() const;
  void complete_receive(DWORD bytes);
  int32_t post_send(const void* bytes, int32_t length, std::shared_ptr<completion_wait_t> waiter,
                    int32_t value);

  std::atomic<int32_t> state_ = 0;  // a completion's thread clears kConnected
  SOCKET socket_ = 0;
  sockaddr_in peer_{};
  int32_t type_;
  CriticalSection lock_;
  SocketCallback callback_ = nullptr;
  int32_t callback_value_ = 0;
  std::thread accept_thread_;
  LPCONDITIONPROC condition_ = nullptr;
  ULONG_PTR condition_data_ = 0;
  std::deque<int32_t> chunks_;
  std::unique_ptr<CQueueBuf> receive_buffer_;
  completion_record_t receive_record_;
  bool receive_pending_ = false;
  std::set<completion_record_t*> sends_in_flight_;
};

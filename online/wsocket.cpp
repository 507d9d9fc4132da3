#include "online/wsocket.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <numeric>

#include "online/socket_library.h"

namespace {

constexpr int32_t kStream = SOCK_STREAM;
constexpr int32_t kFirstReceiveCapacity = 2048;

sockaddr_in AddressOf(uint32_t address, uint16_t port) {
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_port = htons(port);
  in.sin_addr.s_addr = address;
  return in;
}

}  // namespace

// Until WSAAccept fails. A caller the condition refused is no failure of the listener: it goes on
// waiting for the next one instead of ending.
void AcceptConnections(CWSocket* listener) {
  const SOCKET listening = listener->socket_;
  for (;;) {
    sockaddr_in peer{};
    int length = sizeof(peer);
    const SOCKET accepted = WSAAccept(listening, reinterpret_cast<sockaddr*>(&peer), &length,
                                      listener->condition_, listener->condition_data_);
    if (accepted == INVALID_SOCKET) {
      if (WSAGetLastError() == WSAECONNREFUSED) continue;
      return;
    }
    auto* socket = new CWSocket(listener->type_);
    {
      std::lock_guard hold(socket->lock_);
      socket->socket_ = accepted;
      if (CreateIoCompletionPort(accepted, socket_library::Port(), ULONG_PTR(socket), 0) ==
          nullptr) {
        closesocket(accepted);
        socket->socket_ = 0;
      }
      socket->state_ |= CWSocket::kConnected;
      socket->peer_ = peer;
    }
    // Registered once set up, and outside its lock: a completion takes the registry lock and then
    // the socket's, never the other way round.
    socket_library::Register(socket);
    if (listener->callback_ != nullptr &&
        listener->callback_(1, socket, listener->callback_value_) == 0)
      delete socket;
  }
}

CWSocket::CWSocket(int32_t type) : type_(type) { socket_library::Live(this); }

CWSocket::~CWSocket() {
  if (socket_ != 0) closesocket(socket_);
  // The closed socket wakes the accepting thread; a callback it is running is waited for.
  if (accept_thread_.joinable()) accept_thread_.join();
  socket_library::Dead(this);
  for (completion_record_t* record : sends_in_flight_) {
    delete[] record->data;
    delete record;
  }
}

int CWSocket::Bind(uint16_t port) {
  const sockaddr_in address = AddressOf(socket_library::HostAddress(), port);
  const int result = bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  if (result == 0) state_ |= kBound;
  return result;
}

int CWSocket::ConnectByName(const char* host, uint16_t port, WSABUF* callerData,
                            WSABUF* calleeData) {
  uint32_t address = INADDR_NONE;
  if (const hostent* found = gethostbyname(host);
      found != nullptr && found->h_addrtype == AF_INET && found->h_addr_list[0] != nullptr)
    std::memcpy(&address, found->h_addr_list[0], sizeof(address));
  else
    address = inet_addr(host);
  return Connect(address, port, callerData, calleeData);
}

int CWSocket::Connect(uint32_t address, uint16_t port, WSABUF* callerData, WSABUF* calleeData) {
  const sockaddr_in to = AddressOf(address, port);
  const int result = WSAConnect(socket_, reinterpret_cast<const sockaddr*>(&to), sizeof(to),
                                callerData, calleeData, nullptr, nullptr);
  if (result != 0) return result;
  state_ |= kConnected;
  peer_ = to;
  if (callback_ != nullptr && callback_(2, this, callback_value_) == 0) {
    Disconnect(nullptr);
    return -1;
  }
  return 0;
}

// The disconnect record goes through the completion port, so it follows the sends posted before
// it. Without a port there is no worker to answer it, and nothing is waited for.
void CWSocket::Disconnect(WSABUF* disconnectData) {
  if (!IsConnected()) return;
  WSASendDisconnect(socket_, disconnectData);
  if (socket_library::Port() == nullptr) return;
  auto* record = new completion_record_t;
  record->kind = completion_record_t::kDisconnect;
  record->waiter = std::make_shared<completion_wait_t>();
  const std::shared_ptr<completion_wait_t> waiter = record->waiter;
  PostQueuedCompletionStatus(socket_library::Port(), 0, ULONG_PTR(this), &record->overlapped);
  waiter->done.Wait(INFINITE);
}

void CWSocket::Create() {
  if (socket_ != 0) closesocket(socket_);
  socket_ = WSASocketA(AF_INET, type_, 0, nullptr, 0, WSA_FLAG_OVERLAPPED);
  if (socket_ == INVALID_SOCKET) {
    socket_ = 0;
    return;
  }
  if (socket_library::Port() == nullptr ||
      CreateIoCompletionPort(socket_, socket_library::Port(), ULONG_PTR(this), 0) == nullptr) {
    closesocket(socket_);
    socket_ = 0;
  }
}

bool CWSocket::is_plain_stream() const {
  return IsConnected() && type_ == kStream && !IsListening();
}

int CWSocket::ReceiveWait(char* buffer, int32_t size, int32_t timeoutMs) {
  if (!is_plain_stream() || receive_buffer_ != nullptr) return -1;
  if (timeoutMs == 0) return 0;
  WSAPOLLFD readable{static_cast<int>(socket_), POLLIN, 0};
  const int ready = WSAPoll(&readable, 1, timeoutMs);
  if (ready < 0) return -1;
  if (ready == 0) return 0;
  return recv(socket_, buffer, std::max(size, 0), 0);
}

// One receive at a time: a second one would be placed in the space the first still holds.
int CWSocket::PostReceive(int32_t size) {
  std::lock_guard hold(lock_);
  if (receive_pending_) return -1;
  if (receive_buffer_ == nullptr)
    receive_buffer_ = std::make_unique<CQueueBuf>(kFirstReceiveCapacity);
  receive_buffer_->Resize(size, true);
  WSABUF areas[2] = {};
  int32_t sizes[2] = {};
  receive_buffer_->LockSpace(reinterpret_cast<uint8_t**>(&areas[0].buf), &sizes[0],
                             reinterpret_cast<uint8_t**>(&areas[1].buf), &sizes[1]);
  if (sizes[0] + sizes[1] == 0) return -1;  // a full ring has no room to receive into
  areas[0].len = DWORD(sizes[0]);
  areas[1].len = DWORD(sizes[1]);
  receive_record_ = completion_record_t{};
  receive_record_.kind = completion_record_t::kReceive;
  receive_pending_ = true;
  DWORD received = 0, flags = 0;
  if (WSARecv(socket_, areas, 2, &received, &flags, &receive_record_.overlapped, nullptr) != 0 &&
      WSAGetLastError() != WSA_IO_PENDING) {
    receive_pending_ = false;
    receive_buffer_->Unlock();
  }
  return 0;
}

void CWSocket::complete_receive(DWORD bytes) {
  std::lock_guard hold(lock_);
  receive_pending_ = false;
  if (receive_buffer_ == nullptr) return;
  receive_buffer_->Unlock();
  receive_buffer_->Write(nullptr, int32_t(bytes));
  if (bytes > 0)
    chunks_.push_back(int32_t(bytes));
  else
    state_ &= ~kConnected;  // the peer has closed, or the receive failed
}

// The ring is the pending receive's until it completes, so it stays while one is pending.
void CWSocket::DropReceiveBuffer() {
  std::lock_guard hold(lock_);
  if (receive_pending_ || receive_buffer_ == nullptr) return;
  receive_buffer_->Unlock();
  receive_buffer_.reset();
}

int32_t CWSocket::GetPendingSize(bool all) {
  std::lock_guard hold(lock_);
  if (type_ != kStream || IsListening() || receive_buffer_ == nullptr || chunks_.empty()) return 0;
  return all ? std::accumulate(chunks_.begin(), chunks_.end(), 0) : chunks_.front();
}

// Only what the ring gave counts as read: a ring still held by a pending receive gives nothing.
int32_t CWSocket::ReadReceived(void* destination, int32_t n) {
  std::lock_guard hold(lock_);
  if (receive_buffer_ == nullptr || chunks_.empty()) return 0;
  const int32_t read = receive_buffer_->Read(destination, std::min(n, chunks_.front()));
  if (read <= 0) return 0;
  if (read == chunks_.front())
    chunks_.pop_front();
  else
    chunks_.front() -= read;
  return read;
}

// Every send goes from a copy the record owns: the caller's bytes may be gone before the send
// ends, when a waited send times out or an unwaited one returns at once.
int32_t CWSocket::post_send(const void* bytes, int32_t length,
                            std::shared_ptr<completion_wait_t> waiter, int32_t value) {
  auto* record = new completion_record_t;
  record->kind = completion_record_t::kSend;
  record->flags = completion_record_t::kOwnsData;
  record->data = new uint8_t[size_t(length)];
  std::memcpy(record->data, bytes, size_t(length));
  record->length = length;
  record->waiter = std::move(waiter);
  record->value = value;
  {
    std::lock_guard hold(lock_);
    sends_in_flight_.insert(record);
  }
  WSABUF buffer{DWORD(length), reinterpret_cast<char*>(record->data)};
  DWORD sent = 0;
  WSASend(socket_, &buffer, 1, &sent, 0, &record->overlapped, nullptr);
  return int32_t(sent);
}

int32_t CWSocket::Send(const void* bytes, int32_t length, int32_t timeoutMs) {
  if (!is_plain_stream() || length < 0 || (bytes == nullptr && length > 0)) return -1;
  if (timeoutMs == 0) return post_send(bytes, length, nullptr, 0);
  const auto waiter = std::make_shared<completion_wait_t>();
  post_send(bytes, length, waiter, 0);
  if (!waiter->done.Wait(uint32_t(timeoutMs))) return 0;
  return int32_t(waiter->bytes);
}

int32_t CWSocket::SendAsync(const void* bytes, int32_t length, int32_t value) {
  if (!is_plain_stream() || length < 0 || (bytes == nullptr && length > 0)) return -1;
  return post_send(bytes, length, nullptr, value);
}

void CWSocket::Complete(completion_record_t* record, DWORD bytes) {
  if (record == &receive_record_) {
    complete_receive(bytes);
    return;
  }
  if (record->kind == completion_record_t::kSend) {
    std::lock_guard hold(lock_);
    sends_in_flight_.erase(record);
  }
  if (record->waiter != nullptr) {
    record->waiter->bytes = bytes;
    record->waiter->done.Set();
  }
  delete[] record->data;
  delete record;
}

bool CWSocket::Listen(uint16_t port, SocketCallback callback, int32_t value,
                      LPCONDITIONPROC condition, ULONG_PTR conditionData) {
  if (IsListening() || Bind(port) != 0 || listen(socket_, 0x7fffffff) != 0) return false;
  callback_ = callback;
  callback_value_ = value;
  condition_ = condition;
  condition_data_ = conditionData;
  accept_thread_ = std::thread(AcceptConnections, this);
  return accept_thread_.joinable();
}

void CWSocket::SetCallback(SocketCallback callback, int32_t value) {
  callback_ = callback;
  callback_value_ = value;
}

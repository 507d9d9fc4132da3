/*
 * Keeps a queue of bytes in a ring that grows as it is written. Read and Write copy bytes and move
 * the positions, while LockData and LockSpace lend out the ring's own memory and keep the lock
 * until Unlock. One lock guards the ring: its owner may take it again, and another thread may
 * release it. While memory is lent, the owning thread's writes and reallocations are refused and
 * other threads wait.
 */
#include "online/queue_buf.h"

#include <algorithm>
#include <climits>
#include <cstring>

void CQueueBuf::hold_lock_t::lock() {
  std::unique_lock hold(mutex_);
  const std::thread::id self = std::this_thread::get_id();
  free_.wait(hold, [&] { return depth_ == 0 || owner_ == self; });
  owner_ = self;
  ++depth_;
}

// One level off, whichever thread asks: a hold is ended by the thread that saw its operation end.
void CQueueBuf::hold_lock_t::unlock() {
  std::lock_guard hold(mutex_);
  if (depth_ == 0 || --depth_ != 0) return;
  owner_ = {};
  free_.notify_all();
}

int32_t CQueueBuf::Write(const void* bytes, int32_t n) {
  std::lock_guard hold(lock_);
  // The subtraction tests for overflow without causing it. A null source is accepted: the
  // positions move and no bytes are copied, which claims space filled through LockSpace.
  if (locked_ != 0 || n < 0 || n > INT32_MAX - used_) return -1;
  // An empty capacity would never grow by doubling: it starts at what is asked.
  int64_t capacity = capacity_ > 0 ? capacity_ : std::max(used_ + n, 1);
  while (capacity < int64_t{used_} + n) capacity *= 2;
  // Capacity 16 with 10 bytes used and 30 more grows to 32, then 64. Doubling may pass the int32_t
  // range, hence 64 bits; the clamped value still holds used_ + n.
  capacity = std::min<int64_t>(capacity, INT32_MAX);
  if (capacity != capacity_) resize_held(int32_t(capacity), false);
  if (buffer_ == nullptr) buffer_ = std::make_unique<uint8_t[]>(size_t(capacity_));
  // With capacity 8, write_ 6 and 5 bytes, 2 go to the end and 3 to the start, leaving write_ at
  // 3.
  const int32_t first = std::min(n, capacity_ - write_);
  if (bytes != nullptr) {
    std::memcpy(buffer_.get() + write_, bytes, size_t(first));
    std::memcpy(buffer_.get(), static_cast<const uint8_t*>(bytes) + first, size_t(n - first));
  }
  write_ = n > first ? n - first : write_ + first;
  used_ += n;
  return n;
}

int32_t CQueueBuf::Read(void* destination, int32_t n) {
  std::lock_guard hold(lock_);
  if (buffer_ == nullptr || used_ == 0) return 0;
  if (locked_ != 0) return -1;
  // A negative count takes nothing, and a large one takes what there is. A null destination drops
  // the bytes.
  const int32_t take = std::clamp(n, 0, used_);
  const int32_t first = std::min(take, capacity_ - read_);
  if (destination != nullptr) {
    std::memcpy(destination, buffer_.get() + read_, size_t(first));
    std::memcpy(static_cast<uint8_t*>(destination) + first, buffer_.get(), size_t(take - first));
  }
  read_ = take > first ? take - first : read_ + first;
  used_ -= take;
  if (read_ == capacity_) {
    read_ = 0;
    // Both positions at the end mean an empty ring, so they return to the start together.
    if (write_ == capacity_) write_ = 0;
  }
  return take;
}

int32_t CQueueBuf::GetSize() {
  std::lock_guard hold(lock_);
  return used_;
}

int32_t CQueueBuf::Resize(int32_t capacity, bool force) {
  std::lock_guard hold(lock_);
  return resize_held(capacity, force);
}

int32_t CQueueBuf::resize_held(int32_t capacity, bool force) {
  if (capacity <= 0) return 0;
  // Without force, a ring with no memory just notes its capacity; the first Write allocates it.
  if (buffer_ == nullptr && !force) {
    capacity_ = capacity;
    return capacity;
  }
  if (locked_ != 0) return -1;
  auto ring = std::make_unique<uint8_t[]>(size_t(capacity));
  int32_t kept = 0;
  if (buffer_ != nullptr) {
    // Shrinking keeps the oldest bytes and drops the newest. The kept bytes are laid out from 0,
    // so the new ring starts unwrapped.
    kept = std::min(used_, capacity);
    const int32_t first = std::min(kept, capacity_ - read_);
    std::memcpy(ring.get(), buffer_.get() + read_, size_t(first));
    std::memcpy(ring.get() + first, buffer_.get(), size_t(kept - first));
  }
  buffer_ = std::move(ring);
  capacity_ = capacity;
  used_ = kept;
  read_ = 0;
  write_ = kept;
  return capacity;
}

// Keeps the level of the lock the caller took unless the ring is held already.
void CQueueBuf::hold() {
  // A second loan by the same thread gives its extra level back, so one Unlock ends both.
  if (locked_.exchange(1) != 0) lock_.unlock();
}

void CQueueBuf::LockData(uint8_t** first, int32_t* firstSize, uint8_t** second,
                         int32_t* secondSize) {
  *first = *second = nullptr;
  *firstSize = *secondSize = 0;
  lock_.lock();
  // An empty ring lends nothing and leaves the lock free. Otherwise the lock stays taken on
  // return, and the positions do not move.
  if (buffer_ == nullptr || used_ == 0) {
    lock_.unlock();
    return;
  }
  hold();
  *first = buffer_.get() + read_;
  if (!wraps()) {
    *firstSize = used_;
    return;
  }
  *firstSize = capacity_ - read_;
  *second = buffer_.get();
  *secondSize = write_;
}

void CQueueBuf::Unlock() {
  // The exchange lets one of several Unlock calls release the level.
  if (locked_.exchange(0) != 0) lock_.unlock();
}

void CQueueBuf::LockSpace(uint8_t** first, int32_t* firstSize, uint8_t** second,
                          int32_t* secondSize) {
  *first = *second = nullptr;
  *firstSize = *secondSize = 0;
  lock_.lock();
  if (buffer_ == nullptr || used_ == capacity_) {
    lock_.unlock();
    return;
  }
  hold();
  if (wraps()) {
    *first = buffer_.get() + write_;
    *firstSize = read_ - write_;
    return;
  }
  // With write_ at the very end there is no first area, and the free space before read_ comes as
  // the second.
  if (write_ < capacity_) {
    *first = buffer_.get() + write_;
    *firstSize = capacity_ - write_;
  }
  if (read_ > 0) {
    *second = buffer_.get();
    *secondSize = read_;
  }
}

// `CQueueBuf`: a ring of bytes with its own lock, into which overlapped receives are placed. A
// caller may hold the ring (its held bytes or its free space) across an operation that another
// thread ends with `Unlock`.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class CQueueBuf {
 public:
  explicit CQueueBuf(int32_t capacity = 0) : capacity_(capacity < 0 ? 0 : capacity) {}
  virtual ~CQueueBuf() = default;
  CQueueBuf(const CQueueBuf&) = delete;
  CQueueBuf& operator=(const CQueueBuf&) = delete;

  // Stores n bytes (with `bytes` null only the write position moves), growing the ring as needed;
  // the count stored, or -1 while the ring is held or for a count it cannot hold.
  virtual int32_t Write(const void* bytes, int32_t n);
  // Takes up to n bytes (into `destination` unless null); the count taken, 0 when empty, -1 while
  // the ring is held.
  virtual int32_t Read(void* destination, int32_t n);
  virtual int32_t GetSize();
  // The new capacity, keeping the oldest bytes that fit; -1 while the ring is held.
  virtual int32_t Resize(int32_t capacity, bool force);
  // Holds the ring and reports its held bytes as one or two areas; all 0 (nothing held) when empty.
  virtual void LockData(uint8_t** first, int32_t* firstSize, uint8_t** second, int32_t* secondSize);
  // Ends a hold, from any thread.
  virtual void Unlock();
  // Holds the ring and reports its free space as one or two areas; all 0 (nothing held) when full.
  virtual void LockSpace(uint8_t** first, int32_t* firstSize, uint8_t** second,
                         int32_t* secondSize);

  int32_t capacity() const { return capacity_; }

 private:
  // The ring's lock: recursive for its owner, and released by whichever thread ends a hold.
  class hold_lock_t {
   public:
    void lock();
    void unlock();

   private:
    std::mutex mutex_;
    std::condition_variable free_;
    std::thread::id owner_;
    int depth_ = 0;
  };

  int32_t resize_held(int32_t capacity, bool force);
  bool wraps() const { return read_ + used_ > capacity_; }
  void hold();

  int32_t capacity_;
  int32_t used_ = 0;
  std::unique_ptr<uint8_t[]> buffer_;
  int32_t read_ = 0;  // offsets into the ring; each may stand at its end
  int32_t write_ = 0;
  hold_lock_t lock_;
  std::atomic<int32_t> locked_ = 0;
};

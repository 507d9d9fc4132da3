// One raw deflate or inflate state with an output buffer and a pending-input buffer, fed in pieces
// and drained into the caller's buffers.
#pragma once

#include <cstdint>
#include <vector>

#include <zlib.h>

class ZStream {
 public:
  enum Mode { kNone = 0, kDeflate = 1, kInflate = 2 };

  ZStream() = default;
  ~ZStream();
  ZStream(const ZStream&) = delete;
  ZStream& operator=(const ZStream&) = delete;

  void Init(int outputSize = -1);  // -1 means 32768 bytes
  int Reset();
  void StartInflate();
  // Runs the codec on the input; -5 when input is still pending, else zlib's code.
  int Feed(const void* data, uint32_t length);
  // Runs the codec once with finish; every later call keeps finishing.
  int Finish();
  // Hands out produced output, then lets the codec write into the destination; 0 when drained.
  uint32_t ReadOut(void* destination, uint32_t length);
  void Free();

  const char* Message() const { return stream_.msg; }

 private:
  int RunCodec(int flush);
  int RunCodecOnce(int flush);
  void EndCodec();
  void DropConsumedPending();
  void PointOutputAtBuffer();

  Mode mode_ = kNone;
  bool codecStarted_ = false;  // Reset sets deflate mode without starting a deflater
  z_stream stream_{};
  int flush_ = Z_NO_FLUSH;
  // Input the codec has not consumed; while non-empty the codec's input points into it.
  std::vector<unsigned char> pending_;
  std::vector<unsigned char> output_;
  uint32_t produced_ = 0;
};

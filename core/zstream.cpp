// `ZStream`: one raw deflate or inflate state fed in pieces; input the codec cannot take yet waits
// in the pending buffer, output waits in the output buffer until `ReadOut` hands it on.
#include "core/zstream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kDefaultOutputSize = 32768;
constexpr char kNotStartedMessage[] = "Call deflate/inflate first.";

}  // namespace

ZStream::~ZStream() { EndCodec(); }

void ZStream::Init(int outputSize) {
  EndCodec();
  mode_ = kNone;
  stream_ = z_stream{};
  flush_ = Z_NO_FLUSH;
  pending_.clear();
  output_.assign(outputSize < 0 ? kDefaultOutputSize : static_cast<uint32_t>(outputSize), 0);
  produced_ = 0;
  PointOutputAtBuffer();
}

int ZStream::Reset() {
  EndCodec();
  mode_ = kDeflate;
  stream_ = z_stream{};
  flush_ = Z_NO_FLUSH;
  pending_.clear();
  PointOutputAtBuffer();
  produced_ = 0;
  return 0;
}

void ZStream::StartInflate() {
  Reset();
  mode_ = kInflate;
  codecStarted_ = inflateInit2(&stream_, -15) == Z_OK;
}

int ZStream::Feed(const void* data, uint32_t length) {
  if (mode_ == kNone) {
    stream_.msg = const_cast<char*>(kNotStartedMessage);
    return -1;
  }
  const auto* bytes = static_cast<const unsigned char*>(data);
  DropConsumedPending();
  if (!pending_.empty()) {
    const int code = RunCodec(flush_);
    DropConsumedPending();
    if (!pending_.empty()) {
      try {
        if (length > 0) pending_.insert(pending_.end(), bytes, bytes + length);
      } catch (const std::bad_alloc&) {
        return Z_MEM_ERROR;
      }
      stream_.next_in = pending_.data();
      stream_.avail_in = static_cast<uInt>(pending_.size());
      return code == Z_OK ? Z_BUF_ERROR : code;
    }
  }

  stream_.next_in = const_cast<Bytef*>(bytes);
  stream_.avail_in = length;
  const int code = RunCodec(flush_);
  if (stream_.avail_in == 0) return code;
  try {
    pending_.assign(stream_.next_in, stream_.next_in + stream_.avail_in);
  } catch (const std::bad_alloc&) {
    // The caller's data is not ours to keep pointing at.
    stream_.next_in = nullptr;
    stream_.avail_in = 0;
    return Z_MEM_ERROR;
  }
  stream_.next_in = pending_.data();
  stream_.avail_in = static_cast<uInt>(pending_.size());
  return code == Z_OK ? Z_BUF_ERROR : code;
}

int ZStream::Finish() {
  if (mode_ == kNone) {
    stream_.msg = const_cast<char*>(kNotStartedMessage);
    return -1;
  }
  const int code = RunCodec(Z_FINISH);
  flush_ = Z_FINISH;
  return code;
}

uint32_t ZStream::ReadOut(void* destination, uint32_t length) {
  if (mode_ == kNone) {
    stream_.msg = const_cast<char*>(kNotStartedMessage);
    return static_cast<uint32_t>(-1);
  }
  auto* out = static_cast<unsigned char*>(destination);
  uint32_t count = 0;
  if (produced_ > 0) {
    count = std::min(length, produced_);
    if (count > 0) std::memcpy(out, stream_.next_out - produced_, count);
    produced_ -= count;
    if (produced_ > 0) return count;
  }
  if (count < length) {
    stream_.next_out = out + count;
    stream_.avail_out = length - count;
    const uInt before = stream_.avail_out;
    // The codec writes straight into the destination here, not into the output buffer.
    RunCodecOnce(flush_);
    count += before - stream_.avail_out;
    produced_ = 0;
  }
  PointOutputAtBuffer();
  return count;
}

void ZStream::Free() {
  DropConsumedPending();
  std::vector<unsigned char>().swap(output_);
  if (!pending_.empty()) {
    stream_.next_in = nullptr;
    stream_.avail_in = 0;
  }
  std::vector<unsigned char>().swap(pending_);
  produced_ = 0;
  PointOutputAtBuffer();
}

// Runs the codec once at the output window and counts what it wrote as produced.
int ZStream::RunCodec(int flush) {
  const uInt before = stream_.avail_out;
  const int code = RunCodecOnce(flush);
  produced_ += before - stream_.avail_out;
  return code;
}

int ZStream::RunCodecOnce(int flush) {
  if (!codecStarted_) return Z_STREAM_ERROR;
  return mode_ == kInflate ? inflate(&stream_, flush) : deflate(&stream_, flush);
}

void ZStream::EndCodec() {
  if (!codecStarted_) return;
  if (mode_ == kInflate) {
    inflateEnd(&stream_);
  } else {
    deflateEnd(&stream_);
  }
  codecStarted_ = false;
}

// Forgets the pending bytes the codec has consumed since it was pointed at the buffer.
void ZStream::DropConsumedPending() {
  if (pending_.empty()) return;
  const size_t consumed = pending_.size() - stream_.avail_in;
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(consumed));
  stream_.next_in = pending_.empty() ? nullptr : pending_.data();
  stream_.avail_in = static_cast<uInt>(pending_.size());
}

void ZStream::PointOutputAtBuffer() {
  stream_.next_out = output_.empty() ? nullptr : output_.data();
  stream_.avail_out = static_cast<uInt>(output_.size());
}

// The MPEG decoder over a reader of our own on the bytes in memory, so that the decoder knows
// where the data ends and finishes the last frame.
#include "platform/dsound/decode/mp3_decoder.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// The decoder gets a pointer to this as its opaque handle. It only views the bytes, so both it and
// they must outlive the decoder. `at` stays between 0 and the size, which keeps the subtraction in
// ReadSource from wrapping.
struct Source {
  std::span<const uint8_t> bytes;
  size_t at = 0;
};

mpg123_ssize_t ReadSource(void* handle, void* buffer, size_t count) {
  auto* source = static_cast<Source*>(handle);
  const size_t n = std::min(count, source->bytes.size() - source->at);
  // Zero tells the decoder that the data has ended. A request larger than what is left gets a
  // short read first.
  if (n == 0) return 0;
  std::memcpy(buffer, source->bytes.data() + source->at, n);
  source->at += n;
  return static_cast<mpg123_ssize_t>(n);
}

off_t SeekSource(void* handle, off_t offset, int whence) {
  auto* source = static_cast<Source*>(handle);
  const off_t size = static_cast<off_t>(source->bytes.size());
  off_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<off_t>(source->at);
  if (whence == SEEK_END) base = size;
  // The bounds are compared before anything is added, so no offset can overflow the sum. With 100
  // bytes and `at` 90, SEEK_CUR by 10 lands on 100, the end, while 11 returns -1 and leaves `at`
  // alone.
  if (offset < -base || offset > size - base) return -1;
  source->at = static_cast<size_t>(base + offset);
  return static_cast<off_t>(source->at);
}

struct HandleDeleter {
  void operator()(mpg123_handle* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
  }
};
using Mp3DecoderHandle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// Only 16-bit signed output, in whatever rate and channel count the stream has.
Mp3DecoderHandle OpenDecoder(Source* source) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { mpg123_init(); });
  int status = MPG123_OK;
  Mp3DecoderHandle handle(mpg123_new(nullptr, &status));
  if (!handle) return nullptr;
  mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // The handle starts out accepting many encodings. Clearing them and adding back only signed
  // 16-bit for each rate is what lets DecodeMp3 count two bytes a sample.
  mpg123_format_none(handle.get());
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i) {
    mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  // The reader has to be in place before mpg123_open_handle, which starts using it. There is no
  // cleanup callback, because the Source belongs to the caller.
  if (mpg123_replace_reader_handle(handle.get(), ReadSource, SeekSource, nullptr) != MPG123_OK)
    return nullptr;
  if (mpg123_open_handle(handle.get(), source) != MPG123_OK) return nullptr;
  return handle;
}

WAVEFORMATEX PcmFormat(long rate, int channels) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(channels);
  format.nSamplesPerSec = static_cast<DWORD>(rate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<WORD>(channels * 2);
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  return format;
}

}  // namespace

bool DecodeMp3(std::span<const uint8_t> bytes, size_t limit, WAVEFORMATEX* format,
               std::vector<uint8_t>* pcm, uint32_t* error) {
  // Declared before the handle and therefore destroyed after it: the decoder is closed while its
  // source still exists.
  Source source{bytes};
  Mp3DecoderHandle handle = OpenDecoder(&source);
  if (!handle) {
    *error = kConvertNoMemory;
    return false;
  }
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  std::vector<uint8_t> out;
  uint8_t block[16384];
  while (out.size() < limit) {
    size_t done = 0;
    const int status = mpg123_read(handle.get(), block, sizeof block, &done);
    // The decoder announces the format before the first samples, so this branch sets rate and
    // channels; `channels` is 0 until then.
    if (status == MPG123_NEW_FORMAT) {
      long newRate = 0;
      int newChannels = 0;
      mpg123_getformat(handle.get(), &newRate, &newChannels, &encoding);
      // A stream that changes its format part way is kept up to the change.
      if (channels != 0 && (newRate != rate || newChannels != channels)) break;
      rate = newRate;
      channels = newChannels;
      continue;
    }
    // Appended before the status is examined, since the read that reports the end can still
    // deliver samples.
    out.insert(out.end(), block, block + std::min(done, limit - out.size()));
    if (status != MPG123_OK) break;
  }
  // The limit can fall inside a frame: 10 bytes of stereo are cut to 8. Without a reported format
  // there is nothing to divide by, and the result is 0.
  const size_t whole = channels ? out.size() - out.size() % (channels * 2) : 0;
  if (whole == 0) {
    *error = kConvertNotPossible;
    return false;
  }
  out.resize(whole);
  *format = PcmFormat(rate, channels);
  *pcm = std::move(out);
  return true;
}

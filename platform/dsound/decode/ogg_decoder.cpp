// The Vorbis file decoder over four callbacks on the bytes in memory: read copies what is left,
// seek moves within the bytes (clamped to the end, never before the start), tell reports where.
#include "platform/dsound/decode/ogg_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

struct OggDecoderSource {
  std::span<const uint8_t> bytes;
  size_t at = 0;
};

// Follows fread: the result counts items, not bytes, and only whole items are copied. With 10
// bytes left and a size of 4 it copies 8 bytes and returns 2.
size_t OggDecoderReadSource(void* buffer, size_t size, size_t count, void* handle) {
  auto* source = static_cast<OggDecoderSource*>(handle);
  // Guards the division below.
  if (size == 0) return 0;
  const size_t n = std::min(count, (source->bytes.size() - source->at) / size);
  if (n == 0) return 0;
  std::memcpy(buffer, source->bytes.data() + source->at, n * size);
  source->at += n * size;
  return n;
}

int OggDecoderSeekSource(void* handle, ogg_int64_t offset, int whence) {
  auto* source = static_cast<OggDecoderSource*>(handle);
  const auto size = static_cast<ogg_int64_t>(source->bytes.size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(source->at);
  if (whence == SEEK_END) base = size;
  if (offset < -base) return -1;
  // Unlike SeekSource of the MPEG decoder, a target past the end succeeds and lands on the end:
  // from 90 of 100 bytes, SEEK_CUR by 20 gives 100. Comparing first avoids overflow in the
  // addition.
  source->at = static_cast<size_t>(offset > size - base ? size : base + offset);
  return 0;
}

// Nothing to release: the bytes belong to the caller and the source lives on its stack.
int CloseSource(void*) { return 0; }

// Together with a seek to the end, this is how the library learns the length of the stream.
long TellSource(void* handle) {
  return static_cast<long>(static_cast<OggDecoderSource*>(handle)->at);
}

WAVEFORMATEX OggDecoderPcmFormat(const vorbis_info& info) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(info.channels);
  format.nSamplesPerSec = static_cast<DWORD>(info.rate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<WORD>(info.channels * 2);
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  return format;
}

// Reads until the limit, the end or an error; a chained stream is kept up to its first change
// of rate or channels.
std::vector<uint8_t> ReadAll(OggVorbis_File& file, const vorbis_info& first, size_t limit) {
  std::vector<uint8_t> out;
  char block[16384];
  while (out.size() < limit) {
    int link = 0;
    // The arguments after the size ask for little-endian, 2-byte, signed samples, matching the
    // format record. `link` receives the section of a chained stream that the block came from.
    const long got = ov_read(&file, block, sizeof block, 0, 2, 1, &link);
    // Zero is the end and a negative number an error; either way the samples gathered so far are
    // kept.
    if (got <= 0) break;
    const vorbis_info* info = ov_info(&file, link);
    // Checked before the block is appended, so samples of another rate or channel count never get
    // into the output.
    if (!info || info->channels != first.channels || info->rate != first.rate) break;
    out.insert(out.end(), block,
               block + std::min<size_t>(static_cast<size_t>(got), limit - out.size()));
  }
  // Callers make sure that `first` has at least one channel, which keeps this divisor above zero.
  // It drops a frame that the limit cut in two.
  const size_t frame = static_cast<size_t>(first.channels) * 2;
  out.resize(out.size() - out.size() % frame);
  return out;
}

// Opens the file over the bytes; the decoder's open error (0 on success).
int OpenOgg(OggDecoderSource& source, OggVorbis_File& file) {
  // The library keeps the pointer to the source and calls back through it, so the source must stay
  // in place until ov_clear.
  const ov_callbacks callbacks{OggDecoderReadSource, OggDecoderSeekSource, CloseSource, TellSource};
  return ov_open_callbacks(&source, &file, nullptr, 0, callbacks);
}

}  // namespace

bool SizeOgg(std::span<const uint8_t> bytes, WAVEFORMATEX* format, uint64_t* pcmBytes, int* error) {
  OggDecoderSource source{bytes};
  OggVorbis_File file;
  *error = OpenOgg(source, file);
  // A failed open leaves nothing for ov_clear to release.
  if (*error != 0) return false;
  const vorbis_info* info = ov_info(&file, -1);
  // A negative error code is possible here when the length is unknown; the test for `frames > 0`
  // covers it.
  const ogg_int64_t frames = ov_pcm_total(&file, -1);
  const bool sized = info && info->channels > 0 && info->rate > 0 && frames > 0;
  if (sized) {
    *format = OggDecoderPcmFormat(*info);
    *pcmBytes = static_cast<uint64_t>(frames) * format->nBlockAlign;
  }
  ov_clear(&file);
  return sized;
}

bool DecodeOgg(std::span<const uint8_t> bytes, size_t limit, WAVEFORMATEX* format,
               std::vector<uint8_t>* pcm, int* error) {
  OggDecoderSource source{bytes};
  OggVorbis_File file;
  const int opened = OpenOgg(source, file);
  if (opened != 0) {
    *error = opened;
    return false;
  }
  *error = 0;
  const vorbis_info* info = ov_info(&file, -1);
  std::vector<uint8_t> out;
  // A stream without usable format skips the decoding and leaves `out` empty, which is then
  // reported as a failure with error 0.
  if (info && info->channels > 0 && info->rate > 0) out = ReadAll(file, *info, limit);
  const bool decoded = !out.empty();
  if (decoded) {
    *format = OggDecoderPcmFormat(*info);
    *pcm = std::move(out);
  }
  // `info` points into the file's own state, so the format is built from it before this call.
  ov_clear(&file);
  return decoded;
}

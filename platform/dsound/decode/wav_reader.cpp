// The chunk walk: "RIFF" <size> "WAVE", then chunks of id, 32-bit size and an even-padded body,
// where "fmt " must come before "data". The RIFF size is not trusted; the file's bytes decide.
#include "platform/dsound/decode/wav_reader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kChunkHeader = 8;
// The fields up to and including the bits per sample, which sit at offset 14 and take two bytes.
constexpr size_t kFmtMinimum = 16;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Put together byte by byte, so neither the host's byte order nor the alignment of `p` matters: 44
// AC 00 00 gives 0xAC44, or 44100.
uint32_t U32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
bool Is(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// The caller guarantees 16 bytes at `body`. The stored average byte rate at offset 8 is passed
// over and computed afresh below.
bool ReadFormat(const uint8_t* body, WAVEFORMATEX* format) {
  WAVEFORMATEX f{};
  f.wFormatTag = U16(body);
  f.nChannels = U16(body + 2);
  f.nSamplesPerSec = U32(body + 4);
  f.nBlockAlign = U16(body + 12);
  f.wBitsPerSample = U16(body + 14);
  if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
  if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
  if (f.nChannels < 1 || f.nChannels > 8 || f.nSamplesPerSec == 0) return false;
  if (f.nBlockAlign != f.nChannels * f.wBitsPerSample / 8) return false;
  f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
  *format = f;
  return true;
}

}  // namespace

bool ReadWavHeader(std::span<const uint8_t> bytes, WavHeader* header) {
  if (bytes.size() < 12 || !Is(bytes.data(), "RIFF") || !Is(bytes.data() + 8, "WAVE")) return false;
  WAVEFORMATEX format{};
  bool haveFormat = false;
  size_t at = 12;
  // `at` never exceeds the size, thanks to the check at the end of the loop, so this subtraction
  // cannot wrap.
  while (bytes.size() - at >= kChunkHeader) {
    const uint8_t* chunk = bytes.data() + at;
    const uint32_t size = U32(chunk + 4);
    const size_t body = at + kChunkHeader;
    // Handled before the size check below, so that a prefix of a file, or one cut short in its
    // samples, still yields its header.
    if (Is(chunk, "data")) {
      if (!haveFormat) return false;
      *header = WavHeader{format, body, size};
      return true;
    }
    if (size > bytes.size() - body) return false;
    if (Is(chunk, "fmt ")) {
      if (size < kFmtMinimum || !ReadFormat(bytes.data() + body, &format)) return false;
      haveFormat = true;
    }
    // Bodies are padded to an even length: one of 5 bytes takes up 6.
    at = body + size + (size & 1);
    if (at > bytes.size()) return false;
  }
  return false;
}

bool DecodeWav(std::span<const uint8_t> bytes, WAVEFORMATEX* format, std::vector<uint8_t>* pcm) {
  WavHeader header{};
  if (!ReadWavHeader(bytes, &header)) return false;
  const size_t held = std::min<size_t>(header.dataSize, bytes.size() - header.dataOffset);
  // ReadFormat accepted the block align, so it is at least 1. With 1003 bytes held and 4-byte
  // frames, 1000 are kept.
  const size_t whole = held - held % header.format.nBlockAlign;
  if (whole == 0) return false;
  const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(header.dataOffset);
  pcm->assign(begin, begin + static_cast<std::ptrdiff_t>(whole));
  *format = header.format;
  return true;
}

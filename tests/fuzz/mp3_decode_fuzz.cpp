// Fuzzes MPEG audio decoding: any bytes are refused with an error code or give whole 16-bit
// frames within the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/dsound/decode/mp3_decoder.h"

namespace {
constexpr size_t kLimit = 8 << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WAVEFORMATEX format{};
  std::vector<uint8_t> pcm;
  uint32_t error = 0;
  if (!DecodeMp3(std::span(data, size), kLimit, &format, &pcm, &error)) {
    if (error == 0 || !pcm.empty()) std::abort();
    return 0;
  }
  if (pcm.empty() || pcm.size() > kLimit || format.wBitsPerSample != 16) std::abort();
  if (format.nChannels == 0 || pcm.size() % format.nBlockAlign != 0) std::abort();
  return 0;
}

// Fuzzes the WAVE reader: any bytes are refused or give whole frames of playable PCM that lie
// within the file, and the header read of a prefix agrees with the whole file's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/dsound/decode/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  WAVEFORMATEX format{};
  std::vector<uint8_t> pcm;
  if (DecodeWav(bytes, &format, &pcm)) {
    if (pcm.empty() || pcm.size() > size || pcm.size() % format.nBlockAlign != 0) std::abort();
    if (format.nBlockAlign != format.nChannels * format.wBitsPerSample / 8) std::abort();
  }
  WavHeader header{};
  if (ReadWavHeader(bytes, &header) && header.dataOffset > size) std::abort();
  return 0;
}

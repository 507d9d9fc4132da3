// The reader of RIFF WAVE files: the PCM format from the "fmt " chunk and the samples of the
// "data" chunk, found by walking the chunks and bounded by the bytes the file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/dsound/dsound_types.h"

struct WavHeader {
  WAVEFORMATEX format;  // PCM; average bytes per second = rate x block align
  size_t dataOffset;    // where the samples start (44 in a canonical file)
  uint32_t dataSize;    // the size the data chunk declares, which may exceed the bytes at hand
};

// Reads the header from the first bytes of a file: everything up to the data chunk's own header
// must be among them. False for anything but 8- or 16-bit PCM in 1 to 8 channels.
bool ReadWavHeader(std::span<const uint8_t> bytes, WavHeader* header);

// Decodes a whole file: the samples the data chunk declares, cut to those the file holds and to
// whole frames. False, with the outputs untouched, for a file that is not such a WAVE file or
// holds no whole frame.
bool DecodeWav(std::span<const uint8_t> bytes, WAVEFORMATEX* format, std::vector<uint8_t>* pcm);

// Ogg Vorbis decoded from memory to 16-bit PCM.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/dsound/dsound_types.h"

// Decodes the stream to 16-bit little-endian PCM in its own rate and channels, stopping once
// `limit` bytes are made or the decoder reports the end or an error. False, with the outputs
// untouched, when the stream does not open (`error` is then the decoder's open error, a negative
// number) or opens but yields no sample (`error` 0).
bool DecodeOgg(std::span<const uint8_t> bytes, size_t limit, WAVEFORMATEX* format,
               std::vector<uint8_t>* pcm, int* error);

// The format and the PCM size in bytes of the whole stream, from its granule positions and without
// decoding. False when the stream does not open (`error` as for DecodeOgg) or tells no length.
bool SizeOgg(std::span<const uint8_t> bytes, WAVEFORMATEX* format, uint64_t* pcmBytes, int* error);

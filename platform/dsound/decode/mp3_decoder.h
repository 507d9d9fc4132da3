// MPEG audio (layer 3 and its older layers) decoded from memory to 16-bit PCM.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/dsound/dsound_types.h"

// Error codes of the conversion, numbered as the sound library's log texts expect them.
inline constexpr uint32_t kConvertError = 1;          // unspecified error
inline constexpr uint32_t kConvertNoMemory = 7;       // memory allocation error
inline constexpr uint32_t kConvertNotPossible = 512;  // the operation cannot be performed

// Decodes the stream to 16-bit PCM in the stream's own rate and channels, stopping once `limit`
// bytes are made. Tags before and after the frames are skipped. False, with `error` set and the
// outputs untouched, when no frame decodes.
bool DecodeMp3(std::span<const uint8_t> bytes, size_t limit, WAVEFORMATEX* format,
               std::vector<uint8_t>* pcm, uint32_t* error);

// Whole sound files (canonical WAVE, MPEG audio, Ogg Vorbis) decoded into PCM for a static buffer,
// with the gain the caller asks for.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dsound/dsound_types.h"

// Reads the file (packs and disk) and decodes it. With `pcm` null only the size is wanted and only
// the header is read. A non-zero `length` limits the read to length + 44 bytes and makes the result
// exactly `length` bytes, cut or padded with silence. Returns the PCM size in bytes, 0 on failure.
uint32_t DecodeSoundFile(const char* fileName, WAVEFORMATEX* format, std::vector<uint8_t>* pcm,
                         uint32_t length, float gain);

// Multiplies every sample by the gain: 16-bit samples clamped to their range, 8-bit samples taken
// around their silence of 128.
void ApplyGain(const WAVEFORMATEX& format, std::vector<uint8_t>* pcm, float gain);

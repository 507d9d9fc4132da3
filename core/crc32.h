// The checksum of save files and the walk-mesh check: CRC-32 over the reflected polynomial
// 0xEDB88320, started at all ones and returned without the final inversion.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t Crc32(const void* data, size_t length);

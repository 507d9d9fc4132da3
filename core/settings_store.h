// The game's settings store: values under the current user's product key, optionally in a
// section ("main", "config", "custom", "voice"). Every call opens and closes its key; failures
// return false and change nothing.
#pragma once

#include <cstdint>

// Reads a value whole into the buffer (its type is not checked) and reports its size. Fails when
// the key or value is missing or the value is larger than the buffer. A buffer of exactly 4 bytes
// is a 32-bit setting: it reads only a value of exactly 4 bytes, so a shorter one keeps the default.
bool RegReadValue(const char* section, const char* name, void* buffer, uint32_t bufferSize,
                  uint32_t* bytesRead = nullptr);

// The size in bytes of a value of section "config"; 0 when absent.
uint32_t RegValueSize(const char* name);

// Creates the key when missing and writes the value. A size of 0 means: the string length plus 1
// for REG_SZ, 4 for REG_DWORD, up to and including the first pair of zero bytes for REG_MULTI_SZ.
// A section or name the store cannot keep unchanged (bytes that are no CP932 text, control
// characters) is refused with a log line.
bool RegWriteValue(const char* section, const char* name, uint32_t type, const void* data,
                   uint32_t size);

// Creates the key when missing and writes a REG_DWORD.
bool RegWriteDword(const char* section, const char* name, uint32_t value);

// Deletes a value of section "main".
bool RegDeleteMainValue(const char* name);

// Pictures decoded on a worker before the texture loads that need them: at start the worker reads
// and decodes the files the last start's first frame loaded, while the main thread makes the device;
// a load of the same bytes takes the decoded picture instead of decoding them again.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "platform/d3dx/d3dx_image.h"

// Starts the worker: for each index below `count` it reads the file with `read` (false: skipped)
// and decodes it, in order. The reader runs on the worker and must not log. Nothing happens while
// an earlier worker still runs.
void StartDecodingAhead(size_t count, std::function<bool(size_t, std::vector<uint8_t>*)> read);

// The picture decoded ahead from exactly these bytes, once; waits while the worker decodes it.
// False when none was (then the caller decodes the bytes itself); `*decoded` is what decoding them
// returned.
bool TakeDecodedAhead(std::span<const uint8_t> bytes, DecodedImage* image, bool* decoded);

// The worker reads nothing more, and the pictures not taken are freed.
void DropDecodedAhead();

// Drops what is left and waits for the worker to end.
void StopDecodingAhead();

// Thumbnail files beside the save files: "saveNNN.bmp", a 256 x 144 BMP with its check chunk.
#pragma once

#include <cstdint>
#include <string>

#include "core/path_table.h"

class D3DTexture;

// Writes the slot's thumbnail from the texture: 0 when written, 2 when not (the file deleted).
int32_t SaveThumbnail(D3DTexture* texture, int32_t slot, const std::string& text);

// Writes the BMP with a chunk for the slot and text inserted; on failure the file is deleted.
bool WriteThumbnailFile(const std::string& text, const std::string& path, int32_t slot,
                        const uint8_t* bmp, size_t size);

// Reads the slot's thumbnail under the key: 0 with a texture (only while the device exists) and
// the plain text; 1 otherwise, the text emptied unless the chunk checked.
int32_t LoadThumbnail(PathKey key, int32_t slot, D3DTexture** texture, std::string* text);

// Deletes the slot's thumbnail; a missing file counts as deleted.
bool DeleteSlotThumbnail(int32_t slot);

// Gives the thumbnail of the expected slot to the new slot. A missing file is true with nothing
// done; an unreadable or too short one false; one that does not check, or whose renumbered bytes
// cannot be written, is deleted (true), so that the copy simply has no picture.
bool RenumberThumbnail(const std::string& path, int32_t newSlot, int32_t expectedSlot);

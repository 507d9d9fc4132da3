// Save files on disk: one "ZF" block holding the save image, written whole through a new file.
#pragma once

#include <string>

#include "saveload/save_image.h"

// Reads and decompresses the file; false (the save emptied) when it is missing, is no "ZF" block
// of version 1 (logged), does not decompress to a non-empty image, or the image is damaged. The
// save's own version is the caller's to judge.
bool ReadSaveFile(const std::string& path, SaveData* save);

// The same for the bytes of a file already read.
bool ParseSaveFile(const uint8_t* file, size_t size, SaveData* save);

// Compresses the image at the default level and writes it as the whole file (folders made, the
// old file replaced only by a complete new one). True when written.
bool WriteSaveFile(const std::string& path, const SaveData& save);

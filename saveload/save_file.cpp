// Save files: the image in a "ZF" block, read and written whole.
#include "saveload/save_file.h"

#include <zlib.h>

#include <cstdint>

#include "core/log.h"
#include "core/whole_file.h"
#include "core/zblock.h"

bool ReadSaveFile(const std::string& path, SaveData* save) {
  *save = SaveData{};
  uint32_t fileSize = 0;
  const FileBlock file = ReadWholeFile(0, path.c_str(), &fileSize);
  if (!file) return false;
  if (!IsZfBlock(file.get(), fileSize)) {
    LogPrintf("%s:%s: error. not a save file: %s", "saveload", "ReadSaveFile", path.c_str());
    return false;
  }
  return ParseSaveFile(file.get(), fileSize, save);
}

bool ParseSaveFile(const uint8_t* file, size_t size, SaveData* save) {
  *save = SaveData{};
  if (size > UINT32_MAX || !IsZfBlock(file, static_cast<uint32_t>(size))) return false;
  uint32_t imageSize = 0;
  const FileBlock image = InflateBlock(file, static_cast<uint32_t>(size), &imageSize);
  if (!image || imageSize == 0) return false;
  return ParseSaveImage(image.get(), imageSize, save);
}

bool WriteSaveFile(const std::string& path, const SaveData& save) {
  if (path.empty()) return false;
  const std::vector<uint8_t> image = BuildSaveImage(save);
  uint32_t blockSize = 0;
  const FileBlock block = DeflateBlock(Z_DEFAULT_COMPRESSION, image.data(),
                                       static_cast<uint32_t>(image.size()), &blockSize);
  return block && WriteWholeFile(path.c_str(), block.get(), blockSize);
}

// Thumbnail files: encoded from the scenario's thumbnail texture, checked by their chunk when
// read, renumbered when a save moves to another slot.
#include "saveload/thumbnail_files.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "core/whole_file.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_buffer.h"
#include "platform/d3dx/d3dx_tex.h"
#include "platform/fs/file.h"
#include "saveload/save_file_ops.h"
#include "saveload/slot_files.h"
#include "saveload/thumbnail_chunk.h"
#include "saveload/thumbnail_text.h"

namespace {

// The file's bytes; none, without a log line, when it is missing. Thumbnails lie in the save
// folders on disk, never in a pack: the file is opened once, as a look-up of a path reads its
// folder, and read straight into the bytes returned.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
  platform::File file;
  std::vector<uint8_t> bytes;
  if (!file.Open(path, platform::File::Access::Read, platform::File::Disposition::OpenExisting,
                 platform::File::Hint::Sequential) ||
      !ReadOpenedWholeFile(file, &bytes)) {
    return std::nullopt;
  }
  return bytes;
}

// The texture as a BMP in memory; empty when it cannot be encoded.
std::vector<uint8_t> EncodeBmp(D3DTexture* texture) {
  if (texture == nullptr || texture->texture == nullptr) return {};
  ID3DXBuffer* buffer = nullptr;
  if (FAILED(D3DXSaveTextureToFileInMemory(&buffer, D3DXIFF_BMP, texture->texture, nullptr)) ||
      buffer == nullptr) {
    return {};
  }
  const auto* bytes = static_cast<const uint8_t*>(buffer->GetBufferPointer());
  std::vector<uint8_t> bmp(bytes, bytes + buffer->GetBufferSize());
  buffer->Release();
  return bmp;
}

}  // namespace

int32_t SaveThumbnail(D3DTexture* texture, int32_t slot, const std::string& text) {
  constexpr int32_t kWritten = 0;
  constexpr int32_t kNotWritten = 2;
  const std::string path = SlotThumbnailPath(slot);
  platform::SetFileAttributes(path, platform::kAttributeNormal);
  const std::vector<uint8_t> bmp = EncodeBmp(texture);
  if (bmp.empty()) {
    DeleteFileRetry(path);
    return kNotWritten;
  }
  return WriteThumbnailFile(text, path, slot, bmp.data(), bmp.size()) ? kWritten : kNotWritten;
}

bool WriteThumbnailFile(const std::string& text, const std::string& path, int32_t slot,
                        const uint8_t* bmp, size_t size) {
  if (path.empty()) return false;
  const std::vector<uint8_t> file =
      InsertThumbnailChunk(bmp, size, static_cast<uint32_t>(slot), text);
  if (!file.empty() &&
      WriteWholeFile(path.c_str(), file.data(), static_cast<uint32_t>(file.size()))) {
    return true;
  }
  DeleteFileRetry(path);
  return false;
}

int32_t LoadThumbnail(PathKey key, int32_t slot, D3DTexture** texture, std::string* text) {
  constexpr int32_t kLoaded = 0;
  constexpr int32_t kNotLoaded = 1;
  if (texture != nullptr) *texture = nullptr;
  text->clear();
  const std::optional<std::vector<uint8_t>> file = ReadFileBytes(SlotFileName(key, slot, ".bmp"));
  if (!file) return kNotLoaded;
  std::optional<ThumbnailContents> contents =
      ExtractThumbnail(file->data(), file->size(), static_cast<uint32_t>(slot));
  if (!contents) return kNotLoaded;
  *text = ThumbnailPlainText(contents->text);
  if (texture == nullptr || D3DDevice() == nullptr) return kNotLoaded;
  const bool made = SUCCEEDED(D3D_LoadTextureFromMemory(
      contents->bmp.data(), static_cast<uint32_t>(contents->bmp.size()), texture));
  return made ? kLoaded : kNotLoaded;
}

bool DeleteSlotThumbnail(int32_t slot) { return DeleteFileRetry(SlotThumbnailPath(slot)) == 0; }

bool RenumberThumbnail(const std::string& path, int32_t newSlot, int32_t expectedSlot) {
  platform::FileFacts facts;
  if (!platform::GetFileFacts(path, &facts)) return true;
  std::optional<std::vector<uint8_t>> file = ReadFileBytes(path);
  if (!file || file->size() <= kSmallestBmp) return false;
  // A picture that cannot be renumbered, or rewritten, is dropped: the copy goes on without it.
  if (!RenumberThumbnailChunk(*file, static_cast<uint32_t>(expectedSlot),
                              static_cast<uint32_t>(newSlot)) ||
      !WriteWholeFile(path.c_str(), file->data(), static_cast<uint32_t>(file->size())))
    DeleteFileRetry(path);
  return true;
}

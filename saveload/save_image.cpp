// Building and parsing save images, every size checked against the bytes at hand.
#include "saveload/save_image.h"

#include <cstring>

#include "platform/fs/little_endian.h"
#include "platform/text/cp932.h"

namespace {

void AppendWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void CopyBounded(char* field, size_t fieldSize, std::string_view text) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t width = IsDBCSLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
    if (end + width > fieldSize - 1 || end + width > text.size()) break;
    end += width;
  }
  std::memset(field, 0, fieldSize);
  std::memcpy(field, text.data(), end);
}

// A field read from a file ends in a zero whatever the file held.
template <size_t N>
void TerminateField(char (&field)[N]) {
  field[N - 1] = '\0';
}

// The bytes [at, at + n) of the image, when they lie inside it.
bool Fits(size_t at, uint64_t n, size_t size) { return at <= size && n <= size - at; }

}  // namespace

SaveHeader EmptySlotHeader() {
  SaveHeader header;
  header.size = kSaveHeaderSize;
  header.version = kSaveVersion;
  return header;
}

template <size_t N>
void SetHeaderText(char (&field)[N], std::string_view text) {
  CopyBounded(field, N, text);
}
template void SetHeaderText<64>(char (&)[64], std::string_view);
template void SetHeaderText<32>(char (&)[32], std::string_view);

std::vector<uint8_t> BuildSaveImage(const SaveData& save) {
  std::vector<uint8_t> image(kSaveHeaderSize);
  std::memcpy(image.data(), &save.header, kSaveHeaderSize);
  image.reserve(kSaveHeaderSize + 8 + save.body.size() + save.replay.size());
  AppendWord(image, static_cast<uint32_t>(save.body.size()));
  image.insert(image.end(), save.body.begin(), save.body.end());
  AppendWord(image, static_cast<uint32_t>(save.replay.size()));
  image.insert(image.end(), save.replay.begin(), save.replay.end());
  const uint32_t total = static_cast<uint32_t>(image.size());
  std::memcpy(image.data(), &total, sizeof total);
  return image;
}

bool ParseSaveImage(const uint8_t* image, size_t size, SaveData* save) {
  *save = SaveData{};
  if (image == nullptr || !Fits(0, kSaveHeaderSize + 4, size)) return false;
  SaveData read;
  std::memcpy(&read.header, image, kSaveHeaderSize);
  TerminateField(read.header.label);
  TerminateField(read.header.script);
  TerminateField(read.header.title);
  size_t at = kSaveHeaderSize;
  const uint32_t bodySize = LittleEndianWord(image + at);
  at += 4;
  if (!Fits(at, bodySize, size)) return false;
  read.body.assign(image + at, image + at + bodySize);
  at += bodySize;
  if (read.header.version >= kFirstReplayVersion) {
    if (!Fits(at, 4, size)) return false;
    const uint32_t replaySize = LittleEndianWord(image + at);
    at += 4;
    if (!Fits(at, replaySize, size)) return false;
    read.replay.assign(image + at, image + at + replaySize);
  }
  *save = std::move(read);
  return true;
}

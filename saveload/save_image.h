// The save image inside a save file: a 136-byte header naming the save and where a load resumes,
// the body (script variables, guild blocks, player data) and the replay record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr uint32_t kSaveHeaderSize = 136;
inline constexpr uint32_t kSaveVersion = 3;
// From this version on an image carries a replay record after its body.
inline constexpr uint32_t kFirstReplayVersion = 2;
// The oldest version written, by either game; a save outside 1..3 is of a form this game never saw.
inline constexpr uint32_t kFirstSaveVersion = 1;

inline bool IsKnownSaveVersion(uint32_t version) {
  return version >= kFirstSaveVersion && version <= kSaveVersion;
}

struct SaveHeader {
  uint32_t size = 0;  // 136 in memory; the image size in a file
  uint32_t version = 0;
  char label[64] = {};   // what the player sees, Shift-JIS
  char script[32] = {};  // the script module a load resumes
  char title[32] = {};   // the label in it
};
static_assert(sizeof(SaveHeader) == kSaveHeaderSize);

// Where a block of the body starts and how long it is; kept in memory only.
struct SaveSection {
  uint32_t offset = 0;
  uint32_t size = 0;
};

struct SaveData {
  SaveHeader header;
  std::vector<uint8_t> body;
  std::vector<SaveSection> sections;
  std::vector<uint8_t> replay;
};

// The header of a slot nobody saved in: {136, 3} and empty texts.
SaveHeader EmptySlotHeader();

// Copies the text into a header field, cut on a character boundary so that it ends with its zero.
template <size_t N>
void SetHeaderText(char (&field)[N], std::string_view text);
// The text of a field, up to its zero or its end.
template <size_t N>
std::string_view HeaderText(const char (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n] != '\0') ++n;
  return std::string_view(field, n);
}

// Header, body size, body, replay size, replay; the first word is the size of the whole image.
std::vector<uint8_t> BuildSaveImage(const SaveData& save);

// Reads an image into header, body and replay record (the section list is emptied). False, with
// the save emptied, when the image is shorter than its header and body size, or when its body or
// replay record runs past its end: such a file is damaged. The header texts always end in a zero.
bool ParseSaveImage(const uint8_t* image, size_t size, SaveData* save);

// Interim bodies of the guild hall's services: no layout has been kept aside, there are no tables
// to reload, and saves carry the blocks of an empty guild, whose readers check a block's counts
// against its end and skip it.
#include "services/guild_hall.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace {

constexpr uint32_t kLayoutVersion = 1;
constexpr uint32_t kMapRecordSize = 172;
constexpr uint32_t kObjectRecordSize = 128;
constexpr uint32_t kSceneMagic = 0x12345678;
constexpr uint32_t kSceneVersion = 4;
constexpr size_t kCameraSetSize = 24;

std::vector<uint8_t>& NoBackupLayout() {
  static std::vector<uint8_t> layout;
  return layout;
}

void AppendWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A cursor over a block that never reads past its end; once it fails it stays failed.
class BlockReader {
 public:
  BlockReader(const uint8_t* at, const uint8_t* end) : at_(at), end_(end) {}
  uint32_t Word() {
    uint32_t value = 0;
    if (Skip(4)) std::memcpy(&value, at_ - 4, 4);
    return value;
  }
  bool Skip(uint64_t n) {
    if (at_ == nullptr || n > static_cast<uint64_t>(end_ - at_)) {
      Fail();
      return false;
    }
    at_ += n;
    return true;
  }
  void Fail() { at_ = nullptr; }
  const uint8_t* position() const { return at_; }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

// A map entry: its record length (172), the record, its objects.
void SkipMapEntries(BlockReader& reader, uint32_t maps) {
  for (uint32_t i = 0; i < maps && reader.position() != nullptr; ++i) {
    if (reader.Word() != kMapRecordSize) return reader.Fail();
    reader.Skip(kMapRecordSize);
    reader.Skip(static_cast<uint64_t>(reader.Word()) * kObjectRecordSize);
  }
}

bool SaveEmptyLayout(std::vector<uint8_t>& buffer) {
  AppendWord(buffer, kLayoutVersion);
  AppendWord(buffer, 0);  // current map tag
  AppendWord(buffer, 0);  // last map tag
  AppendWord(buffer, 0);  // maps
  AppendWord(buffer, 0);  // layout slots
  return true;
}

const uint8_t* SkipLayout(const uint8_t* at, const uint8_t* end) {
  BlockReader reader(at, end);
  const uint32_t version = reader.Word();
  reader.Skip(8);  // current and last map tags
  SkipMapEntries(reader, reader.Word());
  if (version >= 1) {
    const uint32_t slots = reader.Word();
    for (uint32_t i = 0; i < slots && reader.position() != nullptr; ++i)
      SkipMapEntries(reader, reader.Word());
  }
  return reader.position();
}

void SaveEmptyScene(std::vector<uint8_t>& buffer) {
  AppendWord(buffer, kSceneMagic);
  AppendWord(buffer, kSceneVersion);
  for (int i = 0; i < 3; ++i) AppendWord(buffer, 0);  // saved position
  uint32_t noSavedSpot = 0;
  const float largest = FLT_MAX;
  std::memcpy(&noSavedSpot, &largest, 4);
  AppendWord(buffer, noSavedSpot);
  buffer.resize(buffer.size() + 3 * kCameraSetSize + 4 + 16 + 4);  // cameras, flags, seeds, pairs
}

// Versions below 4 lack camera set 0, below 2 the seeds and pairs, 0 the flags; a version-2 block
// with pairs has 4 more bytes after them.
const uint8_t* SkipScene(const uint8_t* at, const uint8_t* end) {
  BlockReader reader(at, end);
  if (reader.Word() != kSceneMagic) return nullptr;
  const uint32_t version = reader.Word();
  reader.Skip(16 + (version >= 4 ? 3 : 2) * kCameraSetSize + (version >= 1 ? 4 : 0));
  if (version >= 2) {
    reader.Skip(16);
    const uint32_t pairs = reader.Word();
    reader.Skip(static_cast<uint64_t>(pairs) * 8 + (version == 2 && pairs > 0 ? 4 : 0));
  }
  return reader.position();
}

}  // namespace

guild_hall_services& GuildHallServices() {
  static guild_hall_services table{.GuildBackupLayout = NoBackupLayout,
                                   .ClearGuildBackup = [] { NoBackupLayout().clear(); },
                                   .ClearGuildMaps = [] {},
                                   .reload_guild_tables = [] {},
                                   .SaveGuildLayout = SaveEmptyLayout,
                                   .CheckGuildLayout = SkipLayout,
                                   .LoadGuildLayout = SkipLayout,
                                   .SaveGuildScene = SaveEmptyScene,
                                   .CheckGuildScene = SkipScene,
                                   .LoadGuildScene = SkipScene,
                                   .GetInfluence =
                                       [](double influences[5]) {
                                         std::fill_n(influences, 5, 0.0);
                                         return false;
                                       },
                                   .GetItemInf =
                                       [](uint32_t, double* influences, int32_t* size) {
                                         if (influences != nullptr) std::fill_n(influences, 5, 0.0);
                                         if (size != nullptr) std::fill_n(size, 2, 0);
                                         return false;
                                       },
                                   .GetAlchemyPer =
                                       [](uint32_t, double rates[2]) {
                                         std::fill_n(rates, 2, 0.0);
                                         return false;
                                       },
                                   .IsOwnHallBuilt = [] { return false; },
                                   .SetHeldItem = [](int32_t) { return false; }};
  return table;
}

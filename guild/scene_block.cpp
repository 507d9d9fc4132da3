// Writing and reading the guild scene block. The reader fills a copy of the guild's scene fields
// and the guild takes the copy only when the whole block lay inside the data.
#include "guild/scene_block.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/log.h"
#include "guild/guild_state.h"

namespace pellix {

namespace {

// The fields the block carries, as the guild holds them.
struct SceneFields {
  D3DXVECTOR3 savedSpot;
  float savedFacing;
  std::array<GuildCameraSet, 3> cameraSets;
  uint32_t flags;
  std::array<uint32_t, 4> seeds;
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
};

SceneFields FieldsOf(const GuildState& guild) {
  return {guild.savedSpot, guild.savedFacing, guild.cameraSets,
          guild.flags,     guild.seeds,       guild.pairs};
}

void AppendBytes(std::vector<uint8_t>& out, const void* bytes, size_t n) {
  const auto* first = static_cast<const uint8_t*>(bytes);
  out.insert(out.end(), first, first + n);
}

void SceneBlockAppendWord(std::vector<uint8_t>& out, uint32_t value) {
  AppendBytes(out, &value, 4);
}

// A cursor that never reads past its end; once it fails it stays failed.
class SceneBlockReader {
 public:
  SceneBlockReader(const uint8_t* at, const uint8_t* end) : at_(at), end_(end) {}
  bool Bytes(void* out, uint64_t n) {
    if (at_ == nullptr || n > Left()) return Fail();
    if (n != 0) std::memcpy(out, at_, n);
    at_ += n;
    return true;
  }
  bool Word(uint32_t* value) { return Bytes(value, 4); }
  bool Skip(uint64_t n) {
    if (at_ == nullptr || n > Left()) return Fail();
    at_ += n;
    return true;
  }
  uint64_t Left() const { return at_ != nullptr ? static_cast<uint64_t>(end_ - at_) : 0; }
  const uint8_t* position() const { return at_; }

 private:
  bool Fail() {
    at_ = nullptr;
    return false;
  }
  const uint8_t* at_;
  const uint8_t* end_;
};

// The pairs of a block of version 2 and later. A count is refused when the bytes left cannot
// hold it: the data decide, not the count.
bool ReadPairs(SceneBlockReader& reader, uint32_t version, SceneFields& fields) {
  uint32_t count = 0;
  if (!reader.Bytes(fields.seeds.data(), 16) || !reader.Word(&count)) return false;
  if (count > reader.Left() / 8) return false;
  fields.pairs.resize(count);
  if (!reader.Bytes(fields.pairs.data(), uint64_t{count} * 8)) return false;
  // A version-2 block with pairs carries 4 more bytes, and its pairs are not kept.
  if (version == 2 && count > 0) {
    fields.pairs.clear();
    return reader.Skip(4);
  }
  return true;
}

// The block after its magic into `fields`: the position after it, or null.
const uint8_t* ReadFields(SceneBlockReader& reader, SceneFields& fields) {
  uint32_t version = 0;
  if (!reader.Word(&version) || !reader.Bytes(&fields.savedSpot, 12) ||
      !reader.Bytes(&fields.savedFacing, 4))
    return nullptr;
  // Before version 4 the block has no set 0: it keeps its value.
  const size_t firstSet = version >= 4 ? 0 : 1;
  for (size_t set = firstSet; set < fields.cameraSets.size(); ++set) {
    if (!reader.Bytes(fields.cameraSets[set].data(), sizeof(GuildCameraSet))) return nullptr;
  }
  if (version >= 1 && !reader.Word(&fields.flags)) return nullptr;
  if (version >= 2 && !ReadPairs(reader, version, fields)) return nullptr;
  return reader.position();
}

enum class Magic { kBlock, kOther, kCut };

Magic ReadMagic(SceneBlockReader& reader) {
  uint32_t magic = 0;
  if (!reader.Word(&magic)) return Magic::kCut;
  return magic == kSceneBlockMagic ? Magic::kBlock : Magic::kOther;
}

// Reads the block at `at` into `fields`; `magic` tells what the first word was.
const uint8_t* ReadScene(const uint8_t* at, const uint8_t* end, SceneFields& fields, Magic& magic) {
  if (at == nullptr || end == nullptr || end < at) {
    magic = Magic::kCut;
    return nullptr;
  }
  SceneBlockReader reader(at, end);
  magic = ReadMagic(reader);
  if (magic == Magic::kOther) return at;
  const uint8_t* after = magic == Magic::kBlock ? ReadFields(reader, fields) : nullptr;
  if (after == nullptr) LogPrintf("error: %s: the data end inside the block.", "LoadGuildScene");
  return after;
}

bool IsFinite(const D3DXVECTOR3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const GuildCameraSet& set) {
  return std::all_of(set.begin(), set.end(), [](float value) { return std::isfinite(value); });
}

// A spot or a camera set that is not a number is none: the player would stand at NaN for the
// hall's life, and the next save would write it back.
void HoldSceneFields(SceneFields& fields) {
  if (!IsFinite(fields.savedSpot) || !std::isfinite(fields.savedFacing)) {
    if (fields.savedFacing != FLT_MAX)
      LogPrintf("error: %s: the saved spot is not finite.", "LoadGuildScene");
    fields.savedSpot = {0, 0, 0};
    fields.savedFacing = FLT_MAX;
  }
  for (size_t set = 0; set < fields.cameraSets.size(); ++set) {
    if (IsFinite(fields.cameraSets[set])) continue;
    LogPrintf("error: %s: camera set %zu is not finite.", "LoadGuildScene", set);
    fields.cameraSets[set] = {};
  }
}

}  // namespace

void SaveGuildScene(std::vector<uint8_t>& buffer) {
  const GuildState& guild = TheGuild();
  SceneBlockAppendWord(buffer, kSceneBlockMagic);
  SceneBlockAppendWord(buffer, kSceneBlockVersion);
  AppendBytes(buffer, &guild.savedSpot, 12);
  AppendBytes(buffer, &guild.savedFacing, 4);
  for (const GuildCameraSet& set : guild.cameraSets) AppendBytes(buffer, set.data(), sizeof set);
  SceneBlockAppendWord(buffer, guild.flags);
  AppendBytes(buffer, guild.seeds.data(), sizeof guild.seeds);
  SceneBlockAppendWord(buffer, static_cast<uint32_t>(guild.pairs.size()));
  for (const auto& [first, second] : guild.pairs) {
    SceneBlockAppendWord(buffer, first);
    SceneBlockAppendWord(buffer, second);
  }
}

const uint8_t* CheckGuildScene(const uint8_t* at, const uint8_t* end) {
  SceneFields scratch = FieldsOf(TheGuild());
  Magic magic;
  return ReadScene(at, end, scratch, magic);
}

const uint8_t* LoadGuildScene(const uint8_t* at, const uint8_t* end) {
  GuildState& guild = TheGuild();
  SceneFields fields = FieldsOf(guild);
  Magic magic;
  const uint8_t* after = ReadScene(at, end, fields, magic);
  if (magic == Magic::kOther) {
    guild.savedFacing = FLT_MAX;
    for (GuildCameraSet& set : guild.cameraSets) set[5] = 0.0f;
    return after;
  }
  if (after == nullptr) return nullptr;
  HoldSceneFields(fields);
  guild.savedSpot = fields.savedSpot;
  guild.savedFacing = fields.savedFacing;
  guild.cameraSets = fields.cameraSets;
  guild.flags = fields.flags;
  guild.seeds = fields.seeds;
  guild.pairs = std::move(fields.pairs);
  return after;
}

}  // namespace pellix

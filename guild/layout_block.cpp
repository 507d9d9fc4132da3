// Writing and reading the map entries, the layout block and the backup blob. Every count and
// length is checked against the bytes held, and a list is taken only when it is whole and
// consistent: a reader builds into a scratch list and the guild changes only on success.
#include "guild/layout_block.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "core/log.h"
#include "guild/guild_state.h"
#include "guild/housing_geometry.h"
#include "guild/housing_maps.h"

namespace pellix {

namespace {

// Turns the guild's maps into bytes and back. The Append functions and the Reader functions mirror
// each other field by field, so a change to one side needs the same change on the other. A save
// block wraps the maps with a version, two map tags and the layout slots, while a backup blob
// holds the maps alone. Loading reads, checks, drops objects off the grid and only then replaces
// the guild's state.
constexpr uint32_t kMapRecordSize = sizeof(MapRecord);
constexpr uint32_t kLayoutBlockHarvestable = 0x20;

// Writes the lowest byte first: 0x12345678 becomes 78 56 34 12.
void AppendWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The bytes of the struct are the stored form, so changing a field's size or place in MapRecord or
// ObjData changes the format.
template <typename Record>
void AppendRecord(std::vector<uint8_t>& out, const Record& record) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  out.insert(out.end(), bytes, bytes + sizeof record);
}

// A cursor that never reads past its end; once it fails it stays failed.
class Reader {
 public:
  Reader(const uint8_t* at, const uint8_t* end) : at_(at), end_(end) {}
  bool Word(uint32_t* value) { return Bytes(value, 4); }
  bool Bytes(void* out, uint64_t n) {
    // Comparing with the bytes left, instead of adding n to the cursor, keeps a huge n from
    // overflowing the pointer.
    if (at_ == nullptr || n > static_cast<uint64_t>(end_ - at_)) return Fail();
    // For zero bytes the target may be null, as the data of an empty vector can be, and memcpy
    // must not be given null.
    if (n != 0) std::memcpy(out, at_, n);
    at_ += n;
    return true;
  }
  uint64_t Left() const { return at_ != nullptr ? static_cast<uint64_t>(end_ - at_) : 0; }
  // A null cursor marks the failure: Left then gives 0, and every later read, even of zero bytes,
  // is refused.
  bool Fail() {
    at_ = nullptr;
    return false;
  }
  const uint8_t* position() const { return at_; }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

// Returns false so that a check can log and refuse in one statement.
bool Refuse(const char* why, int32_t number) {
  LogPrintf("error: %s: %s %d", "LoadGuildLayout", why, number);
  return false;
}

bool ReadMapEntry(Reader& reader, MapData& map) {
  uint32_t length = 0, objects = 0;
  if (!reader.Word(&length)) return Refuse("the data end inside a map entry.", 0);
  if (length != kMapRecordSize) return Refuse("map record length", static_cast<int32_t>(length));
  if (!reader.Bytes(&map.record, kMapRecordSize) || !reader.Word(&objects))
    return Refuse("the data end inside a map entry.", 0);
  // Dividing the bytes left avoids an overflowing product, and the check must come before the
  // resize so that a false count cannot ask for a huge allocation.
  if (objects > reader.Left() / sizeof(ObjData))
    return Refuse("object count beyond the data", static_cast<int32_t>(objects));
  map.objects.resize(objects);
  return reader.Bytes(map.objects.data(), uint64_t{objects} * sizeof(ObjData));
}

// The rules every list keeps: unique tags over maps and objects, parents and children among its
// objects, no cycle of parents, a direction of 0, 2, 4 or 6.
bool IsConsistent(MapList& maps) {
  std::set<int32_t> tags;
  std::map<int32_t, const ObjData*> objects;
  for (const MapData& map : maps) {
    if (!tags.insert(map.record.mapTag).second) return Refuse("duplicate tag", map.record.mapTag);
    for (const ObjData& object : map.objects) {
      // Tag 0 is refused because parentTag and childTags use 0 for "none".
      if (object.tag == 0 || !tags.insert(object.tag).second)
        return Refuse("duplicate tag", object.tag);
      if (object.direction < 0 || object.direction > 6 || object.direction % 2 != 0)
        return Refuse("direction", object.direction);
      objects[object.tag] = &object;
    }
  }
  // This needs a second pass, since a parent may stand later in the list than its child, or on
  // another map.
  for (const auto& [tag, object] : objects) {
    if (object->parentTag != 0 && objects.count(object->parentTag) == 0)
      return Refuse("parent is not present", object->parentTag);
    for (int32_t child : object->childTags) {
      if (child != 0 && objects.count(child) == 0) return Refuse("child is not present", child);
    }
  }
  // Every parent is present now: a chain longer than the objects runs in a circle.
  for (const auto& [tag, object] : objects) {
    // The tag test catches a circle that leads back to the start; the step count catches one the
    // start only leads into. With three objects where 1 has parent 2, and 2 and 3 are each other's
    // parent, the walk from 1 goes 2, 3, 2, 3 and is refused at step 3.
    int32_t up = object->parentTag;
    for (size_t steps = 0; up != 0; ++steps) {
      if (steps >= objects.size() || up == tag) return Refuse("parent cycle", tag);
      up = objects[up]->parentTag;
    }
  }
  // Harvest counts out of range are corrected, not refused, which is why the list is taken as
  // changeable.
  for (MapData& map : maps) {
    for (ObjData& object : map.objects)
      object.pendingHarvests = std::clamp(object.pendingHarvests, 0, kMostPendingHarvests);
  }
  return true;
}

bool ReadMapList(Reader& reader, MapList& maps) {
  uint32_t count = 0;
  if (!reader.Word(&count)) return Refuse("the data end before a map count.", 0);
  // Every entry takes at least its length, record and object count.
  if (count > reader.Left() / (kMapRecordSize + 8))
    return Refuse("map count beyond the data", static_cast<int32_t>(count));
  // The bound above keeps this allocation in proportion to the data: with 172-byte records an
  // entry takes at least 180 bytes, so 360 bytes left admit two maps at most.
  MapList read(count);
  for (MapData& map : read) {
    if (!ReadMapEntry(reader, map)) return reader.Fail();
  }
  // All bytes were read by now, so the reader has to be failed by hand to stop any further use of
  // it.
  if (!IsConsistent(read)) return reader.Fail();
  maps = std::move(read);
  return true;
}

// Counts only go down: with a limit of 5, 8 becomes 5 and 3 stays 3. Objects without a fixture row
// are left alone.
void LowerHarvests(MapList& maps, int32_t limit) {
  for (MapData& map : maps) {
    for (ObjData& object : map.objects) {
      const orvane::fixtureinf_t* fixture = FixtureOf(object.fixtureId);
      if (fixture != nullptr && (fixture->flags & kLayoutBlockHarvestable) != 0)
        object.pendingHarvests = std::min(object.pendingHarvests, limit);
    }
  }
}

}  // namespace

void AppendMaps(std::vector<uint8_t>& out, const MapList& maps) {
  AppendWord(out, static_cast<uint32_t>(maps.size()));
  for (const MapData& map : maps) {
    AppendWord(out, kMapRecordSize);
    AppendRecord(out, map.record);
    AppendWord(out, static_cast<uint32_t>(map.objects.size()));
    for (const ObjData& object : map.objects) AppendRecord(out, object);
  }
}

const uint8_t* ReadMaps(const uint8_t* at, const uint8_t* end, MapList& maps) {
  Reader reader(at, end);
  return ReadMapList(reader, maps) ? reader.position() : nullptr;
}

const uint8_t* ReadLayoutBlock(const uint8_t* at, const uint8_t* end, LayoutBlock& block) {
  // The reader takes the distance from start to end as unsigned, so a reversed range must be
  // stopped here.
  if (at == nullptr || end == nullptr || end < at) return nullptr;
  Reader reader(at, end);
  uint32_t version = 0, current = 0, last = 0, slots = 0;
  if (!reader.Word(&version) || !reader.Word(&current) || !reader.Word(&last)) {
    Refuse("the data end inside the block header.", 0);
    return nullptr;
  }
  LayoutBlock read;
  read.currentMapTag = static_cast<int32_t>(current);
  read.lastMapTag = static_cast<int32_t>(last);
  if (!ReadMapList(reader, read.maps)) return nullptr;
  // A version 0 block ends after its maps and gives no slots.
  if (version >= 1) {
    if (!reader.Word(&slots)) {
      Refuse("the data end before the slot count.", 0);
      return nullptr;
    }
    if (slots > reader.Left() / 4) {
      Refuse("slot count beyond the data", static_cast<int32_t>(slots));
      return nullptr;
    }
    read.slots.resize(slots);
    for (MapList& slot : read.slots) {
      if (!ReadMapList(reader, slot)) return nullptr;
    }
  }
  block = std::move(read);
  return reader.position();
}

bool SaveGuildLayout(std::vector<uint8_t>& buffer) {
  const GuildState& guild = TheGuild();
  AppendWord(buffer, kLayoutVersion);
  AppendWord(buffer, static_cast<uint32_t>(guild.currentMapTag));
  AppendWord(buffer, static_cast<uint32_t>(guild.lastMapTag));
  // While another player's room is visited, the save holds the player's own guild from the backup.
  MapList own;
  // An empty or unreadable backup makes this false, and the current maps are written instead.
  const bool visiting =
      !guild.backup.empty() &&
      ReadMaps(guild.backup.data(), guild.backup.data() + guild.backup.size(), own) != nullptr;
  AppendMaps(buffer, visiting ? own : guild.maps);
  AppendWord(buffer, static_cast<uint32_t>(guild.layoutSlots.size()));
  for (const MapList& slot : guild.layoutSlots) AppendMaps(buffer, slot);
  return true;
}

const uint8_t* CheckGuildLayout(const uint8_t* at, const uint8_t* end) {
  LayoutBlock scratch;
  return ReadLayoutBlock(at, end, scratch);
}

const uint8_t* LoadGuildLayout(const uint8_t* at, const uint8_t* end) {
  LayoutBlock block;
  const uint8_t* after = ReadLayoutBlock(at, end, block);
  if (after == nullptr) return nullptr;
  // Objects of the maps hold copies of the player's stock while those of the slots do not, hence
  // the two modes. Both run before the guild is touched.
  DropObjectsOffGrid(block.maps, RentedItems::kFromStock);
  for (MapList& slot : block.slots) DropObjectsOffGrid(slot, RentedItems::kNone);
  GuildState& guild = TheGuild();
  guild.maps = std::move(block.maps);
  guild.layoutSlots = std::move(block.slots);
  guild.currentMapTag = block.currentMapTag;
  guild.lastMapTag = block.lastMapTag;
  return after;
}

// Even a guild without maps adds the four bytes of its count.
bool BackupGuild(std::vector<uint8_t>& buffer) {
  AppendMaps(buffer, TheGuild().maps);
  return !buffer.empty();
}

// A negative limit leaves the harvests as stored. The new list replaces the guild's only after it
// is lowered and cleared of objects off the grid.
bool RestoreGuild(const uint8_t* blob, size_t size, int32_t limit, RentedItems items) {
  MapList maps;
  if (blob == nullptr || ReadMaps(blob, blob + size, maps) == nullptr) return false;
  if (limit >= 0) LowerHarvests(maps, limit);
  DropObjectsOffGrid(maps, items);
  TheGuild().maps = std::move(maps);
  return true;
}

}  // namespace pellix

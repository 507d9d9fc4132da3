// Storing, applying and checking layouts.
#include "guild/housing_layouts.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/log.h"
#include "core/whole_file.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "guild/guild_state.h"
#include "guild/housing_geometry.h"
#include "guild/housing_maps.h"
#include "guild/layout_block.h"

namespace pellix {

namespace {

using orvane::usual::BTLRENTAL_EQUIP;
using orvane::usual::BTLRENTAL_FIXTURE;

// Keeps layouts as copies of the guild's map list, in slots or files, and puts them back into the
// guild. A mode splits a list into the studio and the other maps: ApplyLayout takes one part from
// the layout and keeps the other part of the guild. CheckLayout compares the layout's needs with
// the user's stock and records what is lacking, but ApplyLayout does not call it and leaves out
// objects that the stock cannot supply.
MapList CopyWithout(int32_t excludedMapTag) {
  MapList copy;
  for (const MapData& map : TheGuild().maps) {
    if (map.record.mapTag != excludedMapTag) copy.push_back(map);
  }
  return copy;
}

// The maps a mode takes from a layout, or keeps of the guild.
bool Taken(const MapData& map, int32_t mode) {
  // Any mode other than kLayoutTakeStudio selects the maps that are not the studio.
  return mode == kLayoutTakeStudio ? map.record.mapTag == kStudioTag
                                   : map.record.mapTag != kStudioTag;
}

orvane::item_id ItemOf(int32_t fixtureId) {
  return orvane::item_id::from_bits(static_cast<uint32_t>(fixtureId));
}

bool IsTileFixture(int32_t fixtureId) {
  const orvane::fixtureinf_t* fixture = FixtureOf(fixtureId);
  return fixture != nullptr && fixture->placement == 4;
}

// Copies of each fixture on the given maps; a floor tile counts once.
std::map<int32_t, int32_t> CountByFixture(const MapList& maps,
                                          bool (*wanted)(const MapData&, int32_t), int32_t mode) {
  std::map<int32_t, int32_t> counts;
  for (const MapData& map : maps) {
    if (!wanted(map, mode)) continue;
    for (const ObjData& object : map.objects) ++counts[object.fixtureId];
  }
  for (auto& [fixture, count] : counts) {
    // Forty cells of the same tile need one copy, in step with ApplyLayout, which moves no tile to
    // rental.
    if (IsTileFixture(fixture)) count = std::min(count, 1);
  }
  return counts;
}

bool Kept(const MapData& map, int32_t mode) { return !Taken(map, mode); }

const MapData* FindIn(const MapList& maps, int32_t tag) {
  for (const MapData& map : maps) {
    // Tag 0 stands for no link, so it must not match a map.
    if (tag != 0 && map.record.mapTag == tag) return &map;
  }
  return nullptr;
}

// Gives new tags, not used anywhere in the list, to the objects of its first map, and renumbers
// their parent and child links to match.
void RenumberFirstMap(MapList& maps) {
  if (maps.empty()) return;
  std::set<int32_t> used;
  for (const MapData& map : maps) {
    // Map tags and object tags share one number space, so both are reserved.
    used.insert(map.record.mapTag);
    for (const ObjData& object : map.objects) used.insert(object.tag);
  }
  std::map<int32_t, int32_t> renamed;
  int32_t next = 1;
  for (ObjData& object : maps.front().objects) {
    while (used.count(next) != 0) ++next;
    // Old tags stay reserved too, so new and old numbers never meet: with 1, 2 and 5 in use, three
    // objects become 3, 4 and 6.
    used.insert(next);
    renamed[object.tag] = next;
  }
  const auto rename = [&renamed](int32_t& tag) {
    const auto found = renamed.find(tag);
    // A link to something outside this map has no entry and keeps its value.
    if (found != renamed.end()) tag = found->second;
  };
  for (ObjData& object : maps.front().objects) {
    rename(object.tag);
    rename(object.parentTag);
    for (int32_t& child : object.childTags) rename(child);
  }
}

}  // namespace

bool StoreLayoutSlot(int32_t slot, int32_t excludedMapTag) {
  if (slot < 0) return false;
  // Every slot up to the one named is kept and saved: a far slot number would grow every save.
  if (slot >= kLayoutSlotCount) {
    LogPrintf("error: %s: slot is beyond the layout slots. %d", "StoreLayoutSlot", slot);
    return false;
  }
  MapList copy = CopyWithout(excludedMapTag);
  // Checked before the slots are touched, so an empty copy leaves the slot's earlier layout in
  // place.
  if (copy.empty()) return false;
  std::vector<MapList>& slots = TheGuild().layoutSlots;
  // Storing to slot 3 of an empty list also creates slots 0 to 2 as empty ones.
  if (static_cast<size_t>(slot) >= slots.size()) slots.resize(static_cast<size_t>(slot) + 1);
  slots[static_cast<size_t>(slot)] = std::move(copy);
  return true;
}

bool SaveLayoutFile(const char* path, int32_t excludedMapTag) {
  std::vector<uint8_t> bytes;
  AppendMaps(bytes, CopyWithout(excludedMapTag));
  return WriteWholeFile(path, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool LoadLayoutFile(const char* path, MapList& list) {
  uint32_t size = 0;
  const FileBlock bytes = ReadWholeFile(0, path, &size);
  if (!bytes) return false;
  // Read into a local list, so a failed read leaves the caller's list unchanged.
  MapList read;
  if (ReadMaps(bytes.get(), bytes.get() + size, read) == nullptr) {
    LogPrintf("error: %s: %s", "LoadLayoutFile", path);
    return false;
  }
  DropObjectsOffGrid(read, RentedItems::kNone);
  list = std::move(read);
  return true;
}

bool ApplyLayout(const MapList& list, int32_t mode) {
  GuildState& guild = TheGuild();
  const std::shared_ptr<orvane::usual::user_t>& user = orvane::usual::current_user();
  // The maps replaced give their items back first: the layout's objects take them anew.
  MapList kept;
  for (const MapData& map : guild.maps) {
    if (Kept(map, mode)) {
      kept.push_back(map);
      continue;
    }
    for (const ObjData& object : map.objects) ReturnItem(object);
  }
  // Holds tags of both objects and maps that are left out, so links to either can be tested
  // against one set.
  std::set<int32_t> dropped;
  MapList result;
  for (const MapData& source : list) {
    if (!Taken(source, mode)) continue;
    if (dropped.count(source.record.mapTag) != 0) {
      // The objects of a skipped map count as dropped too, so links to them are cleared below.
      for (const ObjData& object : source.objects) dropped.insert(object.tag);
      continue;
    }
    MapData map{source.record, {}};
    for (ObjData object : source.objects) {
      const orvane::item_id item = ItemOf(object.fixtureId);
      // The stock is looked up afresh for each object, because earlier objects of this layout may
      // have taken copies.
      if (user->stock(item).count <= 0) {
        dropped.insert(object.tag);
        // An object that leads to another map takes that map's tag with it, along with the tag of
        // the map attached there.
        if (object.linkedMapTag != 0) dropped.insert(object.linkedMapTag);
        if (const MapData* linked = FindIn(list, object.linkedMapTag))
          dropped.insert(linked->record.attachedMapTag);
        continue;
      }
      if (!IsTileFixture(object.fixtureId)) user->move_to_rental(item, BTLRENTAL_FIXTURE, 1);
      if (dropped.count(object.parentTag) != 0) object.parentTag = 0;
      // Stored counts are not restored; otherwise applying a layout again would bring back
      // harvests already taken.
      object.pendingHarvests = 0;
      object.musicNo = 0;
      map.objects.push_back(object);
    }
    result.push_back(std::move(map));
  }
  // Children are cleaned in a second pass, since a child may be dropped after its parent was
  // copied.
  for (MapData& map : result) {
    for (ObjData& object : map.objects) {
      for (int32_t& child : object.childTags) {
        if (dropped.count(child) != 0) child = 0;
      }
    }
  }
  // Either way the studio's part comes first: the taken studio stays ahead of the kept maps, or
  // the kept studio goes ahead of the taken ones. RenumberFirstMap depends on this order.
  if (mode == kLayoutTakeStudio) {
    result.insert(result.end(), kept.begin(), kept.end());
  } else {
    result.insert(result.begin(), kept.begin(), kept.end());
  }
  // Kept and taken maps come from different lists and may use the same tags, so the first map is
  // renumbered once they are joined.
  RenumberFirstMap(result);
  guild.maps = std::move(result);
  return true;
}

bool CheckLayout(const MapList& list, int32_t mode) {
  const std::shared_ptr<orvane::usual::user_t>& user = orvane::usual::current_user();
  const std::map<int32_t, int32_t> needed = CountByFixture(list, Taken, mode);
  const std::map<int32_t, int32_t> placed = CountByFixture(TheGuild().maps, Kept, mode);
  bool enough = true;
  for (const auto& [fixture, count] : needed) {
    const orvane::item_id item = ItemOf(fixture);
    const orvane::usual::item_stock_t& stock = user->stock(item);
    // Copies on maps about to be replaced stay available, as ApplyLayout returns them first. With
    // a total of 5, 1 equipped and 2 on kept maps, 2 are available; a need of 3 records a lack of
    // 1.
    int32_t available = stock.total - stock.rentals[BTLRENTAL_EQUIP];
    const auto onKept = placed.find(fixture);
    if (!IsTileFixture(fixture) && onKept != placed.end()) available -= onKept->second;
    if (count <= available) continue;
    user->lacks[orvane::resolve_item(item)] += count - available;
    // The loop goes on after a shortage so that each lacking fixture is recorded.
    enough = false;
  }
  return enough;
}

}  // namespace pellix

// The map list of the guild state: tags, lookups, making maps and objects, removals.
#include "guild/housing_maps.h"

#include <algorithm>
#include <set>

#include "core/log.h"
#include "gamedata/guild_tables.h"
#include "gamedata/player/user.h"
#include "guild/guild_state.h"
#include "guild/housing_geometry.h"
#include "guild/housing_placement.h"
#include "guild/housing_queries.h"

namespace pellix {

namespace {

// Keeps the guild's maps and placed objects in one list and finds, makes and removes them by tag;
// maps and objects draw on the same numbers, and 0 means none. Records refer to each other by tag
// (parent and child, object and linked map, map and attached map), so creation fills these fields
// in and removal clears them. Removal with items given back runs in a fixed order: collect the
// tags, return the items while the objects still exist, then remove from the last tag to the
// first. Lookups return pointers into vectors, so look a record up again after the list has
// changed.
constexpr uint32_t kTakesChildren = 0x04;
constexpr uint32_t kStandsOnOthers = 0x08;

// Both maps and objects are searched because they share one range: a number held by an object is
// refused for a new map too.
bool TagInUse(const MapList& maps, int32_t tag) {
  for (const MapData& map : maps) {
    if (map.record.mapTag == tag) return true;
    for (const ObjData& object : map.objects) {
      if (object.tag == tag) return true;
    }
  }
  return false;
}

const orvane::gldmapinf_t* MapRowOf(int32_t mapId) {
  for (const orvane::gldmapinf_t& row : orvane::guild_maps.rows) {
    if (static_cast<int32_t>(row.id) == mapId) return &row;
  }
  return nullptr;
}

const orvane::gldmapinf_t* MapRowBuiltBy(int32_t fixtureId) {
  for (const orvane::gldmapinf_t& row : orvane::guild_maps.rows) {
    // A row without a fixture is skipped before the bits are compared, so it can't match whatever
    // bits it holds.
    if (!row.fixture.is_none() && row.fixture.bits() == static_cast<uint32_t>(fixtureId))
      return &row;
  }
  return nullptr;
}

// The 0 serves both kinds of caller: one that returns a tag passes on "no tag", one that returns
// bool passes on false.
int32_t LogFailure(const char* format, const char* step, int32_t number) {
  LogPrintf(format, step, number);
  return 0;
}

// A slot counts as free when both its fields are 0. With no free slot the record stays unchanged
// and the result is false.
bool AddLink(MapRecord& record, int32_t entrance, int32_t mapTag) {
  for (MapLink& link : record.links) {
    if (link.entrance != 0 || link.mapTag != 0) continue;
    link = {entrance, mapTag};
    return true;
  }
  return false;
}

// strnlen stops at the field's size, so a name that fills the field without a terminator is not
// read past its end.
std::string DefinitionName(const orvane::gldmapinf_t& row) {
  return std::string(row.definition, strnlen(row.definition, sizeof row.definition));
}

// Depth first: a tag is pushed before those reached through it. The removers rely on this when
// they walk the list backwards to take dependents first.
void CollectInto(int32_t tag, std::vector<int32_t>& tags, std::set<int32_t>& seen) {
  const ObjData* object = FindObjData(tag);
  // The insert both tests and marks the tag, which ends the recursion when children or linked maps
  // lead back to an object already taken.
  if (object == nullptr || !seen.insert(tag).second) return;
  tags.push_back(tag);
  const ObjData copy = *object;  // the recursion may not move the list, but keep no pointer
  for (int32_t child : copy.childTags) {
    if (child != 0) CollectInto(child, tags, seen);
  }
  if (MapData* linked = FindMap(copy.linkedMapTag)) {
    for (int32_t onLinked : GetMapObjects(linked->record.mapTag)) CollectInto(onLinked, tags, seen);
  }
}

}  // namespace

// Gaps are filled: with 1, 2 and 4 in use the result is 3, and with 3 as `skip` it is 5. `skip`
// covers a tag that has been chosen but is not in the list yet.
int32_t NewTag(const MapList& maps, int32_t skip) {
  int32_t tag = 1;
  while (tag == skip || TagInUse(maps, tag)) ++tag;
  return tag;
}

bool TagExists(int32_t tag) { return TagInUse(TheGuild().maps, tag); }

// Taking the list as a parameter lets a list other than the guild's be searched. The pointer holds
// until maps are added to or erased from that list.
MapData* FindMap(MapList& maps, int32_t tag) {
  if (tag == 0) return nullptr;
  for (MapData& map : maps) {
    if (map.record.mapTag == tag) return &map;
  }
  return nullptr;
}

MapData* FindMap(int32_t tag) { return FindMap(TheGuild().maps, tag); }

MapData* CurrentMap() { return FindMap(TheGuild().currentMapTag); }

MapData* MapOfObject(int32_t tag) {
  if (tag == 0) return nullptr;
  for (MapData& map : TheGuild().maps) {
    for (const ObjData& object : map.objects) {
      if (object.tag == tag) return &map;
    }
  }
  return nullptr;
}

ObjData* FindObjData(int32_t tag) {
  MapData* map = MapOfObject(tag);
  if (map == nullptr) return nullptr;
  for (ObjData& object : map->objects) {
    if (object.tag == tag) return &object;
  }
  return nullptr;
}

int32_t KindOfObject(const ObjData& object) {
  const orvane::fixtureinf_t* fixture = FixtureOf(object.fixtureId);
  return fixture != nullptr ? fixture->placement : 0;
}

bool ObjectHasFlag(const ObjData& object, uint32_t flag) {
  const orvane::fixtureinf_t* fixture = FixtureOf(object.fixtureId);
  // A missing fixture row reads as no flag set, so CreateObjData does not take such an object as a
  // parent.
  return fixture != nullptr && (fixture->flags & flag) != 0;
}

bool LoadMapDefinitionOfMap(int32_t mapTag, MapDefinition& definition) {
  const MapData* map = FindMap(mapTag);
  // A record with map id 0 is treated like a missing map, since there is no row to look up for it.
  if (map == nullptr || map->record.mapId == 0)
    return LogFailure("error: %s: MapTag is not present. %d", "CreateMapData2", mapTag);
  const orvane::gldmapinf_t* row = MapRowOf(map->record.mapId);
  if (row == nullptr)
    return LogFailure("error: %s: MapID is not present. %d", "CreateMapData3", map->record.mapId);
  return LoadMapDefinition(definition, DefinitionName(*row).c_str());
}

// Works in two passes: the first drops objects and notes their tags, the second clears the links
// that still name them.
void DropObjectsOffGrid(MapList& maps, RentedItems items) {
  std::set<int32_t> dropped;
  for (MapData& map : maps) {
    const orvane::gldmapinf_t* row = MapRowOf(map.record.mapId);
    MapDefinition definition;
    if (row == nullptr || !LoadMapDefinition(definition, DefinitionName(*row).c_str())) continue;
    // erase_if calls the predicate exactly once per object, so returning the item and logging
    // inside it happen once for each dropped object.
    std::erase_if(map.objects, [&](const ObjData& object) {
      const orvane::fixtureinf_t* fixture = FixtureOf(object.fixtureId);
      if (fixture == nullptr) return false;
      const Footprint f = FootprintAt(*fixture, {object.col, object.row}, object.direction);
      // Two opposite corners are enough for a rectangle. The -1 gives the last cell covered:
      // columns starting at 3 with a width of 2 are tested at 3 and 4.
      if (definition.InGrid(f.col, f.row) &&
          definition.InGrid(f.col + f.cols - 1, f.row + f.rows - 1))
        return false;
      // A floor tile takes no copy from the stock, so it has none to give back.
      const bool givesBack = items == RentedItems::kFromStock && fixture->placement != 4;
      LogPrintf("error: %s: ObjTag is off the map. %d, item %d%s", "DropObjectsOffGrid", object.tag,
                object.fixtureId, givesBack ? " goes back to the stock" : "");
      if (givesBack) ReturnItem(object);
      dropped.insert(object.tag);
      return true;
    });
  }
  // This waits until every map has been filtered, so that the set is complete whichever map a
  // link's owner is on.
  for (MapData& map : maps) {
    for (ObjData& object : map.objects) {
      if (dropped.count(object.parentTag) != 0) object.parentTag = 0;
      for (int32_t& child : object.childTags) {
        if (dropped.count(child) != 0) child = 0;
      }
    }
  }
}

// Makes a map and, when its row names a second one, the attached map too. `definition` is filled
// for the caller, a `tag` or `linkTag` of 0 asks for a new tag, and the result is the first map's
// tag or 0. The checks that can fail all come before the first push_back, so a failure adds
// nothing to the list.
int32_t CreateMapData(int32_t tag, MapDefinition& definition, int32_t mapId, int32_t entranceValue,
                      int32_t linkTag) {
  MapList& maps = TheGuild().maps;
  if (tag != 0 && TagInUse(maps, tag))
    return LogFailure("error: %s: MapTag of the existing. %d", "CreateMapData4", tag);
  const orvane::gldmapinf_t* row = MapRowOf(mapId);
  if (row == nullptr)
    return LogFailure("error: %s: MapID is not present. %d", "CreateMapData5", mapId);
  if (!LoadMapDefinition(definition, DefinitionName(*row).c_str())) return 0;
  MapData first;
  first.record.mapTag = tag != 0 ? tag : NewTag(maps);
  first.record.mapId = mapId;
  const int32_t secondId = static_cast<int32_t>(row->second_map);
  int32_t attachedTag = 0;
  if (secondId != 0) {
    // The first map is not in the list yet, so its tag is passed as `skip`; otherwise both maps
    // could get the same number.
    attachedTag = linkTag != 0 ? linkTag : NewTag(maps, first.record.mapTag);
    if (attachedTag == first.record.mapTag || TagInUse(maps, attachedTag))
      return LogFailure("error: %s: MapTag of the existing. %d", "CreateMapData4", attachedTag);
    first.record.attachedMapTag = attachedTag;
  }
  // The first usable entrance takes `entranceValue` and the others lead to the attached map. With
  // entrances 1, 2 and 3, a value of 7 and attached tag 5, the links are 1 to 7, 2 to 5 and 3 to
  // 5.
  int32_t valueEntrance = 0;
  for (const auto& [number, unit] : definition.units) {
    if (number < 1 || number > 9) continue;
    if (entranceValue != 0 && valueEntrance == 0) {
      valueEntrance = number;
      AddLink(first.record, number, entranceValue);
    } else if (attachedTag != 0) {
      AddLink(first.record, number, attachedTag);
    }
  }
  maps.push_back(first);
  if (attachedTag != 0) {
    MapData attached;
    attached.record.mapTag = attachedTag;
    attached.record.mapId = secondId;
    // The way back uses the same entrance numbers, without the one given to `entranceValue`: in
    // the example above, 2 and 3 lead to the first map.
    for (const auto& [number, unit] : definition.units) {
      if (number <= 9 && number != valueEntrance)
        AddLink(attached.record, number, first.record.mapTag);
    }
    maps.push_back(attached);
  }
  return first.record.mapTag;
}

// Adds an object to the current map and returns its tag, or 0 on failure. It neither tests the
// cell with CanPlace nor takes an item from the stock, so the caller has to see to both.
int32_t CreateObjData(MapDefinition& definition, int32_t fixtureId, int32_t col, int32_t row,
                      int32_t direction) {
  const orvane::fixtureinf_t* fixture = FixtureOf(fixtureId);
  if (fixture == nullptr)
    return LogFailure("error: %s: FixtureID is not present. %d", "CreateObjData1", fixtureId);
  GuildState& guild = TheGuild();
  if (CurrentMap() == nullptr)
    return LogFailure("error: %s: ObjTag could not be added. %d", "CreateObjData3",
                      guild.currentMapTag);
  int32_t parentTag = 0;
  if (fixture->flags & kStandsOnOthers) {
    const int32_t under = GetObjectAtCell(col, row);
    const ObjData* below = FindObjData(under);
    // An object below that takes no children doesn't stop the creation; the new one just gets no
    // parent.
    if (below != nullptr && ObjectHasFlag(*below, kTakesChildren)) parentTag = under;
  }
  // A full parent is refused here, before a linked map is made, so that the failure leaves no map
  // behind without its object.
  if (parentTag != 0) {
    const ObjData* parent = FindObjData(parentTag);
    if (std::find(std::begin(parent->childTags), std::end(parent->childTags), 0) ==
        std::end(parent->childTags))
      return LogFailure("error: %s: ObjTag could not be added as a child %d", "CreateObjData2",
                        parentTag);
  }
  if (fixture->placement == 2) direction = WallFacing(definition, {col, row}, direction);
  ObjData object{};
  // A fixture that builds a map gets one whose first entrance leads back to the current map.
  if (const orvane::gldmapinf_t* built = MapRowBuiltBy(fixtureId)) {
    MapDefinition linkedDefinition;
    object.linkedMapTag =
        CreateMapData(0, linkedDefinition, static_cast<int32_t>(built->id), guild.currentMapTag, 0);
  }
  object.parentTag = parentTag;
  // The tag is drawn after the linked map has joined the list. With 1 to 4 in use, a linked map
  // without an attached one takes 5 and the object 6; drawn earlier, both would be 5.
  object.tag = NewTag(guild.maps);
  object.fixtureId = fixtureId;
  object.col = col;
  object.row = row;
  object.direction = direction;
  // The parent is looked up again because CreateMapData may have moved the records in memory. Its
  // free slot was confirmed above, so the find succeeds.
  if (ObjData* parent = FindObjData(parentTag))
    *std::find(std::begin(parent->childTags), std::end(parent->childTags), 0) = object.tag;
  CurrentMap()->objects.push_back(object);
  return object.tag;
}

// The result is a copy of the tags, so a caller can change the map while walking it.
std::vector<int32_t> GetMapObjects(int32_t mapTag) {
  std::vector<int32_t> tags;
  const MapData* map = mapTag == 0 ? CurrentMap() : FindMap(mapTag);
  if (map == nullptr) return tags;
  for (const ObjData& object : map->objects) tags.push_back(object.tag);
  return tags;
}

void CollectObjects(int32_t tag, std::vector<int32_t>& tags) {
  // Tags already in the caller's vector count as seen: they are not added again, and nothing is
  // followed from them.
  std::set<int32_t> seen(tags.begin(), tags.end());
  if (tag != 0) return CollectInto(tag, tags, seen);
  for (int32_t onMap : GetMapObjects(0)) CollectInto(onMap, tags, seen);
}

std::vector<int32_t> GetChildren(int32_t tag) {
  std::vector<int32_t> children;
  if (const ObjData* object = FindObjData(tag)) {
    for (int32_t child : object->childTags) {
      if (child != 0) children.push_back(child);
    }
  }
  return children;
}

std::vector<int32_t> GetTiles() {
  std::vector<int32_t> tiles;
  if (const MapData* map = CurrentMap()) {
    for (const ObjData& object : map->objects) {
      if (KindOfObject(object) == 4) tiles.push_back(object.tag);
    }
  }
  return tiles;
}

int32_t CountFixture(int32_t mapTag, int32_t fixtureId) {
  int32_t count = 0;
  for (const MapData& map : TheGuild().maps) {
    if (mapTag != 0 && map.record.mapTag != mapTag) continue;
    for (const ObjData& object : map.objects) count += object.fixtureId == fixtureId ? 1 : 0;
  }
  const orvane::fixtureinf_t* fixture = FixtureOf(fixtureId);
  // Thirty tiles of one fixture count as 1, while thirty pieces of another kind count as 30.
  return fixture != nullptr && fixture->placement == 4 ? std::min(count, 1) : count;
}

// A missing object gives false, but an object whose fixture row is missing has kind 0 and gives
// true.
bool IsKindNot2(int32_t tag) {
  const ObjData* object = FindObjData(tag);
  if (object == nullptr) return false;
  const int32_t kind = KindOfObject(*object);
  return kind != 2 && kind != 4;
}

bool IsTile(int32_t tag) {
  const ObjData* object = FindObjData(tag);
  return object != nullptr && KindOfObject(*object) == 4;
}

// Changes the stock alone; the object stays in the list until the caller removes it.
void ReturnItem(const ObjData& object) {
  orvane::usual::current_user()->move_to_rental(
      orvane::item_id::from_bits(static_cast<uint32_t>(object.fixtureId)),
      orvane::usual::BTLRENTAL_FIXTURE, -1);
}

// Removes whichever record holds the tag, trying maps first. No items are returned here, so
// callers that owe them call ReturnItem beforehand.
bool RemoveObjOrMap(int32_t tag) {
  MapList& maps = TheGuild().maps;
  if (MapData* map = FindMap(tag)) {
    // Read before the erase, which invalidates `map`. The recursion ends even if the two maps name
    // each other, because this one is already gone by then.
    const int32_t attached = map->record.attachedMapTag;
    maps.erase(maps.begin() + (map - maps.data()));
    if (attached != 0 && attached != tag) RemoveObjOrMap(attached);
    return true;
  }
  MapData* map = MapOfObject(tag);
  if (map == nullptr) return false;
  const auto at = std::find_if(map->objects.begin(), map->objects.end(),
                               [tag](const ObjData& o) { return o.tag == tag; });
  // A copy is kept because the links are cleared after the erase, when the original no longer
  // exists.
  const ObjData removed = *at;
  map->objects.erase(at);
  if (ObjData* parent = FindObjData(removed.parentTag))
    std::replace(std::begin(parent->childTags), std::end(parent->childTags), tag, 0);
  // Children stay on their map and merely lose their parent; taking them along is up to the
  // caller.
  for (int32_t child : removed.childTags) {
    if (ObjData* standing = FindObjData(child)) standing->parentTag = 0;
  }
  if (removed.linkedMapTag != 0 && FindMap(removed.linkedMapTag) != nullptr)
    RemoveObjOrMap(removed.linkedMapTag);
  return true;
}

bool RemovePlacedObject(int32_t tag, bool refuseTiles) {
  const ObjData* object = FindObjData(tag);
  if (object == nullptr || (refuseTiles && KindOfObject(*object) == 4)) return false;
  std::vector<int32_t> tags;
  CollectObjects(tag, tags);
  // All items are returned before the first removal, because each tag must still resolve to an
  // object here.
  for (int32_t each : tags) ReturnItem(*FindObjData(each));
  // What stands on the object leaves with it: its item has just been given back.
  for (auto each = tags.rbegin(); each != tags.rend(); ++each) RemoveObjOrMap(*each);
  return true;
}

bool ClearMap(std::vector<int32_t>& tags) {
  if (CurrentMap() == nullptr) return false;
  // Collected apart from `tags`, since CollectObjects would skip anything the caller's vector
  // already holds.
  std::vector<int32_t> removed;
  CollectObjects(0, removed);
  for (int32_t each : removed) ReturnItem(*FindObjData(each));
  for (auto each = removed.rbegin(); each != removed.rend(); ++each) RemoveObjOrMap(*each);
  tags.insert(tags.end(), removed.begin(), removed.end());
  return true;
}

bool ChangeHouse(int32_t mapTag, int32_t houseId) {
  MapData* map = FindMap(mapTag);
  if (map == nullptr) return false;
  // The same house counts as success and keeps its objects. A different one empties the map first,
  // while its tag and links stay.
  if (map->record.mapId == houseId) return true;
  for (const ObjData& object : map->objects) ReturnItem(object);
  map->objects.clear();
  map->record.mapId = houseId;
  return true;
}

}  // namespace pellix

// The GLD_ functions over the housing maps: houses, tags, the tile lock, the saved layouts
// ("myset") in memory slots and in files under data\, the guild seeds, harvests, music and the
// wall clock.
#include <algorithm>
#include <iterator>
#include <string>

#include "core/log.h"
#include "core/path_table.h"
#include "core/whole_file.h"
#include "gamedata/guild_tables.h"
#include "guild/guild_process.h"
#include "guild/guild_random.h"
#include "guild/guild_state.h"
#include "guild/harvest_item.h"
#include "guild/housing_geometry.h"
#include "guild/housing_harvests.h"
#include "guild/housing_layouts.h"
#include "guild/housing_maps.h"
#include "guild/local_clock.h"
#include "guild/script_api/guild_script_functions.h"
#include "guild/visit_guard.h"
#include "platform/fs/file.h"

namespace pellix {

namespace {

// Answers script calls about houses, fixtures, saved layouts, harvests, music and the clock, and
// binds them to their script names in one table. Layouts are kept in numbered slots of the guild
// state or in data files. The slot number or a flag picks a mode, which decides the tag left out
// on saving and is handed on when a layout is applied or checked. File names pass through
// LayoutPath first, and an empty path makes the caller give up.
constexpr int32_t kFirstStudioSlot = 100;

// Slot 99 is still a layout without the studio; slot 100 is the first that takes it.
int32_t SlotMode(int32_t slot) {
  return slot < kFirstStudioSlot ? kLayoutKeepStudio : kLayoutTakeStudio;
}
int32_t FlagMode(bool flag) { return flag ? kLayoutKeepStudio : kLayoutTakeStudio; }
// A mode-1 layout leaves the studio out; mode 2 leaves the garden out.
int32_t ExcludedTag(int32_t mode) { return mode == kLayoutKeepStudio ? kStudioTag : kGardenTag; }

// data\<name>.dat beside the program, for a name that stays in that folder; empty, logged, for
// any other name.
std::string LayoutPath(const char* function, const char* name) {
  // Null and empty are tested first, so the name check gets real text only. Refusing names that
  // leave the folder matters because scripts can write and delete files through this path.
  if (name == nullptr || *name == '\0' || !IsRelativeDataName(name)) {
    LogPrintf("error: %s: the layout name is refused. %s", function,
              name != nullptr ? name : "(nil)");
    return {};
  }
  char path[kPathBufferSize];
  // A path that cannot be built also gives an empty string, so callers have one failure to test
  // for.
  return BuildPathTo(PathKey::kData, path, name) != nullptr ? std::string(path) : std::string();
}

// Null for a number outside the slots. The pointer leads into the guild's own vector, so use it at
// once and do not keep it across a change of the slots.
const MapList* SlotOf(int32_t slot) {
  const std::vector<MapList>& slots = TheGuild().layoutSlots;
  if (slot < 0 || static_cast<size_t>(slot) >= slots.size()) return nullptr;
  return &slots[static_cast<size_t>(slot)];
}

void ReloadGuild() { orvane::reload_guild_tables(); }

bool ChangeHouseOf(int32_t mapTag, int32_t house) {
  // The visit test comes first, so a refused call never reaches the maps.
  return !RefusedWhileVisiting("GLD_ChangeHouse") && ChangeHouse(mapTag, house);
}

int32_t GetHouseID(int32_t mapTag) {
  const MapData* map = FindMap(mapTag);
  // An unknown tag gives 0.
  return map != nullptr ? map->record.mapId : 0;
}

int32_t TagToId(int32_t tag) {
  const ObjData* object = FindObjData(tag);
  return object != nullptr ? object->fixtureId : 0;
}

bool IsOwnsChildItem(int32_t tag) {
  // Without a live scene the object is not even looked up, and the answer is false. A child tag of
  // 0 marks an unused place.
  const ObjData* object = LiveGuildScene() != nullptr ? FindObjData(tag) : nullptr;
  return object != nullptr &&
         std::any_of(std::begin(object->childTags), std::end(object->childTags),
                     [](int32_t child) { return child != 0; });
}

void TileLock(bool on) {
  uint32_t& flags = TheGuild().flags;
  // Changes the lock bit alone, as the same word holds the other guild flags.
  flags = on ? flags | kTileLockFlag : flags & ~kTileLockFlag;
}

bool IsTileLock() { return (TheGuild().flags & kTileLockFlag) != 0; }

bool IsTileItem(int32_t item) {
  const orvane::fixtureinf_t* fixture = FixtureOf(item);
  // An item without a fixture record is no tile.
  return fixture != nullptr && fixture->placement == 4;
}

// The slot number alone picks what is left out: slot 5 drops the studio, slot 100 the garden.
bool SaveMysetMemory(int32_t slot) { return StoreLayoutSlot(slot, ExcludedTag(SlotMode(slot))); }

bool SaveMysetFile(const char* name, bool flag) {
  const std::string path = LayoutPath("GLD_SaveMysetFile", name);
  // True leaves the studio out of the file, false the garden.
  return !path.empty() && SaveLayoutFile(path.c_str(), ExcludedTag(FlagMode(flag)));
}

// An empty slot holds no layout: applying it would empty the maps it replaces.
bool LoadMysetMemory(int32_t slot) {
  if (RefusedWhileVisiting("GLD_LoadMysetMemory")) return false;
  const MapList* layout = SlotOf(slot);
  // Applies a copy, so the work on the live maps does not share data with the stored slot.
  return layout != nullptr && !layout->empty() && ApplyLayout(MapList(*layout), SlotMode(slot));
}

bool LoadMysetFile(const char* name, bool flag) {
  if (RefusedWhileVisiting("GLD_LoadMysetFile")) return false;
  const std::string path = LayoutPath("GLD_LoadMysetFile", name);
  MapList layout;
  // The layout is applied only after the file has loaded, so a failed read leaves the current maps
  // alone.
  return !path.empty() && LoadLayoutFile(path.c_str(), layout) &&
         ApplyLayout(layout, FlagMode(flag));
}

bool CheckMysetMemory(int32_t slot) {
  const MapList* layout = SlotOf(slot);
  // Uses the same mode as loading the slot would, but applies nothing.
  return layout != nullptr && CheckLayout(*layout, SlotMode(slot));
}

// The mode the file was saved with: a file holding the studio was saved in mode 2.
bool CheckMysetFile(const char* name) {
  const std::string path = LayoutPath("GLD_CheckMysetFile", name);
  MapList layout;
  if (path.empty() || !LoadLayoutFile(path.c_str(), layout)) return false;
  // One studio map anywhere in the file is enough. A file without one, even with no maps at all,
  // is checked as a layout that keeps the studio.
  bool holdsStudio = false;
  for (const MapData& map : layout) holdsStudio = holdsStudio || map.record.mapTag == kStudioTag;
  return CheckLayout(layout, holdsStudio ? kLayoutTakeStudio : kLayoutKeepStudio);
}

bool IsMysetMemory(int32_t slot) {
  const MapList* layout = SlotOf(slot);
  // Every slot in range exists, so holding at least one map is what counts as saved.
  return layout != nullptr && !layout->empty();
}

bool IsMysetFile(const char* name) {
  const std::string path = LayoutPath("GLD_IsMysetFile", name);
  // Tests only that the file is there; its content is not read, so a true here does not mean that
  // it will load.
  return !path.empty() && FileExists(nullptr, path.c_str(), nullptr);
}

void ClearMysetMemory(int32_t slot) {
  // SlotOf serves as the range check. The slot is emptied and not erased, so the numbers of the
  // slots after it do not shift.
  if (SlotOf(slot) != nullptr) TheGuild().layoutSlots[static_cast<size_t>(slot)].clear();
}

void ClearMysetFile(const char* name) {
  const std::string path = LayoutPath("GLD_ClearMysetFile", name);
  if (!path.empty()) platform::DeleteFile(path);
}

void ResetHarvest() { AddPendingHarvests(); }

bool IsPlayingBgm(int32_t tag) { return IsPlayingMusicFixture(tag); }

// Registration follows the names listed in GuildFunctionOrder, not the order of these rows, so a
// script name changed here must be changed there too.
constexpr ScriptRow kHousingFunctionsRows[] = {
    ScriptFunction<"GLD_ReloadGuild", ReloadGuild>,
    ScriptFunction<"GLD_ChangeHouse", ChangeHouseOf>,
    ScriptFunction<"GLD_GetHouseID", GetHouseID>,
    ScriptFunction<"GLD_TAGtoID", TagToId>,
    ScriptFunction<"GLD_IsOwnsChildItem", IsOwnsChildItem>,
    ScriptFunction<"GLD_TileLock", TileLock>,
    ScriptFunction<"GLD_IsTileLock", IsTileLock>,
    ScriptFunction<"ITEM_IsTile", IsTileItem>,
    ScriptFunction<"GLD_SaveMysetMemory", SaveMysetMemory>,
    ScriptFunction<"GLD_SaveMysetFile", SaveMysetFile>,
    ScriptFunction<"GLD_LoadMysetMemory", LoadMysetMemory>,
    ScriptFunction<"GLD_LoadMysetFile", LoadMysetFile>,
    ScriptFunction<"GLD_CheckMysetMemory", CheckMysetMemory>,
    ScriptFunction<"GLD_CheckMysetFile", CheckMysetFile>,
    ScriptFunction<"GLD_IsMysetMemory", IsMysetMemory>,
    ScriptFunction<"GLD_IsMysetFile", IsMysetFile>,
    ScriptFunction<"GLD_ClearMysetMemory", ClearMysetMemory>,
    ScriptFunction<"GLD_ClearMysetFile", ClearMysetFile>,
    ScriptFunction<"GLD_ResetRandomSeeds", ResetRandomSeeds>,
    ScriptFunction<"GLD_ResetHarvest", ResetHarvest>,
    ScriptFunction<"GLD_HarvestItem", HarvestItem>,
    ScriptFunction<"GLD_SetBgmNo", SetBgmNo>,
    ScriptFunction<"GLD_GetBgmNo", GetBgmNo>,
    ScriptFunction<"GLD_IsPlayingBgm", IsPlayingBgm>,
    ScriptFunction<"GLD_GetLocalTime", StoreLocalTime>,
    ScriptFunction<"GLD_GetLocalHour", StoredLocalHour>,
    ScriptFunction<"GLD_GetLocalMinute", StoredLocalMinute>,
};

}  // namespace

std::span<const ScriptRow> HousingFunctionRows() { return kHousingFunctionsRows; }

}  // namespace pellix

// The GLD_ functions of furnishing: placing, removing and tiling, the held item and the two grids,
// changing the player, and the item menu lists. A function that needs the scene does nothing
// (false, 0) while none was built.
#include "guild/furnishing.h"
#include "guild/guild_process.h"
#include "guild/item_menus.h"
#include "guild/script_api/guild_script_functions.h"

namespace pellix {
namespace {

bool IsRemovalItem(double) { return true; }

void RemovalItem(int32_t id, int32_t map) { RemoveGuildObjects(id, map); }

// The script gets no result; the flag serves the tile laying.
void RemovalTile() { RemoveHousingTiles(); }

void SetVisibleHousingItemGrid(bool on) {
  if (CGuild* scene = LiveGuildScene()) scene->placementGrid = on;
}

void SetVisibleRmoveItemGrid(bool on) {
  if (CGuild* scene = LiveGuildScene()) scene->removalGrid = on;
}

constexpr ScriptRow kFurnishingRows[] = {
    ScriptFunction<"_GLD_ChangePlayer", ChangeGuildPlayer>,
    ScriptFunction<"GLD_IsHousingItem", IsHousingItem>,
    ScriptFunction<"GLD_SetHousingItem", PlaceHousingItem>,
    ScriptFunction<"GLD_GetRemovalItemCount", GetRemovalItemCount>,
    ScriptFunction<"GLD_GetRemovalItem", GetRemovalItem>,
    ScriptFunction<"GLD_IsRemovalItem", IsRemovalItem>,
    ScriptFunction<"GLD_RemovalItem", RemovalItem>,
    ScriptFunction<"GLD_SetHousingTile", SetHousingTile>,
    ScriptFunction<"GLD_RemovalTile", RemovalTile>,
    ScriptFunction<"GLD_SetHousingItemID", SetHeldItem>,
    ScriptFunction<"GLD_SetVisibleHousingItemGrid", SetVisibleHousingItemGrid>,
    ScriptFunction<"GLD_SetVisibleRmoveItemGrid", SetVisibleRmoveItemGrid>,
};

constexpr ScriptRow kItemMenuRows[] = {
    ScriptFunction<"GLD_GetItemMenuListId", ItemMenuId>,
    ScriptFunction<"GLD_GetItemMenuListName", ItemMenuName>,
    ScriptFunction<"_GLD_CreateItemMenu", CreateItemMenu>,
    ScriptFunction<"_GLD_CreateHouseMenu", CreateHouseMenu>,
    ScriptFunction<"_GLD_CreateTileMenu", CreateTileMenu>,
};

}  // namespace

std::span<const ScriptRow> FurnishingFunctionRows() { return kFurnishingRows; }
std::span<const ScriptRow> ItemMenuFunctionRows() { return kItemMenuRows; }

}  // namespace pellix

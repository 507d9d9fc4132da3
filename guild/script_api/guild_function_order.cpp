// The order in which the guild's scene, camera, placement and layout functions are registered;
// the families that hold their rows are joined and put in this order.
#include "guild/script_api/guild_script_functions.h"

namespace pellix {
namespace {

constexpr const char* kOrder[] = {
    "GLD_SetEnable",
    "GLD_Release",
    "GLD_ReloadGuild",
    "GLD_Create",
    "GLD_ChangeHouse",
    "GLD_GetHouseID",
    "_GLD_ChangePlayer",
    "GLD_Capture",
    "GLD_Begin",
    "GLD_SetKeyWait",
    "GLD_SetWait",
    "GLD_IsWait",
    "GLD_ResetCamera",
    "GLD_InitCamera",
    "GLD_IsAlterCamera",
    "GLD_LastMapTag",
    "GLD_GetSmokeScale",
    "GLD_TAGtoID",
    "GLD_IsHousingItem",
    "GLD_SetHousingItem",
    "GLD_GetRemovalItemCount",
    "GLD_GetRemovalItem",
    "GLD_IsOwnsChildItem",
    "GLD_IsRemovalItem",
    "GLD_RemovalItem",
    "GLD_SetHousingTile",
    "GLD_RemovalTile",
    "GLD_TileLock",
    "GLD_IsTileLock",
    "ITEM_IsTile",
    "GLD_SetHousingItemID",
    "GLD_SetVisibleHousingItemGrid",
    "GLD_SetVisibleRmoveItemGrid",
    "GLD_SaveMysetMemory",
    "GLD_SaveMysetFile",
    "GLD_LoadMysetMemory",
    "GLD_LoadMysetFile",
    "GLD_CheckMysetMemory",
    "GLD_CheckMysetFile",
    "GLD_IsMysetMemory",
    "GLD_IsMysetFile",
    "GLD_ClearMysetMemory",
    "GLD_ClearMysetFile",
    "GLD_ResetRandomSeeds",
    "GLD_ResetHarvest",
    "GLD_HarvestItem",
    "GLD_SetBgmNo",
    "GLD_GetBgmNo",
    "GLD_IsPlayingBgm",
    "GLD_GetLocalTime",
    "GLD_GetLocalHour",
    "GLD_GetLocalMinute",
};

}  // namespace

std::span<const char* const> GuildFunctionOrder() { return kOrder; }

}  // namespace pellix

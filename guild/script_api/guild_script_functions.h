// The guild hall's script function families, each a table of binder rows in registration order.
#pragma once

#include <span>

#include "script/script_binder.h"

namespace pellix {

// The influence values as scripts read them, in the order of the influence kinds.
struct INFINFO {
  double alchemy;
  double rare;
  double hp;
  double atk;
  double crt;
};

std::span<const ScriptRow> ObjectFunctionRows();     // OBJ_SetActive .. OBJ_GetTimeRate
std::span<const ScriptRow> ScheduleFunctionRows();   // SCD_Begin .. SCD_SetCameraLock
std::span<const ScriptRow> GuildModeFunctionRows();  // GLD_SetEnable .. GLD_GetSmokeScale
std::span<const ScriptRow> HousingFunctionRows();    // GLD_ReloadGuild .. GLD_GetLocalMinute
// _GLD_ChangePlayer, GLD_IsHousingItem .. GLD_SetVisibleRmoveItemGrid
std::span<const ScriptRow> FurnishingFunctionRows();
std::span<const ScriptRow> GuildSaveFunctionRows();   // GLD_SaveData, GLD_LoadData
std::span<const ScriptRow> InfluenceFunctionRows();   // GLD_GetInfluence .. GLD_CheckAlchemy
std::span<const ScriptRow> ItemEffectFunctionRows();  // EFT_ItemThrow .. EFT_Failed
std::span<const ScriptRow> SharingFunctionRows();     // GLD_Clear .. GLD_DownloadIDMenu
std::span<const ScriptRow> ItemMenuFunctionRows();  // GLD_GetItemMenuListId .. _GLD_CreateTileMenu
// The guild functions' order of registration, by name.
std::span<const char* const> GuildFunctionOrder();
// The table pellix with the record class INFINFO (no constructor, no collector).
void RegisterInfluenceRecordClass(lua_State* L);

}  // namespace pellix

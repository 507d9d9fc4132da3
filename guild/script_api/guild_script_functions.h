// The guild hall's script function families, each a table of binder rows in registration order.
#pragma once

#include <span>

#include "script/script_binder.h"

namespace pellix {

std::span<const ScriptRow> ObjectFunctionRows();    // OBJ_SetActive .. OBJ_GetTimeRate
std::span<const ScriptRow> ScheduleFunctionRows();  // SCD_Begin .. SCD_SetCameraLock
std::span<const ScriptRow> HousingFunctionRows();   // GLD_ReloadGuild .. GLD_IsPlayingBgm

}  // namespace pellix

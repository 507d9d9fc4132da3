// The SCD_ functions: building the open schedule of one object, and the camera's names for the
// same commands (eye = position, look-at = centre, zoom = the scale's third component, speeds =
// colour, lock = parameter 0). Angles are given pitch first and kept as given.
#include "guild/schedule.h"
#include "guild/script_api/guild_script_functions.h"

namespace pellix {

namespace {

void SetCameraZoom(double time, double duration, const char* curve, float zoom) {
  ScheduleSetScale(time, duration, curve, 1, 1, zoom);
}

void SetCameraLock(double time, int32_t value) { ScheduleSetParam(time, 0, value); }

constexpr ScriptRow kScheduleFunctionsRows[] = {
    ScriptFunction<"SCD_Begin", ScheduleBegin>,
    ScriptFunction<"SCD_End", ScheduleEnd>,
    ScriptFunction<"SCD_GetTag", GetScheduleTag>,
    ScriptFunction<"SCD_SetTimeRate", ScheduleSetTimeRate>,
    ScriptFunction<"SCD_SetActive", ScheduleSetActive>,
    ScriptFunction<"SCD_SetVisible", ScheduleSetVisible>,
    ScriptFunction<"SCD_SetRemove", ScheduleSetRemove>,
    ScriptFunction<"SCD_SetParam", ScheduleSetParam>,
    ScriptFunction<"SCD_SetPos", ScheduleSetPos>,
    ScriptFunction<"SCD_SetOffset", ScheduleSetOffset>,
    ScriptFunction<"SCD_SetScale", ScheduleSetScale>,
    ScriptFunction<"SCD_SetCenter", ScheduleSetCenter>,
    ScriptFunction<"SCD_SetAngle", ScheduleSetAngle>,
    ScriptFunction<"SCD_SetColor", ScheduleSetColor>,
    ScriptFunction<"SCD_SetAnime", ScheduleSetAnime>,
    ScriptFunction<"SCD_SetBackup", ScheduleBackup>,
    ScriptFunction<"SCD_SetRestore", ScheduleRestore>,
    ScriptFunction<"SCD_SetCameraEye", ScheduleSetPos>,
    ScriptFunction<"SCD_SetCameraAt", ScheduleSetCenter>,
    ScriptFunction<"SCD_SetCameraAngle", ScheduleSetAngle>,
    ScriptFunction<"SCD_SetCameraZoom", SetCameraZoom>,
    ScriptFunction<"SCD_SetCameraSpeed", ScheduleSetColor>,
    ScriptFunction<"SCD_SetCameraLock", SetCameraLock>,
};

}  // namespace

std::span<const ScriptRow> ScheduleFunctionRows() { return kScheduleFunctionsRows; }

}  // namespace pellix

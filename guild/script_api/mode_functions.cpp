// The GLD_ functions that steer the guild hall's mode: its process and scene, waiting, and the
// camera sets. A function that needs the scene does nothing (false, 0) while none was built.
#include "guild/guild_environment.h"
#include "guild/guild_process.h"
#include "guild/object_list.h"
#include "guild/schedule_list.h"
#include "guild/script_api/guild_script_functions.h"
#include "scenario/pictures.h"

namespace pellix {

namespace {

void SetEnable(bool on) {
  if (LiveGuildScene() == nullptr) return;
  GuildProcessSlot()->active = on;
  GuildProcessSlot()->shown = on;
}

void Release() {
  GuildProcess*& slot = GuildProcessSlot();
  if (slot == nullptr) return;
  GuildProcess* process = slot;
  slot = nullptr;
  process->Release();
}

bool Create(int32_t player, int32_t map, int32_t entry, bool bar) {
  return CreateGuildProcess() && GuildProcessSlot()->scene->Build(player, map, entry, bar);
}

// The scene drawn once more, then kept as the scenario layer "Guild".
void Capture() {
  if (LiveGuildScene() == nullptr) return;
  GuildProcessSlot()->Update(0);
  GuildProcessSlot()->Draw();
  CaptureLayer("Guild", nullptr, 0, 1.0f);
}

// The argument is checked as a boolean, but the scene always waits for the input to be released.
void SetKeyWait(bool) {
  if (CGuild* scene = LiveGuildScene()) scene->holdUntilIdle = true;
}

void SetWait(double seconds) {
  if (CGuild* scene = LiveGuildScene()) scene->scriptWait = seconds;
}

bool IsWait(int32_t tag) {
  const CGuild* scene = LiveGuildScene();
  if (scene == nullptr) return false;
  if (tag != 0) {
    const std::shared_ptr<CObject> object = FindObjectById(tag);
    if (object != nullptr && FindScheduleOf(*object) != nullptr) return true;
  }
  return scene->scriptWait > 0;
}

void ResetCamera() {
  for (GuildCameraSet& set : TheGuild().cameraSets) set[5] = 0.0f;
}

void InitCamera() {
  const CGuild* scene = LiveGuildScene();
  if (scene == nullptr) return;
  SFieldCamera& orbit = GuildFieldEnvironment().camera;
  for (size_t i = 0; i < scene->storedCamera.size(); ++i) orbit[i] = scene->storedCamera[i];
}

// Heading, pitch and distance; a moved look-at point is no change of the camera.
bool IsAlterCamera() {
  const CGuild* scene = LiveGuildScene();
  if (scene == nullptr) return false;
  const GuildCameraSet orbit = OrbitCamera();
  for (size_t i = 3; i < orbit.size(); ++i) {
    if (orbit[i] != scene->storedCamera[i]) return true;
  }
  return false;
}

void LastMapTag(bool reset) {
  GuildState& guild = TheGuild();
  if (reset) guild.currentMapTag = 0;
  guild.lastMapTag = guild.currentMapTag;
}

int32_t GetSmokeScale(double) { return 0; }

constexpr ScriptRow kModeFunctionsRows[] = {
    ScriptFunction<"GLD_SetEnable", SetEnable>,
    ScriptFunction<"GLD_Release", Release>,
    ScriptFunction<"GLD_Create", Create>,
    ScriptFunction<"GLD_Capture", Capture>,
    ScriptFunction<"GLD_Begin", BeginGuild>,
    ScriptFunction<"GLD_SetKeyWait", SetKeyWait>,
    ScriptFunction<"GLD_SetWait", SetWait>,
    ScriptFunction<"GLD_IsWait", IsWait>,
    ScriptFunction<"GLD_ResetCamera", ResetCamera>,
    ScriptFunction<"GLD_InitCamera", InitCamera>,
    ScriptFunction<"GLD_IsAlterCamera", IsAlterCamera>,
    ScriptFunction<"GLD_LastMapTag", LastMapTag>,
    ScriptFunction<"GLD_GetSmokeScale", GetSmokeScale>,
};

}  // namespace

std::span<const ScriptRow> GuildModeFunctionRows() { return kModeFunctionsRows; }

}  // namespace pellix

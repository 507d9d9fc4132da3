// GLD_SaveData and GLD_LoadData: the guild's two blocks of a save, appended to a script's save
// buffer and read back from a script's position in a save.
#include "guild/layout_block.h"
#include "guild/scene_block.h"
#include "guild/script_api/guild_script_functions.h"
#include "guild/visit_guard.h"
#include "script/script_byte_args.h"

namespace pellix {

namespace {

// Without a buffer there is nothing to append to: false, nothing written.
bool SaveData(std::vector<uint8_t>* buffer) {
  if (buffer == nullptr) return false;
  if (!SaveGuildLayout(*buffer)) return false;
  SaveGuildScene(*buffer);
  return true;
}

// Both blocks are checked before either is taken, so that a save cut inside the scene block
// leaves the layout as it was too. During a visit the restore would put the own guild back over
// what was read.
ScriptBytes LoadData(const ScriptBytes* data) {
  if (data == nullptr || data->at == nullptr || RefusedWhileVisiting("GLD_LoadData")) return {};
  const uint8_t* scene = CheckGuildLayout(data->at, data->end);
  if (scene == nullptr || CheckGuildScene(scene, data->end) == nullptr) return {};
  return {LoadGuildScene(LoadGuildLayout(data->at, data->end), data->end), data->end};
}

constexpr ScriptRow kSaveFunctionsRows[] = {
    ScriptFunction<"GLD_SaveData", SaveData>,
    ScriptFunction<"GLD_LoadData", LoadData>,
};

}  // namespace

std::span<const ScriptRow> GuildSaveFunctionRows() { return kSaveFunctionsRows; }

}  // namespace pellix

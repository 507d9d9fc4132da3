// What a save tells the import and export menus: readable with its variables, its difficulty, its
// continue bit and its guild rank.
#include "saveload/save_file.h"
#include "saveload/slot_files.h"
#include "saveload/takeover.h"

int32_t find_script_var_int(const char* name, const ScriptVarTable& variables) {
  const auto found = variables.find(name);
  return found == variables.end() ? 0 : static_cast<int32_t>(found->second.low);
}

takeover_summary_t takeover_summary_of(const SaveData& save, PathKey key,
                                       int32_t guildRankThreshold) {
  takeover_summary_t summary;
  ScriptVarTable variables;
  if (!Script::SetData(save.body.data(), save.body.size(), variables)) return summary;
  summary.readable = true;
  summary.difficulty_not_negative = find_script_var_int("Difficulty", variables) >= 0;
  // This game keeps its own continue mark in bit 1; the earlier game kept it in bit 0.
  const uint32_t continueBit = key == PathKey::kSave ? 2u : 1u;
  summary.continue_bit =
      (static_cast<uint32_t>(find_script_var_int("ContinueFlag", variables)) & continueBit) != 0;
  summary.guild_rank_reached = find_script_var_int("GuildRank", variables) >= guildRankThreshold;
  return summary;
}

takeover_summary_t read_takeover_summary(int32_t slot, PathKey key, int32_t guildRankThreshold) {
  SaveData save;
  if (!IsSlot(slot) || !ReadSaveFile(SlotFileName(key, slot), &save)) return {};
  return takeover_summary_of(save, key, guildRankThreshold);
}

bool is_takeover_eligible(const takeover_summary_t& summary) {
  return summary.readable && summary.difficulty_not_negative &&
         (summary.continue_bit || summary.guild_rank_reached);
}

// Taking saves over between this game and the maker's earlier one: whether the earlier game is
// installed in a version that can take part, which saves may cross, and writing one of ours into its
// save folder. Loading one of its saves is LoadGameData with takeover (saveload/save_load.h).
#pragma once

#include <cstdint>
#include <string>

#include "core/path_table.h"
#include "core/utilities.h"
#include "saveload/save_image.h"
#include "script/script_vars.h"

// Version words: (a & 0xFF) << 24 | (b & 0xFF) << 16 | c of a file version a.b.c.d.
inline constexpr uint32_t kImportMinimumVersion = 0x01000000;  // 1.00
inline constexpr uint32_t kExportMinimumVersion = 0x01030000;  // 1.03

// Guild ranks from which a save may cross without its continue bit.
inline constexpr int32_t kEarlierGuildRankThreshold = 10;  // the earlier game's saves (key 7)
inline constexpr int32_t kOwnGuildRankThreshold = 16;      // this game's saves (key 6)

struct installed_version_t {
  bool found = false;
  uint32_t version = 0;
};

// ok, or the Shift-JIS message that names the version asked for.
struct takeover_check_t {
  bool ok = false;
  std::string message;  // empty when ok
};

struct takeover_summary_t {
  bool readable = false;
  bool difficulty_not_negative = false;
  bool continue_bit = false;
  bool guild_rank_reached = false;
};

// Looks for the earlier game's program file in its install folder and reads its version; {false, 0}
// when either is missing.
void read_earlier_product_version(installed_version_t* installed);

// The installed version as the first call of the run found it, against the minimum; each minimum's
// result is kept for the run.
const takeover_check_t& check_takeover_version(uint32_t minimumVersion);
// The same for a given installed version, kept nowhere.
takeover_check_t takeover_check_of(const installed_version_t& installed, uint32_t minimumVersion);

// What a slot's save under the key (kEarlierSave or kSave) tells about crossing over; all false when
// it cannot be read with its variables.
takeover_summary_t read_takeover_summary(int32_t slot, PathKey key, int32_t guildRankThreshold);
// The same for a save already read.
takeover_summary_t takeover_summary_of(const SaveData& save, PathKey key,
                                       int32_t guildRankThreshold);

// Readable, its difficulty not negative, and its continue bit set or its guild rank reached.
bool is_takeover_eligible(const takeover_summary_t& summary);

// The low 32 bits of the variable, 0 when absent.
int32_t find_script_var_int(const char* name, const ScriptVarTable& variables);

// Writes this game's slot src (0-109) into the earlier game's slot dst (0-99), marked to start its
// "start" module at "transfer", with the export thumbnail (labelled with the text) or, without that
// picture, the text as its label. False when the slots or the source do not qualify or a step
// failed; the earlier game's slot is then as it was.
bool ExportSaveToEarlierGame(int32_t dst, int32_t src, const std::string& label);

// For each journal of an interrupted or failed export, the earlier game's slot gets its files back
// from the backups, and the journal and backups are deleted; false when that failed and they are
// kept for the next try.
bool RollBackInterruptedExport();
// The journal an export of the set (kWorkFileSets) keeps, in the earlier game's folder, while the
// destination's files are replaced: the destination's number.
std::string ExportJournalPath(int set);

// The GLD_ functions of the guild backup and of room sharing: the backup kept while another
// player's room is visited, the upload, and the room service's queries, page and visit.
#include <string>

#include "guild/room_sharing.h"
#include "guild/script_api/guild_script_functions.h"
#include "services/online.h"

namespace pellix {
namespace {

// A returned text stays alive until the binder has pushed it.
std::string& ReturnedText() {
  static std::string text;
  return text;
}

// Empties the backup; a visited room is left for the own guild first.
void Clear() { ClearGuildBackup(); }

// The whole text is encoded: a cut could split an escape.
const char* EncodeUrlString(const char* text) {
  if (text == nullptr) return nullptr;
  ReturnedText() = OnlineServices().UrlEncode(text);
  return ReturnedText().c_str();
}

const char* DownloadPlayerID(const char* field, const char* query) {
  return DownloadPlayerId(field, query, &ReturnedText()) ? ReturnedText().c_str() : nullptr;
}

constexpr ScriptRow kSharingFunctionsRows[] = {
    ScriptFunction<"GLD_Clear", Clear>,
    ScriptFunction<"GLD_BackupGuild", BackupOwnGuild>,
    ScriptFunction<"GLD_IsBackupGuild", IsBackupGuild>,
    ScriptFunction<"GLD_RestoreGuild", RestoreOwnGuild>,
    ScriptFunction<"GLD_IsUpload", IsUploadPossible>,
    ScriptFunction<"GLD_UploadGuild", UploadGuild>,
    ScriptFunction<"GLD_DownloadGuild", DownloadGuild>,
    ScriptFunction<"GLD_EncodeUrlString", EncodeUrlString>,
    ScriptFunction<"GLD_DownloadPlayerID", DownloadPlayerID>,
    ScriptFunction<"GLD_RandomDownloadID", RandomDownloadId>,
    ScriptFunction<"GLD_DownloadIDMenu", DownloadIdMenu>,
};

}  // namespace

std::span<const ScriptRow> SharingFunctionRows() { return kSharingFunctionsRows; }

}  // namespace pellix

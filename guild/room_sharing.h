// Sharing the guild room: publishing it, picking and listing other players' rooms from the room
// service, visiting one while the player's own guild waits in the backup, and bringing it back.
// While the backup is not empty a visited room is shown, and only RestoreOwnGuild takes the own
// guild out of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/online.h"

namespace pellix {

// The largest room file a visit takes.
inline constexpr uint32_t kMostRoomFileSize = 1024 * 1024;

// The own guild back from the backup, and the backup emptied; false when the backup is empty or
// does not read (it is then kept).
bool RestoreOwnGuild();
// Empties the backup, restoring the own guild from it first; a backup that does not read is kept.
void ClearGuildBackup();
// Fills the empty backup with the current guild; false (nothing changed) while a room is visited.
bool BackupOwnGuild();
bool IsBackupGuild();
// Networking on with the login held, and an account stored.
bool IsUploadPossible();
// Queues the current guild, in a blob of its own, for the room upload with the extra query; false
// while a room is visited or when it could not be queued.
bool UploadGuild(const char* extraQuery);
// A room id picked at random among the query's rooms; 0 without any.
int32_t RandomDownloadId(const char* query);
// The field's first value in the query's first room; false when there is none.
bool DownloadPlayerId(const char* field, const char* query, std::string* value);
// Where the room pages' choice items go: the scenario's choice window (`AddSelectItem`).
using RoomChoiceSink = void (*)(const char* text, int32_t code, const char* tip);
RoomChoiceSink& RoomChoiceItems();
// The choice items of a page of rooms: the header, the two page buttons, a row for each room and
// blank rows up to `count`.
void AddRoomPageItems(const std::vector<SharedRoom>& rooms, int32_t page, int32_t pages,
                      int32_t count, const char* title);
// One page of the query's rooms, `count` a page, as choice items; the page shown, 0 when no page
// has a room or the count lies outside 1..256.
int32_t DownloadIdMenu(const char* query, int32_t page, int32_t count, const char* title);
// Visits the query's first room: its file becomes the guild, the own guild goes to the backup
// unless one is visited already. False, with the shown guild and the backup as they were, when
// the room cannot be had or read.
bool DownloadGuild(const char* query);

}  // namespace pellix

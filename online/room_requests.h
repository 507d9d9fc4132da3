// Room sharing on the information server: the shared-room list, uploads, downloads of stored
// files, visits and favourites.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/file_block.h"
#include "online/form_data.h"
#include "online/server_reply.h"

namespace online {

// One shared room: field name to value ("id", "room", "ss", "title", "comment", "user", ...).
struct RoomRecord {
  RoomReply fields;
  // The first value of a field, or an empty text.
  std::string Get(const std::string& field) const;
};

// Rooms of one reply at most, whatever its "count" says: more could not fit in a reply of the
// room list's size.
inline constexpr int32_t kMaxRoomsPerReply = 4096;
// The largest stored file a download takes.
inline constexpr int32_t kMaxDownloadSize = 64 * 1024 * 1024;

bool QueryRooms(const char* extraQuery, std::vector<RoomRecord>& rooms, int32_t* total);
// `reply`, when given, receives up to 4095 characters of the reply (empty when the request failed).
bool UploadFile(const char* kind, const void* bytes, uint32_t size, std::string* reply = nullptr,
                const FormData* extra = nullptr);
// Without `bytes` only the size is asked for. The block holds size + 1 bytes, terminated.
bool DownloadFile(const char* name, FileBlock* bytes, uint32_t* size, std::string* reply = nullptr);
FileBlock DownloadRoom(const char* name, uint32_t* size);
bool SetRoomFavorite(int32_t room, bool favorite);

}  // namespace online

// Room sharing on the information server: the shared-room list, uploads, downloads of stored
// files, visits and favourites.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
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

// The rooms of a successful room-list reply ("count" of them, at most kMaxRoomsPerReply) and, when
// the reply has "max", the total.
void RoomsOfReply(const RoomReply& reply, std::vector<RoomRecord>& rooms, int32_t* total);

// Each request below ends as failed once `stop` is raised.
bool QueryRooms(const char* extraQuery, std::vector<RoomRecord>& rooms, int32_t* total,
                const std::atomic<bool>* stop = nullptr);
// `reply`, when given, receives up to 4095 characters of the reply (empty when the request failed).
bool UploadFile(const char* kind, const void* bytes, uint32_t size, std::string* reply = nullptr,
                const FormData* extra = nullptr);
// Without `bytes` only the size is asked for. The block holds size + 1 bytes, terminated. A file
// the server announces as larger than `limit` (at most kMaxDownloadSize) is refused.
bool DownloadFile(const char* name, FileBlock* bytes, uint32_t* size, std::string* reply = nullptr,
                  uint32_t limit = kMaxDownloadSize, const std::atomic<bool>* stop = nullptr);
FileBlock DownloadRoom(const char* name, uint32_t* size, uint32_t limit = kMaxDownloadSize,
                       const std::atomic<bool>* stop = nullptr);
bool SetRoomFavorite(int32_t room, bool favorite, const std::atomic<bool>* stop = nullptr);

// Where the server's messages of QueryRooms and SetRoomFavorite go on this thread: a worker thread
// hands them to the main thread through its sink; without one (the main thread) a message box
// shows them. An empty sink restores the box.
using ServerMessageSink = std::function<void(const std::string& message)>;
void SetThreadServerMessageSink(ServerMessageSink sink);

}  // namespace online

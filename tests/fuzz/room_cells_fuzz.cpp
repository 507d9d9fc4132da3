// Fuzzes what the room browser makes of a room-list reply: the rooms read from it, the page count
// its total gives, the cells made from the first 16 (texts cleaned, counts held so that the
// player's own favourite toggle still counts on by one) and their balloon lines, which must stay
// well-formed text with no row break or colour mark left from the server.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

#include "online/room_cells.h"
#include "online/room_requests.h"
#include "online/room_workers.h"
#include "online/server_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  std::vector<online::RoomRecord> rooms;
  int32_t total = 0;
  online::RoomsOfReply(online::ParseRoomReply(reply), rooms, &total);
  if (rooms.size() > static_cast<size_t>(online::kMaxRoomsPerReply)) std::abort();
  const int64_t pages = online::PageCountOf(total);
  if (pages < 1 || (total > 0 && pages * online::kRoomsPerPage < total)) std::abort();
  const auto text = [](int32_t, const char* fallback) { return std::string(fallback); };
  for (size_t i = 0; i < rooms.size() && i < 16; ++i) {
    const online::RoomCellData cell = online::RoomCellOf(rooms[i]);
    for (const int32_t count : {cell.visitors, cell.favorites, cell.total_visitors}) {
      if (count < 0 || count == std::numeric_limits<int32_t>::max()) std::abort();
    }
    if (cell.nickname.size() > 64 || cell.title.size() > 64 || cell.comment.size() > 512)
      std::abort();
    for (const std::string& line : online::RoomBalloonLines(cell, text, cell.user)) {
      for (size_t j = 0; j < line.size(); ++j) {
        const auto byte = static_cast<unsigned char>(line[j]);
        if ((byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0) {
          ++j;  // a trail byte may look like a mark
          continue;
        }
        if (byte == '/' || byte == '[' || byte == '\n') std::abort();
      }
    }
  }
  return 0;
}

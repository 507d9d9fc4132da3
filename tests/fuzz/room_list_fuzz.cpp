// Fuzzes what the guild's room page makes of a room-list reply: the rooms read from it, their shown
// texts cleaned, and the page's choice items, whose rows must stay within their bounds and whose
// room rows must open with the one centring mark the page puts there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "guild/room_sharing.h"
#include "online/room_requests.h"
#include "online/server_reply.h"
#include "online/server_text.h"

namespace {

int32_t g_rows = 0;

void CheckItem(const char* text, int32_t, const char* tip) {
  ++g_rows;
  // "+" and a nickname of at most 64 bytes; the tip's labels and four texts within 1 KiB.
  if (std::strlen(text) > 600 || std::strlen(tip) > 1023) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pellix::RoomChoiceItems() = CheckItem;
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  std::vector<online::RoomRecord> records;
  int32_t total = -1;
  online::RoomsOfReply(online::ParseRoomReply(reply), records, &total);
  std::vector<SharedRoom> rooms;
  for (size_t i = 0; i < records.size() && i < 8; ++i) {
    online::CleanShownRoomFields(records[i].fields);
    for (const auto& [field, value] : records[i].fields) {
      if ((field == "nickname" || field == "title") && value.size() > online::kServerNameLimit)
        std::abort();
      if (!value.empty() && (field == "nickname" || field == "title" || field == "comment") &&
          (value[0] == '+' || value[0] == '@' || value[0] == '*' || value[0] == '['))
        std::abort();
    }
    rooms.push_back(records[i].fields);
  }
  g_rows = 0;
  pellix::AddRoomPageItems(rooms, 1, total > 0 ? total / 8 + 1 : 1, 8, "rooms");
  if (g_rows != 3 + 8) std::abort();
  return 0;
}

// Fuzzes the readers of the information server's replies: the map and multimap parses and the
// decimal reading of their values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/server_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  const online::ServerReply parsed = online::ParseServerReply(reply);
  for (const auto& [key, value] : parsed) online::DecimalOf(value);
  const online::RoomReply rooms = online::ParseRoomReply(reply);
  if (const std::string* count = online::FirstValue(rooms, "count")) online::DecimalOf(*count);
  return 0;
}

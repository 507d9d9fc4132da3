// Fuzzes the readers of the information server's replies: the map and multimap parses, the
// decimal reading of their values, and the login reply split in place in a buffer one byte longer
// than the reply, as the launcher hands it over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "online/server_reply.h"
#include "services/online.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  const online::ServerReply parsed = online::ParseServerReply(reply);
  for (const auto& [key, value] : parsed) online::DecimalOf(value);
  const online::RoomReply rooms = online::ParseRoomReply(reply);
  if (const std::string* count = online::FirstValue(rooms, "count")) online::DecimalOf(*count);

  std::vector<char> buffer(reply.begin(), reply.end());
  buffer.push_back('\0');
  LoginReply login;
  SplitLoginReply(buffer.data(), size, login);
  const char* end = buffer.data() + buffer.size();
  for (int i = 0; i < login.count; ++i) {
    const LoginReplyPair& pair = login.pairs[i];
    if (pair.key < buffer.data() || pair.key >= end || pair.value < buffer.data() ||
        pair.value >= end || std::strlen(pair.value) >= static_cast<size_t>(end - pair.value)) {
      std::abort();
    }
  }
  return 0;
}

// The information server's replies: a code line, then key=value lines, read into a map (first value
// of a key wins) or a multimap (every value kept, lookups give the first).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace online {

using ServerReply = std::map<std::string, std::string>;
using RoomReply = std::multimap<std::string, std::string>;

// A reply without a code gives exactly {"result": "0", "msg": "parse error."}.
ServerReply ParseServerReply(std::string_view reply);
RoomReply ParseRoomReply(std::string_view reply);

// The first value of a key, or null.
const std::string* FirstValue(const RoomReply& reply, const std::string& key);

// A decimal number as the C library reads one: optional sign, leading digits, 0 without any;
// held within 32 bits.
int32_t DecimalOf(std::string_view text);

}  // namespace online

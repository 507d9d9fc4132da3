// Texts that come from the information server (names, titles, comments, messages) made fit to be
// shown: well-formed Shift-JIS only, no control characters, a length cap, and no leading byte that
// the game's choice items would read as markup.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace online {

inline constexpr size_t kServerNameLimit = 64;      // names, nicknames and titles
inline constexpr size_t kServerCommentLimit = 512;  // comments and messages

// Drops every control character (below 0x20, and 0x7F), every byte that does not start a
// well-formed Shift-JIS character and a lead byte without its trail; cuts the rest to at most
// `limit` bytes on a character boundary; a first character '+', '@', '*' or '[' gets a space
// before it (within the limit).
std::string CleanServerText(std::string_view text, size_t limit);

// The shown fields of a room of the list, cleaned in place: "nickname" and "title" to
// kServerNameLimit, "comment" to kServerCommentLimit; the others stay as they came.
void CleanShownRoomFields(std::multimap<std::string, std::string>& room);

}  // namespace online

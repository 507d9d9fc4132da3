// What a room cell shows in words: its help balloon's seven lines, formatted from the interface
// texts, with the server's texts kept plain (the balloon's row and colour marks cannot act).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "online/room_workers.h"

namespace online {

// The format with its first "%s" or "%d" replaced by the value ("%%" gives "%"); nothing else of
// the format is read, so no table text can ask for an argument that is not there.
std::string FormatOneValue(std::string_view format, std::string_view value);
// The server text with the balloon's row breaks ('/') and colour marks ('[', ']') turned into
// their full-width forms, stepping by character.
std::string BalloonPlain(std::string_view text);
// Nickname, race name, title, visitors, favourites, total visitors and comment, each through its
// interface text (74 to 80; "%s" or "%d" when missing). `text` gives a table text or the
// fallback; `race` the race's name, empty for none.
std::vector<std::string> RoomBalloonLines(
    const RoomCellData& cell, const std::function<std::string(int32_t, const char*)>& text,
    const std::string& race);

}  // namespace online

// The room cell's balloon lines.
#include "online/room_cells.h"

namespace online {

namespace {

// Turns a room's data into the seven texts of its balloon. RoomBalloonLines cleans each value with
// BalloonPlain first and only then sets it into its interface text with FormatOneValue, so marks
// in the interface text itself still act. Both walk the bytes with this Shift-JIS lead-byte test,
// so a two-byte character is copied whole.
bool RoomCellsIsLead(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0; }

}  // namespace

std::string FormatOneValue(std::string_view format, std::string_view value) {
  std::string out;
  bool done = false;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '%' && i + 1 < format.size()) {
      const char next = format[i + 1];
      if (next == '%') {
        out += '%';
        ++i;
        continue;
      }
      // Only the first placeholder takes the value: "%s-%s" with "A" gives "A-%s". The value is
      // appended unread, so a '%' inside it stays as it is.
      if (!done && (next == 's' || next == 'd')) {
        out += value;
        done = true;
        ++i;
        continue;
      }
    }
    out += c;
    if (RoomCellsIsLead(static_cast<unsigned char>(c)) && i + 1 < format.size()) out += format[++i];
  }
  return out;
}

std::string BalloonPlain(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A trail byte can equal a mark: 0x81 0x5B ends in the byte of '['. Copying the pair together
    // keeps the character.
    if (RoomCellsIsLead(static_cast<unsigned char>(c)) && i + 1 < text.size()) {
      out += c;
      out += text[++i];
      continue;
    }
    if (c == '/')
      out += "\x81\x5E";
    else if (c == '[')
      out += "\x81\x6D";
    else if (c == ']')
      out += "\x81\x6E";
    else if (c == '\n' || c == '\r')
      continue;
    else
      out += c;
  }
  return out;
}

std::vector<std::string> RoomBalloonLines(
    const RoomCellData& cell, const std::function<std::string(int32_t, const char*)>& text,
    const std::string& race) {
  const auto line = [&](int32_t number, const char* fallback, const std::string& value) {
    return FormatOneValue(text(number, fallback), BalloonPlain(value));
  };
  return {
      line(74, "%s", cell.nickname),
      line(75, "%s", race),
      line(76, "%s", cell.title),
      line(77, "%d", std::to_string(cell.visitors)),
      line(78, "%d", std::to_string(cell.favorites)),
      line(79, "%d", std::to_string(cell.total_visitors)),
      line(80, "%s", cell.comment),
  };
}

}  // namespace online

// The server-text cleaner.
#include "online/server_text.h"

namespace online {

namespace {

bool IsLead(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0; }
bool IsTrail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }
// Printable ASCII and the single-byte katakana.
bool IsSingle(unsigned char byte) {
  return (byte >= 0x20 && byte < 0x7F) || (byte >= 0xA1 && byte <= 0xDF);
}
// Only the first kept character is tested against these; later in the text they pass unchanged.
bool IsMarkupLead(char c) { return c == '+' || c == '@' || c == '*' || c == '['; }

}  // namespace

std::string CleanServerText(std::string_view text, size_t limit) {
  std::string clean;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    size_t width = 0;
    if (IsSingle(byte)) {
      width = 1;
    } else if (IsLead(byte) && byte <= 0xFC && i + 1 < text.size() &&
               IsTrail(static_cast<unsigned char>(text[i + 1]))) {
      width = 2;
    }
    // Only one byte is dropped, so the byte after a broken lead is judged on its own: 81 0A 41
    // leaves just "A".
    if (width == 0) {
      ++i;
      continue;
    }
    // A leading space keeps the markup character from coming first; it counts towards the limit,
    // so "*abc" with limit 4 gives " *ab".
    const size_t lead = clean.empty() && IsMarkupLead(text[i]) ? 1 : 0;
    // Stopping before the append means a two-byte character is never cut in half at the limit.
    if (clean.size() + lead + width > limit) break;
    if (lead) clean += ' ';
    clean.append(text.substr(i, width));
    i += width;
  }
  return clean;
}

// Cleans in place, repeated fields included; other fields keep their raw bytes.
void CleanShownRoomFields(std::multimap<std::string, std::string>& room) {
  for (auto& [field, value] : room) {
    if (field == "nickname" || field == "title") value = CleanServerText(value, kServerNameLimit);
    if (field == "comment") value = CleanServerText(value, kServerCommentLimit);
  }
}

}  // namespace online

// Percent-encoding of query texts: Shift-JIS bytes stepped by character, reserved and non-ASCII
// bytes escaped; and the decoding that turns escapes back into bytes.
#include <cstdio>
#include <cstring>

#include "platform/text/cp932.h"
#include "services/online.h"

namespace {

bool IsReserved(unsigned char byte) {
  return byte != 0 && std::strchr(";/?:@&=+,$#%<>\"", byte) != nullptr;
}

// Control characters, the space and every byte from 0x80 up.
bool IsUnprintable(unsigned char byte) { return byte <= 0x20 || byte >= 0x80; }

void AppendEscape(std::string& out, unsigned char byte) {
  char escape[4];
  std::snprintf(escape, sizeof(escape), "%%%02X", byte);
  out += escape;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string UrlEncodeText(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Both bytes of a double-byte character are escaped, whatever the trail byte looks like.
    if (IsDBCSLeadByte(byte) && i + 1 < text.size() && text[i + 1] != '\0') {
      AppendEscape(out, byte);
      AppendEscape(out, static_cast<unsigned char>(text[++i]));
      continue;
    }
    if (IsReserved(byte) || IsUnprintable(byte)) {
      AppendEscape(out, byte);
      continue;
    }
    out += static_cast<char>(byte);
  }
  return out;
}

std::string UrlDecodeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A percent sign without two hexadecimal digits after it is an ordinary character.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

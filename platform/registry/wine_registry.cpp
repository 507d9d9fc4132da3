// A line reader of Wine's registry text: "[key\\path] stamp" lines open a key, "\"name\"=\"text\""
// lines give its string values. Names and texts escape '\\', the quote, control characters (C
// letters or octal) and everything beyond ASCII ("\x" and up to four hex digits of UTF-16).
#include "platform/registry/wine_registry.h"

#include <strings.h>

#include "platform/text/utf16.h"

namespace platform {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char16_t ControlEscape(char c) {
  switch (c) {
    case 'a': return u'\a';
    case 'b': return u'\b';
    case 'e': return 0x1B;
    case 'f': return u'\f';
    case 'n': return u'\n';
    case 'r': return u'\r';
    case 't': return u'\t';
    case 'v': return u'\v';
    default: return static_cast<char16_t>(static_cast<unsigned char>(c));
  }
}

// Decodes an escaped text from `pos` up to its unescaped `close`, leaving `pos` past it. The text
// is UTF-8 as written, the escaped units UTF-16; they join through one pending run. Nothing when
// the line ends first.
std::optional<std::string> ReadEscaped(std::string_view line, size_t& pos, char close) {
  std::string out;
  std::u16string pending;
  const auto flush = [&] {
    out += Utf16ToUtf8(pending);
    pending.clear();
  };
  while (pos < line.size()) {
    const char c = line[pos++];
    if (c == close) {
      flush();
      return out;
    }
    if (c != '\\') {
      flush();
      out.push_back(c);
      continue;
    }
    if (pos == line.size()) return std::nullopt;
    const char e = line[pos++];
    if (e == 'x') {
      char32_t unit = 0;
      int digits = 0;
      for (int v; digits < 4 && pos < line.size() && (v = HexValue(line[pos])) >= 0; ++digits) {
        unit = unit << 4 | static_cast<char32_t>(v);
        ++pos;
      }
      pending.push_back(digits == 0 ? u'x' : static_cast<char16_t>(unit));
    } else if (e >= '0' && e <= '7') {
      char16_t unit = static_cast<char16_t>(e - '0');
      for (int digits = 1; digits < 3 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7';
           ++digits) {
        unit = static_cast<char16_t>(unit << 3 | (line[pos++] - '0'));
      }
      pending.push_back(unit);
    } else {
      pending.push_back(ControlEscape(e));
    }
  }
  return std::nullopt;
}

// ASCII case only, as the names this reader is asked for are ASCII.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view NextLine(std::string_view text, size_t& pos) {
  const size_t end = text.find('\n', pos);
  const size_t stop = end == std::string_view::npos ? text.size() : end;
  std::string_view line = text.substr(pos, stop - pos);
  pos = end == std::string_view::npos ? text.size() : end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The value of a "name"="text" line when its name is the one asked for.
std::optional<std::string> StringValueOf(std::string_view line, std::string_view name) {
  size_t pos = 1;
  const std::optional<std::string> lineName = ReadEscaped(line, pos, '"');
  if (!lineName || !EqualsIgnoringAsciiCase(*lineName, name)) return std::nullopt;
  if (line.substr(pos, 2) != "=\"") return std::nullopt;
  pos += 2;
  return ReadEscaped(line, pos, '"');
}

}  // namespace

std::optional<std::string> FindWineRegistryString(std::string_view text, std::string_view keyPath,
                                                  std::string_view name) {
  bool inKey = false;
  for (size_t pos = 0; pos < text.size();) {
    const std::string_view line = NextLine(text, pos);
    if (line.empty()) continue;
    if (line[0] == '[') {
      size_t keyPos = 1;
      const std::optional<std::string> key = ReadEscaped(line, keyPos, ']');
      inKey = key && EqualsIgnoringAsciiCase(*key, keyPath);
      continue;
    }
    if (!inKey || line[0] != '"') continue;
    if (std::optional<std::string> value = StringValueOf(line, name)) return value;
  }
  return std::nullopt;
}

}  // namespace platform

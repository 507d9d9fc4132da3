// Thumbnail texts, stepped by Shift-JIS character so that a trail byte is never taken for a mark.
#include "saveload/thumbnail_text.h"

#include "platform/text/cp932.h"

namespace {

// A lead byte pairs only with a byte that can trail it, so that a damaged text never hides a mark
// or a line break inside a character.
size_t CharWidth(std::string_view text, size_t at) {
  if (!IsDBCSLeadByte(static_cast<unsigned char>(text[at])) || at + 1 >= text.size()) return 1;
  const unsigned char trail = static_cast<unsigned char>(text[at + 1]);
  return trail >= 0x40 && trail != 0x7F ? 2 : 1;
}

// The position of the next single-byte character c at or after `from`; npos when none.
size_t FindChar(std::string_view text, size_t from, char c) {
  for (size_t at = from; at < text.size(); at += CharWidth(text, at)) {
    if (text[at] == c) return at;
  }
  return std::string_view::npos;
}

// "{base/reading}" becomes "base": the base runs from after the "{" to the next "/" anywhere
// later, and reading goes on after the first "}".
std::string ReduceRuby(std::string_view text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] != '{') {
      const size_t width = CharWidth(text, at);
      out.append(text.substr(at, width));
      at += width;
      continue;
    }
    const size_t slash = FindChar(text, at + 1, '/');
    const size_t close = FindChar(text, at + 1, '}');
    if (slash != std::string_view::npos) out.append(text.substr(at + 1, slash - at - 1));
    if (close != std::string_view::npos) {
      at = close + 1;
    } else if (slash != std::string_view::npos) {
      break;
    } else {
      at += 1;
    }
  }
  return out;
}

// "[...]" runs are removed; a "[" without a later "]" drops the rest.
std::string RemoveColourMarks(std::string_view text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '[') {
      const size_t close = FindChar(text, at + 1, ']');
      if (close == std::string_view::npos) break;
      at = close + 1;
      continue;
    }
    const size_t width = CharWidth(text, at);
    out.append(text.substr(at, width));
    at += width;
  }
  return out;
}

std::string RemoveLineBreaks(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const size_t width = CharWidth(text, at);
    if (text[at] != '\r' && text[at] != '\n') out.append(text.substr(at, width));
    at += width;
  }
  return out;
}

}  // namespace

std::string ThumbnailPlainText(std::string_view text) {
  return RemoveLineBreaks(RemoveColourMarks(ReduceRuby(text)));
}

// Scanning marked-up Shift-JIS text by character.
#include "menu2/markup_text.h"

#include "platform/text/cp932.h"

namespace {

// The byte length of the character at `at`: 2 for a lead byte with its trail inside the text.
size_t CharacterLength(std::string_view text, size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  // A lead byte at the very end counts as one byte, so no step runs past the text. The bytes 0x83
  // 0x5B are one character, although 0x5B alone is '['.
  return IsDBCSLeadByte(byte) && at + 1 < text.size() ? 2 : 1;
}

bool IsRowSeparator(char c) { return c == '/' || c == '\n'; }

}  // namespace

std::vector<std::string> BalloonRows(std::string_view body) {
  std::vector<std::string> rows(1);
  bool inSpan = false;
  for (size_t at = 0; at < body.size();) {
    const size_t length = CharacterLength(body, at);
    const char c = body[at];
    if (length == 1 && IsRowSeparator(c)) {
      rows.emplace_back();
      // An unclosed span does not reach into the next row: "a[ff/b]c" gives "a" and "b]c", the
      // stray ']' being kept as text.
      inSpan = false;
    } else if (length == 1 && c == '[' && !inSpan) {
      inSpan = true;
    } else if (length == 1 && c == ']' && inSpan) {
      inSpan = false;
    } else if (!inSpan) {
      rows.back().append(body.substr(at, length));
    }
    at += length;
  }
  return rows;
}

std::string WithoutColourSpans(std::string_view text) {
  std::string kept;
  bool inSpan = false;
  for (size_t at = 0; at < text.size();) {
    const size_t length = CharacterLength(text, at);
    if (length == 1 && text[at] == '[') inSpan = true;
    // Stands between the two bracket tests so that both brackets fall inside the span: "a[ff]b"
    // becomes "ab". A ']' without a '[' before it is kept.
    if (!inSpan) kept.append(text.substr(at, length));
    if (length == 1 && text[at] == ']') inSpan = false;
    at += length;
  }
  return kept;
}

size_t CharacterPrefix(std::string_view text, size_t limit) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t next = at + CharacterLength(text, at);
    // A limit inside a two-byte character stops before it: two such characters with a limit of 3
    // give 2.
    if (next > limit) break;
    at = next;
  }
  return at;
}

std::vector<std::string> DrawnBalloonRows(std::string_view body) {
  std::vector<std::string> pieces;
  std::string piece;
  for (size_t at = 0; at < body.size();) {
    const size_t length = CharacterLength(body, at);
    if (length == 1 && IsRowSeparator(body[at])) {
      // Spans stay in the pieces, unlike in BalloonRows. "a//b/" gives "a" and "b" here, where
      // BalloonRows gives four rows, two of them empty.
      if (!piece.empty()) pieces.push_back(std::move(piece));
      piece.clear();
    } else {
      piece.append(body.substr(at, length));
    }
    at += length;
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

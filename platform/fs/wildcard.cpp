// The wildcard match, stepping by character so that a trail byte is never matched on its own, or by
// byte for the pack archive.
#include "platform/fs/wildcard.h"

#include "platform/text/cp932.h"

namespace platform {
namespace {

size_t CharacterLength(std::string_view text, size_t at) {
  return IsDBCSLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

unsigned char FoldAscii(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
}

size_t UnitLength(std::string_view text, size_t at, WildcardUnit unit) {
  return unit == WildcardUnit::kCharacter ? CharacterLength(text, at) : 1;
}

bool SameUnit(std::string_view a, std::string_view b, WildcardUnit unit) {
  if (unit == WildcardUnit::kCharacter) return a == b;
  return FoldAscii(a[0]) == FoldAscii(b[0]);
}

}  // namespace

// A "*" remembers where it stood and, on a mismatch, takes one more unit of the name, so long names
// cannot make the match exponential.
bool WildcardMatch(std::string_view pattern, std::string_view name, WildcardUnit unit) {
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
      continue;
    }
    if (p < pattern.size()) {
      const size_t patternLength = UnitLength(pattern, p, unit);
      const size_t nameLength = UnitLength(name, n, unit);
      if ((pattern[p] == '?' && patternLength == 1) ||
          SameUnit(pattern.substr(p, patternLength), name.substr(n, nameLength), unit)) {
        p += patternLength;
        n += nameLength;
        continue;
      }
    }
    if (star == std::string_view::npos) return false;
    p = star + 1;
    resume += UnitLength(name, resume, unit);
    n = resume;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace platform

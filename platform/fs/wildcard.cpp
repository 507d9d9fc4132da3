// The wildcard match, stepping by character so that a trail byte is never matched on its own.
#include "platform/fs/wildcard.h"

#include "platform/text/cp932.h"

namespace platform {
namespace {

size_t CharacterLength(std::string_view text, size_t at) {
  return IsDBCSLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

}  // namespace

// A "*" remembers where it stood and, on a mismatch, takes one more character of the name, so long
// names cannot make the match exponential.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
      continue;
    }
    if (p < pattern.size()) {
      const size_t patternLength = CharacterLength(pattern, p);
      const size_t nameLength = CharacterLength(name, n);
      if ((pattern[p] == '?' && patternLength == 1) ||
          pattern.substr(p, patternLength) == name.substr(n, nameLength)) {
        p += patternLength;
        n += nameLength;
        continue;
      }
    }
    if (star == std::string_view::npos) return false;
    p = star + 1;
    resume += CharacterLength(name, resume);
    n = resume;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace platform

// Shift-JIS comparison by whole characters.
#include "gamedata/multibyte_order.h"

#include "platform/text/cp932.h"

namespace orvane {
namespace {

// The character at `at` as a number, advancing past it.
unsigned next_character(std::string_view text, size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (!IsDBCSLeadByte(lead) || at == text.size()) return lead;
  return lead << 8 | static_cast<unsigned char>(text[at++]);
}

}  // namespace

int multibyte_compare(std::string_view a, std::string_view b) {
  size_t at_a = 0, at_b = 0;
  while (at_a < a.size() && at_b < b.size()) {
    const unsigned ca = next_character(a, at_a);
    const unsigned cb = next_character(b, at_b);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (at_a < a.size()) return 1;
  return at_b < b.size() ? -1 : 0;
}

}  // namespace orvane

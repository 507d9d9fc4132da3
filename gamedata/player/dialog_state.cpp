// Filling a screen's remembered state: the open flag and the first results, the rest 0.
#include <algorithm>

#include "gamedata/player/user.h"

namespace orvane::usual {

void dialog_state_t::set1(bool is_open, int32_t r0) { set3(is_open, r0, 0, 0); }

void dialog_state_t::set2(bool is_open, int32_t r0, int32_t r1) { set3(is_open, r0, r1, 0); }

void dialog_state_t::set3(bool is_open, int32_t r0, int32_t r1, int32_t r2) {
  const int32_t values[] = {r0, r1, r2};
  assign(is_open, values, values + 3);
}

void dialog_state_t::assign(bool is_open, const int32_t* first, const int32_t* last) {
  open = is_open;
  const ptrdiff_t taken = std::clamp<ptrdiff_t>(last - first, 0, 4);
  std::fill(std::copy(first, first + taken, results), results + 4, 0);
}

}  // namespace orvane::usual

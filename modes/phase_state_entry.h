// `phase_state_entry`: a remembered position of a screen (cursor, scroll, tab) in the screen
// document of the phase's dialog, under a key made from a format ("ssp_%d_%d").
#pragma once

#include <cstdio>
#include <string>

#include "core/value.h"
#include "modes/dialog.h"

namespace orvane::usual {

// Null when the phase has no dialog or the document holds no such member.
template <typename... Arguments>
j2b::value_t* phase_state_entry(const phase_t& phase, const char* format, Arguments... arguments) {
  if (phase.owner == nullptr) return nullptr;
  if constexpr (sizeof...(Arguments) == 0) {
    return phase.owner->find_state(phase.owner->kind, format);
  } else {
    char key[256];
    std::snprintf(key, sizeof key, format, arguments...);
    return phase.owner->find_state(phase.owner->kind, key);
  }
}

}  // namespace orvane::usual

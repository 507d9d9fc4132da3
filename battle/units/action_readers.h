// What an action row gives its user when it is used: the voice category, the sound played in place
// of the voice, and the cooldown.
#pragma once

#include <cstdint>
#include <string>

namespace orvane {
struct actioninf_t;
}

namespace orvane::battle {

// 0, "" and 0 for no action.
int32_t action_voice_category(const actioninf_t* action);
std::string action_sound_name(const actioninf_t* action);
float action_cooldown(const actioninf_t* action);

}  // namespace orvane::battle

#include "battle/units/action_readers.h"

#include <cstring>

#include "gamedata/action_records.h"

namespace orvane::battle {

int32_t action_voice_category(const actioninf_t* action) {
  return action != nullptr ? action->voice_category : 0;
}

// The row's name field is not always terminated: a name of the field's full length ends there.
std::string action_sound_name(const actioninf_t* action) {
  if (action == nullptr) return {};
  const char* name = action->sound_name;
  return std::string(name, strnlen(name, sizeof(action->sound_name)));
}

float action_cooldown(const actioninf_t* action) {
  return action != nullptr ? action->cooldown : 0.0f;
}

}  // namespace orvane::battle

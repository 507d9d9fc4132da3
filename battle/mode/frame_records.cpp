#include "battle/mode/frame_records.h"

#include "scene/effects/effect.h"
#include "scene/effects/effect_table.h"

namespace orvane::battle {

// A task's destructor takes it out of the table; a handle whose task has gone finds nothing.
chomor_t::~chomor_t() { delete FindEffect(effect); }

}  // namespace orvane::battle

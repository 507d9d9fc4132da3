/*
 * Stands in the skill code as a call that draws nothing.
 */
#include "battle/cure_effect.h"

namespace orvane::battle {

void create_cure(const D3DXVECTOR3&, float) {}

}  // namespace orvane::battle

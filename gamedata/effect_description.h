// The description lines of one effect of an item: numbers of the value effects, resistances,
// cures, status effects and steals, with their size tags.
#pragma once

#include <string>
#include <vector>

#include "gamedata/ability_records.h"
#include "services/game_database.h"

namespace orvane {

// "<" word ">" for the highest size bit among bits 8-15 of the effect's flags; empty for none.
std::string item_size_tag(const availinf_t& effect);

// Nothing for an effect that is not described (flag bit 16) or of a kind or type without words.
std::vector<std::string> effect_description_lines(const availinf_t& effect, const item_t& item);

// The lines of each effect in order, appended to `lines`.
void append_effect_lines(std::vector<std::string>& lines,
                         const std::vector<const availinf_t*>& effects, const item_t& item);

}  // namespace orvane

// The ability table and its effect sets: a chain of rows from a first ability id, each group row
// standing for its members, expanded into the list of leaf abilities a weapon, a decoration, an
// extra item or an action grants; a rare item's leaves are replaced by their rare variants.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "gamedata/ability_records.h"
#include "gamedata/fld.h"

namespace orvane {

using ability_table_t = fld_t<availinf_t, availinf_t::_less_avail>;

extern ability_table_t ability_table;  // "btlAvail"

// How an effect set is expanded: a rare item's leaves take their rare variants, any other mode
// takes the rows as they are.
inline constexpr int32_t kRareAvails = 1;

const availinf_t* find_availinf(int32_t id);

// The leaf rows of the effect set that starts at `set_id`, in expansion order; every id is
// expanded once however often the chains and groups name it.
std::vector<const availinf_t*> collect_avails(int32_t set_id, int32_t mode);

// Whether a condition effect is given for a time (its time at least 0.1 s) rather than cured.
inline bool avail_is_timed(const availinf_t& effect) { return effect.values[6] >= 0.1; }

// One step of the expansion: the row `id` (a leaf appended, a group's members expanded) and the
// rows chained after it, skipping the ids in `visited` and adding the others to it.
void expand_avail(std::vector<const availinf_t*>& out, std::set<int32_t>& visited, int32_t id);

// The rare variant of a leaf row, made on first need and kept for the run: the same row when a
// rare item does not change it.
const availinf_t* rare_variant(const availinf_t* row);

}  // namespace orvane

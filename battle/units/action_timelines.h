// The actions' timelines: the four timeline tables compiled once into a map from action id and
// race to a shared timeline, and the lookup with its fallbacks to race 0 and to the empty timeline.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>

#include "gamedata/action_records.h"

namespace orvane::battle {

using action_timeline_ptr = std::shared_ptr<const action2inf_t::data_t>;
// Action id, then race, to its timeline; an alias shares the timeline it names.
using action_timeline_map_t = std::map<int32_t, std::map<int32_t, action_timeline_ptr>>;

// The timelines of the rows, in row order; a faulty row is logged and skipped. The timelines
// point into the rows, which must outlive them.
action_timeline_map_t compile_action_timelines(std::span<const action2inf_t> rows);

// The timeline of (action, race) in the map, else of (action, 0), else the empty timeline.
action_timeline_ptr find_action_timeline(const action_timeline_map_t& timelines, int32_t action,
                                         int32_t race);
// The same over the timeline tables, compiled on the first lookup.
action_timeline_ptr find_action_timeline(int32_t action, int32_t race);
// The lookups answer from the timelines given, until they are cleared.
void set_action_timelines(action_timeline_map_t timelines);
// Forgets the compiled timelines: the next lookup compiles the tables again.
void clear_action_timelines();

// The hit of a timeline without hit rows: a closing hit with nothing set, its reaction rate unset.
const action2inf_t& default_hit_row();

}  // namespace orvane::battle

/*
 * Compiles a flat run of rows into shared timelines and looks them up. A begin row opens a
 * timeline, the rows after it move the clock or add entries at the clock's time, and the next
 * begin row, an alias or the end of the rows closes it. An alias adds a second key to the timeline
 * defined last. Entries are pointers to rows, the default hit included, so no row is copied into a
 * timeline.
 */
#include "battle/units/action_timelines.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/log.h"

namespace orvane::battle {

namespace {

using timeline_t = action2inf_t::data_t;

// One pass over the rows: the timeline being written, the one defined last (an alias names it),
// the clock and the hits of the timeline being written.
class timeline_compiler_t {
 public:
  explicit timeline_compiler_t(action_timeline_map_t& timelines) : timelines_(timelines) {}

  void add(const action2inf_t& row) {
    if (row.type == action2inf_t::kBegin) return begin(row);
    if (row.type == action2inf_t::kAlias) return alias(row);
    // No timeline is open before the first begin row, after an alias or after a refused begin, so
    // rows there are logged and dropped until the next begin.
    if (!current_) {
      LogPrintf("error: Action ID is not specified. type:%d", row.type);
      return;
    }
    if (row.type == action2inf_t::kSetTime) return set_time(row);
    if (row.type == action2inf_t::kCountedHit) ++hits_;
    if (row.is_hit()) no_hit_ = false;
    if (!row.is_hit() && !row.is_skill_event()) {
      LogPrintf("error: unknown action2inf_t type. %d", row.type);
      return;
    }
    current_->entries.emplace(time_, &row);
  }

  void close() {
    if (current_) {
      // The default hit sorts before any finite time, so it never lengthens the duration. It also
      // means there is always an entry for rbegin to read: a timeline either had a hit row or gets
      // this one.
      if (no_hit_) current_->entries.emplace(-DBL_MAX, &default_hit_row());
      current_->duration = std::max(current_->duration, current_->entries.rbegin()->first);
      // A timeline without counted hits still reports one hit.
      current_->hit_count = hits_ != 0 ? hits_ : 1;
    }
    current_.reset();
    time_ = 0.0;
    no_hit_ = true;
    hits_ = 0;
  }

 private:
  void begin(const action2inf_t& row) {
    close();
    if (row.action_id == 0) {
      LogPrintf("error: no action id");
      return;
    }
    // The first definition wins. The repeated one's rows find no open timeline and are dropped,
    // while an alias after it shares the existing timeline.
    if (const action_timeline_ptr* existing = find(row)) {
      last_ = *existing;
      return;
    }
    current_ = std::make_shared<timeline_t>();
    // The map holds the timeline while it is still being filled; later entries reach it through
    // current_, which shares the same object.
    timelines_[row.action_id][row.race] = current_;
    last_ = current_;
  }

  void alias(const action2inf_t& row) {
    close();
    if (row.action_id == 0) {
      LogPrintf("error: no action id");
      return;
    }
    if (!last_) {
      LogPrintf("error: no copy source");
      return;
    }
    if (find(row) != nullptr) return;
    // last_ stays as it is, so several aliases in a row all share one timeline.
    timelines_[row.action_id][row.race] = last_;
  }

  // A time that is not finite would put its events out of any order: the clock keeps its time.
  void set_time(const action2inf_t& row) {
    if (!std::isfinite(row.seconds)) {
      LogPrintf("error: time is not finite. type:%d", row.type);
      return;
    }
    // In a time row the action_id field carries flags, not an id. With the clock at 0.5, a row of
    // 0.3 seconds gives 0.8 when relative and 0.3 when not.
    const bool relative = (row.action_id & action2inf_t::kRelativeTime) != 0;
    time_ = relative ? time_ + row.seconds : row.seconds;
  }

  // The timeline (id, race) already has, with the line that says so; null when it has none.
  const action_timeline_ptr* find(const action2inf_t& row) const {
    const auto by_id = timelines_.find(row.action_id);
    if (by_id == timelines_.end()) return nullptr;
    const auto by_race = by_id->second.find(row.race);
    if (by_race == by_id->second.end()) return nullptr;
    LogPrintf("error: Action id was specified more than once. ID:%d(0x%x) Race:%d", row.action_id,
              static_cast<uint32_t>(row.action_id), row.race);
    return &by_race->second;
  }

  action_timeline_map_t& timelines_;
  std::shared_ptr<timeline_t> current_;
  action_timeline_ptr last_;
  double time_ = 0.0;
  bool no_hit_ = true;
  int hits_ = 0;
};

action2inf_t make_default_hit_row() {
  action2_hit_t hit{};
  hit.type = action2inf_t::kClosingHit;
  // NaN marks the rate as unset; it compares unequal even to itself, so a reader has to test for
  // it with isnan.
  hit.reaction_rate = std::numeric_limits<float>::quiet_NaN();
  action2inf_t row;
  std::memcpy(&row, &hit, sizeof row);
  return row;
}

const action_timeline_ptr& empty_timeline() {
  static const action_timeline_ptr empty = [] {
    auto timeline = std::make_shared<timeline_t>();
    timeline->entries.emplace(-DBL_MAX, &default_hit_row());
    return timeline;
  }();
  return empty;
}

}  // namespace

action_timeline_map_t compile_action_timelines(std::span<const action2inf_t> rows) {
  action_timeline_map_t timelines;
  timeline_compiler_t compiler(timelines);
  for (const action2inf_t& row : rows) compiler.add(row);
  // Nothing follows the last timeline to close it; without this call it would lack its duration,
  // hit count and any default hit.
  compiler.close();
  return timelines;
}

action_timeline_ptr find_action_timeline(const action_timeline_map_t& timelines, int32_t action,
                                         int32_t race) {
  const auto by_id = timelines.find(action);
  if (by_id == timelines.end()) return empty_timeline();
  auto by_race = by_id->second.find(race);
  if (by_race == by_id->second.end()) by_race = by_id->second.find(0);
  return by_race != by_id->second.end() ? by_race->second : empty_timeline();
}

const action2inf_t& default_hit_row() {
  // Timelines keep this row's address, so it has to be one object that lasts, not a value built
  // for each call.
  static const action2inf_t row = make_default_hit_row();
  return row;
}

}  // namespace orvane::battle

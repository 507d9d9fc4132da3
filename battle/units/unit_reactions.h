// The reaction motions a hit or a resurrection plays on a unit, the stagger that waits until the
// unit can react, and the victory pose; with the per-step parts that end them.
#pragma once

#include <cstdint>
#include <functional>

namespace orvane::battle {

class unit_t;

inline constexpr int32_t kDamageReaction = 0;
inline constexpr int32_t kResurrectionReaction = 1;

// Whether a reaction may start: `force` overrides the unit's armour and its rank,
// `over_resurrection` lets it replace a resurrection, `ignore_skill_lock` lets it break a locked
// skill.
bool can_react(const unit_t& unit, bool force, bool over_resurrection, bool ignore_skill_lock);
// Starts the kind's motion at `level` 0..2 (1 forces it, 2 also replaces a resurrection), played
// at `speed` and held for `duration` seconds; `done` runs when it completes (at once when the skin
// lacks the motion). False when the unit cannot react now.
bool start_reaction(unit_t& unit, int32_t kind, int32_t level, float speed, double duration,
                    std::function<void()> done);
bool start_resurrection_motion(unit_t& unit, std::function<void()> done);
// A stagger of the seconds waits; a longer one pending wins. False for 0 seconds or less.
bool request_stagger(unit_t& unit, double seconds);
// The win animation once, for a living unit that neither acts nor reacts; whether it started.
bool play_win_motion(unit_t& unit);

// The per-step parts: the pending stagger counts down, the running reaction plays on to its end
// motion and its completion.
void advance_stagger(unit_t& unit, double dt);
void advance_reaction(unit_t& unit, double dt);

}  // namespace orvane::battle

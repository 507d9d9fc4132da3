// The status block of a unit: its clock, which ends the conditions' applications as it runs, the
// visuals of the conditions that are on, and its fair chances: a chance decided by a draw from a
// shuffled deck of 20 outcomes that holds exactly as many successes as the chance asks, and the
// confused turn it decides.
#pragma once

#include <cstdint>
#include <vector>

namespace orvane::battle {

class unit_t;

struct status_block_t {
  // Runs the unit's status clock by the step while the battle is in progress: applications that
  // end leave their entry to the strongest that remain, and an entry with none left ends; a
  // defeated unit loses every condition. True while the unit has status entries.
  static bool advance(unit_t& unit, double step);
  // The streams of conditions 9 to 14 and, every 0.05 s, the colour rings of conditions 1 to 8
  // that are on or forced on by `forced` (one byte per condition; null none).
  static void draw_visuals(unit_t& unit, const uint8_t* forced, double step);

  // False at or below 0, true at or above 1 (and false for NaN); otherwise the last outcome of the
  // deck, which is filled anew with trunc(20 p + 0.5) successes in 20, shuffled, when empty.
  static bool roll_chance(std::vector<uint8_t>& deck, double p);
  // When the unit's confusion deck gives a success at the chance: a random turn of two to six
  // eighths from the direction, and true; else the direction and false.
  struct facing_t {
    int32_t direction = 0;
    bool turned = false;
  };
  static facing_t confused_facing(unit_t& unit, int32_t direction, double chance);
};

}  // namespace orvane::battle

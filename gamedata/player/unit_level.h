// `orvane::usual::unit_level_t`: a player character's level and total experience on its curve,
// with the level cap of the run.
#pragma once

#include <cstdint>

#include "gamedata/player/exp_curve.h"
#include "gamedata/race_records.h"

namespace orvane::usual {

// The five curve values (top level always 99, the run's level cap, the player row's three growth
// numbers) with the shared curve they name, the level and the total experience.
struct unit_level_t : exp_curve_key_t {
  const exp_curve_t* curve = nullptr;
  uint32_t level = 1;
  uint32_t exp = 0;

  // The curve values of the player row, the run's level cap and level 1 with no experience.
  static unit_level_t from_player(const playerinf_t& player);

  uint32_t total(uint32_t level_value) const { return curve->total_for_level(level_value); }
  // The most experience the level holds before the next begins.
  uint32_t last_exp_of(uint32_t level_value) const;

  // Whether the level changed.
  bool set_level(uint32_t value);
  // The signed change of experience; the level follows it.
  int64_t set_exp(uint32_t value);
  // A saved level with its experience (a saved level alone goes through `set_level`).
  void load(uint32_t level_value, uint32_t exp_value);
};

// Configuration number 48 truncated, read once per run; 99 when missing or not finite; 1..99.
uint32_t run_level_cap();

}  // namespace orvane::usual

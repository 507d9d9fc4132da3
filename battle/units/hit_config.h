// The configuration numbers of hits, read once a run: the critical factors of weapon and power
// damage and the knockback's base, random and scaled distance.
#pragma once

namespace orvane::battle {

struct hit_config_t {
  float critical_weapon = 1.0f;  // btlConfig 54
  float critical_power = 1.0f;   // 55
  float knock_base = 3.0f;       // 63
  float knock_random = 2.0f;     // 64
  float knock_scale = 1.0f;      // 65
};

const hit_config_t& hit_config();
// Reads them again on the next use (tests change the configuration).
void reset_hit_config();

}  // namespace orvane::battle

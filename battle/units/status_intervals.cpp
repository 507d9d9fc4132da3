/*
 * Times repeating effects by adding up steps, with each configured interval read on first use into
 * one shared static until a reset empties it.
 */
#include "battle/units/status_intervals.h"

#include <optional>

#include "gamedata/btl_config.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kPoisonInterval = 79;
constexpr uint32_t kAutoHealInterval = 80;
// A missing entry fires on every step.
constexpr float kDefaultInterval = 0.0f;

// An empty slot means not read yet, which keeps a configured 0 distinct from it.
struct intervals_t {
  std::optional<double> poison;
  std::optional<double> auto_heal;
};

intervals_t& status_intervals_cached() {
  static intervals_t intervals;
  return intervals;
}

double read_once(std::optional<double>& slot, uint32_t index) {
  if (!slot) slot = btl_config_float(index, kDefaultInterval);
  return *slot;
}

}  // namespace

double poison_interval() { return read_once(status_intervals_cached().poison, kPoisonInterval); }

double auto_heal_interval() {
  return read_once(status_intervals_cached().auto_heal, kAutoHealInterval);
}

void reset_status_intervals() { status_intervals_cached() = {}; }

bool interval_reached(double& clock, double step, double interval) {
  clock += step;
  if (!(clock >= interval)) return false;
  // Keeping the overshoot holds the average rate: clock 0.75 plus step 0.5 at interval 1 fires and
  // leaves 0.25.
  clock = interval > 0.0 ? clock - interval : 0.0;
  return true;
}

}  // namespace orvane::battle

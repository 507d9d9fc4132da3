// The intervals of the units' poison damage and auto heal, read from the configuration once and
// kept for the run, and the clock that fires them.
#pragma once

namespace orvane::battle {

// Seconds between two poison damages.
double poison_interval();
// Seconds between two auto heals.
double auto_heal_interval();
// Reads both again on the next use (tests change the configuration).
void reset_status_intervals();

// Advances the clock by the step; true when it reached the interval, which it then loses. It fires
// at most once a step, so an interval of 0 or less fires every step instead of without end.
bool interval_reached(double& clock, double step, double interval);

}  // namespace orvane::battle

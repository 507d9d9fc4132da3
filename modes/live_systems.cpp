// The live game modes and the busy count that keeps the scenario's script waiting for them.
#include <cstring>

#include "modes/system.h"

namespace orvane::system {

int32_t mode_busy_count = 0;

std::deque<system_t*>& live_systems() {
  static std::deque<system_t*> systems;
  return systems;
}

std::deque<system_t*>::iterator system_t::find_live_battle() {
  std::deque<system_t*>& systems = live_systems();
  return std::find_if(systems.begin(), systems.end(),
                      [](const system_t* s) { return s->log_name() == "battle"; });
}

bool system_t::destroy_live_battle() {
  const auto battle = find_live_battle();
  if (battle == live_systems().end()) return false;
  delete *battle;
  return true;
}

void system_t::count_busy() {
  release_busy();
  busy_counted_ = true;
  ++mode_busy_count;
}

void system_t::release_busy() {
  if (!busy_counted_) return;
  busy_counted_ = false;
  --mode_busy_count;
}

}  // namespace orvane::system

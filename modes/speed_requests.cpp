// Speed requests: ids from a wrapping counter, the lowest id current.
#include "modes/speed_requests.h"

#include <algorithm>

namespace orvane::system {

// `current_speed` points into a map node, which stays put while other requests come and go but
// dies with its own, so every removal must run this again.
void speed_request_registry_t::make_lowest_current() {
  if (requests.empty()) {
    current_id = 0;
    current_speed = nullptr;
    return;
  }
  auto& [id, request] = *requests.begin();
  current_id = id;
  current_speed = &request.speed;
}

int32_t speed_request_registry_t::add(const void* owner, double speed) {
  if (owner == nullptr) return 0;
  const int32_t id = next_id;
  // Past the largest id the counter wraps to the negative ones; after -1 it skips 0.
  next_id = id == -1 ? 1 : static_cast<int32_t>(static_cast<uint32_t>(id) + 1u);
  requests[id] = speed_request_t{speed, false, owner, {}};
  if (requests.size() == 1 || current_speed == nullptr) make_lowest_current();
  return id;
}

bool speed_request_registry_t::remove(int32_t id) {
  if (requests.erase(id) == 0) return false;
  make_lowest_current();
  // Once no request is left, a counter that had wrapped to negative ids starts again at 1.
  if (requests.empty() && next_id < 0) next_id = 1;
  return true;
}

// Gives a pointer into the map, valid until that request is removed.
speed_request_t* speed_request_registry_t::find_for_change(int32_t id) {
  if (id == 0 || current_speed == nullptr) return nullptr;
  if (id == current_id) return &requests.at(current_id);
  const auto found = requests.find(id);
  return found == requests.end() ? nullptr : &found->second;
}

bool speed_request_registry_t::set_speed(int32_t id, double speed) {
  speed_request_t* request = find_for_change(id);
  if (request == nullptr) return false;
  request->speed = speed;
  return true;
}

bool speed_request_registry_t::add_member(int32_t id, const void* object) {
  speed_request_t* request = find_for_change(id);
  if (request == nullptr) return false;
  std::vector<const void*>& members = request->members;
  // Binary search keeps the members sorted; an object already present is a success and is not
  // added twice.
  const auto place = std::lower_bound(members.begin(), members.end(), object);
  if (place != members.end() && *place == object) return true;
  const bool at_end = place == members.end();
  members.insert(place, object);
  // The first member always lands at the end of the empty list, so the flag is set from then on,
  // and later inserts in front need not set it.
  if (at_end) request->has_members = true;
  return true;
}

}  // namespace orvane::system

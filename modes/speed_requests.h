// `orvane::system::speed_request_registry_t`: the animation-speed requests of a game mode; the one
// with the lowest id is current, and its speed scales the mode's model animation.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace orvane::system {

struct speed_request_t {
  double speed = 1.0;
  bool has_members = false;
  const void* owner = nullptr;
  std::vector<const void*> members;  // sorted by address, no duplicates
};

class speed_request_registry_t {
 public:
  // 0, adding nothing, for an absent owner. Ids wrap past the largest to negative ones and continue
  // at 1 after -1, so 0 is never given out.
  int32_t add(const void* owner, double speed);
  bool remove(int32_t id);
  // Both do nothing and answer false for id 0, without a current request, or for an unknown id.
  bool set_speed(int32_t id, double speed);
  bool add_member(int32_t id, const void* object);

  int32_t next_id = 1;
  int32_t current_id = 0;
  double* current_speed = nullptr;  // the speed of the current request; read by the field mode
  std::map<int32_t, speed_request_t> requests;

 private:
  void make_lowest_current();
  speed_request_t* find_for_change(int32_t id);
};

}  // namespace orvane::system

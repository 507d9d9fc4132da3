// The engine releases its resources wholesale: every font when the program ends, and every font,
// plane and texture when the device is torn down. A holder that keeps one of them across frames
// remembers the generation it made it in; once the count has moved on, the resource is gone and is
// made anew, with no search of the engine's lists.
#pragma once

#include <cstdint>

uint32_t ResourceGeneration();
// Called by each wholesale release.
void AdvanceResourceGeneration();

// A resource kept across frames with the generation it was made in.
template <typename Resource>
class KeptResource {
 public:
  // The resource, or null once a wholesale release has taken it.
  Resource* Get() const { return generation_ == ResourceGeneration() ? resource_ : nullptr; }
  void Keep(Resource* resource) {
    resource_ = resource;
    generation_ = ResourceGeneration();
  }

 private:
  Resource* resource_ = nullptr;
  uint32_t generation_ = 0;
};

// Keys or buttons a layer has acted on: each reads released to every reader until the device
// reports it released, so no layer under the one that took a press acts on it, its repeats or its
// release.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

template <size_t N>
class TakenButtons {
 public:
  // Takes every button pressed or repeated in this poll (bit 7 of its byte in `current`, its
  // repeat timer below 0): it reads released from now on, in this poll's and the previous poll's
  // bytes, and its repeat timer stops. A button held from before (a modifier, a key that walks)
  // is left alone.
  void TakePressed(uint8_t* current, uint8_t* previous, double* timers) {
    for (size_t i = 0; i < N; ++i) {
      if ((current[i] & 0x80) == 0 || timers[i] >= 0.0) continue;
      taken_.set(i);
      current[i] = previous[i] = 0;
      timers[i] = 0.0;
    }
  }
  // After a read: a taken button still down reads released; a released one is free again. The
  // previous bytes were copied from hidden ones, so the release makes no edge either.
  void Hide(uint8_t* current) {
    if (taken_.none()) return;
    for (size_t i = 0; i < N; ++i) {
      if (!taken_.test(i)) continue;
      if ((current[i] & 0x80) == 0) taken_.reset(i);
      current[i] = 0;
    }
  }

 private:
  std::bitset<N> taken_;
};

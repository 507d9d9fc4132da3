// Snapshots of the devices' buttons and keys.
#include "modes/input_snapshot.h"

#include <algorithm>
#include <mutex>

#include "media/input/input.h"

namespace orvane::usual {
namespace {

// Both bounds matter: an array shorter than the range leaves the remaining inputs up, and a longer
// one cannot spill into the next device's range.
template <size_t N>
void copy_down(const uint8_t (&states)[N], input_snapshot_t& snapshot, input_range_t range) {
  for (size_t code = 0; code < range.last - range.first && code < N; ++code)
    snapshot.bytes[range.first + code] = (states[code] & 0x80) != 0 ? 1 : 0;
}

}  // namespace

input_snapshot_t input_snapshot_t::capture() {
  input_snapshot_t snapshot;
  const DIApplication* input = TheDIApplication;
  if (input == nullptr) return snapshot;
  // Held until the return, so that mouse, keyboard and pad are read under one lock.
  std::lock_guard<CriticalSection> hold(InputLock());
  copy_down(input->mouseState.rgbButtons, snapshot, kMouseInputs);
  // Unlike copy_down this loop is bounded by the key array alone, so it relies on at most 256
  // keys, the size of kKeyboardInputs.
  for (size_t code = 0; code < input->keys.size(); ++code)
    snapshot.bytes[kKeyboardInputs.first + code] = (input->keys[code] & 0x80) != 0 ? 1 : 0;
  if (input->padDevice != nullptr) copy_down(input->padState.rgbButtons, snapshot, kPadInputs);
  return snapshot;
}

// Together with ^= this finds new presses: from before 1,0,1 and now 1,1,0 the difference is
// 0,1,1, and masking it with now leaves 0,1,0.
input_snapshot_t& input_snapshot_t::operator&=(const input_snapshot_t& other) {
  for (size_t i = 0; i < kSize; ++i) bytes[i] = (bytes[i] != 0 && other.bytes[i] != 0) ? 1 : 0;
  return *this;
}

input_snapshot_t& input_snapshot_t::operator^=(const input_snapshot_t& other) {
  for (size_t i = 0; i < kSize; ++i) bytes[i] = ((bytes[i] != 0) != (other.bytes[i] != 0)) ? 1 : 0;
  return *this;
}

bool input_snapshot_t::empty() const {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte == 0; });
}

// The upper bound keeps a code inside its own device: mouse code 10 is refused instead of reading
// a key. A negative code wraps in the index, but the first test rejects it before any byte is
// read.
bool input_snapshot_t::down(input_range_t range, int32_t code) const {
  const size_t index = range.first + static_cast<size_t>(code);
  return code >= 0 && index < range.last && bytes[index] != 0;
}

// A code outside the range is ignored, by the same test as in `down`.
void input_snapshot_t::set(input_range_t range, int32_t code, bool is_down) {
  const size_t index = range.first + static_cast<size_t>(code);
  if (code >= 0 && index < range.last) bytes[index] = is_down ? 1 : 0;
}

}  // namespace orvane::usual

// Polling the free camera's keys.
#include "battle/field/free_camera_keys.h"

#include "platform/win32/sdl_window_events.h"
#include "platform/win32/virtual_keys.h"

namespace orvane::field {

namespace {

// Samples eight keys once per poll and derives press and release edges from the previous sample.
// The table must keep the order of key_t, which indexes it.
constexpr int kVirtualKeys[free_camera_keys_t::key_count] = {
    VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_LBUTTON};

bool held(int virtual_key) { return (GetAsyncKeyState(virtual_key) & 0x8000) != 0; }

}  // namespace

void free_camera_keys_t::poll() {
  for (int key = 0; key < key_count; ++key) {
    const int8_t before = state_[key];
    const int8_t now = held(kVirtualKeys[key]) ? 1 : 0;
    // 0 to 1 gives -1 and 1 to 0 gives 1; a first poll, with before at -1, gives 0 even for a held
    // key.
    edge_[key] = before == -1 || before == now ? 0 : (now == 1 ? -1 : 1);
    state_[key] = now;
  }
}

bool free_camera_keys_t::turn_held() { return held('E'); }
bool free_camera_keys_t::move_held() { return held('A'); }

}  // namespace orvane::field

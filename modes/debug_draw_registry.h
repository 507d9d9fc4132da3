// `orvane::system::debug_draw_registry_t`: the developer display of a game mode, entries known by
// one key character in a 3D list (drawn in the scene pass) and an overlay list (drawn after it).
#pragma once

#include <functional>
#include <vector>

namespace orvane::system {

// Switched by typed words; one for the whole program.
extern bool debug_draw_enabled;

struct debug_draw_entry_t {
  char key = 0;
  bool shown = false;
  std::function<void()> callback;
};

class debug_draw_registry_t {
 public:
  // A hidden entry in the 3D list or the overlay list; false when the key exists in either.
  bool add(char key, std::function<void()> callback, bool in_3d);
  // The text overlay 't', registered in the overlay list and shown.
  void register_text_overlay();
  void show_text_entry();

  // Once per update of the mode: reads the typed words; true from the first time the display was
  // found on.
  bool check_typed_words();
  // The shown entries of the 3D list, inside the mode's scene pass.
  void draw_3d();
  // The shown entries of the overlay list, after the mode's frame.
  void draw_overlays();

  bool latch = false;
  std::vector<debug_draw_entry_t> entries_3d;
  std::vector<debug_draw_entry_t> overlays;

 private:
  debug_draw_entry_t* find(char key);
  void draw_text_overlay();
};

}  // namespace orvane::system

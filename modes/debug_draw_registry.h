// `orvane::system::debug_draw_registry_t`: the developer display of a game mode, entries known by
// one key character in a 3D list (drawn in the scene pass) and an overlay list (drawn after it),
// switched on and shown entry by entry through typed words.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "media/device/resource_generation.h"
#include "platform/d3dx/d3dx_math.h"

class D3DFont;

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
  debug_draw_registry_t() = default;
  ~debug_draw_registry_t();
  debug_draw_registry_t(const debug_draw_registry_t&) = delete;
  debug_draw_registry_t& operator=(const debug_draw_registry_t&) = delete;

  // A hidden entry in the 3D list or the overlay list; false when the key exists in either.
  bool add(char key, std::function<void()> callback, bool in_3d);
  // Replaces the entries with the key by one in the 3D list with the new callback, keeping the
  // shown flag (hidden when there was none).
  bool set_callback(char key, std::function<void()> callback);

  // Shows or hides the entry of the key, when there is one.
  void set_shown(char key, bool shown);

  // The units' footprint entry 'w'.
  void remove_walk_entry();
  bool is_walk_shown() const;
  bool has_walk_entry() const;

  // The text overlay 't', registered in the overlay list and shown.
  void register_text_overlay();
  void show_text_entry();
  // A line of the text overlay, drawn in key order from the bottom up; an empty text removes it.
  void set_text_line(uint64_t key, std::string text);

  // Once per update of the mode: reads the typed words; true from the first time the display was
  // found on.
  bool check_typed_words();
  // The shown entries of the 3D list, inside the mode's scene pass, seen from the camera moved by
  // the offset.
  void draw_3d();
  // The shown entries of the overlay list, after the mode's frame.
  void draw_overlays();

  const std::vector<debug_draw_entry_t>& entries_3d() const { return entries_3d_; }
  const std::vector<debug_draw_entry_t>& overlays() const { return overlays_; }

  // Added to the camera's eye and target while the 3D list draws.
  D3DXVECTOR3 camera_offset;

 private:
  debug_draw_entry_t* find(char key);
  const debug_draw_entry_t* find(char key) const;
  void remove(char key);
  // Toggles the first entry whose key is typed before "shownow".
  void toggle_typed_entry();
  void draw_text_overlay();
  // Made on first use, and again after the engine released every font; null when it cannot be made.
  D3DFont* debug_font();

  bool latch_ = false;
  std::vector<debug_draw_entry_t> entries_3d_;
  std::vector<debug_draw_entry_t> overlays_;
  std::map<uint64_t, std::string> text_lines_;
  KeptResource<D3DFont> font_;
  bool font_failed_ = false;
};

}  // namespace orvane::system

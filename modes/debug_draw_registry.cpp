// The debug-draw registry's lists and the walks the game mode calls.
#include "modes/debug_draw_registry.h"

#include <algorithm>

namespace orvane::system {

bool debug_draw_enabled = false;

namespace {

void draw_shown(const std::vector<debug_draw_entry_t>& entries) {
  for (const debug_draw_entry_t& entry : entries) {
    if (entry.shown && entry.callback) entry.callback();
  }
}

}  // namespace

debug_draw_entry_t* debug_draw_registry_t::find(char key) {
  for (auto* list : {&entries_3d, &overlays}) {
    const auto found = std::find_if(list->begin(), list->end(),
                                    [key](const debug_draw_entry_t& e) { return e.key == key; });
    if (found != list->end()) return &*found;
  }
  return nullptr;
}

bool debug_draw_registry_t::add(char key, std::function<void()> callback, bool in_3d) {
  if (find(key) != nullptr) return false;
  (in_3d ? entries_3d : overlays).push_back({key, false, std::move(callback)});
  return true;
}

void debug_draw_registry_t::register_text_overlay() {
  add(
      't', [this] { draw_text_overlay(); }, false);
  show_text_entry();
}

void debug_draw_registry_t::show_text_entry() {
  if (debug_draw_entry_t* entry = find('t')) entry->shown = true;
}

bool debug_draw_registry_t::check_typed_words() {
  if (!latch && debug_draw_enabled) latch = true;
  return latch;
}

void debug_draw_registry_t::draw_3d() { draw_shown(entries_3d); }

void debug_draw_registry_t::draw_overlays() { draw_shown(overlays); }

void debug_draw_registry_t::draw_text_overlay() {}

}  // namespace orvane::system

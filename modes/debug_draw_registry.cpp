// The debug-draw registry's lists, the typed words that switch the display and its entries, and the
// walks the game mode calls.
#include "modes/debug_draw_registry.h"

#include <algorithm>
#include <string>
#include <utility>

#include "media/device/d3d_application.h"
#include "media/fonts/d3d_font.h"
#include "modes/interface_sound.h"
#include "services/shell.h"

namespace orvane::system {

// Keeps callbacks under one-character keys in two lists and lets typed words switch them.
// check_typed_words flips this program-wide flag first and looks for entry words only while it is
// on. The two draw methods run the shown entries without testing the flag, so that choice lies
// with their caller. A key stands in one list at most, since add refuses a known key and
// set_callback removes the old entry first.
bool debug_draw_enabled = false;

namespace {

constexpr char kSwitchWord[] = "tracemesh";
constexpr char kShowWord[] = "shownow";
constexpr char kWalkKey = 'w';
constexpr char kTextKey = 't';

void draw_shown(const std::vector<debug_draw_entry_t>& entries) {
  for (const debug_draw_entry_t& entry : entries) {
    if (entry.shown && entry.callback) entry.callback();
  }
}

// "se002" when something that was on goes off, "se001" when it comes on.
void play_toggle_sound(bool was_on) { play_interface_sound(was_on ? "se002" : "se001"); }

}  // namespace

debug_draw_registry_t::~debug_draw_registry_t() {
  if (D3DFont* font = font_.Get()) font->Release();
}

debug_draw_entry_t* debug_draw_registry_t::find(char key) {
  // Casting const away is allowed because the entries belong to this non-const object.
  return const_cast<debug_draw_entry_t*>(std::as_const(*this).find(key));
}

// The result points into a vector, so it must not be used after entries are added or removed.
const debug_draw_entry_t* debug_draw_registry_t::find(char key) const {
  for (const auto* list : {&entries_3d_, &overlays_}) {
    const auto found = std::find_if(list->begin(), list->end(),
                                    [key](const debug_draw_entry_t& e) { return e.key == key; });
    if (found != list->end()) return &*found;
  }
  return nullptr;
}

void debug_draw_registry_t::remove(char key) {
  for (auto* list : {&entries_3d_, &overlays_}) {
    std::erase_if(*list, [key](const debug_draw_entry_t& e) { return e.key == key; });
  }
}

bool debug_draw_registry_t::add(char key, std::function<void()> callback, bool in_3d) {
  if (find(key) != nullptr) return false;
  (in_3d ? entries_3d_ : overlays_).push_back({key, false, std::move(callback)});
  return true;
}

bool debug_draw_registry_t::set_callback(char key, std::function<void()> callback) {
  const debug_draw_entry_t* old = find(key);
  // The flag is copied before the removal, which leaves the old pointer invalid.
  const bool shown = old != nullptr && old->shown;
  remove(key);
  // The new entry goes into the 3D list even if the old one was an overlay.
  entries_3d_.push_back({key, shown, std::move(callback)});
  return true;
}

void debug_draw_registry_t::set_shown(char key, bool shown) {
  if (debug_draw_entry_t* entry = find(key)) entry->shown = shown;
}

void debug_draw_registry_t::remove_walk_entry() { remove(kWalkKey); }

bool debug_draw_registry_t::is_walk_shown() const {
  const debug_draw_entry_t* walk = find(kWalkKey);
  return walk != nullptr && walk->shown;
}

bool debug_draw_registry_t::has_walk_entry() const { return find(kWalkKey) != nullptr; }

void debug_draw_registry_t::register_text_overlay() {
  // The callback keeps this registry's address. If 't' is already taken, add changes nothing and
  // the existing entry is shown.
  add(
      kTextKey, [this] { draw_text_overlay(); }, false);
  show_text_entry();
}

void debug_draw_registry_t::show_text_entry() {
  if (debug_draw_entry_t* entry = find(kTextKey)) entry->shown = true;
}

void debug_draw_registry_t::set_text_line(uint64_t key, std::string text) {
  if (text.empty()) {
    text_lines_.erase(key);
  } else {
    text_lines_[key] = std::move(text);
  }
}

bool debug_draw_registry_t::check_typed_words() {
  if (ShellServices().MatchTypedWord(kSwitchWord)) {
    // The sound is chosen from the state before the flip.
    play_toggle_sound(debug_draw_enabled);
    debug_draw_enabled = !debug_draw_enabled;
  }
  if (debug_draw_enabled) toggle_typed_entry();
  // Nothing here clears the latch, so the result stays true after the display is switched off
  // again.
  if (!latch_ && debug_draw_enabled) latch_ = true;
  return latch_;
}

void debug_draw_registry_t::toggle_typed_entry() {
  // A match empties the typed characters, so at most one entry toggles.
  for (auto* list : {&entries_3d_, &overlays_}) {
    for (debug_draw_entry_t& entry : *list) {
      // For the key 'w' the word is "wshownow".
      const std::string word = std::string(1, entry.key) + kShowWord;
      if (!ShellServices().MatchTypedWord(word.c_str())) continue;
      play_toggle_sound(entry.shown);
      entry.shown = !entry.shown;
      return;
    }
  }
  // The word after a key that no entry has is used up all the same.
  ShellServices().MatchTypedWord(kShowWord);
}

void debug_draw_registry_t::draw_3d() {
  if (TheD3DApplication == nullptr || TheD3DApplication->device == nullptr) return;
  const D3DApplication& app = *TheD3DApplication;
  // These copies let the last call restore the view as it stood before the move.
  const D3DXVECTOR3 eye = app.eye, look_at = app.lookAt, up = app.up;
  // Eye and target move by the same offset, so the view shifts without turning: eye (0, 0, 10) and
  // target (0, 0, 0) with offset (5, 0, 0) become (5, 0, 10) and (5, 0, 0).
  D3D_SetView(eye + camera_offset, look_at + camera_offset, up);
  draw_shown(entries_3d_);
  D3D_SetView(eye, look_at, up);
}

void debug_draw_registry_t::draw_overlays() { draw_shown(overlays_); }

}  // namespace orvane::system

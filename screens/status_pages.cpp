// The status page: its buttons over the panel, the pointer's hover and drags, clicks, the sub-phase
// it runs and the character notices.
#include "screens/status_pages.h"

#include <cstdlib>
#include <utility>

#include "gamedata/btl_text.h"
#include "media/input/input.h"
#include "menu2/balloon_factories.h"
#include "menu2/menu_solid_image.h"
#include "menu2/ui_pointer.h"
#include "menu2/widget_tree.h"
#include "modes/book_style_dialog.h"
#include "modes/button_key.h"
#include "modes/interface_sound.h"
#include "platform/win32/window.h"
#include "screens/title_phase.h"

namespace orvane::usual {
namespace {

// Lays transparent buttons over a character panel and turns pointer and click events into actions
// on it. Presses on the buttons reach on_click, while tick polls the pointer to place the hover
// frame and to turn a press that travels far enough into a drag. Both paths can start a sub-phase;
// one at a time is held in sub_phase, and it gets a call from each tick and draw. Change notices
// mostly just mark panel data stale, and the panel reads it again when it next draws.
constexpr uint32_t kTitleHoverImage = 517, kWeaponHoverImage = 518, kDecorHoverImage = 519;
constexpr uint32_t kEmptyEntryText = 98;
constexpr int32_t kDragWidthMetric = 68, kDragHeightMetric = 69;
constexpr status_show_t::entry_ref kStatusPagesNoEntry{0, -1};

// A hit area only: fully transparent, and at alpha 0 its draws are skipped.
image_quad_t transparent_rect(const status_show_t::rect_t& box) {
  image_quad_t rect = menu2::make_solid_image_rect({box.left, box.top, box.right, box.bottom}, 0);
  rect.set_alpha(0.0);
  return rect;
}

button_t covering_button(button_t::key_t key, uint32_t flags, BalloonFactory balloon,
                         const status_show_t::rect_t& box) {
  const image_quad_t rect = transparent_rect(box);
  return button_t::with_id(key, flags, std::move(balloon), {rect, {}, {}, {}, {}, {}});
}

// An id without an image record gives an empty quad, so a null record never reaches image_quad_t.
image_quad_t hover_image(uint32_t id, screen_point_t at, float scale) {
  const imageinf_t* record = find_imageinf(id);
  return record != nullptr ? image_quad_t(record, at, scale) : image_quad_t{};
}

// DirectInput sets the high bit of a button's byte while it is down; without an input application
// the button counts as up.
bool left_button_down() {
  return TheDIApplication != nullptr && (TheDIApplication->mouseState.rgbButtons[0] & 0x80) != 0;
}

// Left and top edges belong to the box, right and bottom do not: a box from 100 to 132 holds 100
// but not 132, so two neighbours sharing an edge never both claim the pointer.
bool holds(const status_show_t::rect_t& hit, POINT at) {
  const auto x = static_cast<float>(at.x), y = static_cast<float>(at.y);
  return hit.left <= x && x < hit.right && hit.top <= y && y < hit.bottom;
}

}  // namespace

// ---- The sub-phase base ----

status_menu_phase_t::sub_phase_t::sub_phase_t(status_menu_phase_t& page)
    : dialog(page.owner),
      page(&page),
      user(page.player.lock()),
      unit(page.unit),
      scale(static_cast<float>(page.scale)) {}

// Acts only while this sub-phase is still the page's current one. cancel_pick and fail_pick take
// it out of the page before calling finish, so an end() made from there changes nothing.
void status_menu_phase_t::sub_phase_t::end() {
  if (page != nullptr && page->sub_phase.get() == this) page->sub_phase.reset();
}

// ---- The page ----

status_menu_phase_t::status_menu_phase_t(book_style_dialog_t* book, const page_desc_t& desc)
    : bs_phase_t(book, desc),
      scale(book != nullptr ? book->scale : 1.0f),
      panel(static_cast<float>(scale), player.lock(),
            book != nullptr ? book->origin : screen_point_t{}) {
  const auto key = [](const virtual_t& record) { return button_key(record); };
  buttons->buttons.push_back(covering_button(key(weapon_key), 0, nullptr, panel.weapon_box));
  weapon_button = &buttons->buttons.back();
  buttons->buttons.push_back(covering_button(key(decor_key), 0, nullptr, panel.decor_box));
  decor_button = &buttons->buttons.back();
  buttons->buttons.push_back(covering_button(key(title_key), 0, nullptr, panel.title_box));
  title_button = &buttons->buttons.back();

  const float s = static_cast<float>(scale);
  weapon_hover = hover_image(kWeaponHoverImage, panel.owner_points[0], s);
  decor_hover = hover_image(kDecorHoverImage, panel.owner_points[1], s);
  title_hover = hover_image(kTitleHoverImage, panel.owner_points[2], s);

  // Stale slots are read before their buttons are made, because each balloon is built from the
  // slot's item.
  if (panel.slots_stale) panel.refresh_slots();
  for (const auto& slot : panel.slots) add_entry_button(*slot, make_item_balloon(slot->item, true));
  for (const auto& entry : panel.list) {
    BalloonFactory balloon = entry->item.id != 0 ? make_item_balloon(entry->item, true)
                                                 : make_text_balloon(btl_text(kEmptyEntryText, ""));
    add_entry_button(*entry, std::move(balloon));
  }
  install_input_hook();
}

// The sub-phase keeps a plain pointer to the page, so it is let go while all of the page's members
// still exist.
status_menu_phase_t::~status_menu_phase_t() { sub_phase.reset(); }

// The key stands for the food_t object itself, and entry_of_key gets it back. The panel's
// refresh_slots assigns into the existing objects, so the keys outlive a change of items.
void status_menu_phase_t::add_entry_button(food_t& entry, BalloonFactory balloon) {
  button_t button =
      covering_button(button_key(entry), kButtonHighlight, std::move(balloon), entry.hit);
  // tick passes over buttons whose shown is 0, so without this the entry would get no hover frame
  // and could not be dragged.
  button.shown = 1;
  buttons->buttons.push_back(std::move(button));
}

status_show_t::food_t* status_menu_phase_t::entry_of_key(button_t::key_t key) const {
  return key_as<food_t>(key);
}

void status_menu_phase_t::start_sub_phase(
    const std::function<std::shared_ptr<sub_phase_t>()>& make) {
  system::play_interface_sound("se001");
  panel.set_selection(kStatusPagesNoEntry, false);
  // The old sub-phase ends before the new one is made: cancel_pick clears the selection, which
  // would otherwise undo the one a new move has just set.
  if (sub_phase) cancel_pick(false);
  sub_phase = make();
}

void status_menu_phase_t::open_title_page() {
  start_sub_phase([this] { return std::make_shared<title_phase_t>(*this, unit); });
}

void status_menu_phase_t::on_click(bool confirmed, button_t* button) {
  if (confirmed && button != nullptr) {
    const button_t::key_t key = button->key;
    if (key == button_key(weapon_key) || key == button_key(decor_key)) {
      const int32_t slot = key == button_key(weapon_key) ? 0 : 1;
      start_sub_phase([this, slot] { return make_equip_phase(*this, slot); });
      return;
    }
    if (key == button_key(title_key)) {
      open_title_page();
      return;
    }
    if (food_t* entry = entry_of_key(key)) {
      // With an entry selected, a click on another is a put-down and starts nothing new. If a move
      // phase is running, the click is swallowed here without calling drop_entry.
      if (panel.selection_ref != kStatusPagesNoEntry) {
        if (!is_move_phase(sub_phase.get())) drop_entry(*this, panel.selection_ref, *entry);
        return;
      }
      if (is_drag_phase(sub_phase.get())) return;
      start_sub_phase([this, entry] { return make_move_phase(*this, *entry, false); });
      return;
    }
    // A confirmed click on a button that is neither a command nor an entry first abandons what was
    // running, then goes on to the base class.
    panel.set_selection(kStatusPagesNoEntry, false);
    if (sub_phase) cancel_pick(false);
  }
  bs_phase_t::on_click(confirmed, button);
}

void status_menu_phase_t::tick(double step) {
  // INT_MIN stands for "no position"; no entry's box holds it, so losing the pointer clears the
  // hover.
  POINT at{INT_MIN, INT_MIN};
  if (!UiPointer.position(&at)) at = {INT_MIN, INT_MIN};
  // The search runs only when the pointer has moved. pointer_seen is needed because last_pointer
  // also starts at INT_MIN, so a first tick without a position would look like no movement.
  if (!pointer_seen || at.x != last_pointer.x || at.y != last_pointer.y) {
    pointer_seen = true;
    last_pointer = at;
    const bool moving = is_move_phase(sub_phase.get());
    food_t* under = nullptr;
    for (button_t& button : *buttons) {
      if (button.shown == 0 || button.enabled == 0) continue;
      food_t* entry = entry_of_key(button.key);
      if (entry != nullptr && holds(entry->hit, at)) {
        under = entry;
        break;
      }
    }
    if (under != nullptr) {
      const entry_ref ref{under->kind, under->index};
      if (moving) update_move_marks(*sub_phase, ref, under);
      panel.set_hover(ref);
    } else {
      if (moving) update_move_marks(*sub_phase, kStatusPagesNoEntry, nullptr);
      panel.set_hover(kStatusPagesNoEntry);
    }
  }
  if (sub_phase) {
    // The sub-phase may end itself here.
    const std::shared_ptr<sub_phase_t> running = sub_phase;
    // The local shared pointer keeps the object alive until update returns, even if it calls end()
    // meanwhile.
    running->update(step);
  }

  const bool down = left_button_down();
  // Only the change from up to down counts as a press. button_held starts true, so a button
  // already down when the page opens must be released first.
  const bool pressed = down && !button_held;
  button_held = down;
  if (!sub_phase && panel.selection_ref == kStatusPagesNoEntry) {
    if (press_candidate == nullptr) {
      food_t* hovered = panel.find_entry(panel.hover_ref);
      // An empty slot (kind 0, id 0) cannot be dragged, but the list's itemless closing entry
      // (kind 1) can.
      if (pressed && hovered != nullptr && (hovered->item.id != 0 || hovered->kind == 1)) {
        press_candidate = hovered;
        press_position = at;
        return;
      }
    } else if (down) {
      // The subtraction is done in 64 bits, since INT_MIN minus a positive coordinate would
      // overflow 32.
      const int64_t dx = std::llabs(static_cast<int64_t>(at.x) - press_position.x);
      const int64_t dy = std::llabs(static_cast<int64_t>(at.y) - press_position.y);
      // A drag starts once either axis exceeds the system's drag distance: with a limit of 4,
      // moving 4 pixels still waits and 5 starts it. Returning here keeps the candidate for the
      // next tick.
      if (dx <= GetSystemMetrics(kDragWidthMetric) && dy <= GetSystemMetrics(kDragHeightMetric))
        return;
      food_t* dragged = press_candidate;
      press_candidate = nullptr;
      system::play_interface_sound("se001");
      panel.set_selection(kStatusPagesNoEntry, false);
      sub_phase = make_move_phase(*this, *dragged, true);
      return;
    }
  }
  // Reached when the button is up, nothing draggable was pressed, or something is already running
  // or selected; the candidate is forgotten, and a press without travel stays a plain click.
  press_candidate = nullptr;
}

void status_menu_phase_t::draw() {
  bs_phase_t::draw();
  // The hover pictures go down before the panel, so its texts and icons stay on top of them.
  if (const button_t* under = buttons->button_under_mouse()) {
    if (under->key == button_key(weapon_key)) weapon_hover.draw(false);
    if (under->key == button_key(decor_key)) decor_hover.draw(false);
    if (under->key == button_key(title_key)) title_hover.draw(false);
  }
  panel.draw(buttons.get());
  if (sub_phase) {
    const std::shared_ptr<sub_phase_t> running = sub_phase;
    running->draw();
  }
}

void status_menu_phase_t::unit_changed(const std::shared_ptr<unit_t>& shown) {
  unit = shown;
  if (panel.unit != shown) {
    panel.unit = shown;
    panel.stats_level = 2;
    panel.titles_stale = true;
  }
}

void status_menu_phase_t::stats_changed() {
  // Raised only from 0, so a pending 2, which also renews the portrait and level, is not lowered
  // to 1.
  if (panel.stats_level == 0) panel.stats_level = 1;
  if (sub_phase) sub_phase->rebuild();
}

void status_menu_phase_t::titles_changed() {
  panel.titles_stale = true;
  if (sub_phase) sub_phase->unit_titles_changed();
}

bool status_menu_phase_t::cancel_pick(bool sound) {
  panel.set_selection(kStatusPagesNoEntry, false);
  if (!sub_phase) return false;
  if (sound) system::play_interface_sound("se002");
  // Moving the pointer out first means the page already has no sub-phase while finish runs, and
  // the local one keeps the object alive until it returns.
  const std::shared_ptr<sub_phase_t> running = std::move(sub_phase);
  running->finish(sound, *buttons);
  return true;
}

// Unlike cancel_pick, the sound plays even when no sub-phase runs, and finish is told the player
// cancelled.
void status_menu_phase_t::fail_pick() {
  system::play_interface_sound("se003");
  panel.set_selection(kStatusPagesNoEntry, false);
  if (!sub_phase) return;
  const std::shared_ptr<sub_phase_t> running = std::move(sub_phase);
  running->finish(true, *buttons);
}

// tick leaves the hover alone while the pointer rests, so code that changes the entries under a
// still pointer can call this to set it at once.
void status_menu_phase_t::hover_under_pointer() {
  panel.set_selection(kStatusPagesNoEntry, false);
  const button_t* under = buttons->button_under_mouse();
  const food_t* entry = under != nullptr ? entry_of_key(under->key) : nullptr;
  panel.set_hover(entry != nullptr ? entry_ref{entry->kind, entry->index} : kStatusPagesNoEntry);
}

// The slots are read now and not at the next draw, since the new balloons need their items. The
// buttons themselves stay, and list entries (kind 1) are skipped.
void status_menu_phase_t::rebind_slot_buttons() {
  panel.slots_stale = true;
  panel.refresh_slots();
  for (button_t& button : *buttons) {
    const food_t* entry = entry_of_key(button.key);
    if (entry == nullptr || entry->kind != 0) continue;
    buttons->set_balloon(button.key, make_item_balloon(entry->item, true));
  }
  if (menu2::CWidgets* root = menu2::GetMenuRoot()) root->ClearBalloon();
}

}  // namespace orvane::usual

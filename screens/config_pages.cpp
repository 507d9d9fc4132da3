// The mouse, keyboard and pad pages of the input configuration.
#include "screens/config_pages.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "gamedata/btl_text.h"
#include "media/input/input.h"
#include "platform/dinput/dik_codes.h"

namespace orvane::usual {
namespace {

// Gives the shared binding page its three device variants. Each constructor hands the base a
// record with the page's tab, picture, name, load and store functions, then calls build_list
// itself. While a prompt is open, the base asks the overrides for its texts and for the inputs
// that cancel it. Those cancel inputs belong to the other two devices, so a cancel never competes
// with the input being bound. The store functions run at the end, from the base destructor.
constexpr uint32_t kGreyRowFlags = 0x1001a;  // centred, no cell, skipped, no cursor
constexpr D3DCOLOR kGreyRowColour = 0xff808080;
// Read as unsigned, -1 is 4294967295 and lies past the seven items, so item_of_row returns null
// for such a row even without its skipped flag.
constexpr int32_t kNoRowItem = -1;
constexpr std::initializer_list<int32_t> kCancelKeys = {DIK_RETURN, DIK_NUMPADENTER, DIK_ESCAPE,
                                                        DIK_BACK, DIK_SPACE};
constexpr std::initializer_list<int32_t> kCancelMouseButtons = {0, 1};
constexpr std::initializer_list<int32_t> kCancelPadButtons = {0, 1, 2, 3};

// Codes count from the start of the given range, so 0 is the first button of the mouse or of the
// pad. An empty list gives false.
bool any_down(const input_snapshot_t& pressed, input_range_t range,
              std::initializer_list<int32_t> codes) {
  for (const int32_t code : codes) {
    if (pressed.down(range, code)) return true;
  }
  return false;
}

// Asked anew on each call, so the cancel text fits the pad state at the moment the prompt is
// built.
bool pad_exists() { return TheDIApplication != nullptr && TheDIApplication->padDevice != nullptr; }

// The cancel text while a pad exists, and without one.
std::string cancel_text_of(uint32_t with_pad, const char* with_pad_fallback, uint32_t without_pad,
                           const char* without_pad_fallback) {
  return pad_exists() ? btl_text(with_pad, with_pad_fallback)
                      : btl_text(without_pad, without_pad_fallback);
}

}  // namespace

void save_mouse_bindings(const int32_t* codes) { input::save_input_binding_set("mouse", codes); }

void save_keyboard_bindings(const int32_t* codes) {
  input::save_input_binding_set("keyboard", codes);
}

void save_pad_bindings(const int32_t* codes) {
  // Without a pad there is no set to store under.
  const std::string& name = input::pad_binding_set_name();
  if (!name.empty()) input::save_input_binding_set(name.c_str(), codes);
}

mouse_config_phase_t::mouse_config_phase_t(book_style_dialog_t* owner, std::shared_ptr<unit_t> unit)
    : config_phase_t(owner, std::move(unit),
                     {10, 0, "mouse", input::load_mouse_bindings, save_mouse_bindings}) {
  // Cleared before build_list, so whatever the loaded set held for next slot and previous slot is
  // dropped. A capture starts at code 0 and so never matches -1, which keeps these two out of any
  // swap.
  items[4].code = -1;
  items[5].code = -1;
  build_list();
  list->EraseRows(4, 6);
  // After the erase the pause row stands at 4. This insert pushes it to 5 and the next one to 6,
  // so the rows keep the order of the actions.
  list->InsertRow(4, menu2::CMenu2Item::ConstructColored(btl_text(48, "--").c_str(), kGreyRowFlags,
                                                         kGreyRowColour, kNoRowItem));
  list->InsertRow(5, menu2::CMenu2Item::ConstructColored(btl_text(49, "--").c_str(), kGreyRowFlags,
                                                         kGreyRowColour, kNoRowItem));
}

std::string mouse_config_phase_t::action_name(int32_t action) const {
  // Action 0 alone has its own wording on this page; the others use the shared names.
  return action == 0 ? btl_text(61, "move & attack") : config_phase_t::action_name(action);
}

std::string mouse_config_phase_t::device_text() const { return btl_text(53, "mouse's button"); }

std::string mouse_config_phase_t::cancel_text() const {
  return cancel_text_of(56, "keyboard or pad", 59, "keyboard");
}

bool mouse_config_phase_t::is_cancel_input(const input_t& pressed) const {
  // The snapshot holds just the inputs that went down since the last poll, so a Return still held
  // from choosing the row does not cancel.
  return any_down(pressed, kKeyboardInputs, kCancelKeys) ||
         any_down(pressed, kPadInputs, kCancelPadButtons);
}

key_config_phase_t::key_config_phase_t(book_style_dialog_t* owner, std::shared_ptr<unit_t> unit)
    : config_phase_t(owner, std::move(unit),
                     {12, 524, "key", input::load_keyboard_bindings, save_keyboard_bindings}) {
  build_list();
}

std::string key_config_phase_t::code_text(int32_t code) const {
  if (code == -1) return std::string();
  char text[16];
  // Code 28 gives "#1c". The buffer is ample: the sign, at most eight digits and the terminator
  // take ten characters.
  std::snprintf(text, sizeof text, "#%02x", static_cast<unsigned>(code));
  return text;
}

std::string key_config_phase_t::device_text() const { return btl_text(54, "keyboard's key"); }

std::string key_config_phase_t::cancel_text() const {
  return cancel_text_of(57, "mouse or pad", 60, "mouse");
}

bool key_config_phase_t::is_cancel_input(const input_t& pressed) const {
  return any_down(pressed, kMouseInputs, kCancelMouseButtons) ||
         any_down(pressed, kPadInputs, kCancelPadButtons);
}

pad_config_phase_t::pad_config_phase_t(book_style_dialog_t* owner, std::shared_ptr<unit_t> unit)
    : config_phase_t(owner, std::move(unit),
                     {11, 523, "pad", input::load_pad_bindings, save_pad_bindings}) {
  build_list();
}

std::string pad_config_phase_t::device_text() const { return btl_text(55, "pad's button"); }

std::string pad_config_phase_t::cancel_text() const { return btl_text(58, "mouse ot keyboard"); }

bool pad_config_phase_t::is_cancel_input(const input_t& pressed) const {
  return any_down(pressed, kMouseInputs, kCancelMouseButtons) ||
         any_down(pressed, kKeyboardInputs, kCancelKeys);
}

}  // namespace orvane::usual

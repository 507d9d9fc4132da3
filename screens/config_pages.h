// The three input-config pages: the mouse page, the keyboard page and the pad page, each with its
// device's codes, texts, cancel inputs and binding set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "screens/config_phase.h"

namespace orvane::usual {

// Each stores the set under its device's name ("mouse", "keyboard", the pad's set name).
void save_mouse_bindings(const int32_t* codes);
void save_keyboard_bindings(const int32_t* codes);
void save_pad_bindings(const int32_t* codes);

// Each page is built with its dialog and the character of the status panel.

// The next-slot and previous-slot rows are grey and never bound.
class mouse_config_phase_t final : public config_phase_t {
 public:
  mouse_config_phase_t(book_style_dialog_t* owner, std::shared_ptr<unit_t> unit);

  std::string action_name(int32_t action) const override;
  std::string device_text() const override;
  std::string cancel_text() const override;
  input_range_t device_range() const override { return kMouseInputs; }
  bool is_cancel_input(const input_t& pressed) const override;
};

class key_config_phase_t final : public config_phase_t {
 public:
  key_config_phase_t(book_style_dialog_t* owner, std::shared_ptr<unit_t> unit);

  // The scan code in two hexadecimal digits.
  std::string code_text(int32_t code) const override;
  std::string device_text() const override;
  std::string cancel_text() const override;
  input_range_t device_range() const override { return kKeyboardInputs; }
  bool is_cancel_input(const input_t& pressed) const override;
};

class pad_config_phase_t final : public config_phase_t {
 public:
  pad_config_phase_t(book_style_dialog_t* owner, std::shared_ptr<unit_t> unit);

  std::string device_text() const override;
  std::string cancel_text() const override;
  input_range_t device_range() const override { return kPadInputs; }
  bool is_cancel_input(const input_t& pressed) const override;
};

}  // namespace orvane::usual

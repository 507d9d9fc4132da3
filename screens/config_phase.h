// `orvane::usual::config_phase_t`: the page that binds the seven battle actions to the inputs of
// one device. It shows one row per action with the name of its code; a chosen row opens a prompt
// that takes the next input newly pressed on the device (a cancel input closes it unchanged), and a
// code another row already holds changes places with the chosen row's old code. The page reads its
// binding set when it is built and stores it when it goes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/input/command_bindings.h"
#include "menu2/image_quad.h"
#include "menu2/menu2.h"
#include "modes/input_snapshot.h"
#include "modes/key_records.h"
#include "screens/sub_tab_phase.h"

namespace orvane::usual {

class config_phase_t : public sub_tab_phase_t {
 public:
  using input_t = input_snapshot_t;
  using binding_set_t = input::binding_set_t;
  using load_fn = bool (*)(int32_t* codes);
  using store_fn = void (*)(const int32_t* codes);

  struct item_t : virtual_t {
    int32_t action = -1;
    int32_t code = -1;
    std::string label;
  };

  // What a page hands its base: its tab, picture, name (of its code-name file) and binding store.
  struct page_def_t {
    int32_t tab_id;
    uint32_t image_id;
    const char* name;
    load_fn load;
    store_fn store;
  };

  // Lays the page out against the letterboxed canvas, reads the code names and the binding set;
  // `unit` is the character of the status panel. The page's own constructor then calls
  // `build_list`.
  config_phase_t(book_style_dialog_t* owner, std::shared_ptr<unit_t> unit, const page_def_t& page);
  // Stores the seven codes, changed or not.
  ~config_phase_t() override;

  virtual std::string code_text(int32_t code) const;
  virtual std::string action_name(int32_t action) const;
  virtual std::string device_text() const = 0;
  virtual std::string cancel_text() const = 0;
  virtual input_range_t device_range() const = 0;
  // Arms the poll with the inputs held now, among them the one that chose the row.
  virtual void begin_capture(item_t& item, int32_t prompt, menu2::CMenu2& menu);
  virtual bool is_cancel_input(const input_t& pressed) const = 0;

  // The name of the code-name file, else the code text; -1 never has a name.
  std::string code_label(int32_t code) const;
  // Sets the item's code and label and the text of its row.
  void assign_code(item_t& item, int32_t code);
  void on_row_decided(menu2::CMenu2& menu, const menu2::GridT* cell);
  void start_capture(item_t& item);
  bool build_capture_prompt(item_t& item, int32_t prompt, std::shared_ptr<menu2::CMenu2>& menu);
  // Once a frame while the prompt lives: the first input gone down since `previous` decides.
  void poll_capture(item_t& item, int32_t prompt, const std::shared_ptr<input_t>& previous);
  // The seven codes in row order.
  binding_set_t bindings() const;

  void draw() override;

  screen_point_t list_position;
  screen_point_t list_cell;  // width, row height
  int32_t list_font_height;
  screen_point_t list_size;
  const store_fn store;
  std::vector<std::string> code_names;
  std::array<item_t, input::kBindingSlots> items;
  std::shared_ptr<menu2::CMenu2> list;
  image_quad_t picture;
  std::weak_ptr<menu2::CMenu2> capture_menu;  // the open capture prompt's menu

 protected:
  // The seven rows with their labels.
  void build_list();

 private:
  item_t* item_of_row(const menu2::CMenu2Item* row);
};

}  // namespace orvane::usual

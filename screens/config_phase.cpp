// The input-config page: its layout, rows, capture prompt and the poll that takes the new binding.
#include "screens/config_phase.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "core/canvas.h"
#include "core/utilities.h"
#include "gamedata/btl_text.h"
#include "gamedata/declared_format.h"
#include "menu2/image_source.h"
#include "modes/code_names.h"
#include "modes/dialog.h"
#include "modes/interface_sound.h"

namespace orvane::usual {
namespace {

// Runs a page that binds seven actions to the inputs of one device. The constructor loads the
// codes, the derived constructor has build_list make the rows, and a decided row opens a prompt
// whose menu calls poll_capture until an input newly goes down. The poll then either cancels the
// prompt or assigns the code and closes it. The items array is the shared state: rows carry an
// index into it, and the destructor hands its codes to the store function.
constexpr uint32_t kInfoRowFlags = menu2::kItemCentred | menu2::kItemRefusesDecide |
                                   menu2::kItemSkipped | menu2::kItemNoCursor;  // 0x1001a
constexpr int32_t kAssigned = 1;
constexpr int32_t kConfigPhaseCancelled = 2;

struct action_text_t {
  uint32_t number;
  const char* fallback;
};
// Indexed by action number, which is also the position in the stored set, so reordering entries
// would put the wrong names on saved codes.
constexpr action_text_t kActionTexts[input::kBindingSlots] = {
    {62, "attack"},    {63, "skill"},         {64, "magic"}, {65, "item"},
    {66, "next slot"}, {67, "previous slot"}, {68, "pause"}};

float round_even(float value) { return RoundHalfEvenF(value); }

// A text of the table with the argument in its one "%s"; the built-in text when the table's text
// is missing or holds anything else than that one conversion: the table is data, not code.
std::string prompt_line(uint32_t number, std::string_view fallback, const std::string& argument) {
  const text_value_t text = format_btl_text(number, {std::string_view(argument)});
  if (text.found) return text.text;
  const format_arg_t args[] = {std::string_view(argument)};
  // A built-in text that cannot be formatted either gives an empty row.
  return format_declared(fallback, args).value_or(std::string());
}

// Beside the status panel, 340 units left of the letterboxed canvas's right edge, at its top.
screen_point_t page_anchor() {
  // With a right edge of 1600 and a scale of 1.25 the page starts at 1600 - 425 = 1175.
  return {static_cast<float>(LetterboxRect.right) - 340.0f * static_cast<float>(CanvasScale),
          static_cast<float>(LetterboxRect.top)};
}

}  // namespace

// Members are initialised in the order the class declares them, so list_cell must stay declared
// before list_size, which is computed from it. At scale 2 a cell is 254 wide and 65.5 high, and
// the seven rows make the list 458.5 high.
config_phase_t::config_phase_t(book_style_dialog_t* owner, std::shared_ptr<unit_t> unit,
                               const page_def_t& page)
    : sub_tab_phase_t(owner, page.tab_id, std::move(unit), page_anchor()),
      list_position{round_even(image_point.x + 4.0f * scale),
                    round_even(image_point.y + 64.0f * scale)},
      list_cell{round_even(127.0f * scale), 32.75f * scale},
      list_font_height(static_cast<int32_t>(round_even(18.0f * scale))),
      list_size{list_cell.x, 7.0f * list_cell.y},
      store(page.store),
      code_names(read_code_names(page.name)),
      picture(find_imageinf(page.image_id), image_point, scale) {
  binding_set_t codes{};
  page.load(codes.data());
  // The labels stay empty here, because code_label calls the virtual code_text and a base
  // constructor cannot reach a derived override.
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].action = static_cast<int32_t>(i);
    items[i].code = codes[i];
  }
}

config_phase_t::~config_phase_t() {
  // Works this late because bindings is not virtual and the store is a plain function pointer; a
  // virtual call would no longer reach the derived page.
  const binding_set_t codes = bindings();
  store(codes.data());
  // The prompt's menu can outlive the page, and its callback holds a bare pointer to the page and
  // a reference to one of its items. A menu already gone gives null and needs nothing.
  if (const auto menu = capture_menu.lock()) menu->callbacks.advance = nullptr;
  if (list) list->callbacks.select = nullptr;
}

// Must run before the rows are used, and from the derived constructor, so that the labels come
// from that page's own code_text.
void config_phase_t::build_list() {
  for (item_t& item : items) item.label = code_label(item.code);
  list = menu2::CMenu2::Create({list_position.x, list_position.y}, {list_size.x, list_size.y},
                               [this](menu2::CMenu2& menu, bool decide, const menu2::GridT* cell) {
                                 if (decide) on_row_decided(menu, cell);
                               });
  list->SetCellSize(list_cell.x, list_cell.y);
  list->SetFontHeight(list_font_height);
  list->SetFrameShown(false);
  list->SetScrollBarsShown(false);
  list->SetArrowsShown(false);
  for (const item_t& item : items)
    list->AddItem(
        menu2::CMenu2Item::Construct(item.label.c_str(), menu2::kItemCentred, item.action));
}

std::string config_phase_t::code_text(int32_t code) const {
  // Counts from one for the reader: code 0 shows as "#1". The sum is made in 64 bits so that the
  // largest code cannot overflow.
  return code == -1 ? std::string() : "#" + std::to_string(int64_t{code} + 1);
}

std::string config_phase_t::action_name(int32_t action) const {
  if (action < 0 || action >= static_cast<int32_t>(input::kBindingSlots)) return "unknown";
  const action_text_t& text = kActionTexts[action];
  return btl_text(text.number, text.fallback);
}

std::string config_phase_t::code_label(int32_t code) const {
  // The unsigned cast sends negative codes past the end of the names, so -1 falls through to
  // code_text and becomes an empty label.
  if (static_cast<uint32_t>(code) < code_names.size()) return code_names[static_cast<size_t>(code)];
  return code_text(code);
}

config_phase_t::item_t* config_phase_t::item_of_row(const menu2::CMenu2Item* row) {
  // Grey rows are refused here, so a decide on one ends in the refusal sound and assign_code never
  // rewrites its text.
  if (row == nullptr || (row->flags & menu2::kItemSkipped) != 0) return nullptr;
  if (static_cast<uint32_t>(row->value) >= items.size()) return nullptr;
  return &items[static_cast<size_t>(row->value)];
}

void config_phase_t::assign_code(item_t& item, int32_t code) {
  item.code = code;
  item.label = code_label(code);
  // Before build_list there is no list, and the item alone is changed.
  if (!list) return;
  for (auto row = list->RowsBegin(); row != list->RowsEnd(); ++row) {
    if (item_of_row(&*row) == &item) row->SetText(item.label.c_str());
  }
}

void config_phase_t::on_row_decided(menu2::CMenu2& menu, const menu2::GridT* cell) {
  item_t* item = cell != nullptr ? item_of_row(menu.GetItem(*cell)) : nullptr;
  if (item == nullptr) {
    system::play_interface_sound("se002");
    return;
  }
  start_capture(*item);
}

void config_phase_t::start_capture(item_t& item) {
  system::play_interface_sound("se001");
  if (owner == nullptr) return;
  // The item may be captured by reference because it lives in a fixed array inside the page, so
  // its address holds as long as the page does.
  owner->open_prompt(nullptr, [this, &item](int32_t prompt, std::shared_ptr<menu2::CMenu2>& menu) {
    return build_capture_prompt(item, prompt, menu);
  });
}

bool config_phase_t::build_capture_prompt(item_t& item, int32_t prompt,
                                          std::shared_ptr<menu2::CMenu2>& menu) {
  const std::string rows[] = {
      prompt_line(50, "\"%s\"", action_name(item.action)),
      prompt_line(51, "Press the %s", device_text()),
      prompt_line(52, "You can cancel the %s", cancel_text()),
  };
  for (const std::string& row : rows)
    menu->AddItem(menu2::CMenu2Item::Construct(row.c_str(), kInfoRowFlags));
  menu->decideWithoutCell = 1;
  menu->pointerRequest = menu2::kPointerNone;
  begin_capture(item, prompt, *menu);
  return true;
}

void config_phase_t::begin_capture(item_t& item, int32_t prompt, menu2::CMenu2& menu) {
  auto held = std::make_shared<input_t>(input_t::capture());
  // With this cleared, a decide in the prompt's menu no longer calls a select handler; the poll
  // below ends the capture.
  menu.callbacks.select = nullptr;
  // Held weakly, so the page can disarm the menu without keeping it alive.
  capture_menu = std::static_pointer_cast<menu2::CMenu2>(menu.shared_from_this());
  menu.callbacks.advance = [this, &item, prompt, held](menu2::CMenu2& advanced, double) {
    // Resolving the prompt drops its menu with this callback: both stay alive to the end.
    const auto menu_hold = advanced.shared_from_this();
    const std::shared_ptr<input_t> previous = held;
    poll_capture(item, prompt, previous);
  };
}

void config_phase_t::poll_capture(item_t& item, int32_t prompt,
                                  const std::shared_ptr<input_t>& previous) {
  const input_t current = input_t::capture();
  input_t changed = *previous;
  changed ^= current;
  if (changed.empty()) {
    *previous = current;
    return;
  }
  input_t pressed = changed;
  // The exclusive or leaves what changed, and this keeps what is down now. If A was held and now B
  // is, A and B changed but B alone counts as pressed. A mere release leaves nothing, and the poll
  // just stores the new snapshot.
  pressed &= current;
  // Cancel is tested before the device's own codes. If the prompt does not accept the result, the
  // poll goes on to those codes.
  if (is_cancel_input(pressed) && owner->resolve_prompt(prompt, kConfigPhaseCancelled)) {
    system::play_interface_sound("se002");
    return;
  }
  const input_range_t range = device_range();
  // Scans upward, so of several inputs pressed within one frame the lowest code is taken once the
  // prompt resolves.
  for (int32_t code = 0; range.first + static_cast<size_t>(code) < range.last; ++code) {
    if (!pressed.down(range, code)) continue;
    const int32_t old_code = item.code;
    // Swaps instead of duplicating. If attack holds 0 and skill holds 1, pressing 1 for attack
    // leaves skill with 0 and attack with 1. If the chosen row was unbound, the other row becomes
    // unbound.
    for (item_t& other : items) {
      if (other.action != item.action && other.code == code) assign_code(other, old_code);
    }
    assign_code(item, code);
    if (owner->resolve_prompt(prompt, kAssigned)) {
      system::play_interface_sound("se001");
      return;
    }
  }
  *previous = current;
}

config_phase_t::binding_set_t config_phase_t::bindings() const {
  binding_set_t codes{};
  for (size_t i = 0; i < items.size(); ++i) codes[i] = items[i].code;
  return codes;
}

void config_phase_t::draw() {
  sub_tab_phase_t::draw();
  picture.draw(true);
}

}  // namespace orvane::usual

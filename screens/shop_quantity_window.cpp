// The shop's quantity window.
#include "screens/shop_quantity_window.h"

#include <cstdio>

#include "core/canvas.h"
#include "core/utilities.h"
#include "gamedata/btl_text.h"
#include "gamedata/item_display_name.h"
#include "gamedata/item_effects.h"
#include "gamedata/item_records.h"
#include "gamedata/resolved_item.h"
#include "modes/button_key.h"
#include "modes/interface_sound.h"
#include "modes/item_list_order.h"
#include "screens/shop_menu.h"
#include "screens/shop_rules.h"

namespace orvane::usual {
namespace {

// Lets the player choose a quantity of one item and hands the choice to a callback. The
// constructor lays everything out once around the centre of the letterbox; after that, keys, wheel
// and button clicks end either in move(), which shifts the spinner's cursor, or in confirm(),
// which reads it. The cursor row is the one place the quantity is kept, and quantity() and the
// total text are derived from it. The widgets hold lambdas that capture the window, so the
// destructor clears these before it lets the widgets go.
constexpr uint32_t kBackgroundImage = 650, kBuyMarkImage = 651;
constexpr uint32_t kUpFrameImage = 451, kDownFrameImage = 452;
constexpr uint32_t kUpImage = 453, kDownImage = 454, kOkLabelImage = 656;
constexpr uint32_t kShopQuantityWindowMoneyAmountText = 7;
// An input id no widget acts on: the filter has taken the input.
constexpr int32_t kTaken = 0x7fff;

// The longest value, -9223372036854775808, takes 20 characters plus the terminator, so 32 is
// enough. The cast is needed because int64_t is not long long on every platform, and %lld expects
// long long.
std::string format_money(int64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  return text;
}

// A unique item, a recipe book, a one-off item or a facility item is only ever had once.
bool single_copy(const item_t& item) {
  return is_unique_item(item) || is_recipe_book(item) || is_facility_item(item) ||
         (item.info != nullptr && item.info->kind == 6);
}

// The window's own layer: it stands over the shop's page with the window's buttons and spinner.
class window_backdrop_t : public menu2::CWidget {
 public:
  explicit window_backdrop_t(shop_quantity_window_t& window) : CWidget(0, 0), window_(window) {}
  // Leaves the tree while the object is still a whole window_backdrop_t, before the base
  // destructor starts.
  ~window_backdrop_t() override { LeaveTree(); }
  void Draw() override { window_.draw(); }
  uint32_t Input(const menu2::SInputEvent&, uint32_t flags) override { return flags; }

 private:
  shop_quantity_window_t& window_;
};

image_quad_t image_at(uint32_t id, screen_point_t point, float scale) {
  return image_quad_t(find_imageinf(id), round_point(point), scale);
}

}  // namespace

// Members initialise in the order the header declares them, not the order of this list.
// font_height reads scale and row_height reads font_height, so those declarations must keep their
// order. With a scale of 1.5 the font height is 24 and the row height is 28.8, rounded to 29.
shop_quantity_window_t::shop_quantity_window_t(shop_menu_phase_t* owner, user_t* player,
                                               const item_t& item, int64_t unit_price,
                                               int32_t count, int32_t maximum, bool buying,
                                               completion_t completion)
    : owner(owner),
      player(player),
      item(item),
      unit_price(unit_price),
      count(count),
      maximum(maximum),
      buying(buying),
      completion(std::move(completion)),
      scale(static_cast<float>(CanvasScale)),
      font_height(static_cast<int32_t>(RoundHalfEvenF(16.0f * scale))),
      row_height(static_cast<int32_t>(RoundHalfEvenF(static_cast<float>(font_height) * 1.2f))),
      centre{RoundHalfEvenF(static_cast<float>(LetterboxRect.left + LetterboxRect.right) / 2.0f),
             RoundHalfEvenF(static_cast<float>(LetterboxRect.top + LetterboxRect.bottom) / 2.0f)} {
  const int32_t small = static_cast<int32_t>(RoundHalfEvenF(12.0f * scale));
  fonts = {GetSharedFont(font_height, kInterfaceFaceGothic, true),
           GetSharedFont(small, kInterfaceFaceGothic, true),
           GetSharedFont(font_height, kInterfaceFaceGothic, true),
           GetSharedFont(font_height, kInterfaceFaceGothic, true)};
  background = image_at(kBackgroundImage, centre, scale);
  if (buying) buy_mark = image_at(kBuyMarkImage, at(-240, -4), scale);
  const auto text_at = [&](const SharedFont& font, text_alignment_t alignment, screen_point_t p,
                           const std::string& text) {
    add_aligned_text(font, alignment, texts, {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)},
                     text);
  };
  text_at(fonts[0], {0, 1}, at(-227, -12), item_number_text(item));
  text_at(fonts[0], {-1, 1}, at(-202, -12), item_name(item));
  text_at(fonts[1], {1, 1}, at(47, -14), format_money(unit_price));
  // A unique item already held shows a fixed text instead of a number; with none held it shows 0
  // like other items.
  const std::string count_text = is_unique_item(item) && count != 0
                                     ? btl_text(kShopQuantityWindowMoneyAmountText, "")
                                     : std::to_string(count);
  text_at(fonts[2], {1, 1}, at(198, -42), count_text);

  backdrop = std::make_shared<window_backdrop_t>(*this);
  backdrop->NewTopGroup();
  buttons = buttons_t::create(
      [this](buttons_t&, bool decide, button_t* button) { on_click(decide, button); });
  buttons->on_input = [this](buttons_t&, int32_t id, bool repeat, bool from_mouse) {
    return on_input(id, repeat, from_mouse);
  };
  const screen_point_t spinner_at = at(130, -30);
  // View and cell have the same size, so one quantity shows at a time: with a font height of 24
  // both are 72 wide and 29 high.
  spinner = menu2::CMenu2::Create(
      {spinner_at.x, spinner_at.y},
      {3.0f * static_cast<float>(font_height), static_cast<float>(row_height)}, nullptr);
  spinner->SetFontHeight(font_height);
  spinner->SetCellSize(3.0f * static_cast<float>(font_height), static_cast<float>(row_height));
  spinner->SetFrameShown(false);
  spinner->SetArrowsShown(false);
  spinner->SetScrollBarsShown(false);
  spinner->SetCursorShown(false);
  spinner->SetSnapToCells(true);
  spinner->enabled = 0;  // the window's buttons take the input
  fill_spinner();
  // Hooked up after fill_spinner(), which calls update_total() itself, so the total is already
  // filled before the first cursor move.
  spinner->callbacks.cursorMoved = [this](menu2::CMenu2&, const menu2::GridT&) { update_total(); };

  // With fewer than two rows there is nothing to step through, so neither the arrow buttons nor
  // their frames are made.
  if (spinner->GetRowCount() >= 2) {
    up_frame = image_at(kUpFrameImage, at(210, -29), scale);
    // The 18 units down are added to the up arrow's rounded height, not to the raw one. With a
    // scale of 1.5 and a centre y of 540, 496.5 rounds to 496 and the down arrow lands at 523.
    const screen_point_t down{centre.x + 210.0f * scale,
                              RoundHalfEvenF(centre.y - 29.0f * scale) + 18.0f * scale};
    down_frame = image_at(kDownFrameImage, down, scale);
    buttons->buttons.push_back(
        button_t::from_images(button_key(keys[1]), nullptr, round_point(at(210, -29)),
                              {kUpImage, kUpImage, kUpImage, kUpImage, kUpImage, kUpImage}));
    buttons->buttons.push_back(button_t::from_images(
        button_key(keys[2]), nullptr, round_point(down),
        {kDownImage, kDownImage, kDownImage, kDownImage, kDownImage, kDownImage}));
  }
  const uint32_t normal = buying ? 652 : 653, pointed = buying ? 654 : 655;
  const screen_point_t ok = round_point(at(160, 50));
  // OK goes to the front of the list, whether or not arrows were added before it.
  buttons->buttons.push_front(button_t::from_images(
      button_key(keys[0]), nullptr, ok, {normal, normal, pointed, pointed, pointed, pointed}));
  ok_label = image_at(kOkLabelImage, ok, scale);
  // draw() paints beneath the buttons, so the label is drawn from this hook to lie over the OK
  // image.
  buttons->on_after_draw = [this](buttons_t&) { ok_label.draw(true); };
  // Both join the group the backdrop opened with NewTopGroup(), so this has to follow that call.
  // Moving the pointer comes last because the OK button must be in the list by then.
  spinner->JoinGroup(backdrop.get());
  buttons->JoinGroup(backdrop.get());
  buttons->Activate();
  buttons->move_pointer_to(button_key(keys[0]), false, false);
}

shop_quantity_window_t::~shop_quantity_window_t() {
  // The widgets are shared and could outlive this object if something else still holds them, so
  // each callback that captures this is emptied before the pointers are reset.
  buttons->on_click = nullptr;
  buttons->on_input = nullptr;
  buttons->on_after_draw = nullptr;
  spinner->callbacks.cursorMoved = nullptr;
  spinner.reset();
  buttons.reset();
  backdrop.reset();
}

// Offsets are unscaled units from the window's centre: with a scale of 1.5, at(160, 50) is 240 to
// the right and 75 down.
screen_point_t shop_quantity_window_t::at(float dx, float dy) const {
  return {centre.x + dx * scale, centre.y + dy * scale};
}

// One row per quantity, the largest on top; a single row for what is only ever had once.
void shop_quantity_window_t::fill_spinner() {
  const uint32_t flags = menu2::kItemRight;
  // Such an item gets one row of value 1 without maximum being read.
  if (single_copy(item)) {
    const std::string text =
        is_unique_item(item) ? btl_text(kShopQuantityWindowMoneyAmountText, "") : "1";
    spinner->PushBackRow(menu2::CMenu2Item::ConstructColored(text.c_str(), flags, kOpaqueBlack, 1));
  } else {
    for (int32_t quantity = 1; quantity <= maximum; ++quantity) {
      const std::string text = std::to_string(quantity);
      // Pushing to the front puts the latest, larger number on top: a maximum of 3 gives rows 3,
      // 2, 1. A maximum of 0 or less leaves the spinner empty.
      spinner->PushFrontRow(
          menu2::CMenu2Item::ConstructColored(text.c_str(), flags, kOpaqueBlack, quantity));
    }
  }
  // The last row holds 1, so the window opens on the smallest quantity.
  spinner->SetCursorRow(static_cast<int32_t>(spinner->GetRowCount()) - 1);
  spinner->ScrollToCursor();
  update_total();
}

int32_t shop_quantity_window_t::quantity() {
  const menu2::CMenu2Item* row = spinner->PeekCursorItem();
  return row != nullptr ? row->value : 0;
}

// unit_price is 64 bits wide, so the product is too; 150 times 4 gives "600", and an empty spinner
// gives "0".
void shop_quantity_window_t::update_total() { total_text = format_money(unit_price * quantity()); }

void shop_quantity_window_t::move(int32_t rows, bool repeat) {
  const int32_t last = static_cast<int32_t>(spinner->GetRowCount()) - 1;
  if (last < 0) return;
  // With a maximum of 5, rows 0 to 4 hold 5 down to 1. Down from row 4 gives 5, past the end, so a
  // fresh press jumps to row 0 (quantity 5) while a held key stays on quantity 1.
  int32_t row = spinner->GetCursor().row + rows;
  if (row < 0) row = repeat ? 0 : last;
  if (row > last) row = repeat ? last : 0;
  spinner->SetCursorRow(row);
  spinner->ScrollToCursor();
  update_total();
}

void shop_quantity_window_t::confirm() {
  // An empty spinner yields 0, which is refused with a sound and leaves the window open.
  const int32_t chosen = quantity();
  if (chosen <= 0) return system::play_interface_sound("se003");
  system::play_interface_sound("se001");
  // The completion may rebuild the page; the window goes last, and with it this object.
  if (completion && player != nullptr) completion(*player, id_of(item), chosen);
  owner->close_quantity_window();
}

void shop_quantity_window_t::on_click(bool decide, button_t* button) {
  if (!decide) return;
  if (button == nullptr) return system::play_interface_sound("se003");
  if (button->key == button_key(keys[0])) return confirm();
  if (button->key == button_key(keys[1])) return move(-1, false);
  if (button->key == button_key(keys[2])) return move(1, false);
}

int32_t shop_quantity_window_t::on_input(int32_t id, bool repeat, bool from_mouse) {
  switch (id) {
    case menu2::INPUT_UP:
    case menu2::INPUT_DOWN:
      // After a click the pointer may rest on an arrow; the key brings it back to OK before the
      // quantity changes.
      if (buttons->state_of(button_key(keys[0])) == kButtonNormal)
        buttons->move_pointer_to(button_key(keys[0]), false, false);
      move(id == menu2::INPUT_UP ? -1 : 1, repeat);
      return kTaken;
    // Swallowed so that these keys cannot walk the pointer between OK and the arrows.
    case menu2::INPUT_LEFT:
    case menu2::INPUT_RIGHT: return kTaken;
    // The wheel passes false for repeat, so it wraps on each notch, even in a fast spin.
    case menu2::INPUT_WHEEL_UP: move(-1, false); return kTaken;
    case menu2::INPUT_WHEEL_DOWN: move(1, false); return kTaken;
    case menu2::INPUT_DECIDE:
      // A click acts on the button it was made on (an arrow moves the quantity); the decide key
      // means the OK button wherever the pointer stands.
      if (from_mouse) return 0;
      // The pointer moves before confirm(), which may end in the window closing; afterwards just a
      // constant is returned.
      buttons->move_pointer_to(button_key(keys[0]), false, false);
      confirm();
      return kTaken;
    default: return 0;
  }
}

void shop_quantity_window_t::draw() {
  background.draw(true);
  buy_mark.draw(true);
  up_frame.draw(true);
  down_frame.draw(true);
  // These texts were fixed in the constructor. The total changes with the cursor, so it is kept
  // apart and drawn from total_text.
  draw_text_entries(texts);
  if (fonts[3]) {
    draw_text_rounded(total_text.c_str(), *fonts[3], centre.x + 212.0f * scale,
                      centre.y + 24.0f * scale, {1, 1}, kOpaqueBlack);
  }
}

}  // namespace orvane::usual

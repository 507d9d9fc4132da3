// The icon item list page.
#include "screens/item_selector_phase_l2.h"

#include <algorithm>
#include <string>

#include "core/utilities.h"
#include "gamedata/item_display_name.h"
#include "gamedata/item_materials.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "menu2/balloon_factories.h"
#include "menu2/shared_font.h"
#include "modes/book_style_dialog.h"
#include "modes/button_key.h"
#include "modes/dialog_helpers.h"
#include "modes/item_list_order.h"
#include "screens/row_icon.h"

namespace orvane::usual {
namespace {

// Adds icons, marks and number columns to the rows of the base list page, and shows the recipe
// materials of the item under the cursor. The base keeps the rows, the cursor and the buttons;
// this page gives it draw_row as the list's drawing function and extends show_item. On a cursor
// move show_item drops the previous item's lines and balloons, then add_material_line fills
// extra_texts, extra_images and the button list, which the base draws. Offsets are scaled to the
// book once, in the constructor, and reused for every row.
constexpr uint32_t kMarkerImage = 809;
constexpr uint32_t kRareMarkImage = 71;
constexpr D3DCOLOR kEnabledText = 0xffffffff, kEnabledOutline = 0xff000000;
constexpr D3DCOLOR kDisabledText = 0xff606060, kDisabledOutline = 0x60a0a0a0;

// A length without the book's origin, for use as an offset inside a row or line. At scale 1.5 a
// length of 15 is 22.5, which rounds to the even 22.
float length(const book_style_dialog_t& book, float a) { return RoundHalfEvenF(book.scale * a); }

screen_point_t lengths(const book_style_dialog_t& book, float a, float b) {
  return {length(book, a), length(book, b)};
}

// Unlike length, this includes the origin and gives a place on the screen.
screen_point_t point(const book_style_dialog_t& book, float a, float b) {
  return {RoundHalfEvenF(book.origin.x + book.scale * a),
          RoundHalfEvenF(book.origin.y + book.scale * b)};
}

screen_point_t plus(screen_point_t a, screen_point_t b) { return {a.x + b.x, a.y + b.y}; }

// Where a number text starts: at `left`, unless it would then run past `limit`; a wider number ends
// at the limit instead, so that every digit shows.
float number_left(const D3DFont& font, const std::string& text, float left, float limit) {
  int32_t width = 0, height = 0;
  font.GetTextExtent(text.c_str(), &width, &height);
  // With left 278 and limit 299, a number 10 wide starts at 278, while one 30 wide starts at 269
  // and ends exactly at the limit.
  return std::min(left, limit - static_cast<float>(width));
}

// The player's free copies over every variant of the item's 16-bit id.
int32_t free_count(const user_t* user, const item_t& item) {
  // Without a player the count is 0, so a material line can still be written.
  return user != nullptr ? user->sum_stock(id_of(item), false, false).count : 0;
}

}  // namespace

item_selector_phase_l2_t::item_selector_phase_l2_t(book_style_dialog_t* book,
                                                   const item_page_desc_t& contents,
                                                   const page_desc_t& desc)
    : item_selector_phase_l1_t(
          book, contents, desc,
          [this](const menu2::CMenu2& menu, const menu2::CMenu2Item::SDrawParam& param) {
            // The function is handed to the base before this page's fields exist. It merely holds
            // this, and must not run until the constructor is done, because draw_row reads the
            // offsets set below.
            draw_row(menu, param);
          }),
      materials_origin(point(*book, 44, 370)),
      material_step(lengths(*book, 0, 24)),
      number_offset(lengths(*book, 15, 0)),
      icon_offset(lengths(*book, 58, 12)),
      icon_scale(0.75f * book->scale),
      name_offset(lengths(*book, 70, 0)),
      needed_offset(lengths(*book, 342, 0)),
      owned_offset(lengths(*book, 304, 0)),
      balloon_offset(lengths(*book, 0, -4)),
      balloon_size(lengths(*book, 345, 24)),
      number_column(length(*book, 15)),
      separator_column(length(*book, 28)),
      row_icon_offset(lengths(*book, 54, 15)),
      row_icon_scale(0.85f * book->scale),
      name_column(length(*book, 68)),
      amount_column(length(*book, 278)),
      rare_mark_offset(lengths(*book, 232, 13)),
      rare_mark_scale(0.75f * book->scale),
      marker_offset(lengths(*book, 0, 13)),
      marker_scale(0.75f * book->scale),
      material_font(
          GetSharedFont(static_cast<int32_t>(16.0f * book->scale), kInterfaceFaceGothic, true)) {
  // The base built its rows before this page's fields: the first cursor report comes again.
  refresh();
}

item_selector_phase_l2_t::~item_selector_phase_l2_t() = default;

void item_selector_phase_l2_t::draw_row(const menu2::CMenu2&,
                                        const menu2::CMenu2Item::SDrawParam& param) {
  // A row is drawn from its entry and not from its list text, except for a heading. Without item,
  // font or entry nothing is drawn.
  if (param.item == nullptr || param.font == nullptr) return;
  const itemdat_t* found = entry_of(*param.item);
  if (found == nullptr) return;
  // The page's own entries: their quads are loaded on first draw and kept.
  auto& entry = const_cast<itemdat_t&>(*found);
  // Texts are placed by the row's middle, pictures by its top left corner: a row at y 100 and 27
  // high has its texts at 113.5.
  const float middle = param.y + param.height / 2.0f;
  // Headings leave early, before any picture is looked for, and use the colour stored in the list
  // row.
  if (entry.separator != nullptr) {
    draw_text_rounded(param.item->text.c_str(), *param.font, param.x + separator_column, middle,
                      {-1, 0}, param.item->colours[0]);
    return;
  }
  const screen_point_t cell{param.x, param.y};
  if (entry.marked) {
    show_mark(entry.marker, kMarkerImage, marker_scale, plus(cell, marker_offset));
    entry.marker.draw(true);
  } else {
    // Gives up the picture of a row that is not marked; show_mark is called again should the mark
    // come back.
    entry.marker.clear();
  }
  if (entry.item.info != nullptr && id_of(entry.item).style == 1) {
    show_mark(entry.rare_mark, kRareMarkImage, rare_mark_scale, plus(cell, rare_mark_offset));
    entry.rare_mark.draw(true);
  } else {
    entry.rare_mark.clear();
  }
  image_quad_t& icon = row_icon_of(entry, row_icon_scale);
  // Placed anew on every draw, because scrolling moves the row while the loaded picture stays with
  // the entry.
  place_quad(icon, plus(cell, row_icon_offset));
  icon.draw(true);
  const D3DCOLOR colour = entry.enabled ? kEnabledText : kDisabledText;
  const D3DCOLOR outline = entry.enabled ? kEnabledOutline : kDisabledOutline;
  // The amount keeps clear of the cell's right edge, past which the list cuts it off; the
  // outline takes one pixel.
  const float amount_x = number_left(*param.font, entry.texts[2], param.x + amount_column,
                                     param.x + param.width - 1.0f);
  // Follows the order of entry.texts, number text, name and amount, since the loop pairs both by
  // index.
  const float lefts[3] = {param.x + number_column, param.x + name_column, amount_x};
  for (size_t i = 0; i < 3; ++i) {
    draw_text_outlined_rounded(entry.texts[i].c_str(), *param.font, lefts[i], middle, {-1, 0},
                               colour, outline);
  }
}

void item_selector_phase_l2_t::show_item(const item_t& item, const itemdat_t& entry) {
  // The old pictures stay loaded until the new ones are made.
  const std::vector<image_quad_t> kept = std::move(extra_images);
  // The base call empties extra_texts and extra_images, so it must come before the material lines
  // are added.
  item_selector_phase_l1_t::show_item(item, entry);
  // Removes the balloons of the previous item's materials and keeps the assortment buttons, which
  // have other keys. erase returns the next button, so the iterator is not advanced a second time.
  for (auto button = buttons->begin(); button != buttons->end();) {
    button = button->key == button_key(balloon_key) ? buttons->erase(button) : std::next(button);
  }
  const std::shared_ptr<user_t> user = player.lock();
  if (user == nullptr || item.info == nullptr) return;
  // Materials are listed only when the player's stock of the item, summed up, includes its recipe;
  // otherwise the detail panel stands alone.
  if (!user->sum_stock(id_of(item), false, false).recipe) return;
  int32_t line = 0;
  for (const item_material_t& material : materials(item)) {
    add_material_line(material.item, material.count, line++);
  }
}

void item_selector_phase_l2_t::add_material_line(const item_t& material, int32_t needed,
                                                 int32_t line) {
  const std::shared_ptr<user_t> user = player.lock();
  const float n = static_cast<float>(line);
  const screen_point_t origin{materials_origin.x + n * material_step.x,
                              materials_origin.y + n * material_step.y};
  // Takes screen positions and cuts them to whole pixels. The text joins extra_texts, which the
  // base draws and which the next show_item empties.
  const auto text_at = [&](float x, float y, const std::string& text) {
    text_entry_t entry;
    entry.font = material_font;
    entry.x = static_cast<int32_t>(x);
    entry.y = static_cast<int32_t>(y);
    entry.text = text;
    extra_texts.push_back(std::move(entry));
  };
  const auto text_at_offset = [&](screen_point_t offset, const std::string& text) {
    text_at(origin.x + offset.x, origin.y + offset.y, text);
  };
  text_at_offset(number_offset, item_number_text(material));
  text_at_offset(name_offset, item_name(material));
  // A count of five digits and more ends a space before the needed count instead of running into
  // it.
  const std::string owned = std::to_string(free_count(user.get(), material));
  // At scale 1 the count starts at 304 and may reach 336, six before the needed count at 342. A
  // width of 40 therefore starts at 296. Without a font the width can't be measured and the plain
  // offset is used.
  const float owned_x = material_font
                            ? number_left(*material_font, owned, origin.x + owned_offset.x,
                                          origin.x + needed_offset.x - length(*book, 6))
                            : origin.x + owned_offset.x;
  text_at(owned_x, origin.y + owned_offset.y, owned);
  text_at_offset(needed_offset, std::to_string(needed));

  image_quad_t icon = load_row_icon(material, icon_scale);
  place_quad(icon, plus(origin, icon_offset));
  // Moved into extra_images, which holds the picture until the next item is shown.
  extra_images.push_back(std::move(icon));

  // Looks one level deeper: a material that is itself made from materials gets a balloon with its
  // own recipe, any other is finished here.
  const std::vector<item_material_t> own = materials(material);
  if (own.empty()) return;
  recipe_requirements_t requirements;
  for (const item_material_t& need : own) requirements.emplace_back(need.item, need.count);
  const screen_point_t at = plus(origin, balloon_offset);
  // The area that opens the balloon spans the whole line, 345 by 24 units, starting 4 units above
  // the line's origin.
  const image_quad_t hit =
      make_solid_quad(at.x, at.y, at.x + balloon_size.x, at.y + balloon_size.y);
  // The key is what show_item looks for when it removes old balloons; with another key they would
  // pile up from item to item. The same quad serves all six states.
  buttons->buttons.push_back(button_t::with_id(button_key(balloon_key), kButtonNotNavigable,
                                               make_recipe_balloon(material, requirements),
                                               {hit, hit, hit, hit, hit, hit}));
}

}  // namespace orvane::usual

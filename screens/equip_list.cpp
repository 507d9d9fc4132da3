// The equipment page's window, list and detail panel.
#include "screens/equip_list.h"

#include <optional>
#include <utility>

#include "core/canvas.h"
#include "core/utilities.h"
#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "menu2/image_source.h"
#include "menu2/scrollbar.h"
#include "modes/dialog_text.h"
#include "screens/row_icon.h"

namespace orvane::usual {
namespace {

// Shows what a character can put into one slot as a scrolling menu with its own row drawing and a
// detail panel. The rebuild method fills rows with the candidates and gives each one's menu item
// the row's index plus one as its value. Deciding, showing details and drawing go through row_of,
// which turns that value back into a row; null there means the unequip entry or no item. A decide
// goes to equip_decide and its result to the callback; the list does not rebuild itself, so the
// receiver has to start that.
constexpr uint32_t kWindowImage = 520, kDecorMarkImage = 521, kDetailBackgroundImage = 404;
constexpr int32_t kUnequipText = 97;
constexpr D3DCOLOR kListItemColour = 0xFF734D44, kEquipListDisabledColour = 0xFF606060;
constexpr D3DCOLOR kBlack = 0xFF000000, kEquipListWhite = 0xFFFFFFFF, kEquippedColour = 0xFF44FFC7;
constexpr D3DCOLOR kEquipListDisabledOutline = 0x60A0A0A0;
constexpr text_alignment_t kLeftTop{-1, -1}, kRightTop{1, -1};

float round(double value) { return static_cast<float>(RoundHalfEven(value)); }

// An unknown picture number leaves the quad as it was.
void show_image(image_quad_t& quad, uint32_t id, screen_point_t point, float scale) {
  if (const imageinf_t* record = find_imageinf(id)) quad.assign_image(record, point, scale);
}

}  // namespace

// Members are initialised in declaration order, and the later ones are computed from scale,
// row_height and anchor, so those must stay declared first. At scale 1 a row is 51 high, ten rows
// make the list 510 high, and the fonts come to 18 and 15. A weapon's name sits at 6 instead of 19
// to leave room for the action and level line at 32.
equip_list_t::equip_list_t(int32_t slot, std::shared_ptr<user_t> user, std::shared_ptr<unit_t> unit,
                           decided_t decided)
    : slot(slot),
      scale(static_cast<float>(CanvasScale)),
      row_height(51.0f * scale),
      list_font(GetSharedFont(static_cast<int32_t>(round(0.35 * row_height)), kInterfaceFaceGothic,
                              true)),
      small_font(
          GetSharedFont(static_cast<int32_t>(round(0.3 * row_height)), kInterfaceFaceGothic, true)),
      anchor{round(LetterboxRect.right - 232.0 * scale), round(LetterboxRect.top)},
      mark_point{anchor.x - 184.0f * scale, anchor.y + 11.0f * scale},
      list_position{round(anchor.x - 178.0 * scale), round(anchor.y + 34.0 * scale)},
      list_size{round(341.0 * scale), round(kRowsShown * row_height)},
      name_offset{round(37.0 * scale), round((slot == EQUIPTYPE_Weapon ? 6.0 : 19.0) * scale)},
      action_offset{round(37.0 * scale), round(32.0 * scale)},
      level_offset{round(round(37.0 * scale) + 160.0 * scale), round(32.0 * scale)},
      first_line_offset{round(340.0 * scale), round(25.0 * scale)},
      icon_offset{round(16.0 * scale), round(29.0 * scale)},
      detail_point{round(anchor.x - 400.0 * scale), round(anchor.y + 380.0 * scale)},
      scroll_bar_point{round(anchor.x + 179.0 * scale), round(anchor.y + 80.0 * scale)},
      scroll_bar_length(round(442.0 * scale)),
      detail(scale, detail_point.x, detail_point.y),
      user_(std::move(user)),
      unit_(std::move(unit)),
      decided_(std::move(decided)) {
  show_image(window, kWindowImage, anchor, scale);
  show_image(detail_background, kDetailBackgroundImage, detail_point, scale);
  // The decor list's mark is the picture mirrored.
  if (slot == EQUIPTYPE_Decor) show_image(decor_mark, kDecorMarkImage, mark_point, -scale);

  // The callbacks hold a bare pointer to this object. That works because the class cannot be
  // copied and the destructor clears them.
  list = menu2::CMenu2::Create(
      {list_position.x, list_position.y}, {list_size.x, list_size.y},
      [this](menu2::CMenu2&, bool pressed, const menu2::GridT* cell) { decide(pressed, cell); });
  list->callbacks.cursorMoved = [this](menu2::CMenu2&, const menu2::GridT& cell) {
    show_detail(cell);
  };
  list->callbacks.itemDraw = [this](const menu2::CMenu2& menu,
                                    const menu2::CMenu2Item::SDrawParam& param) {
    draw_row(menu, param);
  };
  list->callbacks.backDraw = [this](const menu2::CMenu2&) { draw_under(); };
  list->SetFontHeight(static_cast<int32_t>(round(0.35 * row_height)));
  list->SetCellSize(0.0f, row_height);
  list->SetFrameShown(false);
  list->SetArrowsShown(false);
  list->SetSnapToCells(true);
  list->SetScroll(0.0f, 0.0f);
  list->NewTopGroup();
  list->SetScrollBarAppearance(
      0, std::make_shared<scrollbar_t>(scroll_bar_point.x, scroll_bar_point.y, scroll_bar_length));
  // Comes last because it needs the list and the detail panel in place; it also shows the details
  // of the row under the cursor.
  rebuild();
}

equip_list_t::~equip_list_t() {
  // The list goes first; whoever else holds it no longer reaches this page.
  list->callbacks = {};
  list.reset();
}

const equip_row_t* equip_list_t::row_of(const menu2::CMenu2Item* item) const {
  // Values start at 1, so with three rows 1 to 3 are valid and 1 means the first. The returned
  // pointer goes into rows and is stale after the next rebuild.
  if (item == nullptr || item->value <= 0 || static_cast<size_t>(item->value) > rows.size())
    return nullptr;
  return &rows[static_cast<size_t>(item->value - 1)];
}

void equip_list_t::rebuild() {
  const menu2::MenuPoint scroll = list->GetScroll();
  const equip_row_t* noted = row_of(list->PeekCursorItem());
  // The id is copied out because the noted row is destroyed when rows is cleared below.
  const std::optional<item_id> kept =
      noted != nullptr ? std::optional<item_id>(id_of(noted->item)) : std::nullopt;

  rows.clear();
  // Refreshed with the rows, since draw_row compares against it to colour the worn item. Without a
  // unit it is a default id.
  equipped = unit_ != nullptr ? id_of(unit_->equips[slot]) : item_id{};
  if (user_ != nullptr && unit_ != nullptr) {
    for (const item_t& item : equip_candidates(*user_, *unit_, slot))
      rows.push_back(make_equip_row(item, icon_offset, scale));
  }

  list->ClearRows();
  // The order holds pointers into rows, so rows must not change during this loop. A null entry is
  // the unequip line.
  for (const equip_row_t* row : equip_list_order(rows, slot)) {
    if (row == nullptr) {
      list->AddItem(menu2::CMenu2Item::ConstructColored(::btl_text(kUnequipText, "").c_str(), 0,
                                                        kListItemColour));
      continue;
    }
    // Taken from the position in rows, not from the place in the display order: the third stored
    // row gets 3 wherever it is shown.
    const int32_t value = static_cast<int32_t>(row - rows.data()) + 1;
    list->AddItem(menu2::CMenu2Item::ConstructColored(
        row->name.c_str(), 0, row->enabled ? kListItemColour : kEquipListDisabledColour, value));
  }

  list->SetScroll(scroll.x, scroll.y);
  // Nothing is kept when the cursor stood on the unequip line. If the kept item is no longer
  // listed, the loop ends without moving the cursor.
  if (kept) {
    for (size_t at = 0; at < list->GetRowCount(); ++at) {
      const equip_row_t* row = row_of(&list->RowAt(at));
      if (row == nullptr || !(id_of(row->item) == *kept)) continue;
      list->SetCursor({0, static_cast<int32_t>(at)});
      break;
    }
  }
  // Runs after the old scroll is restored, because the cursor's row may now lie outside that view.
  list->ScrollIntoView(list->GetCursor());
  // Called directly, since a different item can stand under a cursor that has not moved.
  show_detail(list->GetCursor());
}

void equip_list_t::decide(bool pressed, const menu2::GridT* cell) {
  if (!pressed || cell == nullptr || unit_ == nullptr) return;
  const menu2::CMenu2Item* item = list->GetItem(*cell);
  if (item == nullptr) return;
  // A null row is passed on purpose: it is the unequip line, while a cell without any item has
  // already returned above.
  const equip_decision_t decision = equip_decide(*unit_, slot, row_of(item));
  // No sound means the decide did nothing, so nobody is told. The callback is tested because
  // calling an empty std::function throws.
  if (decision.sound != nullptr && decided_) decided_(decision);
}

void equip_list_t::show_detail(const menu2::GridT& cell) {
  const equip_row_t* row = row_of(list->GetItem(cell));
  // The unequip line has no item, so the panel is emptied instead of keeping the last one.
  if (row == nullptr || user_ == nullptr) {
    detail.clear();
    return;
  }
  detail.set_item(row->item, &user_->stock(id_of(row->item)), nullptr, true);
}

void equip_list_t::draw_row(const menu2::CMenu2&, const menu2::CMenu2Item::SDrawParam& param) {
  if (param.item == nullptr) return;
  const float cx = param.x, cy = param.y;
  const auto at = [&](screen_point_t offset) {
    return screen_point_t{cx + offset.x, cy + offset.y};
  };
  const equip_row_t* row = row_of(param.item);
  if (row == nullptr) {
    if (!list_font) return;
    const screen_point_t name = at(name_offset);
    draw_text_outlined_rounded(param.item->text.c_str(), *list_font, name.x, name.y, kLeftTop,
                               kEquipListWhite, kBlack);
    return;
  }
  // The cast is allowed because rows itself is not const; row_of merely hands out const pointers.
  // The icon has to be placed again on each draw, since its row moves as the list scrolls.
  image_quad_t& icon = const_cast<equip_row_t*>(row)->icon;
  place_quad(icon, {cx, cy});
  icon.draw(true);
  const D3DCOLOR ink = row->enabled ? kBlack : kEquipListDisabledColour;
  if (small_font) {
    if (slot == EQUIPTYPE_Weapon) {
      const screen_point_t action = at(action_offset), level = at(level_offset);
      draw_text_rounded(row->action_name.c_str(), *small_font, action.x, action.y, kLeftTop, ink);
      draw_text_rounded(row->level_text.c_str(), *small_font, level.x, level.y, kLeftTop, ink);
    }
    // Aligned to the right, so the offset of 340 units marks where the text ends.
    const screen_point_t first = at(first_line_offset);
    draw_text_rounded(row->first_line.c_str(), *small_font, first.x, first.y, kRightTop, ink);
  }
  if (list_font) {
    const bool worn = id_of(row->item) == equipped;
    // Disabled is tested first, so a worn item that is disabled still shows grey.
    const D3DCOLOR colour = !row->enabled ? kEquipListDisabledColour
                            : worn        ? kEquippedColour
                                          : kEquipListWhite;
    const screen_point_t name = at(name_offset);
    draw_text_outlined_rounded(row->name.c_str(), *list_font, name.x, name.y, kLeftTop, colour,
                               row->enabled ? kBlack : kEquipListDisabledOutline);
  }
}

void equip_list_t::draw_under() {
  // Drawn from back to front: the window and the decor mark go over the detail panel where they
  // overlap.
  detail_background.draw(true);
  detail.draw();
  window.draw(true);
  decor_mark.draw(true);
}

}  // namespace orvane::usual

// The slot screen's construction: the kind's fields and geometry, the widgets, the pages and the
// selections on the page tabs and the cells.
#include "saveload/save_load_menu.h"

#include <cstring>

#include "core/canvas.h"
#include "core/launch_settings.h"
#include "platform/text/sjis_text.h"
#include "saveload/menu_sound.h"
#include "saveload/save_menu_items.h"
#include "saveload/slot_cell.h"
#include "scenario/switches.h"

namespace {

constexpr D3DCOLOR kCurrentColour = 0xFF398E90;
constexpr D3DCOLOR kOtherColour = 0xFF734D44;
constexpr int32_t kLoadSwitch = 0, kSaveSwitch = 1;

struct kind_row_t {
  const char* name;  // UTF-8; the game holds it in its code page
  bool is_write;
  bool is_earlier_game;
  PathKey path_key;
  uint32_t pages;
  const char* title_image;
};

const kind_row_t& KindRow(int32_t kind) {
  static const kind_row_t rows[] = {
      {"ロード", false, false, PathKey::kSave, 11, "load"},
      {"セーブ", true, false, PathKey::kSave, 10, "save"},
      {" インポート ", false, true, PathKey::kEarlierSave, 11, "import_src"},
      {"エクスポート", false, false, PathKey::kSave, 11, "export_src"},
      {"エクスポート", true, true, PathKey::kEarlierSave, 10, "export_dest"},
  };
  return rows[kind >= 0 && kind < 5 ? kind : 0];
}

const char* KindName(int32_t kind) { return SjisText(KindRow(kind).name); }

float ImageWidth(const menu2::UiImage& image) {
  return image != nullptr ? static_cast<float>(image->sourceWidth) : 0.0f;
}
float ImageHeight(const menu2::UiImage& image) {
  return image != nullptr ? static_cast<float>(image->sourceHeight) : 0.0f;
}

// A widget callback that reaches the menu while it lives.
template <typename Result, typename... Args>
std::function<Result(Args...)> Bound(const std::shared_ptr<save_load_menu_t*>& self,
                                     Result (save_load_menu_t::*member)(Args...)) {
  return [self, member](Args... args) -> Result {
    if (*self == nullptr) return Result();
    return ((*self)->*member)(args...);
  };
}

menu2::CMenu2Item ColouredItem(const char* text, int32_t id, D3DCOLOR colour,
                               uint32_t flags = menu2::kItemCentred) {
  return menu2::CMenu2Item::ConstructColored(text, flags, colour, id);
}

}  // namespace

save_load_menu_t::save_load_menu_t(int32_t kind, bool closable, int32_t requested_page,
                                   int32_t regular_page)
    : toplevel_menu_t(closable),
      kind(kind),
      is_write(KindRow(kind).is_write),
      is_earlier_game(KindRow(kind).is_earlier_game),
      path_key(static_cast<int32_t>(KindRow(kind).path_key)),
      page_count(KindRow(kind).pages),
      geometry(make_slot_screen_geometry(CanvasScale, LetterboxRect, LaunchSettings.ScreenWidth,
                                         KindRow(kind).pages, std::strlen(KindName(kind)))),
      page_grids(KindRow(kind).pages),
      regular_page(regular_page),
      requested_page_(requested_page),
      self_(std::make_shared<save_load_menu_t*>(this)) {
  title_x = geometry.title_x;
  title_y = geometry.title_y;
}

save_load_menu_t::~save_load_menu_t() {
  *self_ = nullptr;
  for (auto& grid : page_grids) grid.reset();
  command_bar.reset();
  mode_tabs.reset();
  frame.reset();
}

std::string save_load_menu_t::default_caption() { return {}; }

void save_load_menu_t::on_mode_tab_select(menu2::CMenu2&, bool decided, const menu2::GridT*) {
  if (!decided) {
    cancel();
    return;
  }
  play_menu_sound("se003");
}

void save_load_menu_t::build_menus(const menu2::GridT* cursor) {
  const bool page_requested = requested_page_ >= 0 && requested_page_ < 11;
  key_down.fill(1);
  UpdateSaveMenus(nullptr);
  load_fonts_and_colours();
  load_images();
  if (title_image != nullptr) title_x -= ImageWidth(title_image) * geometry.scale / 2;
  place_bin();
  build_frame();
  build_mode_tabs_or_title();
  if (!is_earlier_game) build_command_bar();
  build_page_tabs();
  menu->Activate();  // in front of the frame, which was made after it

  const int32_t newest_page = find_newest_slots();
  const int32_t shown = std::min(page_requested ? requested_page_ : newest_page,
                                 static_cast<int32_t>(page_count) - 1);
  current_page = -1;
  const auto grid = show_page(shown);
  if (!page_requested && grid != nullptr) {
    grid->RequestPointer(false, false);
    grid->Activate();
    menu->SetCursor({shown, 0});
  }
  if (cursor != nullptr && grid != nullptr) grid->SetCursor(*cursor);
  caption = default_caption();
  if (page_requested && mode_tabs != nullptr && has_mode_tabs) mode_tabs->Activate();
}

void save_load_menu_t::refuse_rest_of_opening_double_click() {
  for (menu2::CMenu2* widget : {menu.get(), mode_tabs.get(), command_bar.get(), current_grid()})
    if (widget != nullptr) widget->RefuseRestOfOpeningDoubleClick();
}

void save_load_menu_t::load_fonts_and_colours() {
  const int32_t heights[kRunCount] = {geometry.number_font, geometry.label_font, geometry.text_font,
                                      geometry.date_font, geometry.text_font};
  const int32_t faces[kRunCount] = {0, 2, 1, 0, 1};
  for (size_t run = 0; run < kRunCount; ++run)
    run_fonts[run] = GetSharedFont(heights[run], faces[run], true);
  caption_font = GetSharedFont(geometry.caption_font, kInterfaceFaceGothic, true);
  run_colours = kRunColours;
  run_outlines = kRunOutlines;
}

void save_load_menu_t::load_images() {
  new_image = picture("new");
  quick_image = picture("quick");
  title_image = picture(KindRow(kind).title_image);
  if (!is_earlier_game) bin_image = picture("bin");
}

menu2::UiImage save_load_menu_t::picture(const char* name) const {
  return layer != nullptr ? layer->picture(name) : menu2::LoadUiImageShared(name);
}

void save_load_menu_t::place_bin() {
  bin_rect = {};
  if (bin_image == nullptr) return;
  const double w = ImageWidth(bin_image) * geometry.scale;
  const double h = ImageHeight(bin_image) * geometry.scale;
  bin_rect.left = static_cast<LONG>(geometry.bin_x + w / 2);
  bin_rect.top = static_cast<LONG>(geometry.bin_y - h / 2);
  bin_rect.right = static_cast<LONG>(bin_rect.left + w);
  bin_rect.bottom = static_cast<LONG>(bin_rect.top + h);
}

void save_load_menu_t::build_frame() {
  const auto appearance = std::make_shared<frame_appearance_t>(
      geometry, picture(is_write ? "frame0_save" : "frame0_load"), page_count, is_write);
  frame = menu2::CMenu2::Create({geometry.frame_x, geometry.frame_y},
                                {geometry.frame_width, geometry.frame_height}, nullptr);
  frame->SetFrameAppearance(appearance);
  frame->SetFontHeight(geometry.tab_font);
  // The label's cell is the gap before the tab bar, a row of the font high (a height of 0 keeps
  // the toolkit's row). The frame takes no input: a pointer over its label would bring it, and its
  // opaque picture, in front of the tabs and the page.
  frame->SetCellSize(geometry.page_label_gap, 0.0f);
  frame->SetEnabled(false);
  frame->SetCursorShown(false);
  frame->AddItem(menu2::CMenu2Item::ConstructColored(
      SjisText("ページ"), menu2::kItemSkipped | menu2::kItemNoCursor, kCurrentColour));
  frame->callbacks.frontDraw = Bound(self_, &save_load_menu_t::draw_frame_extras);
  menu2::AppearanceDrawParams params;
  title_x -= (appearance->GetInnerRect(params).left - appearance->GetOuterRect(params).left) / 2;
  title_x = RoundSlotScreen(title_x);
  title_y = RoundSlotScreen(title_y);
}

void save_load_menu_t::build_mode_tabs_or_title() {
  const bool other_allowed =
      kind == kSlotMenuSave ? GetSystemFlag(kLoadSwitch) : GetSystemFlag(kSaveSwitch);
  has_mode_tabs = (kind == kSlotMenuLoad || kind == kSlotMenuSave) && closable && other_allowed;
  const float y = title_image != nullptr
                      ? static_cast<float>(title_y + ImageHeight(title_image) * geometry.scale +
                                           geometry.title_gap)
                      : geometry.frame_y;
  if (has_mode_tabs) {
    mode_tabs = menu2::CMenu2::Create({geometry.mode_tabs_x, y}, {menu2::kUnset, menu2::kUnset},
                                      Bound(self_, &save_load_menu_t::on_mode_tab_select));
    mode_tabs->SetFontHeight(geometry.caption_font);
    mode_tabs->AddItem(
        ColouredItem(SjisText("セーブ"), 1, is_write ? kCurrentColour : kOtherColour));
    mode_tabs->AddItem(
        ColouredItem(SjisText("ロード"), 0, is_write ? kOtherColour : kCurrentColour));
    mode_tabs->SetCursorRow(is_write ? 1 : 0);
    mode_tabs->callbacks.inputFilter = Bound(self_, &save_load_menu_t::mode_tabs_input);
    return;
  }
  if (title_image != nullptr) return;
  mode_tabs =
      menu2::CMenu2::Create({geometry.mode_tabs_x, y}, {menu2::kUnset, menu2::kUnset}, nullptr);
  mode_tabs->SetFontHeight(geometry.caption_font);
  mode_tabs->AddItem(menu2::CMenu2Item::ConstructColored(
      KindName(kind), menu2::kItemSkipped | menu2::kItemNoCursor, kCurrentColour));
}

void save_load_menu_t::build_command_bar() {
  command_bar = menu2::CMenu2::Create({geometry.command_bar_x, geometry.command_bar_y},
                                      {menu2::kUnset, menu2::kUnset},
                                      Bound(self_, &save_load_menu_t::on_command_select));
  command_bar->SetFontHeight(geometry.caption_font);
  command_bar->AddItem(ColouredItem(SjisText("コピー"), 1, kOtherColour, 0));
  command_bar->AddItem(ColouredItem(SjisText("移動"), 2, kOtherColour, 0));
  command_bar->AddItem(ColouredItem(SjisText("削除"), 3, kOtherColour, 0));
  command_bar->callbacks.inputFilter = Bound(self_, &save_load_menu_t::command_bar_input);
  command_bar->callbacks.itemDraw = Bound(self_, &save_load_menu_t::draw_command_item);
}

void save_load_menu_t::build_page_tabs() {
  menu->SetPosition(geometry.tab_bar_x, geometry.tab_bar_y);
  menu->SetSize(geometry.tab_bar_width, geometry.tab_bar_height);
  menu->SetColumnCount(static_cast<int32_t>(page_count));
  menu->SetCellSize(geometry.tab_width, geometry.tab_bar_height);
  menu->SetFontHeight(geometry.tab_font);
  menu->SetFrameShown(false);
  static const char* const kTabs[] = {"１", "２", "３", "４",   "５",  "６",
                                      "７", "８", "９", "１０", "AUTO"};
  for (int32_t page = 0; page < static_cast<int32_t>(page_count); ++page) {
    const menu2::CMenu2::ScopedColumn column(*menu, page);
    menu->AddItem(ColouredItem(SjisText(kTabs[page]), page, kOtherColour));
  }
  menu->callbacks.inputFilter = Bound(self_, &save_load_menu_t::page_tabs_input);
  menu->callbacks.itemDraw = Bound(self_, &save_load_menu_t::draw_page_tab);
  menu->callbacks.cursorMoved = Bound(self_, &save_load_menu_t::on_page_hover);
  menu->callbacks.frontDraw = Bound(self_, &save_load_menu_t::draw_drag_ghost);
  menu->callbacks.advance = [self = self_](menu2::CMenu2&, double seconds) {
    if (*self != nullptr) (*self)->advance(seconds);
  };
}

std::shared_ptr<menu2::CMenu2> save_load_menu_t::turn_to_page(int32_t page) {
  menu2::CMenu2* old = current_grid();
  const menu2::GridT kept = old != nullptr ? old->GetCursor() : menu2::GridT{};
  const auto grid = show_page(page);
  if (grid != nullptr && grid.get() != old) grid->SetCursor(kept);
  return grid;
}

menu2::CMenu2* save_load_menu_t::current_grid() const {
  if (current_page < 0 || static_cast<size_t>(current_page) >= page_grids.size()) return nullptr;
  return page_grids[static_cast<size_t>(current_page)].get();
}

std::shared_ptr<menu2::CMenu2> save_load_menu_t::show_page(int32_t page) {
  const auto current = [this] {
    return current_page >= 0 ? page_grids[static_cast<size_t>(current_page)] : nullptr;
  };
  if (page == current_page || page < 0 || page >= static_cast<int32_t>(page_count))
    return current();
  if (auto* old = current_grid()) {
    old->shown = 0;
    paint_page_tab(current_page, kOtherColour);
  }
  current_page = page;
  if (page < kAutoPage) regular_page = page;
  auto& grid = page_grids[static_cast<size_t>(page)];
  if (grid == nullptr) grid = build_page_grid(page);
  grid->shown = 1;
  menu2::GetMenuRoot()->SortIfNeeded();
  paint_page_tab(page, kCurrentColour);
  return grid;
}

void save_load_menu_t::paint_page_tab(int32_t page, D3DCOLOR colour) {
  const menu2::CMenu2::ScopedColumn column(*menu, page);
  if (menu->GetRowCount() > 0) menu->RowAt(0).SetColor(colour);
}

std::shared_ptr<menu2::CMenu2> save_load_menu_t::build_page_grid(int32_t page) {
  auto grid = menu2::CMenu2::Create({geometry.grid_x, geometry.grid_y},
                                    {geometry.grid_width, geometry.grid_height},
                                    Bound(self_, &save_load_menu_t::on_cell_select));
  // A page is rebuilt also from the answer of a question, while the question's box still stands
  // in front: the grid joins its own screen's group, not the box's, whose end would leave it in a
  // group of its own drawn in layers over the rest of the screen.
  grid->JoinGroup(menu.get());
  grid->SetColumnCount(columns_per_page);
  grid->SetCellSize(geometry.cell_width, geometry.cell_height);
  grid->SetFontHeight(geometry.text_font);
  grid->SetFrameShown(false);
  grid->callbacks.inputFilter = Bound(self_, &save_load_menu_t::page_grid_input);
  grid->callbacks.itemDraw = Bound(self_, &save_load_menu_t::draw_slot_cell);
  grid->callbacks.frontDraw = Bound(self_, &save_load_menu_t::draw_drag_ghost);
  const int32_t first = page * kSlotsPerPage;
  for (int32_t column = 0; column < columns_per_page; ++column) {
    const menu2::CMenu2::ScopedColumn scope(*grid, column);
    for (int32_t row = 0; row < rows_per_page; ++row) {
      const int32_t slot = first + rows_per_page * column + row;
      int16_t tag =
          slot == newest_slot || slot == newest_auto_slot ? kSlotTagNewest : kSlotTagPlain;
      if (slot == 0) tag = kSlotTagQuick;
      cells.emplace_back();
      fill_slot_cell(slot, cells.back(), *grid, tag);
    }
  }
  return grid;
}

int32_t save_load_menu_t::find_newest_slots() {
  const auto newest_in = [this](int32_t first, int32_t last) {
    int32_t best = -1;
    uint64_t best_time = 0;
    for (int32_t slot = first; slot <= last; ++slot) {
      SaveSlotInfo info;
      if (!read_slot(slot, info)) continue;
      if (best < 0 || info.time > best_time) {
        best = slot;
        best_time = info.time;
      }
    }
    return best;
  };
  newest_slot = newest_in(1, kOrdinarySlotCount - 1);
  newest_auto_slot = newest_in(kFirstAutoSlot, kLastAutoSlot);
  return newest_slot >= 0 ? newest_slot / kSlotsPerPage : 0;
}

save_load_menu_t::slot_cell_t* save_load_menu_t::cell_of(const menu2::CMenu2Item& item) {
  if (item.value <= 0 || static_cast<size_t>(item.value) > cells.size()) return nullptr;
  return &cells[static_cast<size_t>(item.value) - 1];
}

const save_load_menu_t::slot_cell_t* save_load_menu_t::cell_of(
    const menu2::CMenu2Item& item) const {
  return const_cast<save_load_menu_t*>(this)->cell_of(item);
}

void save_load_menu_t::on_select(menu2::CMenu2& bar, bool decided, const menu2::GridT* cell) {
  if (!decided) {
    cancel();
    return;
  }
  const auto* item = cell != nullptr ? bar.GetItem(*cell) : nullptr;
  if (item == nullptr || item->value < 0 || item->value >= static_cast<int32_t>(page_count)) {
    play_menu_sound("se003");
    return;
  }
  play_menu_sound("se001");
  turn_to_page(item->value);
  bar.Activate();
}

void save_load_menu_t::on_cell_select(menu2::CMenu2& grid, bool decided, const menu2::GridT* cell) {
  if (!decided) {
    cancel();
    return;
  }
  // A cell that cannot be chosen reports no cell; the cursor stands on it.
  const auto* item = grid.GetItem(cell != nullptr ? *cell : grid.GetCursor());
  const slot_cell_t* record = item != nullptr ? cell_of(*item) : nullptr;
  if (record == nullptr) {
    play_menu_sound("se003");
    return;
  }
  if (mode == 0) {
    choose_slot(record->slot);
    return;
  }
  apply_mode_to_slot(record->slot, -1);
}

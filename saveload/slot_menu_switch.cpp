// Replacing a slot screen by one of another kind on the same page: the save and load menus' mode
// tabs, and the export menus handing over to each other.
#include <memory>

#include "menu2/widget_tree.h"
#include "platform/text/sjis_text.h"
#include "saveload/export_menus.h"
#include "saveload/import_menu.h"
#include "saveload/load_menu.h"
#include "saveload/menu_sound.h"
#include "saveload/message_box.h"
#include "saveload/port_menu_checks.h"
#include "saveload/save_menu.h"
#include "scenario/switches.h"

namespace {

constexpr int32_t kSlotMenuSwitchLoadSwitch = 0;
constexpr int32_t kSlotMenuSwitchSaveSwitch = 1;

// Whether a menu of the kind may open now; a refusal may come with the text to show.
bool may_open(int32_t kind, const char** refusal) {
  switch (kind) {
    case kSlotMenuLoad:
      *refusal = SjisText("ロード禁止です。");
      return GetSystemFlag(kSlotMenuSwitchLoadSwitch);
    case kSlotMenuSave:
      *refusal = SjisText("セーブ禁止です。");
      return GetSystemFlag(kSlotMenuSwitchSaveSwitch);
    case kSlotMenuImport:
    case kSlotMenuExportSource:
    case kSlotMenuExportDestination: return port_menu_check_passed(kind, refusal);
    default: return false;
  }
}

// What the replaced menu hands on.
struct menu_place_t {
  bool closable;
  int32_t page;
  int32_t regular_page;
  menu2::GridT cell;
};

// A menu of one of the five kinds (the export destination last). The save menu opens on the last
// regular page shown, so that leaving the load menu's automatic page lands on a page it has; the
// export destination has no automatic page either.
std::shared_ptr<toplevel_menu_t> make_menu(int32_t kind, const menu_place_t& at,
                                           int32_t export_source) {
  switch (kind) {
    case kSlotMenuLoad:
      return std::make_shared<load_menu_t>(at.closable, at.page, at.regular_page, &at.cell);
    case kSlotMenuSave:
      return std::make_shared<save_menu_t>(at.closable, at.regular_page, at.regular_page, &at.cell);
    case kSlotMenuImport:
      return std::make_shared<direct_import_menu_t>(at.closable, at.page, at.regular_page,
                                                    &at.cell);
    case kSlotMenuExportSource:
      return std::make_shared<export_src_menu_t>(at.closable, at.page, at.regular_page, &at.cell);
    default:
      return std::make_shared<export_dest_menu_t>(at.closable, at.regular_page, at.regular_page,
                                                  &at.cell, export_source);
  }
}

// The next frame sends the resting pointer again, so that whatever now lies under it hears it.
void recheck_pointer() {
  menu2::CWidgets* root = menu2::GetMenuRoot();
  std::lock_guard lock(menu2::GetMenuLock());
  root->resendPointer = 1;
}

}  // namespace

bool save_load_menu_t::switch_menu(int32_t new_kind, int32_t export_source, bool notify) {
  const char* refusal = nullptr;
  if (!may_open(new_kind, &refusal)) {
    if (notify && refusal != nullptr) {
      open_menus().push_back(
          std::make_shared<messagebox_t>(closable, refusal, SjisText("お知らせ"), 0, nullptr));
      play_menu_sound("se001");
    } else if (notify) {
      play_menu_sound("se003");
    }
    return false;
  }
  menu2::CMenu2* grid = current_grid();
  const menu_place_t place{closable, current_page, regular_page,
                           grid != nullptr ? grid->GetCursor() : menu2::GridT{0, 0}};
  // Held until the new menu stands, so that the layer (and its picture of the game) stays.
  const std::shared_ptr<toplevel_menu_t> keep = shared_from_this();
  close(false);
  open_menus().push_back(make_menu(new_kind, place, export_source));
  recheck_pointer();
  if (notify) play_menu_sound("se001");
  return true;
}

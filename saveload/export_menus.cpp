// The export: a source of this game that may cross, then a regular slot of the earlier game; a
// save there is overwritten only after a yes. Every answer and notice reaches its destination menu
// only while that menu is open.
#include "saveload/export_menus.h"

#include <memory>
#include <string>
#include <utility>

#include "core/version.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog_template.h"
#include "platform/win32/message_box.h"
#include "saveload/menu_sound.h"
#include "saveload/menu_text.h"
#include "saveload/message_box.h"
#include "saveload/slot_files.h"
#include "saveload/takeover.h"

namespace {

// A yes/no question whose no plays nothing of its own: the answer plays "se002" itself.
constexpr uint32_t kOverwriteQuestion = MB_SILENT | MB_YESNO;

bool export_source_eligible(int32_t slot) {
  return is_takeover_eligible(read_takeover_summary(slot, PathKey::kSave, kOwnGuildRankThreshold));
}

void open_box(bool closable, const char* text, const char* caption, uint32_t type,
              messagebox_t::result_callback on_result = {}) {
  open_menus().push_back(
      std::make_shared<messagebox_t>(closable, text, caption, type, std::move(on_result)));
}

std::shared_ptr<export_dest_menu_t> destination_of(const std::weak_ptr<toplevel_menu_t>& menu) {
  return std::dynamic_pointer_cast<export_dest_menu_t>(menu.lock());
}

// The "done" notice dismissed: back to the source menu on the same page.
void on_export_done(const std::weak_ptr<toplevel_menu_t>& menu) {
  if (const auto destination = destination_of(menu))
    destination->switch_menu(kSlotMenuExportSource, 0, true);
}

void on_export_answer(const std::weak_ptr<toplevel_menu_t>& menu, int32_t slot, int32_t result) {
  const auto destination = destination_of(menu);
  if (!destination) return;
  if (result != IDYES) {
    play_menu_sound("se002");
    return;
  }
  const int32_t source = destination->export_source;
  if (export_source_eligible(source) && IsOrdinarySlot(slot) &&
      ExportSaveToEarlierGame(slot, source, GetProductName())) {
    open_box(destination->closable, SjisText("ゲームデータを保存しました。"), SjisText("お知らせ"),
             MB_OK, [menu](int32_t) { on_export_done(menu); });
    play_menu_sound("se001");
    return;
  }
  open_box(destination->closable, SjisText("ゲームデータの保存に失敗しました。"),
           SjisText("警告！"), MB_OK);
  play_menu_sound("se003");
}

}  // namespace

export_src_menu_t::export_src_menu_t(bool closable) : export_src_menu_t(closable, -1, 0, nullptr) {}

export_src_menu_t::export_src_menu_t(bool closable, int32_t requested_page, int32_t regular_page,
                                     const menu2::GridT* cursor)
    : port_menu_t(kSlotMenuExportSource, closable, requested_page, regular_page) {
  build_menus(cursor);
}

void export_src_menu_t::choose_slot(int32_t slot) {
  if (slot < 0) {
    close(false);
    return;
  }
  if (export_source_eligible(slot)) {
    switch_menu(kSlotMenuExportDestination, slot, true);
    return;
  }
  play_menu_sound("se003");
}

std::string export_src_menu_t::default_caption() {
  return port_menu_caption(SjisText("『%s』へ引き継がせるデータを選んでください"));
}

bool export_src_menu_t::can_choose(int32_t slot, const SaveSlotInfo&) {
  return export_source_eligible(slot);
}

export_dest_menu_t::export_dest_menu_t(bool closable, int32_t requested_page, int32_t regular_page,
                                       const menu2::GridT* cursor, int32_t export_source)
    : port_menu_t(kSlotMenuExportDestination, closable, requested_page, regular_page),
      export_source(export_source) {
  build_menus(cursor);
}

void export_dest_menu_t::choose_slot(int32_t slot) {
  if (slot < 0) {
    if (!switch_menu(kSlotMenuExportSource, 0, false)) play_menu_sound("se003");
    return;
  }
  if (!export_source_eligible(export_source) || !IsOrdinarySlot(slot)) {
    play_menu_sound("se003");
    switch_menu(kSlotMenuExportSource, 0, false);
    return;
  }
  const std::weak_ptr<toplevel_menu_t> menu = weak_from_this();
  SaveSlotInfo info;
  if (!ReadSaveSlotInfo(SlotFileName(PathKey::kEarlierSave, slot), &info)) {
    on_export_answer(menu, slot, IDYES);  // an empty slot is written without a question
    return;
  }
  char text[kMenuTextSize];
  format_menu_text(text,
                   SjisText("『%s』の%sを\r\n%03d『%s』に\r\n上書き保存します。よろしいですか？"),
                   GetProductName(), SjisText("引き継ぎデータ"), slot + 1,
                   std::string(HeaderText(info.header.label)).c_str());
  open_box(closable, text, GetProductName(), kOverwriteQuestion,
           [menu, slot](int32_t result) { on_export_answer(menu, slot, result); });
  play_menu_sound("se001");
}

std::string export_dest_menu_t::default_caption() {
  return port_menu_caption(SjisText("『%s』へ引き継がせるデータの保存先を選んでください"));
}

bool export_dest_menu_t::can_choose(int32_t slot, const SaveSlotInfo&) {
  return IsOrdinarySlot(slot);
}

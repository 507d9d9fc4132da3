// The system menu's rows, their commands, the settings command taken over from the window while it
// is open, the screen-mode row kept in step, and the pad button that closes it.
#include "saveload/system_menu.h"

#include "core/launch_settings.h"
#include "core/shell_state.h"
#include "media/input/command_bindings.h"
#include "media/input/input.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/cursor.h"
#include "platform/win32/messages.h"
#include "saveload/menu_input_flush.h"
#include "saveload/menu_operations.h"
#include "saveload/menu_sound.h"
#include "scenario/switches.h"

namespace {

enum Command : int32_t {
  kSystemMenuRefused = 0,
  kSave = 1,
  kLoad = 2,
  kScreenMode = 3,
  kSettings = 4,
  kTitle = 5,
  kQuit = 6
};

constexpr WORD kSettingsCommand = 40077;
constexpr WORD kReturnToTitleCommand = 40012;
constexpr WORD kScreenModeCommand = 40100;
constexpr int32_t kSystemMenuLoadSwitch = 0, kSystemMenuSaveSwitch = 1, kTitleSwitch = 2;
constexpr D3DCOLOR kEnabledColour = 0xFF734D44;
constexpr D3DCOLOR kDisabledColour = 0xFF808080;
constexpr int32_t kPadMenuSlot = 11;

const char* ScreenModeText() {
  return LaunchSettings.Fullscreen == 0 ? SjisText("　ウィンドウ表示　")
                                        : SjisText("フルスクリーン表示");
}

menu2::CMenu2Item Row(const char* text, int32_t command, bool enabled) {
  return menu2::CMenu2Item::ConstructColored(text, menu2::kItemCentred,
                                             enabled ? kEnabledColour : kDisabledColour,
                                             enabled ? command : kSystemMenuRefused, "");
}

void PostCommand(WORD command) { PostMessageA(MainWindow, WM_COMMAND, command, 0); }

// The pad button of entry 11, read once.
int32_t PadMenuButton() {
  static const int32_t button = GetPadMapping(kPadMenuSlot);
  return button;
}

}  // namespace

system_menu_t::system_menu_t() : toplevel_menu_ex(true) {
  const bool noSlotMenu = !is_slot_menu_open();
  menu->AddItem(Row(SjisText("セーブ"), kSave, noSlotMenu && GetSystemFlag(kSystemMenuSaveSwitch)));
  menu->AddItem(Row(SjisText("ロード"), kLoad, noSlotMenu && GetSystemFlag(kSystemMenuLoadSwitch)));
  menu->AddItem(Row(ScreenModeText(), kScreenMode, true));
  menu->AddItem(Row(SjisText("環境設定"), kSettings, true));
  menu->AddItem(Row(SjisText("タイトルに戻る"), kTitle, GetSystemFlag(kTitleSwitch)));
  menu->AddItem(Row(SjisText("ゲーム終了"), kQuit, true));
}

void system_menu_t::on_select(menu2::CMenu2& menu, bool decided, const menu2::GridT* cell) {
  if (!decided) {
    play_menu_sound("se002");
    close_menus(false);
    return;
  }
  if (cell == nullptr || cell->row < 0 || static_cast<size_t>(cell->row) >= menu.GetRowCount())
    return;
  if (TheDIApplication != nullptr) TheDIApplication->SwallowInputs();
  flush_key_messages();
  flush_mouse_button_messages();
  act(menu.RowAt(static_cast<size_t>(cell->row)).value);
}

void system_menu_t::act(int32_t command) {
  switch (command) {
    case kSave:
    case kLoad:
      play_menu_sound("se001");
      open_slot_menu_over_system_menu(command == kSave);
      break;
    case kScreenMode:
      play_menu_sound("se001");
      PostCommand(kScreenModeCommand);
      break;
    case kSettings:
      play_menu_sound("se001");
      close_menus(false);  // this menu is gone from here on
      PostCommand(kSettingsCommand);
      break;
    case kTitle: PostCommand(kReturnToTitleCommand); break;
    case kQuit: PostMessageA(MainWindow, WM_CLOSE, 0, 0); break;
    default: play_menu_sound("se003");
  }
}

bool system_menu_t::on_message(HWND, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_COMMAND && LOWORD(wParam) == kSettingsCommand) {
    close_all_menus();  // this menu is gone from here on
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(MainWindow, &cursor);
    PostMessageA(MainWindow, WM_MOUSEMOVE, 0,
                 static_cast<LPARAM>((cursor.y & 0xFFFF) << 16 | (cursor.x & 0xFFFF)));
    PostCommand(kSettingsCommand);
    return false;
  }
  if (msg == WM_COMMAND && LOWORD(wParam) == kScreenModeCommand) {
    PostMessageA(MainWindow, kMenuScreenModeChanged, 0, 0);
    return true;
  }
  if (msg == kMenuScreenModeChanged) {
    show_screen_mode();
    return true;
  }
  if (msg == kMenuFrameTick) return !pad_toggle();
  return true;
}

void system_menu_t::show_screen_mode() {
  const char* text = ScreenModeText();
  for (auto row = menu->RowsBegin(); row != menu->RowsEnd(); ++row)
    if (row->value == kScreenMode && row->text != text) row->SetText(text);
  menu->SetSize(menu2::kUnset, menu->size.y);
}

bool system_menu_t::pad_toggle() {
  const int32_t button = PadMenuButton();
  if (button < 0 || button >= 128 || TheDIApplication == nullptr ||
      !TheDIApplication->PadButtonPressed(static_cast<uint32_t>(button)) || !can_open_system_menu())
    return false;
  play_menu_sound(toggle_system_menu() ? "se001" : "se003");
  if (TheDIApplication != nullptr) TheDIApplication->SwallowInputs();
  return true;
}

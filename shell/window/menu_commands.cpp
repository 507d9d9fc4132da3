// The command table of the main window. Under a disguise most commands do nothing but default
// processing: only exit, the disguise itself, screenshots, their format, the support mail and the
// room upload still act.
#include "shell/window/menu_commands.h"

#include "core/log.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "core/shell_state.h"
#include "media/input/input.h"
#include "media/movie/movie.h"
#include "platform/open/shell_open.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "services/online.h"
#include "services/save_menus.h"
#include "services/scenario.h"
#include "shell/crash_notice/support_mail.h"
#include "shell/disguise/window_disguise.h"
#include "shell/effect_sound.h"
#include "shell/frame_loop.h"
#include "shell/screenshot/screenshot.h"
#include "shell/screenshot/screenshot_command.h"
#include "shell/settings_dialog/settings_dialog.h"
#include "shell/window/accelerators.h"
#include "shell/window/main_window.h"
#include "shell/window/version_dialog.h"

namespace {

void MenuCommandsPollInput() {
  if (TheDIApplication != nullptr) TheDIApplication->Poll();
}

// F1 and the disguise's restore: a playing movie goes first, and the pause ends with the disguise.
void SwitchDisguise() {
  if (DSMovie9::IsPlaying()) {
    DSMovie9::Destroy();
    GdiModePulse();
  }
  ToggleDisguise();
  LoopPaused = IsDisguiseActive() ? 1 : 0;  // the disguise holds the pause from its first message
}

void SetCaptureFormat(int32_t format) {
  Settings.CaptureFormat = format;
  RegWriteDword("main", "CaptureFormat", static_cast<uint32_t>(format));
}

bool IsSettingsCommand(WORD command) {
  return command == kCmdSettingsMessage || command == kCmdSettingsSound ||
         command == kCmdSettingsEnvironment || command == kCmdSettingsOther ||
         command == kCmdSettingsVoice;
}

void ShowVersion(HWND hwnd) {
  SetGdiMode(1);
  ShowVersionDialog(hwnd);
  SetGdiMode(0);
  MenuCommandsPollInput();
}

void OpenWebPage(HWND hwnd, const char* address) {
  const HINSTANCE opened = ShellExecuteA(hwnd, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
  if (reinterpret_cast<intptr_t>(opened) <= 32) LogPrintf("%s: not opened", address);
}

// The save and load handler's arguments from the high word of a posted command.
void RunSlotCommand(WORD command, WORD origin) {
  int32_t ask = 0;
  if (origin == kSlotCommandNoAsk) ask = -1;
  if (origin == kSlotCommandAsk) ask = 1;
  SaveMenusServices().do_slot_command(command, ask, 0);
}

void ToggleSystemMenu() {
  // Before the scenario runs there is no layer for the menu to open on: it fails as a refusal does.
  // While a message box of the layer is up the command's menu item is greyed; its key, and the
  // command in full screen, where no menu bar shows, wait as the item does.
  save_menus_services& menus = SaveMenusServices();
  const bool toggled =
      ScenarioReady != 0 && !menus.IsMessageBoxOpen() && menus.toggle_system_menu();
  PlayEffectSound(toggled ? "se001" : "se003");
}

// The commands that still act under a disguise; false for the others.
bool RunUnblockedCommand(HWND hwnd, WORD command) {
  switch (command) {
    case kCmdExit: SendMessageA(hwnd, WM_CLOSE, 0, 0); return true;
    case kCmdDisguise: SwitchDisguise(); return true;
    case kCmdScreenshot:
    case kCmdScreenshotPost: ScreenshotCommand(hwnd, command); return true;
    case kCmdCaptureJpeg: SetCaptureFormat(1); return true;
    case kCmdCapturePng: SetCaptureFormat(3); return true;
    case kCmdCaptureBitmap: SetCaptureFormat(0); return true;
    case kCmdSupportMail:
      if (ConfirmLeavingFullScreen(hwnd)) SendSupportMail();
      return true;
    case kCmdUploadRoom: OnlineServices().UploadRoom(); return true;
    default: return false;
  }
}

void RunGameCommand(HWND hwnd, WORD command, WORD origin) {
  if (IsSettingsCommand(command)) {
    OpenSettingsDialog(command);
    return;
  }
  if (const char* address = WebPageAddress(command)) {
    if (ConfirmLeavingFullScreen(hwnd)) OpenWebPage(hwnd, address);
    return;
  }
  scenario_services& scenario = ScenarioServices();
  switch (command) {
    case kCmdVersion: ShowVersion(hwnd); return;
    case kCmdReturnToTitle: SaveMenusServices().RequestReturnToTitle(); return;
    case kCmdSkipMode: scenario.ToggleSkip(); return;
    case kCmdToggleFps: ShowFps = ShowFps != 0 ? 0 : 1; return;
    case kCmdAutoMode: scenario.ToggleAuto(); return;
    case kCmdScreenMode: ToggleScreenMode(); return;
    case kCmdBacklog: scenario.OpenBacklog(); return;
    case kCmdSystemMenu: ToggleSystemMenu(); return;
    case kCmdScreenshotFolder:
      if (ConfirmLeavingFullScreen(hwnd)) OpenScreenshotFolder(hwnd);
      return;
    case kCmdQuickLoad: SaveMenusServices().do_slot_command(kFirstLoadCommand, 1, -1); return;
    case kCmdQuickSave: SaveMenusServices().do_slot_command(kFirstSaveCommand, -1, -1); return;
    default: RunSlotCommand(command, origin); return;
  }
}

}  // namespace

LRESULT RunMenuCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const WORD command = LOWORD(wParam);
  if (command == kCmdDisguiseKey) {
    if (IsDisguiseActive()) {
      SwitchDisguise();
      return 0;
    }
    return DefWindowProcA(hwnd, WM_COMMAND, wParam, lParam);
  }
  if (RunUnblockedCommand(hwnd, command)) return 0;
  if (IsDisguiseActive()) return DefWindowProcA(hwnd, WM_COMMAND, wParam, lParam);
  RunGameCommand(hwnd, command, HIWORD(wParam));
  return 0;
}

bool ConfirmLeavingFullScreen(HWND hwnd) {
  if (!IsFullScreen()) return true;
  SetGdiMode(1);
  const int answer =
      MessageBoxA(hwnd,
                  SjisText("フルスクリーンモードが解除されますがよろしいですか？\n"
                           "動作が不安定になることがありますのでセーブをお奨めします。"),
                  SjisText("警告！"), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
  SetGdiMode(0);
  if (answer != IDYES) return false;
  SetScreenMode(0);
  return true;
}

// The maker's site, its support page, its news and its community, as the Help menu names them.
const char* WebPageAddress(WORD command) {
  switch (command) {
    case kCmdWebPage1: return "https://www.brenlowworks.example/";
    case kCmdWebPage2: return "https://www.brenlowworks.example/support/";
    case kCmdWebPage3: return "https://www.brenlowworks.example/news/";
    case kCmdWebPage4: return "https://www.brenlowworks.example/community/";
    default: return nullptr;
  }
}

// The version dialog: its template, its text and its procedure; OK and Cancel close it.
#include "shell/window/version_dialog.h"

#include "core/login_state.h"
#include "core/version.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/window_icon.h"

namespace {

// Shows a modal box with the program's icon, its about text and, when logged in, the player's
// nickname. Showing it registers the layout, then runs the procedure, which fills in the empty
// icon and text controls on WM_INITDIALOG and ends the dialog on a closing command.
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;

// Text and button both end at 213 (36 + 177, 163 + 50), leaving a margin of 7 in the width of 220.
DialogTemplate VersionLayout() {
  return {kVersionDialogTemplate,
          SjisText("バージョン情報"),
          220,
          86,
          {{ControlKind::Static, kVersionDialogIcon, "", 7, 7, 21, 20, WS_VISIBLE},
           {ControlKind::Static, kVersionDialogText, "", 36, 7, 177, 52, WS_VISIBLE},
           {ControlKind::PushButton, IDOK, "OK", 163, 64, 50, 15, kButton | BS_DEFPUSHBUTTON}}};
}

// The static's initializer runs once, so reopening the dialog does not register the template
// again.
void RegisterVersionTemplate() {
  static const bool registered = [] {
    RegisterDialogTemplate(VersionLayout());
    return true;
  }();
  (void)registered;
}

}  // namespace

std::string VersionDialogText() {
  std::string text = GetAboutText();
  const char* nickname = GetServerValue("nickname");
  if (nickname == nullptr) return text;
  return text + "\n'" + nickname + "' " + SjisText("でログインしています。");
}

INT_PTR VersionDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetDlgItemTextA(dialog, kVersionDialogText, VersionDialogText().c_str());
    const HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(kProgramIcon));
    SendDlgItemMessageA(dialog, kVersionDialogIcon, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const WORD command = LOWORD(wParam);
  // The layout has no Cancel button; Windows dialogs send IDCANCEL for Esc.
  if (command != IDOK && command != IDCANCEL) return FALSE;
  EndDialog(dialog, command);
  return TRUE;
}

void ShowVersionDialog(HWND owner) {
  RegisterVersionTemplate();
  DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kVersionDialogTemplate), owner, VersionDialogProc, 0);
}

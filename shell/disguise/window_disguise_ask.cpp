// `DisguiseAsk`: the disguise's own Yes/No box (templates 238 and 239), which looks like an
// ordinary program's question, with a standard message box when it cannot be made.
#include <string>

#include "core/system_report.h"
#include "core/version.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/message_box.h"
#include "platform/win32/window.h"
#include "platform/win32/window_icon.h"
#include "shell/disguise/window_disguise.h"
#include "shell/frame_loop.h"
#include "shell/window/main_window.h"

namespace {

// Asks the disguise's Yes/No questions and reduces every outcome to IDYES or IDNO. `DisguiseAsk`
// fills an `AskBox` on its stack, builds a template in memory and runs it modally. `AskProc`
// receives the box's address with WM_INITDIALOG and keeps it in the window's user data for later
// messages. Since the call blocks until the dialog ends, the box and the text it points to outlive
// the window.
constexpr DWORD kWindowDisguiseAskButton = WS_VISIBLE | WS_TABSTOP;

struct AskBox {
  std::string caption;
  HICON icon = nullptr;
  const char* text = "";
  bool band = false;  // the white band of the newer look
  LONG_PTR savedIcon = 0;
};

// "いいえ(&N)" holds the focus: Return answers No, as a careless key press should.
DialogTemplate AskTemplate(bool band, bool appWindow) {
  DialogTemplate box;
  box.id = band ? kAskTemplateBand : kAskTemplatePlain;
  box.cx = 186;
  box.cy = band ? 78 : 64;
  box.exStyle = appWindow ? WS_EX_APPWINDOW : 0;
  // In dialog units: 78 - 21 = 57 with the band, 64 - 21 = 43 without. The buttons are 14 high,
  // which leaves 7 below them.
  const int buttonsY = box.cy - 21;
  if (band)
    box.controls.push_back({ControlKind::Static, -1, "", 0, 0, box.cx, buttonsY - 7, WS_VISIBLE});
  // The text is 186 - 24 = 162 wide and 33 high with the band, 19 without. It ends 12 above the
  // buttons, so with the band it stops at 45, inside the band's 50.
  box.controls.push_back(
      {ControlKind::Static, kAskText, "", 12, 12, box.cx - 24, buttonsY - 24, WS_VISIBLE});
  // Yes spans 68 to 118 and No 124 to 174: a gap of 6 and a right margin of 12.
  box.controls.push_back({ControlKind::PushButton, IDYES, SjisText("はい(&Y)"), box.cx - 118,
                          buttonsY, 50, 14, kWindowDisguiseAskButton});
  box.controls.push_back({ControlKind::PushButton, IDNO, SjisText("いいえ(&N)"), box.cx - 62,
                          buttonsY, 50, 14, kWindowDisguiseAskButton | BS_DEFPUSHBUTTON});
  return box;
}

INT_PTR AskProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Null for messages that come before WM_INITDIALOG, hence the null checks below.
  auto* box = reinterpret_cast<AskBox*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
  switch (msg) {
    case WM_INITDIALOG:
      box = reinterpret_cast<AskBox*>(lParam);
      SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
      SetWindowTextA(dialog, box->caption.c_str());
      // This changes the icon of the whole window class, not of this dialog alone, so the old one
      // is kept and put back in WM_DESTROY.
      box->savedIcon = SetClassLongPtrA(dialog, GCLP_HICON, reinterpret_cast<LONG_PTR>(box->icon));
      SetDlgItemTextA(dialog, kAskText, box->text);
      return FALSE;
    case WM_CTLCOLORSTATIC:
      // On the band's white every static is white too.
      return box != nullptr && box->band ? TRUE : FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDYES || LOWORD(wParam) == IDNO) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      // Escape and the close box answer No.
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDNO);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      if (box != nullptr) SetClassLongPtrA(dialog, GCLP_HICON, box->savedIcon);
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

int DisguiseAsk(const TDISGUISE* disguise, HICON icon, const char* text, HWND owner,
                const char* caption, bool appWindow) {
  AskBox box;
  box.text = text != nullptr ? text : "";
  if (owner == nullptr) owner = MainWindow;
  // The caller's caption wins, then the disguise's own, then the product name.
  if (caption != nullptr) {
    box.caption = caption;
  } else if (disguise != nullptr && disguise->Caption()) {
    box.caption = *disguise->Caption();
  } else {
    box.caption = GetProductName();
  }
  box.icon = icon != nullptr ? icon : LoadIconA(InstanceHandle, MAKEINTRESOURCEA(kDisguiseIcon));
  box.band = GetSystemInfoReport().isVista != 0;
  const DialogTemplate dialogTemplate = AskTemplate(box.band, appWindow);
  // The mode must also cover the fallback box, so it is left only after both, with no return in
  // between.
  SetGdiMode(1);
  INT_PTR answer = DialogBoxIndirectParamA(InstanceHandle, &dialogTemplate, owner, AskProc,
                                           reinterpret_cast<LPARAM>(&box));
  // `AskProc` ends the dialog with IDYES or IDNO only, so another value means the dialog failed.
  if (answer != IDYES && answer != IDNO) {
    answer = MessageBoxA(owner, box.text, box.caption.c_str(), MB_YESNO | MB_DEFBUTTON2);
  }
  SetGdiMode(0);
  // A failed message box returns 0 and becomes No, so an error never ends the disguise or the
  // game.
  return answer == IDYES ? IDYES : IDNO;
}

// The launcher dialog: its templates, the tab with its two pages, the start button that waits for
// the packs, and the login check when the game starts.
#include "shell/launcher/launcher.h"

#include <string>

#include "core/pack.h"
#include "core/settings.h"
#include "core/version.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "platform/win32/time.h"
#include "platform/win32/timers.h"
#include "platform/win32/window.h"
#include "platform/win32/window_icon.h"
#include "shell/launcher/account_store.h"
#include "shell/launcher/launch_settings.h"
#include "shell/launcher/launcher_display.h"
#include "shell/launcher/launcher_login.h"

namespace {

// Runs the launcher as a modal dialog that ends with `IDOK` to start the game or `IDCANCEL` to
// leave. `ShowLauncher` registers the templates and opens the dialog, and `LauncherProc` then
// passes its messages to the handlers. A timer keeps the start button disabled until the packs are
// mounted; pressing it reaches `OnStart`, which may check the login first. The tab control holds
// one child page at a time, made anew at each tab change. The handlers share `launcher`, which is
// filled at `WM_INITDIALOG` and cleared at `WM_DESTROY`.
constexpr UINT kStartTimerMs = 100;
constexpr uint32_t kRunningTestWaitMs = 1000;
constexpr uint32_t kStartLoginWaitMs = 5000;

// A single instance serves the whole program, so only one launcher can be open at a time.
struct LauncherState {
  HWND dialog = nullptr;
  HWND page = nullptr;
  // Follows the order of the `AddTab` calls: 0 is the news page, 1 the settings page.
  int tab = 0;
  int lastCommand = 0;  // the end code's command
};
LauncherState launcher;

// Used for buttons, edits and the tab control as well as check boxes: whatever the Tab key should
// reach. Labels take `kLabel`, which leaves the tab stop out.
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kLabel = WS_VISIBLE;

DialogControl Check(int id, const char* utf8, int x, int y, int cx = 150) {
  return {ControlKind::CheckBox, id, SjisText(utf8), x, y, cx, 12, kCheck};
}
DialogControl Button(int id, const char* utf8, int x, int y, int cx) {
  return {ControlKind::PushButton, id, SjisText(utf8), x, y, cx, 14, kCheck};
}

// The start button already carries the loading caption here, and `BS_DEFPUSHBUTTON` makes it the
// one that Enter presses.
DialogTemplate LauncherTemplate() {
  return {kLauncherTemplate,
          "corvalis_plus",
          340,
          250,
          {{ControlKind::Tab, kIdLauncherTab, "", 5, 5, 330, 215, kCheck},
           {ControlKind::PushButton, IDOK, SjisText("データを読み込んでいます..."), 150, 228, 120,
            16, kCheck | BS_DEFPUSHBUTTON},
           Button(IDCANCEL, "終了", 275, 228, 60)}};
}

// Has the same 320 by 195 size as the news page, so either fits inside the 330 by 215 tab control.
DialogTemplate SettingsPageTemplate() {
  return {kSettingsPageTemplate,
          "",
          320,
          195,
          {Check(kIdFullscreen, "フルスクリーンで起動する(&F)", 5, 5),
           Check(kIdFullcolor, "フルカラーで表示(&C)", 5, 18),
           {ControlKind::ComboBox, kIdResolution, "", 5, 33, 150, 80,
            kCheck | CBS_DROPDOWNLIST | WS_VSCROLL},
           Button(1266, "解像度を戻す", 5, 50, 72),
           Button(1265, "最高品質の解像度に設定する", 5, 66, 150),
           Button(1267, "標準的な設定にする", 5, 82, 150),
           Check(kIdVsync, "垂直同期を行う(&V)", 165, 5),
           Check(kIdHwCursor, "ハードウェアカーソル有効(&H)", 165, 18),
           Check(kIdShader, "シェーダを使用する(&S)", 165, 31),
           Check(kIdPad, "ゲームパッドを使用する(&P)", 165, 44),
           Check(kIdWheel, "マウスホイールを使用する(&M)", 165, 57),
           Check(kIdPauseInactive, "非アクティブ時に一時停止する(&I)", 165, 70),
           Check(kIdMovieSkip, "OPムービーをスキップする(&O)", 165, 83),
           Check(kIdNewMovie, "ムービーを新しい方式で再生する(&E)", 165, 96),
           Check(1293, "インターネットに接続する(&N)", 5, 112),
           Check(1294, "起動時にアップデートをチェックする(&U)", 5, 125, 200),
           {ControlKind::Static, 1417, SjisText("ユーザー名"), 5, 142, 50, 10, kLabel},
           {ControlKind::Edit, 1366, "", 60, 140, 100, 12, kCheck},
           {ControlKind::Static, 1418, SjisText("パスワード"), 5, 158, 50, 10, kLabel},
           {ControlKind::Edit, 1367, "", 60, 156, 100, 12, kCheck | ES_PASSWORD},
           Button(1420, "クリア", 165, 140, 50),
           Button(kIdLoginTest, "接続テスト", 165, 156, 80),
           Button(1374, "このページを初期設定に戻す", 165, 178, 150)}};
}

DialogTemplate NewsPageTemplate() {
  return {kNewsPageTemplate,
          "",
          320,
          195,
          {{ControlKind::Edit, 1000, "", 0, 0, 320, 195,
            WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL}}};
}

void AddTab(HWND tab, const char* utf8) {
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  // The structure's text pointer is not const because it also serves for reading text back;
  // inserting does not write through it.
  item.pszText = const_cast<char*>(SjisText(utf8));
  // Inserting at the current count appends: the first tab finds 0 and gets index 0, the second
  // finds 1 and gets index 1.
  const LRESULT count = SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0);
  SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&item));
}

// The page becomes a child of the tab control, and the launcher's handle travels in the init
// parameter so that the page procedure can receive it. Any index but 0 gives the settings page.
HWND MakePage(HWND dialog, int tab) {
  const HWND tabControl = GetDlgItem(dialog, kIdLauncherTab);
  if (tab == 0) {
    return CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kNewsPageTemplate), tabControl,
                              NewsPageProc, reinterpret_cast<LPARAM>(dialog));
  }
  return CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kSettingsPageTemplate), tabControl,
                            SettingsPageProc, reinterpret_cast<LPARAM>(dialog));
}

void OnStartTimer(HWND dialog);

void InitLauncher(HWND dialog) {
  // Drops whatever an earlier launcher left before the new handles are stored.
  launcher = LauncherState{};
  launcher.dialog = dialog;
  ShowProgramIconAndTitle(dialog);
  const HWND tab = GetDlgItem(dialog, kIdLauncherTab);
  AddTab(tab, "お知らせ");
  AddTab(tab, "環境設定");
  SendMessageA(tab, TCM_SETCURSEL, 0, 0);
  launcher.page = MakePage(dialog, 0);
  launcher.lastCommand = 0;
  FillDisplaySettings(dialog);
  SetDlgItemTextA(dialog, IDOK, SjisText("データを読み込んでいます..."));
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  // The timer must be set before the direct call below, because `OnStartTimer` kills it when the
  // packs are mounted. In the other order it would go on ticking.
  SetTimer(dialog, kStartButtonTimer, kStartTimerMs, nullptr);
  OnStartTimer(dialog);  // packs mounted by now need not wait for the first tick
}

// Returns with the timer still running while the packs are not mounted, so the test repeats about
// every 100 ms. Once they are, the button is enabled and the timer stopped.
void OnStartTimer(HWND dialog) {
  if (!ArePacksMounted()) return;
  SetDlgItemTextA(dialog, IDOK, SjisText("ゲームを開始します"));
  EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
  KillTimer(dialog, kStartButtonTimer);
}

void OnTabChange(HWND dialog) {
  const int tab =
      static_cast<int>(SendDlgItemMessageA(dialog, kIdLauncherTab, TCM_GETCURSEL, 0, 0));
  // The old page goes before its successor is made, so two pages never share the tab control. The
  // test covers a page that could not be created.
  if (launcher.page) DestroyWindow(launcher.page);
  launcher.tab = tab;
  launcher.page = MakePage(dialog, tab);
}

// Whether to start although the login failed. A server that did not answer is named as the login
// test names it, not taken for a wrong user name or password.
bool AskStartAfterFailedLogin(HWND dialog, bool replied) {
  const std::string reason =
      replied ? SjisText("ログインに失敗しました。\nユーザー名とパスワードをご確認下さい。")
              : LoginUnreachedText();
  const std::string text = reason + "\n" + SjisText("このままゲームを起動しますか？");
  // Only an explicit No keeps the launcher open; any other result, even the 0 of a box that could
  // not be shown, starts the game.
  return MessageBoxA(dialog, text.c_str(), SjisText("エラー"), MB_YESNO | MB_ICONWARNING) != IDNO;
}

// Id 1. A page's test still running after a second ends the launcher at once; otherwise, with the
// network on and an account stored, a login is checked before the game starts.
void OnStart(HWND dialog) {
  // A user cannot press the button before the packs are mounted; a run without one can.
  while (!ArePacksMounted()) Sleep(10);
  if (LoginTestRunning()) {
    // A test that outlasts this wait also skips the login check below; `ShowLauncher` lets go of
    // it once the dialog has closed.
    if (!WaitLoginTest(kRunningTestWaitMs)) {
      EndDialog(dialog, IDOK);
      return;
    }
    // The finished test's result is taken before another test may start below.
    TakeLoginResult();
  }
  if (Settings.ConnectNetwork != 0 && !CurrentAccount().empty()) {
    StartLoginTest(nullptr, dialog);
    // After a timeout the result is not taken and `replied` is false, so the question names an
    // unreached server. A reply that refuses the login leaves `replied` true and asks the player
    // to check the name and password.
    const bool replied = WaitLoginTest(kStartLoginWaitMs) && TakeLoginResult();
    // Returning without `EndDialog` leaves the launcher open, so the player can correct the
    // account and try again.
    if (!LoginSucceeded && !AskStartAfterFailedLogin(dialog, replied)) return;
  }
  EndDialog(dialog, IDOK);
}

}  // namespace

// The page templates are registered together with the launcher's because `WM_INITDIALOG` already
// creates the news page.
void RegisterLauncherTemplates() {
  RegisterDialogTemplate(LauncherTemplate());
  RegisterDialogTemplate(SettingsPageTemplate());
  RegisterDialogTemplate(NewsPageTemplate());
}

void ShowProgramIconAndTitle(HWND window) {
  const HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(kProgramIcon));
  // Sets the icon on the window class, so other windows of that class get it too.
  SetClassLongPtrA(window, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
  const char* product = GetProductName();
  // A null or empty product name leaves the title the template gave.
  if (product && *product) SetWindowTextA(window, product);
}

// Null before `WM_INITDIALOG` and again after `WM_DESTROY`; the same holds for `LauncherPage`.
HWND LauncherDialog() { return launcher.dialog; }
HWND LauncherPage() { return launcher.page; }

// TRUE marks a message as handled, while FALSE leaves it to the dialog's default handling.
INT_PTR LauncherProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: InitLauncher(dialog); return TRUE;
    case WM_TIMER:
      if (wParam != kStartButtonTimer) return FALSE;
      OnStartTimer(dialog);
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (!header || header->idFrom != kIdLauncherTab || header->code != TCN_SELCHANGE)
        return FALSE;
      OnTabChange(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      // Recorded for each command, including those that neither start nor cancel.
      launcher.lastCommand = LOWORD(wParam);
      if (LOWORD(wParam) == IDOK) OnStart(dialog);
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
      return TRUE;
    case WM_CLOSE: EndDialog(dialog, IDCANCEL); return TRUE;
    case kMsgLoginResult: TakeLoginResult(); return TRUE;
    case WM_DESTROY:
      // The timer is still running if the launcher closes before the packs are mounted.
      KillTimer(dialog, kStartButtonTimer);
      launcher = LauncherState{};
      return TRUE;
    default: return FALSE;
  }
}

INT_PTR ShowLauncher() {
  RegisterLauncherTemplates();
  const INT_PTR result =
      DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kLauncherTemplate), nullptr, LauncherProc, 0);
  // A test the launcher did not wait for finishes alone: its reply still reaches the login state,
  // with no box to show it.
  AbandonLoginTest();
  return result;
}

// The notice after a crash (dialog 144: the document folder's emergency notice; start the game,
// back to the desktop, or mail the support) and the first-start network question.
#include "shell/crash_notice/crash_notice.h"

#include <string>

#include "core/path_table.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "core/whole_file.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/message_box.h"
#include "shell/crash_notice/support_mail.h"

namespace {

constexpr DWORD kCrashNoticeButton = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kNoticeBox = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY;

DialogTemplate NoticeLayout() {
  return {kCrashNoticeTemplate,
          SjisText("お知らせ"),
          320,
          200,
          {{ControlKind::Edit, kCrashNoticeText, "", 7, 7, 306, 160, kNoticeBox},
           {ControlKind::PushButton, kCrashNoticeStart, SjisText("ゲームを起動する"), 7, 176, 96,
            17, kCrashNoticeButton | BS_DEFPUSHBUTTON},
           {ControlKind::PushButton, kCrashNoticeQuit, SjisText("Windowsに戻る"), 112, 176, 96, 17,
            kCrashNoticeButton},
           {ControlKind::PushButton, kCrashNoticeSupportMail, SjisText("サポートにメールを送る"),
            217, 176, 96, 17, kCrashNoticeButton}}};
}

// The whole notice; nothing when the file is missing. The packs are not mounted yet, so it comes
// from disk.
std::string NoticeText() {
  char path[kPathBufferSize];
  if (!BuildPathTo(PathKey::kDocument, path, "emergency.txt")) return {};
  uint32_t size = 0;
  const FileBlock text = ReadWholeFile(0, path, &size);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text.get()), size);
}

bool ReadMainDword(const char* name, int32_t* value) {
  return RegReadValue("main", name, value, sizeof(*value));
}

// The yes/no box of the first start; 0 when nobody is there to answer it.
int AskConnectNetwork() {
  const char* text = SjisText(
      "起動時にインターネットで最新の情報を受け取ることが出来ます。\r\n"
      "インターネットに接続するように設定しますか？");
  const char* caption = SjisText("確認");
  constexpr UINT type = MB_YESNO | MB_ICONINFORMATION;
  // Without a display the box's default (yes) would answer for the player: only a test's hook may.
  if (DialogsHeadless() && RunMessageBoxHook(text, caption, type) == 0) {
    DialogLog("MessageBox [%s] %s -> not asked", caption, text);
    return 0;
  }
  return MessageBoxA(nullptr, text, caption, type);
}

}  // namespace

void RegisterCrashNoticeTemplate() {
  static const bool registered = [] {
    RegisterDialogTemplate(NoticeLayout());
    return true;
  }();
  (void)registered;
}

INT_PTR CrashNoticeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    const std::string text = NoticeText();
    if (!text.empty()) SetDlgItemTextA(dialog, kCrashNoticeText, text.c_str());
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case kCrashNoticeStart:
      RegWriteDword("main", "SafetyQuit", 0);
      EndDialog(dialog, 1);
      return TRUE;
    case kCrashNoticeQuit: EndDialog(dialog, 2); return TRUE;
    case kCrashNoticeSupportMail:
      // The log on the clipboard is the previous run's: this run has not started its own yet.
      SendSupportMail();
      return TRUE;
    default: return FALSE;
  }
}

INT_PTR ShowCrashNotice() {
  RegisterCrashNoticeTemplate();
  return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kCrashNoticeTemplate), nullptr, CrashNoticeProc,
                         0);
}

void ReadNetworkSettings() {
  bool remember = true;
  if (!ReadMainDword("ConnectNetwork", &Settings.ConnectNetwork)) {
    const int answer = AskConnectNetwork();
    Settings.ConnectNetwork = answer == IDYES ? 1 : 0;
    remember = answer != 0;
    if (remember) {
      RegWriteDword("main", "ConnectNetwork", static_cast<uint32_t>(Settings.ConnectNetwork));
    }
  }
  if (!ReadMainDword("AutoUpdate", &Settings.AutoUpdate)) {
    Settings.AutoUpdate = Settings.ConnectNetwork;
    if (remember) RegWriteDword("main", "AutoUpdate", static_cast<uint32_t>(Settings.AutoUpdate));
  }
}

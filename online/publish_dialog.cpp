#include "online/publish_dialog.h"

#include <string>
#include <string_view>

#include "online/room_upload.h"
#include "online/server_requests.h"
#include "online/server_text.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"

namespace online {

namespace {

constexpr uint32_t kRulesLimit = 4096;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
// The rules are read, not typed into: the introduction text is the first stop of the tab order.
constexpr DWORD kRulesStyle = WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY;

DialogTemplate PublishLayout() {
  return {kPublishDialogTemplate,
          SjisText("レイアウトの公開"),
          332,
          183,
          {{ControlKind::Edit, kPublishRules, "", 12, 12, 306, 126, kRulesStyle},
           {ControlKind::Static, kPublishLabel, SjisText("紹介文(32文字まで)"), 12, 146, 67, 8,
            WS_VISIBLE},
           {ControlKind::Edit, kPublishText, "", 84, 144, 234, 12},
           {ControlKind::PushButton, IDOK, SjisText("送信する"), 96, 162, 50, 14,
            kButton | BS_DEFPUSHBUTTON},
           {ControlKind::PushButton, IDCANCEL, SjisText("キャンセル"), 174, 162, 50, 14, kButton}}};
}

// The rules as the box shows them: each line checked as the server's other texts are, the line
// breaks kept; the box reads no markup, so a line's first character stays as the server sent it.
std::string ShownRules(std::string_view reply) {
  std::string shown;
  size_t start = 0;
  while (start <= reply.size()) {
    size_t end = reply.find('\n', start);
    if (end == std::string_view::npos) end = reply.size();
    std::string_view line = reply.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string clean = CleanServerText(line, kRulesLimit);
    if (!line.empty() && clean.size() > 1 && clean[0] == ' ' && clean[1] == line[0])
      clean.erase(0, 1);
    if (start > 0) shown += "\r\n";
    shown += clean;
    start = end + 1;
  }
  return shown;
}

void FetchRules(HWND dialog) {
  char reply[kRulesLimit + 1] = {};
  if (!ServerGet("sr_regulation.php", "", reply, kRulesLimit)) {
    EndDialog(dialog, -1);
    MessageBoxA(
        dialog,
        SjisText("サーバーとの接続に失敗しました。\nネットワーク接続に異常がなければ\nしばら"
                 "く間を空けてから試してみて下さい。"),
        SjisText("エラー"), MB_OK);
    return;
  }
  if (reply[0] != '*') {
    EndDialog(dialog, -1);
    MessageBoxA(dialog, CleanServerText(reply, kServerCommentLimit).c_str(), SjisText("エラー"),
                MB_OK);
    return;
  }
  SetDlgItemTextA(dialog, kPublishRules, ShownRules(reply).c_str());
  SendDlgItemMessageA(dialog, kPublishText, EM_SETCHARLIMIT, kPublishTextLimit, 0);
  SetFocus(GetDlgItem(dialog, kPublishText));
}

void Confirm(HWND dialog) {
  char text[kPublishTextLimit * 2 + 1] = {};
  GetDlgItemTextA(dialog, kPublishText, text, sizeof text);
  if (text[0] == '\0') {
    MessageBoxA(dialog, SjisText("タイトルを入力して下さい。"), SjisText("お知らせ"), MB_OK);
    return;
  }
  const std::string question =
      std::string(text) + "\r\n" + SjisText("この内容でアップロードしてもよろしいですか？");
  if (MessageBoxA(dialog, question.c_str(), SjisText("確認"),
                  MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
    return;
  }
  // Kept whole: the box holds at most 32 characters, and a cut at 63 bytes could split one.
  PublishComment() = text;
  EndDialog(dialog, 1);
}

}  // namespace

void RegisterPublishDialogTemplate() {
  static const bool registered = [] {
    RegisterDialogTemplate(PublishLayout());
    return true;
  }();
  (void)registered;
}

INT_PTR PublishDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: FetchRules(dialog); return TRUE;
    case WM_COMMAND: break;
    default: return FALSE;
  }
  switch (LOWORD(wParam)) {
    case IDOK: Confirm(dialog); return TRUE;
    case IDCANCEL: EndDialog(dialog, 2); return TRUE;
    default: return FALSE;
  }
}

}  // namespace online

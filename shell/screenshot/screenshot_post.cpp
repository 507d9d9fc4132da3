// Dialog 251: the gallery's rules fetched from the game server, the title and spoiler mark asked,
// and the screenshot posted as a form with its file.
#include "shell/screenshot/screenshot_post.h"

#include <cctype>
#include <charconv>
#include <span>
#include <string>

#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_gtk.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "services/online.h"

namespace {

constexpr UINT kMsgFocusTitle =
    WM_APP + 251;  // after initialisation: the title box takes the focus
constexpr uint32_t kRulesSize = 4096;
// The buffers for the rules and the reply are zeroed and one byte longer than the size passed to
// the server call, so a text that fills the whole size still ends in a null.
constexpr uint32_t kReplySize = 4095;
constexpr int kTitleSize = 4096;
constexpr int32_t kPostAccepted = 100;

constexpr DWORD kScreenshotPostButton = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kRulesBox = WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;

// The file being posted, kept from initialisation to the send button (one dialog at a time).
std::string g_path;

// The control ids of the two buttons equal IDOK and IDCANCEL. The rules box has no WS_TABSTOP, so
// Tab moves between the title, the spoiler mark and the buttons only.
DialogTemplate PostLayout() {
  return {kPostScreenshotTemplate,
          SjisText("スクリーンショットの投稿"),
          300,
          214,
          {{ControlKind::Edit, kPostScreenshotText, "", 7, 7, 286, 140, kRulesBox},
           {ControlKind::Static, kPostScreenshotTitleLabel, SjisText("タイトル"), 7, 156, 40, 10,
            WS_VISIBLE},
           {ControlKind::Edit, kPostScreenshotTitle, "", 50, 154, 243, 14, kScreenshotPostButton},
           {ControlKind::CheckBox, kPostScreenshotSpoiler,
            SjisText("ネタバレ扱いにする（サムネイルに表示されません）"), 7, 174, 286, 10,
            kScreenshotPostButton | BS_AUTOCHECKBOX},
           {ControlKind::PushButton, kPostScreenshotSend, SjisText("送信する"), 136, 192, 76, 15,
            kScreenshotPostButton | BS_DEFPUSHBUTTON},
           {ControlKind::PushButton, kPostScreenshotCancel, SjisText("キャンセル"), 217, 192, 76,
            15, kScreenshotPostButton}}};
}

const char* ConnectionFailureText() {
  return SjisText(
      "サーバーとの接続に失敗しました。\nネットワーク接続に異常がなければ\nしばらく間を空けてから試"
      "してみて下さい。");
}

void ShowError(HWND owner, const char* text) {
  MessageBoxA(owner, text, SjisText("エラー"), MB_OK | MB_ICONERROR);
}

void ShowNotice(HWND owner, const char* text) {
  MessageBoxA(owner, text, SjisText("お知らせ"), MB_OK | MB_ICONINFORMATION);
}

// The posting reply: a number, a blank and a message up to the end of the line. A reply without a
// number counts as code 0, a failed connection.
struct PostReply {
  int32_t code = 0;
  std::string message;
};

// Cuts the first token out of the text, reads it as a decimal number and takes the rest of that
// line as the message. "100 Done\r\n" gives code 100 and "Done"; "100" alone gives code 100 and an
// empty message; an empty text gives code 0.
PostReply ParsePostReply(const char* text) {
  PostReply reply;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const char* end = p;
  while (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\n') ++end;
  int32_t code = 0;
  // std::from_chars takes a minus sign but no plus sign, so a leading '+' is stepped over here.
  const auto [stop, error] = std::from_chars(*p == '+' ? p + 1 : p, end, code);
  // The number must fill the whole token: "100x" stops at the 'x' and an overflowing number sets
  // an error. Both return the untouched reply, with code 0 and no message.
  if (error != std::errc() || stop != end) return reply;
  reply.code = code;
  p = end;
  // Just one blank is dropped; further blanks belong to the message.
  if (*p == ' ' || *p == '\t') ++p;
  end = p;
  while (*end != '\0' && *end != '\r' && *end != '\n') ++end;
  reply.message.assign(p, end);
  return reply;
}

// Fetches the rules before the title can be entered. A failed fetch, or an answer that is not the
// rules, ends the dialog with -1 and an error box, so OnSend is reached only after the rules were
// put on display.
INT_PTR ScreenshotPostOnInit(HWND dialog, LPARAM lParam) {
  const char* path = reinterpret_cast<const char*>(lParam);
  g_path = path != nullptr ? path : "";
  char rules[kRulesSize + 1] = {};
  if (OnlineServices().ServerGet("../ss_regulation.php", "", rules, kRulesSize) == 0) {
    EndDialog(dialog, -1);
    ShowError(dialog, ConnectionFailureText());
    return TRUE;
  }
  // A leading '*' marks the rules. Any other text is taken as the server's own error message and
  // shown as it came; the star itself stays in the displayed rules.
  if (rules[0] != '*') {
    EndDialog(dialog, -1);
    ShowError(dialog, rules);
    return TRUE;
  }
  SetDlgItemTextA(dialog, kPostScreenshotText, rules);
  // The limit stays well under kTitleSize, so OnSend's buffer holds any title that can be typed.
  SendDlgItemMessageA(dialog, kPostScreenshotTitle, EM_SETLIMITTEXT, kPostScreenshotTitleLimit, 0);
  // The layer focuses the default button once the dialog shows, so the title box asks afterwards.
  PostMessageA(dialog, kMsgFocusTitle, 0, 0);
  return FALSE;
}

std::string Confirmation(const std::string& title, bool spoiler) {
  return title + "\r\n" + SjisText(spoiler ? "ネタバレ属性：あり" : "ネタバレ属性：なし") + "\r\n" +
         SjisText("この内容でアップロードしてもよろしいですか？");
}

// The form with the spoiler mark, the title and the file; the server's reply (empty on failure).
std::string Upload(const std::string& title, bool spoiler) {
  // The fields hold bare pointers into `title` and g_path; both strings outlive the post.
  const FormField texts[] = {{"secret", spoiler ? "1" : "0"}, {"comment", title.c_str()}};
  const FormField files[] = {{"ss", g_path.c_str()}};
  online_services& online = OnlineServices();
  FormList form;
  online.FormData(form, std::span<const FormField>(texts), std::span<const FormField>(files));
  char reply[kReplySize + 1] = {};
  const bool sent = online.ServerPost("../ss_upload.php", form, reply, kReplySize) != 0;
  // The form is freed whether or not the post succeeded, but not before ServerPost has used it.
  online.FormDataFree(form);
  // An empty string parses to code 0 in ParsePostReply, so a failed post ends in the connection
  // error of OnSend.
  return sent ? reply : "";
}

// Checks the title, asks for confirmation, then uploads within this call. An empty title or a
// refused confirmation returns with the dialog still open and the entries kept; once confirmed,
// the dialog ends whatever the server answers.
void OnSend(HWND dialog) {
  char title[kTitleSize] = {};
  GetDlgItemTextA(dialog, kPostScreenshotTitle, title, sizeof title);
  if (title[0] == '\0') {
    ShowNotice(dialog, SjisText("タイトルを入力して下さい。"));
    return;
  }
  const bool spoiler = IsDlgButtonChecked(dialog, kPostScreenshotSpoiler) == BST_CHECKED;
  const std::string question = Confirmation(title, spoiler);
  // MB_DEFBUTTON2 preselects "No", so pressing Enter by reflex does not upload.
  if (MessageBoxA(dialog, question.c_str(), SjisText("確認"),
                  MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
    return;
  }
  EnableWindow(GetDlgItem(dialog, kPostScreenshotTitleLabel), FALSE);
  EnableWindow(GetDlgItem(dialog, kPostScreenshotTitle), FALSE);
  SetDlgItemTextA(dialog, kPostScreenshotText, SjisText("\nデータをアップロード中です..."));

  const PostReply reply = ParsePostReply(Upload(title, spoiler).c_str());
  EndDialog(dialog, 0);
  // 100 is success and higher codes are refusals explained by the server: "101 Too large" shows
  // "Too large" as an error. Anything below 100, including the 0 of an unreadable reply, gets the
  // general connection text and its message is dropped.
  if (reply.code == kPostAccepted) {
    ShowNotice(dialog, reply.message.c_str());
  } else if (reply.code > kPostAccepted) {
    ShowError(dialog, reply.message.c_str());
  } else {
    ShowError(dialog, ConnectionFailureText());
  }
  EndDialog(dialog, -1);
}

}  // namespace

void RegisterPostScreenshotTemplate() {
  // The initialiser of a function-local static runs once, which makes repeated calls harmless.
  static const bool registered = [] {
    RegisterDialogTemplate(PostLayout());
    return true;
  }();
  (void)registered;
}

INT_PTR PostScreenshotDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return ScreenshotPostOnInit(dialog, lParam);
  // Posted by ScreenshotPostOnInit, so it is handled after initialisation has returned.
  if (message == kMsgFocusTitle) {
    if (const HWND title = GetDlgItem(dialog, kPostScreenshotTitle)) FocusControlWidget(title);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case kPostScreenshotSend: OnSend(dialog); return TRUE;
    case kPostScreenshotCancel: EndDialog(dialog, -1); return TRUE;
    default: return FALSE;
  }
}

INT_PTR ShowPostScreenshotDialog(HWND owner, const char* path) {
  // The template must be known to the dialog layer before the dialog is created from its id.
  RegisterPostScreenshotTemplate();
  return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kPostScreenshotTemplate), owner,
                         PostScreenshotDialog, reinterpret_cast<LPARAM>(path));
}

// The server's address comes from the settings, never from the program: an https one (its
// certificate checked), or plain http to this machine alone.
#include "online/update_check.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "core/log.h"
#include "online/http_request.h"
#include "online/server_requests.h"
#include "online/update_dialog.h"
#include "online/update_download.h"
#include "online/update_folder.h"
#include "online/update_reply.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/message_box.h"
#include "services/online.h"

namespace online {

namespace {

// The most bytes taken from a reply; CheckUpdate's buffer has one more for the terminator.
constexpr DWORD kReplyLimit = 1024;

// Shared by all checks of the process, so a refused setting is logged once and not on each check.
std::atomic<bool> refusedServerLogged{false};

// Only `text` is folded to lower case, so `start` must be given in lower case. A text shorter than
// `start` never matches.
bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) return false;
  }
  return true;
}

bool IsAllowedServer(std::string_view address) {
  // The scheme is 8 characters long, so an address that is nothing but the scheme is refused.
  if (StartsWithIgnoringCase(address, "https://")) return address.size() > 8;
  static constexpr std::string_view kLoopback = "http://127.0.0.1";
  if (!StartsWithIgnoringCase(address, kLoopback)) return false;
  return address.size() == kLoopback.size() || address[kLoopback.size()] == ':' ||
         address[kLoopback.size()] == '/';
}

// The base address, or empty when there is no check to make.
std::string UpdateServer() {
  const std::string address = ReadTextSetting("UpdateServer");
  if (address.empty()) return {};
  if (!IsAllowedServer(address)) {
    // exchange returns the earlier value: the first refusal sees false and logs, later ones see
    // true and stay silent.
    if (!refusedServerLogged.exchange(true))
      LogPrintf("UpdateServer is neither an https address nor http on 127.0.0.1: no update check");
    return {};
  }
  // Set before the address is returned, so it is in place before CheckUpdate opens its request.
  InternetSetCaFile(ReadTextSetting("UpdateServerCAFile").c_str());
  return address;
}

// The one read of the reply, terminated; false (logged) when the request or the read failed.
bool AskServer(HttpRequest& request, const std::string& base, char* reply) {
  const std::string url = base + "?" + UpdateQuery(GetProgramFileInfo());
  DWORD count = 0;
  bool read = request.OpenUrl(url.c_str());
  const DWORD status = read ? request.StatusCode() : 0;
  // The tests run left to right, so the body is read only after a successful open and a 2xx
  // status; `count` then holds the bytes received.
  read = read && status >= 200 && status <= 299 && request.Read(&count, kReplyLimit, reply);
  if (!read) {
    // An HTTP status is logged when there was one, for example 404; without one the library's last
    // error is. A read that fails after a 200 therefore logs 200.
    LogPrintf("Connect failed(%d) : %s",
              static_cast<int>(status != 0 ? status : InternetGetLastError()), base.c_str());
    return false;
  }
  // With a full reply `count` is 1024, the last index of the caller's 1025-byte buffer.
  reply[count] = '\0';
  return true;
}

// An offer names its release and the file the server would have started, which must be one of
// its files; every file comes from the update server itself, over the same scheme.
bool IsCompleteOffer(const UpdateOffer& offer, std::string_view base) {
  if (!offer.hasName || !offer.hasExec) {
    // When both are missing, the log names only "name".
    LogPrintf("update reply without %s: no update", offer.hasName ? "\"exec\"" : "\"name\"");
    return false;
  }
  // One file from elsewhere refuses the whole offer, not just that file.
  for (const std::string& file : offer.files) {
    if (IsOnSameServer(file, base)) continue;
    LogPrintf("update reply: a file is not on the update server: no update");
    return false;
  }
  // Only the parts after the last slash are compared, and case counts: an exec of "setup.exe"
  // matches a file whose address ends in "/setup.exe". An offer without files gets through the
  // loop above but is refused here, as nothing can match.
  const std::string_view exec = UrlFileName(offer.exec);
  for (const std::string& file : offer.files) {
    if (UrlFileName(file) == exec) return true;
  }
  LogPrintf("update reply: \"exec\" names none of its files: no update");
  return false;
}

void ShowNotice(HWND owner, const char* text) {
  MessageBoxA(owner, text, SjisText("お知らせ"), MB_OK | MB_ICONINFORMATION);
}

void ShowHowToTurnOff(HWND owner) {
  ShowNotice(owner,
             SjisText("環境設定でアップデートのチェックを行わないようにすることが出来ます。"));
}

bool AskToUpdate(HWND owner, const std::string& title) {
  char text[2048];
  // A long title is cut to fit the buffer, terminator included.
  std::snprintf(text, sizeof(text), SjisText("%s が見つかりました。\nアップデートを行いますか？"),
                title.c_str());
  return MessageBoxA(owner, text, SjisText("確認"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The folder as the user finds it on this machine.
void ReportDownloaded(HWND owner) {
  // The disk path is UTF-8, while the log line and the message box text around it are in code page
  // 932.
  const std::string folder = Utf8ToCp932(platform::ToDiskPath(UpdateFolder()));
  LogPrintf("update downloaded to %s", folder.c_str());
  char text[2048];
  std::snprintf(text, sizeof(text),
                SjisText("アップデートのファイルを次のフォルダーに保存しました。\n%s"),
                folder.c_str());
  ShowNotice(owner, text);
}

}  // namespace

std::string UpdateQuery(const VS_FIXEDFILEINFO* info) {
  const ProductVersion version = ProductVersionOf(info);
  return FormatServerQuery(version.major, version.minor, version.letter_number);
}

int32_t CheckUpdate(HWND owner) {
  // Runs before any test, so files left by an earlier download go even when no server is set or
  // the request fails.
  DeleteUpdateFiles();
  const std::string base = UpdateServer();
  if (base.empty()) return 0;
  HttpRequest request;
  if (!request.Open()) return 0;
  char reply[kReplyLimit + 1] = {};
  // The reply code is looked at only after AskServer has succeeded and terminated the buffer.
  if (!AskServer(request, base, reply) || UpdateReplyCode(reply) != kUpdateAvailable) return 0;
  const UpdateOffer offer = ReadUpdateOffer(reply);
  if (!IsCompleteOffer(offer, base)) return 0;
  const std::string title = UpdateReleaseTitle(offer);
  if (!AskToUpdate(owner, title)) {
    ShowHowToTurnOff(owner);
    return 0;
  }
  // The check is finished with its connection here; the download opens an HttpRequest of its own.
  request.CloseHandles();
  RegisterUpdateDialogTemplate();
  UpdateDialogParam param{title + SjisText(" をダウンロードしています..."), offer.files};
  // The dialog is modal, so `param` on this stack outlives the dialog's use of its pointer.
  const INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kUpdateDialogTemplate), owner,
                                         UpdateDialogProc, reinterpret_cast<LPARAM>(&param));
  // Any other result needs no message here: the dialog has already shown a failure or asked about
  // the cancel.
  if (result == kDownloadDone) ReportDownloaded(owner);
  return 0;
}

}  // namespace online

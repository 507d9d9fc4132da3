/*
 * Publishes the guild room in two stages that share one pending upload. Queueing copies the room's
 * bytes and posts a window command; handling that command saves a screenshot, asks for the
 * introduction text, uploads picture and layout, and registers the room under the two names the
 * server gave them. Each stage needs the one before it, so the first failure ends the run with
 * false. The pending data stays in place until the registration is answered or a new upload is
 * queued.
 */
#include "online/room_upload.h"

#include <new>
#include <string_view>
#include <utility>

#include "core/path_table.h"
#include "core/settings.h"
#include "core/shell_state.h"
#include "core/whole_file.h"
#include "modes/interface_sound.h"
#include "online/publish_dialog.h"
#include "online/room_requests.h"
#include "online/server_reply.h"
#include "online/server_requests.h"
#include "online/server_text.h"
#include "online/url_text.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "scenario/switches.h"
#include "services/online.h"
#include "services/shell.h"

namespace online {

namespace {

constexpr int32_t kOnlineSwitch = 13;
constexpr int32_t kJpeg = 1;
constexpr uint32_t kRegisterLimit = 4096;
constexpr size_t kMostCommentEscapes = 4095;

bool UploadAllowed() {
  // The data test makes a command that arrives with nothing queued end before any sound or dialog.
  return Settings.ConnectNetwork != 0 && HasStoredAccount() && GetSystemFlag(kOnlineSwitch) &&
         !PendingUpload().data.empty();
}

void ShowScreenSaveFailure() {
  MessageBoxA(nullptr, SjisText("画面の保存に失敗しました。"), SjisText("エラー"), MB_OK);
}

// The server's message of a reply, when it has one, in the notice box.
void RoomUploadShowServerMessage(const ServerReply& reply) {
  const auto message = reply.find("message");
  if (message == reply.end()) return;
  MessageBoxA(nullptr, CleanServerText(message->second, kServerCommentLimit).c_str(),
              SjisText("お知らせ"), MB_OK);
}

// Uploads one file; the name the server stored it under, empty (its message shown) on failure.
std::string UploadStored(const char* kind, std::span<const uint8_t> bytes, const FormData* extra) {
  std::string copy;
  UploadFile(kind, bytes.data(), static_cast<uint32_t>(bytes.size()), &copy, extra);
  // Success is read from the reply text alone: it needs a result of "100" and a file name, so an
  // empty reply counts as a failure.
  const ServerReply reply = ParseServerReply(copy);
  const auto result = reply.find("result");
  const auto name = reply.find("filename");
  if (result == reply.end() || name == reply.end() || result->second != "100") {
    RoomUploadShowServerMessage(reply);
    return {};
  }
  return name->second;
}

// The publish dialog between the GDI mode's enter and leave; its result.
INT_PTR RunPublishDialog() {
  RegisterPublishDialogTemplate();
  ShellServices().SetGdiMode(1);
  // The call is modal and returns once the dialog is gone, so the mode is left again after any
  // outcome, a failed creation included.
  const INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kPublishDialogTemplate),
                                         MainWindow, PublishDialogProc, 0);
  ShellServices().SetGdiMode(0);
  return result;
}

std::string RegistrationQuery(const std::string& screenshot, const std::string& layout) {
  const std::pair<std::string_view, std::string_view> names[] = {{"ss", screenshot},
                                                                 {"room", layout}};
  std::string query = BuildFormQuery(names);
  std::string comment = OnlineServices().UrlEncode(PublishComment());
  if (comment.size() > kMostCommentEscapes) comment.resize(kMostCommentEscapes);
  query += "&comment=" + comment;
  const std::string& extra = PendingUpload().extraQuery;
  // The script's text is appended unescaped, so it must already have the form of a query.
  if (!extra.empty()) query += "&" + extra;
  return query;
}

}  // namespace

PendingRoomUpload& PendingUpload() {
  static PendingRoomUpload pending;
  return pending;
}

std::string& PublishComment() {
  static std::string comment;
  return comment;
}

bool QueueRoomUpload(std::span<const uint8_t> bytes, const char* extraQuery) {
  // The old upload goes first, so a failed copy cannot leave its data to be published.
  PendingUpload() = {};
  try {
    PendingUpload().data.assign(bytes.begin(), bytes.end());
    // A std::string must not be made from a null pointer, so null becomes an empty text.
    PendingUpload().extraQuery = extraQuery != nullptr ? extraQuery : "";
  } catch (const std::bad_alloc&) {
    PendingUpload() = {};
    return false;
  }
  PostMessageA(MainWindow, WM_COMMAND, kCmdUploadRoom, 0);
  return true;
}

bool UploadRoom() {
  if (!UploadAllowed()) return false;
  orvane::system::play_interface_sound("se005");
  char path[kPathBufferSize] = {};
  if (!ShellServices().SaveScreenshot(kJpeg, path, sizeof path)) {
    ShowScreenSaveFailure();
    return false;
  }
  // The screenshot is saved before the dialog opens. Any result but 1 ends here, before anything
  // is sent.
  if (RunPublishDialog() != 1) return false;
  uint32_t size = 0;
  const FileBlock picture = ReadWholeFile(0, path, &size);
  if (!picture) {
    ShowScreenSaveFailure();
    return false;
  }
  FormData jpg;
  jpg.texts.push_back({"ext", "jpg", 0});
  const std::string screenshot =
      UploadStored("ss", std::span<const uint8_t>(picture.get(), size), &jpg);
  if (screenshot.empty()) return false;
  const std::string layout = UploadStored("layout", PendingUpload().data, nullptr);
  if (layout.empty()) return false;

  // The extra zeroed byte beyond the limit passed on keeps the reply terminated.
  char reply[kRegisterLimit + 1] = {};
  const std::string query = RegistrationQuery(screenshot, layout);
  if (!ServerGet("sr_regist.php", query.c_str(), reply, kRegisterLimit)) return false;
  const ServerReply registered = ParseServerReply(reply);
  RoomUploadShowServerMessage(registered);
  // An answered registration uses up the upload even when it was refused; another try has to be
  // queued again.
  PendingUpload() = {};
  const auto result = registered.find("result");
  return result != registered.end() && result->second == "100";
}

}  // namespace online

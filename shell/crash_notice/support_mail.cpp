// The log is handed over through the clipboard: the player pastes it into the mail, so nothing is
// sent without them seeing it.
#include "shell/crash_notice/support_mail.h"

#include <cstdio>
#include <string>

#include "core/path_table.h"
#include "core/version.h"
#include "core/whole_file.h"
#include "platform/open/shell_open.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/clipboard.h"

namespace {

// The maker's support address.
constexpr const char* kSupportAddress = "support@brenlowworks.example";

// The log file of this run followed by the document folder's "support.txt"; empty without a log.
std::string SupportText() {
  char logName[kPathBufferSize];
  std::snprintf(logName, sizeof logName, "%s.log", "corvalis_plus");
  char logPath[kPathBufferSize];
  if (!BuildPathTo(PathKey::kUserFile, logPath, logName)) return {};
  uint32_t logSize = 0;
  const FileBlock log = ReadWholeFile(0, logPath, &logSize);
  if (!log) return {};
  std::string text(reinterpret_cast<const char*>(log.get()), logSize);
  char noticePath[kPathBufferSize];
  if (!BuildPathTo(PathKey::kDocument, noticePath, "support.txt")) return text;
  uint32_t noticeSize = 0;
  const FileBlock notice = ReadWholeFile(0, noticePath, &noticeSize);
  if (notice) text.append(reinterpret_cast<const char*>(notice.get()), noticeSize);
  return text;
}

std::string MailLink() {
  const std::string body = SjisText(
      "%0D%0ACtrlキーを押しながら、Vを押してください。%0D%"
      "0A前回動作時のレポートが貼り付けられます。%0D%0A");
  char link[2048];
  std::snprintf(link, sizeof link, "mailto:%s?subject=%s:%s&body=%s", kSupportAddress,
                GetProductName(), SjisText("サポート依頼"), body.c_str());
  return link;
}

}  // namespace

void SendSupportMail() {
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    const std::string text = SupportText();
    if (!text.empty()) SetClipboardTextA(text);
    CloseClipboard();
  }
  ShellExecuteA(nullptr, "open", MailLink().c_str(), nullptr, nullptr, 1);
}

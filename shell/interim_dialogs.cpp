// Message boxes without a dialog layer: the box is written to the log and its default button
// answers.
#include "shell/interim_dialogs.h"

#include "shell/core/log.h"

namespace {

int DefaultAnswer(UINT type) {
  const bool second = (type & 0x00000F00) == MB_DEFBUTTON2;
  switch (type & 0x0000000F) {
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    case MB_YESNO: return second ? IDNO : IDYES;
    default: return IDOK;
  }
}

}  // namespace

int InterimMessageBox(HWND, const std::string& text, const std::string& caption, UINT type) {
  const int answer = DefaultAnswer(type);
  LogPrintf("MessageBox [%s] %s -> %d", caption.c_str(), text.c_str(), answer);
  return answer;
}

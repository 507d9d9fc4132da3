/*
 * Runs a modal progress dialog over a download that works on a detached thread. The thread's sink
 * writes news into a mutex-guarded Shown record and posts a message; the dialog procedure then
 * copies the record and updates the controls on its own thread. Start must fill g_running before
 * the other handlers use it, and Finish clears it when the dialog is destroyed. The thread ends
 * the dialog either with the failure message or with a WM_COMMAND that carries the result.
 */
#include "online/update_dialog.h"

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "online/update_download.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"

namespace online {

namespace {

constexpr UINT kMsgDownloadChanged = WM_APP + 249;  // the text or the bar has news
constexpr UINT kMsgDownloadFailed = WM_APP + 250;   // show the failure, then end with 3
constexpr auto kThreadWait = std::chrono::seconds(10);
constexpr DWORD kCentredText = WS_VISIBLE | SS_CENTER;

DialogTemplate UpdateLayout() {
  return {kUpdateDialogTemplate,
          SjisText("更新プログラムをダウンロードしています..."),
          268,
          87,
          {{ControlKind::PushButton, kUpdateCancel, SjisText("キャンセル"), 106, 60, 54, 18},
           {ControlKind::Static, kUpdateProgressText, "", 11, 12, 246, 18, kCentredText},
           {ControlKind::Progress, kUpdateProgressBar, "", 6, 36, 252, 13, WS_VISIBLE}}};
}

// What the download thread last reported, taken by the dialog when it hears of it. One change
// message is queued at a time; it always shows the latest state.
struct Shown {
  std::mutex mutex;
  std::string text;
  // Lets a change of the bar alone leave the text control untouched.
  bool textChanged = false;
  int32_t permille = 0;
  std::string failure;
  bool changePosted = false;
};

// Called on the download thread. It shares ownership of Shown, so the record stays valid even
// after the dialog has stopped waiting and dropped its own reference.
class PostingSink : public UpdateDownloadSink {
 public:
  PostingSink(HWND dialog, std::shared_ptr<Shown> shown)
      : dialog_(dialog), shown_(std::move(shown)) {}
  void ShowText(const std::string& text) override {
    std::lock_guard hold(shown_->mutex);
    shown_->text = text;
    shown_->textChanged = true;
    PostChange();
  }
  void ShowProgress(int32_t permille) override {
    std::lock_guard hold(shown_->mutex);
    shown_->permille = permille;
    PostChange();
  }
  void Fail(const std::string& message) override {
    {
      std::lock_guard hold(shown_->mutex);
      shown_->failure = message;
    }
    // Posted after the text is stored, so ShowFailure finds it when the message arrives.
    PostMessageA(dialog_, kMsgDownloadFailed, 0, 0);
  }
  void End(int32_t result) override {
    // The result travels as a control ID: End(1) arrives as a WM_COMMAND whose low word is 1, and
    // the procedure ends the dialog with it. Results 1 and 3 must stay distinct from the cancel
    // button's ID, 2.
    PostMessageA(dialog_, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(result), BN_CLICKED), 0);
  }

 private:
  // The caller must hold the mutex, since changePosted is shared with ShowChange.
  void PostChange() {
    if (shown_->changePosted) return;
    // If posting fails the flag stays false, so the next change tries again.
    shown_->changePosted = PostMessageA(dialog_, kMsgDownloadChanged, 0, 0) != FALSE;
  }
  HWND dialog_;
  std::shared_ptr<Shown> shown_;
};

// The one download of the one dialog: its job, what it shows, and the thread's end.
struct Running {
  std::shared_ptr<UpdateDownload> job;
  std::shared_ptr<Shown> shown;
  std::future<void> finished;
};
Running g_running;

// The job and the record are taken by value, so the thread keeps both alive however long it
// outlasts the dialog.
void UpdateDownloadThread(HWND dialog, std::shared_ptr<UpdateDownload> job,
                          std::shared_ptr<Shown> shown, std::promise<void> finished) {
  PostingSink sink(dialog, std::move(shown));
  job->Run(sink);
  // Releases the wait in Finish; by now Run has made its last call to the sink.
  finished.set_value();
}

void Start(HWND dialog, const UpdateDialogParam& param) {
  SetWindowTextA(dialog, param.caption.c_str());
  // The range matches the permille values the sink reports, so 1000 is a full bar.
  SendDlgItemMessageA(dialog, kUpdateProgressBar, PBM_SETRANGE, 0, MAKELPARAM(0, 1000));
  g_running.job = std::make_shared<UpdateDownload>(param.files);
  g_running.shown = std::make_shared<Shown>();
  std::promise<void> finished;
  g_running.finished = finished.get_future();
  // Detached because Finish may give up waiting; destroying a thread object that is still joinable
  // would terminate the program.
  std::thread(UpdateDownloadThread, dialog, g_running.job, g_running.shown, std::move(finished))
      .detach();
}

void ShowChange(HWND dialog) {
  std::string text;
  bool textChanged = false;
  int32_t permille = 0;
  {
    std::lock_guard hold(g_running.shown->mutex);
    text = g_running.shown->text;
    textChanged = std::exchange(g_running.shown->textChanged, false);
    permille = g_running.shown->permille;
    // Cleared under the same lock as the copy: a change made after this posts a new message, and
    // one made before it is already in the copy.
    g_running.shown->changePosted = false;
  }
  if (textChanged) SetDlgItemTextA(dialog, kUpdateProgressText, text.c_str());
  SendDlgItemMessageA(dialog, kUpdateProgressBar, PBM_SETPOS, static_cast<WPARAM>(permille), 0);
}

void ShowFailure(HWND dialog) {
  std::string failure;
  {
    std::lock_guard hold(g_running.shown->mutex);
    failure = g_running.shown->failure;
  }
  // The lock is released first, so the download thread is not blocked while the box is open.
  MessageBoxA(dialog, failure.c_str(), SjisText("エラー"), MB_OK | MB_ICONERROR);
  EndDialog(dialog, kDownloadStopped);
}

void AskToCancel(HWND dialog) {
  if (MessageBoxA(dialog, SjisText("アップデートを中断しますか？"), SjisText("確認"),
                  MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  MessageBoxA(dialog,
              SjisText("環境設定でアップデートのチェックを行わないようにすることが出来ます。"),
              SjisText("お知らせ"), MB_OK | MB_ICONINFORMATION);
  // Only sets the flag. The dialog stays open until the thread notices it and posts
  // kDownloadStopped.
  g_running.job->Cancel();
}

// A dialog closed while the download runs stops it; the thread is given ten seconds to end.
void Finish() {
  if (!g_running.job) return;
  g_running.job->Cancel();
  // Waiting without a limit could freeze the main thread on a stalled read. After a timeout the
  // thread goes on with its own references.
  if (g_running.finished.valid()) g_running.finished.wait_for(kThreadWait);
  g_running = Running{};
}

}  // namespace

void RegisterUpdateDialogTemplate() {
  // The static's initializer runs once, so repeated update checks do not register the template
  // again.
  static const bool registered = [] {
    RegisterDialogTemplate(UpdateLayout());
    return true;
  }();
  (void)registered;
}

INT_PTR UpdateDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // The parameter is needed only during this call: Start copies the file list into the job and
      // hands the caption to the window.
      Start(dialog, *reinterpret_cast<const UpdateDialogParam*>(lParam));
      return TRUE;
    case kMsgDownloadChanged: ShowChange(dialog); return TRUE;
    case kMsgDownloadFailed: ShowFailure(dialog); return TRUE;
    case WM_DESTROY: Finish(); return TRUE;
    case WM_COMMAND: break;
    default: return FALSE;
  }
  switch (LOWORD(wParam)) {
    case kDownloadDone:
    case kDownloadStopped: EndDialog(dialog, LOWORD(wParam)); return TRUE;
    case kUpdateCancel: AskToCancel(dialog); return TRUE;
    default: return FALSE;
  }
}

}  // namespace online

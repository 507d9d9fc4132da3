// The login test's worker and the hand-over of its result to the main thread. The worker touches
// nothing but its own record: a page closed meanwhile never hears from it, and a result that comes
// after the launcher ended reaches the login state through a window of its own.
#include "shell/launcher/launcher_login.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "platform/wininet/wininet.h"
#include "services/online.h"

namespace {

constexpr uint32_t kReplyLimit = 1024;
constexpr int kLoginCode = 100;

struct LoginResult {
  bool replied = false;
  int32_t code = -1;
  std::string message;
  std::vector<LoginValue> values;
};

// One test: the worker fills the result and says so; the main thread reads it once `done`.
struct LoginTask {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  LoginResult result;
  HWND page = nullptr;    // where the result is shown; main thread only
  HWND owner = nullptr;   // the launcher, which takes the result once the page is gone
  HWND target = nullptr;  // where the worker posts its news; under the mutex
  std::thread thread;
};

std::shared_ptr<LoginTask> LoginThread;  // main thread only

// Tests left running when the launcher ended, main thread only; their results come in through
// `window`, and the ones still running at exit are joined after the requests are cancelled.
struct StrayTests {
  std::vector<std::shared_ptr<LoginTask>> tasks;
  HWND window = nullptr;
  ~StrayTests() {
    InternetCancelRequests();
    for (auto& task : tasks) {
      if (task->thread.joinable()) task->thread.join();
    }
  }
};
StrayTests& Strays() {
  static StrayTests strays;
  return strays;
}

LoginResult AskLoginPage() {
  LoginResult result;
  std::string reply(kReplyLimit + 1, '\0');
  if (OnlineServices().ServerGet("../login.html", "", reply.data(), kReplyLimit) == 0)
    return result;
  result.replied = true;
  LoginReply parsed;
  result.code = OnlineServices().ParseLoginReply(reply.data(), std::strlen(reply.c_str()), parsed);
  result.message = parsed.message ? parsed.message : "";
  for (int32_t i = 0; i < parsed.count && i < kMaxLoginReplyPairs; ++i) {
    const LoginReplyPair& pair = parsed.pairs[static_cast<size_t>(i)];
    result.values.push_back({pair.key ? pair.key : "", pair.value ? pair.value : ""});
  }
  return result;
}

void RunLoginTest(std::shared_ptr<LoginTask> task) {
  LoginResult result = AskLoginPage();
  HWND target = nullptr;
  {
    std::lock_guard lock(task->mutex);
    task->result = std::move(result);
    task->done = true;
    target = task->target;
  }
  task->finished.notify_all();
  if (target) PostMessageA(target, kMsgLoginResult, 0, 0);
}

bool IsDone(LoginTask& task) {
  std::lock_guard lock(task.mutex);
  return task.done;
}

// A reply replaces the login values whatever its code; code 100 is a successful login.
void ApplyResult(const LoginResult& result) {
  if (!result.replied) return;
  LoginValues = result.values;
  if (result.code == kLoginCode) LoginSucceeded = true;
}

void TakeStrayResults() {
  std::erase_if(Strays().tasks, [](const std::shared_ptr<LoginTask>& task) {
    if (!IsDone(*task)) return false;
    task->thread.join();
    ApplyResult(task->result);
    return true;
  });
}

LRESULT StrayResultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kMsgLoginResult) return DefWindowProcA(window, message, wParam, lParam);
  TakeStrayResults();
  return 0;
}

// The window that takes in the results of tests nobody waits for any more; made on first use.
HWND StrayResultWindow() {
  StrayTests& strays = Strays();
  if (strays.window) return strays.window;
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = StrayResultProc;
  windowClass.lpszClassName = "LoginResult";
  RegisterClassExA(&windowClass);
  strays.window =
      CreateWindowExA(0, "LoginResult", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  return strays.window;
}

void SetTestButton(HWND page, bool running) {
  if (!page || !IsWindow(page)) return;
  SetDlgItemTextA(page, kIdLoginTest, SjisText(running ? "ログイン中です…" : "ログインテスト"));
  EnableWindow(GetDlgItem(page, kIdLoginTest), running ? FALSE : TRUE);
}

void ShowResult(HWND page, const LoginResult& result) {
  if (!result.replied) {
    MessageBoxA(page, LoginUnreachedText(), SjisText("エラー"), MB_OK);
    return;
  }
  const char* caption =
      result.code == kLoginCode ? SjisText("ログインに成功しました") : SjisText("エラー");
  MessageBoxA(page, result.message.c_str(), caption, MB_OK);
}

}  // namespace

const char* LoginUnreachedText() {
  return SjisText(
      "サーバーとの接続に失敗しました。\nネットワーク接続に異常がなければ\n"
      "しばらく間を空けてから試してみて下さい。");
}

bool LoginTestRunning() { return LoginThread != nullptr; }

bool LoginTestFinished() { return LoginThread && IsDone(*LoginThread); }

void StartLoginTest(HWND page, HWND owner) {
  if (LoginThread) return;
  auto task = std::make_shared<LoginTask>();
  task->page = page;
  task->owner = owner;
  task->target = page ? page : owner;
  LoginThread = task;
  SetTestButton(page, true);
  task->thread = std::thread(RunLoginTest, task);
}

bool WaitLoginTest(uint32_t milliseconds) {
  if (!LoginThread) return true;
  std::unique_lock lock(LoginThread->mutex);
  return LoginThread->finished.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                        [&] { return LoginThread->done; });
}

bool TakeLoginResult() {
  if (!LoginTestFinished()) return false;
  const std::shared_ptr<LoginTask> task = std::move(LoginThread);
  LoginThread = nullptr;
  task->thread.join();
  const LoginResult& result = task->result;
  ApplyResult(result);
  if (task->page && IsWindow(task->page)) {
    ShowResult(task->page, result);
    SetTestButton(task->page, false);
  }
  return result.replied;
}

void LoginPageClosing(HWND page) {
  if (!LoginThread || LoginThread->page != page) return;
  std::lock_guard lock(LoginThread->mutex);
  LoginThread->page = nullptr;
  LoginThread->target = LoginThread->owner;
}

void AbandonLoginTest() {
  if (!LoginThread) return;
  const HWND window = StrayResultWindow();
  bool running = false;
  {
    // Checked under the worker's lock: a worker finishing now posts to the new target, or is done.
    std::lock_guard lock(LoginThread->mutex);
    running = !LoginThread->done;
    if (running) {
      LoginThread->page = nullptr;
      LoginThread->target = window;
    }
  }
  if (!running) {
    TakeLoginResult();
    return;
  }
  Strays().tasks.push_back(std::move(LoginThread));
  LoginThread = nullptr;
}

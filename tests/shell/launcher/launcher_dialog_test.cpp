// The launcher and its settings page driven through their messages: every control writes its values
// at once, the account goes to the account store (never the settings store), and the login test
// runs against a loopback server, its result reaching the page through the queue.
#include "shell/launcher/launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/settings.h"
#include "core/settings_store.h"
#include "core/zblock.h"
#include "online/install_online.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/messages.h"
#include "platform/win32/time.h"
#include "platform/win32/window.h"
#include "platform/win32/window_icon.h"
#include "platform/wininet/wininet.h"
#include "services/shell.h"
#include "shell/launcher/account_store.h"
#include "shell/launcher/launch_settings.h"
#include "shell/launcher/launcher_display.h"
#include "shell/launcher/launcher_login.h"
#include "tests/online/loopback_server.h"
#include "tests/shell/launcher/fake_adapter.h"

namespace {

// Drives the settings page and the whole launcher with simulated clicks, edits and selections,
// then compares the stored values, the account file, the global settings and the recorded message
// boxes. LauncherTest resets that shared state before each test and runs a loopback server whose
// reply and delay come from SetLoginReply. A login result travels from a worker through the
// message queue, so a test has to pump messages before a page's login test can finish.
// LauncherStartTest adds runs of ShowLauncher, which return only when the dialog has ended.
int32_t Stored(const char* name) {
  // Left in place when nothing is read, so -99 means "not stored". It has to differ from real
  // values, and -1 would not: EvrMode is stored as -1.
  int32_t value = -99;
  RegReadValue("main", name, &value, sizeof value);
  return value;
}

void WriteText(const char* name, const std::string& value) {
  ASSERT_TRUE(RegWriteValue("main", name, REG_SZ, value.c_str(), 0));
}

// The null handle ties the value to no single session or request, so it outlasts the call. SetUp
// returns it to 5000 ms for the next test.
void SetReceiveTimeout(DWORD milliseconds) {
  InternetSetOptionA(nullptr, INTERNET_OPTION_RECEIVE_TIMEOUT, &milliseconds, sizeof(milliseconds));
}

// Runs our queue until the condition holds or five seconds pass.
bool PumpUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The condition is tested before any message is handled, so one that already holds leaves the
  // queue untouched.
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(5);
  }
  // Asked once more, so a condition met by the last messages before the deadline still counts.
  return done();
}

std::string AccountText() {
  const std::vector<uint8_t> blob = CurrentAccount();
  uint32_t size = 0;
  FileBlock plain = InflateBlock(blob.data(), static_cast<uint32_t>(blob.size()), &size);
  return plain ? std::string(reinterpret_cast<const char*>(plain.get()), size) : "<none>";
}

class LauncherTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Keeps the account in a file, which the tests can then examine with stat.
    setenv(kAccountStoreVariable, "file", 1);
    ForceHeadlessDialogs(true);
    InstallOnlineServices();
    ShellServices().CurrentAccount = CurrentAccount;  // as the program does
    RegisterLauncherTemplates();
  }
  void SetUp() override {
    fake = InstallFakeDirect3D();
    fake->modes = {{1024, 576, 60, D3DFMT_X8R8G8B8},
                   {1280, 720, 60, D3DFMT_X8R8G8B8},
                   {1920, 1080, 60, D3DFMT_X8R8G8B8}};
    // Values left by an earlier test would change what the page shows when it opens, and with it
    // what a click toggles to.
    for (const char* name : {"Fullscreen", "Vsync", "PadEnable", "ScreenWidth", "ScreenHeight",
                             "RefreshRate", "UserAccount"}) {
      RegDeleteMainValue(name);
    }
    // Replaces the global copy too, since tests change it directly, as the page reset test does
    // with ConnectNetwork.
    Settings = MainSettings();
    ClearStoredAccount();
    LoginSucceeded = false;
    LoginValues.clear();
    InternetAllowRequests();
    SetReceiveTimeout(5000);
    WriteText("InfoServer", server.Base());
    WriteText("InfoServerCAFile", LoopbackServer::TlsFiles().certificate);
    boxes.clear();
    SetLoginReply("100 ok\n");
    server.Page("/login.html", [this](const httplib::Request&, httplib::Response& reply) {
      std::string text;
      int delay = 0;
      {
        // The handler runs on the server's side while the test may set the next reply. Text and
        // delay are copied together under the lock, and the sleep comes after it is released, so a
        // slow reply does not block SetLoginReply.
        std::lock_guard lock(replyMutex);
        text = loginReply;
        delay = loginDelayMs;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      reply.set_content(text, "text/plain");
    });
    // No box is shown: each is recorded as "caption|text" and answered with the current value of
    // answer, which a test may change between clicks.
    SetMessageBoxHook([this](const char* text, const char* caption, UINT) {
      boxes.push_back(std::string(caption) + "|" + text);
      return answer;
    });
  }
  void TearDown() override {
    // A test left running by a failed expectation must not leak into the next one.
    if (LoginTestRunning() && WaitLoginTest(20000)) TakeLoginResult();
    // A test may have destroyed the page itself and left the handle set, hence the IsWindow check.
    if (page && IsWindow(page)) DestroyWindow(page);
    // The hook holds this fixture's address, so it has to go before the fixture does.
    SetMessageBoxHook(nullptr);
    SetDialogShownHook(nullptr);
    D3D_DestroyApplication();
  }

  void SetLoginReply(const std::string& text, int delayMs = 0) {
    std::lock_guard lock(replyMutex);
    loginReply = text;
    loginDelayMs = delayMs;
  }
  HWND OpenPage() {
    page = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kSettingsPageTemplate), nullptr,
                              SettingsPageProc, 0);
    return page;
  }
  HWND Item(int id) { return GetDlgItem(page, id); }
  // Needs an open page. Leaving the password box comes last, so both texts are in place when the
  // page hears of it.
  void StoreAccountAs(const std::string& user, const std::string& password) {
    UserEditText(Item(1366), user);
    UserEditText(Item(1367), password);
    UserLeaveEdit(Item(1367));
  }
  std::string Text(int id) {
    char text[256] = {};
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
  }

  LoopbackServer server{true};
  std::mutex replyMutex;
  std::string loginReply;
  int loginDelayMs = 0;
  FakeDirect3D* fake = nullptr;
  HWND page = nullptr;
  std::vector<std::string> boxes;
  int answer = IDYES;
};

TEST_F(LauncherTest, AnySwitchWritesEverySwitchAtOnceAndRefills) {
  OpenPage();
  ASSERT_NE(page, nullptr);
  // SetUp deleted Vsync, so the box opens unchecked and this click turns it on.
  UserClick(Item(kIdVsync));
  EXPECT_EQ(Stored("Vsync"), 1);
  for (const char* name :
       {"HWCursor", "ShaderEnable", "PadEnable", "WheelEnable", "Fullcolor", "PauseInactive"}) {
    EXPECT_EQ(Stored(name), 1) << name;
  }
  EXPECT_EQ(Stored("MovieSkip"), 0);
  EXPECT_EQ(Stored("EvrMode"), -1) << "no Vista flag without a system report";
  EXPECT_EQ(Stored("Fullscreen"), 0);
  // The interval is IMMEDIATE without Vsync and DEFAULT with it, so DEFAULT shows that the present
  // parameters were computed again after the click.
  EXPECT_EQ(PresentSettings.PresentationInterval, D3DPRESENT_INTERVAL_DEFAULT)
      << "the page was refilled";

  UserClick(Item(kIdPad));
  EXPECT_EQ(Stored("PadEnable"), 0);
  EXPECT_EQ(LaunchSettings.PadEnable, 0);
}

TEST_F(LauncherTest, ResolutionControlsWriteTheirValuesAtOnce) {
  OpenPage();
  // The desktop is 1920 x 1080, so the window list leaves that mode out and holds 1024 x 576 at
  // index 0 and 1280 x 720 at index 1.
  UserSelectItem(Item(kIdResolution), 1);  // 1280 x 720
  EXPECT_EQ(Stored("ScreenWidth"), 1280);
  EXPECT_EQ(Stored("ScreenHeight"), 720);
  EXPECT_EQ(Stored("RefreshRate"), 60);
  EXPECT_EQ(PresentSettings.BackBufferWidth, 1280u);

  UserClick(Item(1265));  // the desktop's mode in full screen
  EXPECT_EQ(Stored("Fullscreen"), 1);
  EXPECT_EQ(Stored("ScreenWidth"), 1920);
  EXPECT_EQ(Stored("Fullcolor"), 1);
  EXPECT_EQ(PresentSettings.Windowed, FALSE);

  // Back to a window: a size as large as the desktop becomes 1024 x 576.
  UserClick(Item(kIdFullscreen));
  EXPECT_EQ(Stored("Fullscreen"), 0);
  EXPECT_EQ(Stored("ScreenWidth"), 1024);
  EXPECT_EQ(Stored("ScreenHeight"), 576);

  UserClick(Item(1267));
  EXPECT_EQ(Stored("Fullscreen"), 0);
  // A stored refresh of 0 stands for the desktop's own rate.
  EXPECT_EQ(Stored("RefreshRate"), 0);
}

// 解像度を戻す resets the resolution and nothing else: after 最高品質 the game stays full screen, now
// at 1024 x 576 on the desktop's refresh; 標準的な設定にする is the button that returns to a window.
TEST_F(LauncherTest, ResetResolutionKeepsTheScreenMode) {
  OpenPage();
  UserClick(Item(1265));
  UserClick(Item(1266));
  EXPECT_EQ(Stored("Fullscreen"), 1);
  EXPECT_EQ(IsDlgButtonChecked(page, kIdFullscreen), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(Stored("ScreenWidth"), 1024);
  EXPECT_EQ(Stored("ScreenHeight"), 576);
  // Stored as 0, yet the list line and the present parameters below say 60: the 0 is resolved to
  // the desktop's rate when the settings are filled, and is not written back.
  EXPECT_EQ(Stored("RefreshRate"), 0);
  const LRESULT line = SendMessageA(Item(kIdResolution), CB_GETCURSEL, 0, 0);
  char text[64] = {};
  SendMessageA(Item(kIdResolution), CB_GETLBTEXT, static_cast<WPARAM>(line),
               reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "1024 x 576  60Hz  ");
  EXPECT_EQ(PresentSettings.Windowed, FALSE);
  EXPECT_EQ(PresentSettings.BackBufferWidth, 1024u);
  EXPECT_EQ(PresentSettings.BackBufferHeight, 576u);
  EXPECT_EQ(PresentSettings.FullScreen_RefreshRateInHz, 60u);
}

TEST_F(LauncherTest, AccountGoesToTheAccountStoreOnlyAndAnEmptyNameIsNoAccount) {
  OpenPage();
  // Set beforehand to show that storing an account withdraws an earlier successful login.
  LoginSucceeded = true;
  StoreAccountAs(SjisText("ユーザー"), "p&ss w");
  EXPECT_FALSE(LoginSucceeded);
  // Double-byte characters are escaped byte by byte: ザ is 83 55 and becomes %83%55, although 55
  // alone is the letter U. The & in the password becomes %26, so it cannot be taken for the
  // separator between the two pairs.
  EXPECT_EQ(AccountText(),
            std::string("username=%83%86%81%5B%83%55%81%5B&password=p%26ss%20w") + '\0');
  uint8_t raw[300];
  EXPECT_FALSE(RegReadValue("main", "UserAccount", raw, sizeof raw))
      << "never in the settings store";
  struct stat facts {};
  ASSERT_EQ(stat(AccountFilePath().c_str(), &facts), 0);
  // Only the owner may read or write the file.
  EXPECT_EQ(facts.st_mode & 0777, 0600u);

  // A new page shows the stored account decoded.
  DestroyWindow(page);
  OpenPage();
  EXPECT_EQ(Text(1366), SjisText("ユーザー"));
  EXPECT_EQ(Text(1367), "p&ss w");

  // A password without a name counts as no account, so the stored one is dropped and its file
  // removed, which makes the stat below fail.
  StoreAccountAs("", "secret");
  EXPECT_TRUE(CurrentAccount().empty());
  EXPECT_NE(stat(AccountFilePath().c_str(), &facts), 0);
}

// The boxes take the 79 bytes the server reads of each, never half a double-byte character.
TEST_F(LauncherTest, AccountBoxesTakeAtMost79Bytes) {
  OpenPage();
  // The password is 78 bytes plus a two-byte character, 80 in all. Cutting at 79 would split パ, so
  // it is dropped whole and 78 bytes remain.
  StoreAccountAs(std::string(100, 'u'), std::string(78, 'p') + SjisText("パ"));
  EXPECT_EQ(Text(1366), std::string(79, 'u'));
  EXPECT_EQ(Text(1367), std::string(78, 'p'));
  EXPECT_EQ(AccountText(),
            "username=" + std::string(79, 'u') + "&password=" + std::string(78, 'p') + '\0');
}

TEST_F(LauncherTest, ClearAsksAndEmptiesTheAccountAndBoxes) {
  OpenPage();
  StoreAccountAs("me", "pw");
  answer = IDNO;
  UserClick(Item(1420));
  EXPECT_FALSE(CurrentAccount().empty());
  answer = IDYES;
  UserClick(Item(1420));
  EXPECT_TRUE(CurrentAccount().empty());
  EXPECT_EQ(Text(1366), "");
  // Both clicks asked, including the one answered No.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0],
            std::string(SjisText("確認")) + "|" + SjisText("本当にクリアしても良いですか？"));
}

TEST_F(LauncherTest, NetworkBoxesWriteAndEnableTheAccountControls) {
  OpenPage();
  // The first click stores 0 and the second 1, so the page has to open with this box checked.
  UserClick(Item(1293));
  EXPECT_EQ(Stored("ConnectNetwork"), 0);
  for (int id : {1294, 1366, 1367, 1419, 1420}) EXPECT_FALSE(IsWindowEnabled(Item(id))) << id;
  UserClick(Item(1293));
  EXPECT_EQ(Stored("ConnectNetwork"), 1);
  EXPECT_TRUE(IsWindowEnabled(Item(1419)));
}

TEST_F(LauncherTest, PageResetRestoresDefaultsAndWritesWhatThePartNames) {
  // These three differ from the defaults, so the reset has something visible to undo.
  ASSERT_TRUE(RegWriteDword("main", "Vsync", 1));
  ASSERT_TRUE(RegWriteDword("main", "ConnectNetwork", 0));
  ASSERT_TRUE(RegWriteDword("main", "ScreenWidth", 1280));
  // SetUp has already loaded Settings, so the stored 0 alone would not reach it.
  Settings.ConnectNetwork = 0;
  OpenPage();
  answer = IDYES;
  UserClick(Item(1374));
  // Vsync is removed instead of being written as 0; the values checked below are written out.
  EXPECT_EQ(Stored("Vsync"), -99) << "deleted";
  EXPECT_EQ(Stored("ScreenWidth"), 1024);
  EXPECT_EQ(Stored("HWCursor"), 1);
  EXPECT_EQ(Stored("DrawMode"), 0);
  EXPECT_EQ(Stored("ConnectNetwork"), 1);
  EXPECT_EQ(IsDlgButtonChecked(page, kIdVsync), static_cast<UINT>(BST_UNCHECKED));
}

// The page's test: the worker's result comes back through the queue to the page.
TEST_F(LauncherTest, LoginTestFromThePageShowsItsResult) {
  struct Case {
    const char* name;
    std::string reply;  // empty: the silent server
    bool succeeded;
    std::string caption;
    std::string token;
  };
  // The last one answers later than the client waits.
  const Case cases[] = {
      {"success", "100 welcome back\ntoken=abc\n", true, SjisText("ログインに成功しました"), "abc"},
      {"refused", "201 wrong password\nToken=\n", false, SjisText("エラー"), ""},
      {"no message", "100 \ntoken=abc\n", true, SjisText("ログインに成功しました"), "abc"},
      {"a line without a pair", "100 ok\nnote\ntoken=abc\n", true,
       SjisText("ログインに成功しました"), "abc"},
      {"no answer", "", false, SjisText("エラー"), "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoginSucceeded = false;
    // The old token shows what a reply does to the values. The refusal's "Token=" empties it,
    // while the silent case leaves "old" because no reply was read.
    LoginValues = {{"token", "old"}};
    boxes.clear();
    // An empty reply in the table becomes an answer after 1500 ms against a client that waits 300
    // ms.
    SetLoginReply(c.reply.empty() ? "100 too late\n" : c.reply, c.reply.empty() ? 1500 : 0);
    SetReceiveTimeout(c.reply.empty() ? 300 : 5000);
    OpenPage();
    StoreAccountAs("me", "pw");
    UserClick(Item(kIdLoginTest));
    // Checked before any message is pumped, while the result cannot yet have reached the page.
    EXPECT_FALSE(IsWindowEnabled(Item(kIdLoginTest)));
    EXPECT_EQ(Text(kIdLoginTest), SjisText("ログイン中です…"));
    // The checks below count on this turning false only when the page has taken the result, not as
    // soon as the worker is done.
    ASSERT_TRUE(PumpUntil([&] { return !LoginTestRunning(); }));
    EXPECT_EQ(LoginSucceeded, c.succeeded);
    // Asked in capitals although the replies say "token" or "Token": the lookup ignores case.
    const char* token = GetServerValue("TOKEN");
    EXPECT_EQ(token ? token : "<none>", c.token);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, c.caption.size()), c.caption);
    EXPECT_TRUE(IsWindowEnabled(Item(kIdLoginTest)));
    EXPECT_EQ(Text(kIdLoginTest), SjisText("ログインテスト"));
    DestroyWindow(page);
  }
  SetReceiveTimeout(5000);
}

// A page closed while its test runs never hears of it; the launcher takes the result silently.
TEST_F(LauncherTest, ClosedPageIsNotWrittenByItsLateTest) {
  // The delay leaves time to destroy the page before the answer arrives.
  SetLoginReply("100 ok\n", 300);
  // A bare dialog plays the launcher's part: its procedure does nothing but take the login result.
  const DialogTemplate owner{9220, "owner", 100, 100, {}};
  const auto ownerProc = [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message == kMsgLoginResult) TakeLoginResult();
    return message == kMsgLoginResult;
  };
  const HWND launcher = CreateDialogIndirectParamA(nullptr, &owner, nullptr, ownerProc, 0);
  // The owner is passed both as parent window and as the page's creation parameter.
  page = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kSettingsPageTemplate), launcher,
                            SettingsPageProc, reinterpret_cast<LPARAM>(launcher));
  StoreAccountAs("me", "pw");
  UserClick(Item(kIdLoginTest));
  DestroyWindow(page);
  ASSERT_TRUE(PumpUntil([&] { return !LoginTestRunning(); }));
  EXPECT_TRUE(LoginSucceeded);
  EXPECT_TRUE(boxes.empty()) << "no page, no box";
  DestroyWindow(launcher);
}

// The whole launcher, headless: its start button is pressed once the packs are mounted.
class LauncherStartTest : public LauncherTest {
 protected:
  INT_PTR Run() { return ShowLauncher(); }
};

TEST_F(LauncherStartTest, TheLauncherAndItsPageShowTheProgramsIcon) {
  // Static, so that the hook can write them without capturing; they are cleared because statics
  // keep their values between runs.
  static LONG_PTR launcherIcon, pageIcon;
  launcherIcon = pageIcon = 0;
  SetDialogShownHook([](HWND dialog, int id) {
    // The hook is called with the shown dialog's template id, so others are passed over.
    if (id != kLauncherTemplate) return;
    launcherIcon = GetClassLongPtrA(dialog, GCLP_HICON);
    UserSelectTab(GetDlgItem(dialog, kIdLauncherTab), 1);
    // The icons have to be read here, while the windows exist; after Run returns only the saved
    // handles are left. The page is fetched after its tab has been chosen.
    pageIcon = GetClassLongPtrA(LauncherPage(), GCLP_HICON);
  });
  EXPECT_EQ(Run(), IDOK);
  EXPECT_EQ(IconResourceId(reinterpret_cast<HICON>(launcherIcon)), 197);
  EXPECT_EQ(IconResourceId(reinterpret_cast<HICON>(pageIcon)), 197);
}

TEST_F(LauncherStartTest, StartsWithoutLoginWhenNoAccountIsStored) {
  EXPECT_EQ(Run(), IDOK);
  // Without an account the start sends no request at all.
  EXPECT_EQ(server.Count(), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LauncherStartTest, StartChecksTheLoginAndAsksWhenItFails) {
  // The account is entered through a page that is closed again before the run, so the launcher
  // finds it in the account store.
  OpenPage();
  StoreAccountAs("me", "pw");
  DestroyWindow(page);
  page = nullptr;
  const std::string question = std::string(SjisText("エラー")) + "|" +
                               SjisText(
                                   "ログインに失敗しました。\nユーザー名とパスワードをご確認下さい"
                                   "。\nこのままゲームを起動しますか？");
  struct Case {
    const char* name;
    std::string reply;
    bool asked;
  };
  const Case cases[] = {{"accepted", "100 ok\n", false}, {"refused", "300 no\n", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    LoginSucceeded = false;
    SetLoginReply(c.reply);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(boxes.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(boxes[0], question);
    }
  }
  // "No" keeps the launcher open; with nobody there the headless run then cancels it.
  answer = IDNO;
  // The server still gives the last case's refusal, so the question comes up again, this time
  // answered No.
  EXPECT_EQ(Run(), IDCANCEL);
}

TEST_F(LauncherStartTest, ServerThatDoesNotAnswerInTimeLeadsToTheQuestion) {
  OpenPage();
  StoreAccountAs("me", "pw");
  DestroyWindow(page);
  page = nullptr;
  // The times have to stay in order: the launcher waits about 5000 ms, the answer comes at 5600 ms
  // and the client gives up at 8000 ms. A shorter receive timeout would end the request before its
  // late answer.
  SetLoginReply("100 late\ntoken=late\n", 5600);
  SetReceiveTimeout(8000);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run(), IDOK);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5000));
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(LoginSucceeded) << "not answered yet";
  // The answer that comes after the launcher ended still logs in, through the queue.
  ASSERT_TRUE(PumpUntil([] { return LoginSucceeded; }));
  EXPECT_STREQ(GetServerValue("token"), "late");
}

TEST_F(LauncherStartTest, PageTestStillRunningAfterASecondEndsTheLauncherWithoutASecondLogin) {
  OpenPage();
  StoreAccountAs("me", "pw");
  DestroyWindow(page);
  page = nullptr;
  // Must exceed the 2400 ms limit below, so that a launcher which waited for the answer would fail
  // the test.
  SetLoginReply("100 late\n", 2500);
  // Starts the page's login test as soon as the launcher appears, so it is already running when
  // the start button is pressed.
  SetDialogShownHook([](HWND dialog, int id) {
    if (id != kLauncherTemplate) return;
    UserSelectTab(GetDlgItem(dialog, kIdLauncherTab), 1);
    UserClick(GetDlgItem(LauncherPage(), kIdLoginTest));
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run(), IDOK);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2400));
  EXPECT_FALSE(LoginSucceeded);
  ASSERT_TRUE(PumpUntil([] { return LoginSucceeded; })) << "the page's test still logs in";
  EXPECT_TRUE(boxes.empty());
  // One request in all, the page's own: the start did not send another.
  EXPECT_EQ(server.Count(), 1);
}

}  // namespace

// The window disguise driven through the main window's messages: each look and its fallback, the
// silence and what comes back, the tray icon's clicks and menu, the editor in a window with its
// memo, the full-screen editor's own loop, and the close question while disguised.
#include "shell/disguise/window_disguise.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/log_testing.h"
#include "core/path_table.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "core/version.h"
#include "media/device/d3d_application.h"
#include "media/sound/music.h"
#include "media/sound/sound.h"
#include "platform/d3d9/null_device.h"
#include "platform/dsound/sound_device.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/accelerator_table.h"
#include "platform/win32/cursor.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/editor_window.h"
#include "platform/win32/messages.h"
#include "platform/win32/popup_menu.h"
#include "platform/win32/timers.h"
#include "platform/win32/tray_icon.h"
#include "platform/win32/virtual_keys.h"
#include "platform/win32/window.h"
#include "platform/win32/window_icon.h"
#include "shell/disguise/window_disguise_memo.h"
#include "shell/frame_loop.h"
#include "shell/launcher/launch_settings.h"
#include "shell/launcher/launcher_display.h"
#include "shell/window/accelerators.h"
#include "shell/window/main_window.h"
#include "tests/shell/main_queue_pump.h"
#include "tests/shell/runtime_folder.h"

namespace {

namespace fs = std::filesystem;

// Stands in for the music window: remembers what the disguise tells it.
std::vector<std::pair<UINT, WPARAM>> musicMessages;
// Keeps the message and its wParam and drops lParam, in order of arrival. The rest goes to the
// default procedure, which also lets the window be created.
LRESULT MusicSpy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MUSIC_VOLUME || msg == WM_MUSIC_PAUSE) musicMessages.emplace_back(msg, wParam);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

std::string Title(HWND hwnd) {
  char title[256] = {};
  GetTableWindowText(hwnd, title, sizeof title);
  return title;
}

// Reads the icon from the window class, the same slot SetUp fills with 197, so the number tells
// the game's own icon from a disguise's.
int IconOf(HWND hwnd) {
  return IconResourceId(reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCLP_HICON)));
}

// What the launcher's start does with the stored values: the device and its present parameters.
bool StartOnStoredSettings() {
  // The settings come first: SelectDevice takes its device type from the record this call fills.
  ReadLaunchSettings();
  D3DApplication& app = *TheD3DApplication;
  if (FAILED(app.SelectDevice(app.adapter, static_cast<D3DDEVTYPE>(LaunchSettings.DevType))))
    return false;
  FillDisplaySettings(nullptr);
  return true;
}

// One box as it stood when shown. The copies are taken before the button is pressed, so they
// outlive the dialog.
struct Question {
  int templateId;
  std::string text;
  std::string caption;
};

// Builds a main window with a null graphics device, a sound device and a spy in the music window's
// place, all set to known values. ExpectSilenced and ExpectRestored compare against those values,
// so a number changed in SetUp must change there too. Tests drive the disguise by queued messages,
// and the dialog hook answers its questions.
class DisguiseTest : public ::testing::Test {
 protected:
  // The order matters: the D3D application exists before StartOnStoredSettings dereferences it,
  // and the main window exists before the icon is set on its class and the sound is created on it.
  // A failed ASSERT skips the test body, but gtest still runs TearDown.
  void SetUp() override {
    ASSERT_FALSE(runtime.path().empty());
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    fs::remove(MemoDiskPath());

    ForceHeadlessDialogs(true);
    // The hook holds this fixture's address, so TearDown has to clear it before the object goes
    // away.
    SetDialogShownHook([this](HWND dialog, int templateId) { Answer(dialog, templateId); });
    ResetFrameLoopState();
    ResetNullDeviceStats();
    ResetMemoState();
    LaunchSettings = LaunchSettingsRecord{};
    Settings.PauseInactive = 1;
    // Type 1 is the editor look, in a window as in full screen. Tests that set no type of their
    // own get one of the two notepad disguises.
    Settings.WindowDisguiseType = 1;
    Settings.FullScreenDisguiseType = 1;
    accelerators = LoadMainAccelerators();
    ASSERT_EQ(D3D_CreateApplication(), 1);
    ASSERT_TRUE(StartOnStoredSettings());
    ASSERT_NE(CreateMainWindow(), nullptr);
    ASSERT_TRUE(SUCCEEDED(D3DApp::SetDevice(0, D3DDEVTYPE_HAL)));
    ApplyWindowStyle();
    SetClassLongPtrA(MainWindow, GCLP_HICON,
                     reinterpret_cast<LONG_PTR>(LoadIconA(nullptr, MAKEINTRESOURCEA(197))));

    IDirectSound8* device = nullptr;
    ASSERT_EQ(CreatePulledDirectSound8(&device), DS_OK);
    ASSERT_EQ(DirectSound::CreateOn(MainWindow, device), S_OK);
    // Neither full volume (0) nor silence (-10000), so a restore to the old value can be told from
    // a reset to either end.
    TheDirectSound->SetMasterVolume(-300);
    WNDCLASSEXA spy{};
    spy.cbSize = sizeof spy;
    spy.lpfnWndProc = MusicSpy;
    spy.lpszClassName = "MusicSpy";
    RegisterClassExA(&spy);
    MusicWindow =
        CreateWindowExA(0, "MusicSpy", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    // Volume and ceiling differ on purpose: the messages must carry 4000 while the ceiling goes
    // from 9000 to 0 and back, so mixing up the two would show.
    MusicCurrentVolume = 4000;
    MusicVolumeCeiling = 9000;
    // The list is shared by the whole program run, so entries from an earlier test would break the
    // exact comparisons.
    musicMessages.clear();
    // Handles what creating the windows left in the queue, so a test's first message meets a
    // settled window.
    Pump();
  }

  // Undoes SetUp from the disguise outwards. A disguise still on ends first, while the window,
  // music window and sound it changed exist. The hooks go next, since they may refer to the
  // fixture or to locals of a finished test body.
  void TearDown() override {
    if (TDISGUISE* disguise = ActiveDisguise()) disguise->End();
    SetDialogShownHook(nullptr);
    SetPopupMenuHook(nullptr);
    SetTrayIconHook(nullptr);
    DestroyWindow(MusicWindow);
    MusicWindow = nullptr;
    DirectSound::Destroy();
    // Null already when the test itself closed the game.
    if (MainWindow != nullptr) DestroyWindow(MainWindow);
    Pump();
    // Freed after the last Pump, which still hands the table to the queue.
    DestroyAcceleratorTable(accelerators);
    D3D_DestroyApplication();
    // Also removes the empty folder a test may have put in the file's place.
    fs::remove(MemoDiskPath());
  }

  // Presses the answer planned for the disguise's question and notes what it asked.
  void Answer(HWND dialog, int templateId) {
    char text[256] = {}, caption[256] = {};
    GetDlgItemTextA(dialog, kAskText, text, sizeof text);
    GetWindowTextA(dialog, caption, sizeof caption);
    questions.push_back({templateId, text, caption});
    // Reads the planned answer at this moment, so a test can change it between two questions.
    PressDlgButton(dialog, answer);
  }

  // Once set, the flag stays set for the rest of the test, so a quit met in an earlier pump is
  // still seen at the end.
  void Pump() {
    if (PumpMainQueue(accelerators)) sawQuit = true;
  }
  // Returns after the queue has been worked off, including a question the message raised and its
  // answer, so the caller can check results directly.
  void Post(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    PostMessageA(MainWindow, msg, wParam, lParam);
    Pump();
  }
  // Posted rather than sent, so the key passes through the pump that is given the accelerator
  // table. The first press puts the disguise on; the next one asks whether to take it off.
  void PressF1() {
    PostMessageA(MainWindow, WM_KEYDOWN, VK_F1, 0);
    Pump();
  }

  static std::string MemoDiskPath() {
    const char* path = BuildPath(PathKey::kUserFile, "memo.txt");
    return path != nullptr ? platform::ToDiskPath(path) : std::string();
  }
  // Binary mode keeps byte-order marks and lone line feeds as given. The temporary stream closes
  // at the end of the statement, so the bytes are on disk before F1 is pressed.
  static void WriteMemo(const std::string& bytes) {
    fs::create_directories(fs::path(MemoDiskPath()).parent_path());
    std::ofstream(MemoDiskPath(), std::ios::binary) << bytes;
  }
  // A missing file reads as an empty string. Binary mode leaves CR LF visible to the comparison.
  static std::string ReadMemo() {
    std::ifstream file(MemoDiskPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  // Compares the whole list, so the order counts and an extra message fails. Call it after the
  // first disguise of a test and before the restore.
  void ExpectSilenced() {
    EXPECT_EQ(TheDirectSound->masterVolume, -10000);
    EXPECT_EQ(MusicVolumeCeiling, 0);
    const std::vector<std::pair<UINT, WPARAM>> told{{WM_MUSIC_VOLUME, 4000}, {WM_MUSIC_PAUSE, 1}};
    EXPECT_EQ(musicMessages, told);
  }
  // The list holds the two messages of the silencing followed by the two of the return, so this
  // fits a test with a single disguise. The title has to be read before F1, as some looks change
  // it.
  void ExpectRestored(const std::string& title) {
    EXPECT_EQ(ActiveDisguise(), nullptr);
    EXPECT_EQ(Title(MainWindow), title);
    EXPECT_EQ(IconOf(MainWindow), 197);
    EXPECT_EQ(TheDirectSound->masterVolume, -300);
    EXPECT_EQ(MusicVolumeCeiling, 9000);
    const std::vector<std::pair<UINT, WPARAM>> told{
        {WM_MUSIC_VOLUME, 4000}, {WM_MUSIC_PAUSE, 1}, {WM_MUSIC_VOLUME, 4000}, {WM_MUSIC_PAUSE, 0}};
    EXPECT_EQ(musicMessages, told);
    EXPECT_EQ(LoopPaused, 0);
    EXPECT_TRUE(IsTableWindowVisible(MainWindow));
  }

  RuntimeFolder runtime;
  HACCEL accelerators = nullptr;
  bool sawQuit = false;
  int answer = IDYES;
  // Grows over the whole test and is not cleared between questions, so its size counts how often
  // the player was asked.
  std::vector<Question> questions;
};

TEST_F(DisguiseTest, BlackScreenSilencesAndOnlyAYesBringsEverythingBack) {
  Settings.WindowDisguiseType = 5;
  const std::string title = Title(MainWindow);
  PressF1();
  ASSERT_NE(dynamic_cast<TDISGUISE_BLACK*>(ActiveDisguise()), nullptr);
  EXPECT_EQ(Title(MainWindow), "");
  EXPECT_EQ(IconOf(MainWindow), kDisguiseIcon);
  ExpectSilenced();

  // The next frame pauses the loop: frames then come only on repaint, cleared to black and presented.
  const uint32_t presents = GetNullDeviceStats().presents;
  Post(WM_PAINT);
  EXPECT_EQ(LoopPaused, 1);
  EXPECT_EQ(GetNullDeviceStats().presents, presents + 1);
  // Opaque black.
  EXPECT_EQ(GetNullDeviceStats().lastClearColor, 0xFF000000u);

  answer = IDNO;
  PressF1();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, SjisText("戻しますか？"));
  EXPECT_EQ(questions[0].caption, "");  // the black screen's boxes take its empty title
  EXPECT_EQ(questions[0].templateId, kAskTemplateBand);
  EXPECT_NE(ActiveDisguise(), nullptr);
  EXPECT_EQ(LoopPaused, 1);

  answer = IDYES;
  PressF1();
  ExpectRestored(title);
}

TEST_F(DisguiseTest, TheSettingChoosesTheLookAndATrayWithoutDesktopFallsBackToBlack) {
  struct Case {
    int32_t type;
    bool trayTaken;
    bool black;
  };
  const Case cases[] = {
      {0, false, true}, {5, false, true}, {2, false, true}, {2, true, false}, {1, false, false}};
  // The preset answer Yes lets the second F1 of a round end the disguise, so the next case starts
  // from the plain window. Type 2 comes twice: refused by the tray it turns black, accepted it
  // does not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Settings.WindowDisguiseType = c.type;
    SetTrayIconHook([&](DWORD, const NOTIFYICONDATAA&) { return c.trayTaken ? TRUE : FALSE; });
    PressF1();
    ASSERT_NE(ActiveDisguise(), nullptr);
    EXPECT_EQ(dynamic_cast<TDISGUISE_BLACK*>(ActiveDisguise()) != nullptr, c.black);
    EXPECT_FALSE(IsTrayIconShown(MainWindow, 1) && c.black);
    // A refused tray icon leaves the window shown under the black screen.
    if (c.black) {
      EXPECT_TRUE(IsTableWindowVisible(MainWindow));
    }
    PressF1();
    EXPECT_EQ(ActiveDisguise(), nullptr);
    EXPECT_FALSE(IsTrayIconShown(MainWindow, 1));
  }
}

TEST_F(DisguiseTest, TrayIconHidesTheWindowAndItsClicksRestoreOrQuit) {
  Settings.WindowDisguiseType = 2;
  NOTIFYICONDATAA added{};
  SetTrayIconHook([&](DWORD message, const NOTIFYICONDATAA& data) {
    // Keeps the data of the adding call alone, so the later removal cannot overwrite what is
    // checked below.
    if (message == NIM_ADD) added = data;
    return TRUE;
  });
  const std::string title = Title(MainWindow);
  SetCursorPos(300, 200);
  PressF1();
  ASSERT_NE(dynamic_cast<TDISGUISE_HIDE*>(ActiveDisguise()), nullptr);
  EXPECT_FALSE(IsTableWindowVisible(MainWindow));
  EXPECT_EQ(Title(MainWindow), title);  // the tray look leaves the title alone
  EXPECT_EQ(added.cbSize, 504u);
  EXPECT_EQ(added.uID, 1u);
  EXPECT_EQ(added.uFlags, NIF_MESSAGE | NIF_ICON | NIF_TIP);
  EXPECT_EQ(added.uCallbackMessage, kMsgTrayCallback);
  EXPECT_EQ(IconResourceId(added.hIcon), kDisguiseIcon);
  EXPECT_STREQ(added.szTip, GetProductName());

  // The left click asks with the product name as caption; No keeps it hidden.
  answer = IDNO;
  // As the shell reports it: wParam is the icon's id, 1, and lParam the mouse message.
  Post(kMsgTrayCallback, 1, WM_LBUTTONUP);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].caption, GetProductName());
  EXPECT_FALSE(IsTableWindowVisible(MainWindow));

  // The menu's restore, answered Yes; the menu opens where the pointer is.
  answer = IDYES;
  // Stands in for the player's choice: the hook's return value is the command picked from the
  // menu.
  SetPopupMenuHook([](HMENU) { return UINT_PTR{kCmdTrayRestore}; });
  POINT pointer{};
  ASSERT_TRUE(GetCursorPos(&pointer));
  EXPECT_TRUE(pointer.x != 0 || pointer.y != 0) << "the pointer is away from the screen's corner";
  Post(kMsgTrayCallback, 1, WM_RBUTTONUP);
  EXPECT_EQ(LastMenuPoint().x, pointer.x);
  EXPECT_EQ(LastMenuPoint().y, pointer.y);
  // The refused question before this must have sent the music window nothing, or the list would be
  // longer than four.
  ExpectRestored(title);
  EXPECT_FALSE(IsTrayIconShown(MainWindow, 1));
}

TEST_F(DisguiseTest, TrayExitWhileHiddenAsksAndEndsTheGameWithoutShowingTheWindow) {
  Settings.WindowDisguiseType = 2;
  SetTrayIconHook([](DWORD, const NOTIFYICONDATAA&) { return TRUE; });
  SetPopupMenuHook([](HMENU) { return UINT_PTR{kCmdTrayQuit}; });
  PressF1();
  // MainWindow becomes null when the game closes, so the old handle is kept to ask about its icon
  // afterwards.
  const HWND window = MainWindow;

  answer = IDNO;
  Post(kMsgTrayCallback, 1, WM_RBUTTONUP);
  EXPECT_EQ(MainWindow, window);
  EXPECT_TRUE(IsTrayIconShown(window, 1));

  answer = IDYES;
  Post(kMsgTrayCallback, 1, WM_RBUTTONUP);
  // One question for each of the two menu choices: the Yes is not followed by a second question
  // from the game.
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[1].text, SjisText("終了しますか？"));
  EXPECT_EQ(MainWindow, nullptr);
  EXPECT_EQ(QuitFlag, 1);
  EXPECT_TRUE(sawQuit);
  EXPECT_FALSE(IsTrayIconShown(window, 1));
}

TEST_F(DisguiseTest, AFullScreenTrayKeepsTheWindowHiddenWhenDeactivated) {
  // SetUp leaves the window setting at the editor, so getting the tray look shows that full screen
  // reads its own setting.
  Settings.FullScreenDisguiseType = 2;
  SetTrayIconHook([](DWORD, const NOTIFYICONDATAA&) { return TRUE; });
  ASSERT_TRUE(SetScreenMode(1));
  PressF1();
  ASSERT_NE(dynamic_cast<TDISGUISE_HIDE*>(ActiveDisguise()), nullptr);
  // A wParam of 0 means the application is losing activation.
  Post(WM_ACTIVATEAPP, 0);
  EXPECT_FALSE(IsTableWindowVisible(MainWindow));
  EXPECT_EQ(LoopPaused, 1);
}

TEST_F(DisguiseTest, CloseWhileDisguisedAsksItsOwnQuestionAndClosesAtOnce) {
  Settings.WindowDisguiseType = 0;
  PressF1();
  answer = IDNO;
  Post(WM_CLOSE);
  EXPECT_NE(MainWindow, nullptr);
  EXPECT_EQ(questions.back().text, SjisText("終了しますか？"));

  RECT before{};
  // Taken before the close, since afterwards there is no window left to measure against the stored
  // rectangle.
  GetWindowRect(MainWindow, &before);
  answer = IDYES;
  Post(WM_COMMAND, MAKEWPARAM(kCmdExit, 1));  // Alt+F4

  EXPECT_EQ(MainWindow, nullptr);
  RECT saved{};
  ASSERT_TRUE(RegReadValue("main", "WindowRect", &saved, sizeof saved));
  EXPECT_EQ(saved.left, before.left);
  EXPECT_EQ(saved.top, before.top);
}

TEST_F(DisguiseTest, WindowEditorShowsTheMemoAndWritesItBackAsCp932WithCrLf) {
  // A UTF-8 mark, one three-byte character and a lone LF. The editor shows the character as the
  // CP932 bytes 82 A0, and the file is later written without the mark.
  WriteMemo("\xEF\xBB\xBF\xE3\x81\x82\nline");
  const std::string title = Title(MainWindow);
  const HMENU menu = GetMenu(MainWindow);
  PressF1();
  auto* editor = dynamic_cast<TDISGUISE_NOTEPAD_WINDOW*>(ActiveDisguise());
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(IsEditorWindow(editor->Editor()));
  EXPECT_EQ(GetEditorText(editor->Editor()), "\x82\xA0\nline");
  EXPECT_TRUE(EditorTextHasFocus(editor->Editor()));
  EXPECT_EQ(Title(MainWindow), SjisText("無題 - メモ帳"));
  EXPECT_EQ(IconOf(MainWindow), kEditorIcon);
  EXPECT_NE(GetMenu(MainWindow), menu);
  EXPECT_FALSE(IsTableWindowVisible(MainWindow));
  EXPECT_EQ(GdiModeActive, 1);
  ExpectSilenced();

  // F1 in the editor reaches the game window's command through the editor; No keeps it.
  SetEditorText(editor->Editor(), "\x82\xA0\nnew\rtext");
  answer = IDNO;
  PostMessageA(editor->Editor(), WM_KEYDOWN, VK_F1, 0);
  Pump();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].caption, SjisText("無題 - メモ帳"));
  EXPECT_EQ(ActiveDisguise(), editor);

  // The help menu's restore, answered Yes.
  answer = IDYES;
  // Kept because the disguise ends below, and its editor can then no longer be asked for the
  // handle.
  const HWND editorWindow = editor->Editor();
  SendMessageA(editorWindow, WM_COMMAND, MAKEWPARAM(kCmdDisguiseKey, 0), 0);
  Pump();
  EXPECT_FALSE(IsWindow(editorWindow));
  EXPECT_EQ(GetMenu(MainWindow), menu);
  EXPECT_EQ(GdiModeActive, 0);
  ExpectRestored(title);
  // The lone LF and the lone CR set in the editor have both become CR LF.
  EXPECT_EQ(ReadMemo(), "\x82\xA0\r\nnew\r\ntext");
}

TEST_F(DisguiseTest, AMemoThatCannotBeWrittenWaitsForTheNextEditor) {
  StartNewLogRun();
  fs::create_directories(MemoDiskPath());  // a folder where the file should be
  PressF1();
  auto* editor = dynamic_cast<TDISGUISE_NOTEPAD_WINDOW*>(ActiveDisguise());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(GetEditorText(editor->Editor()), "");
  SetEditorText(editor->Editor(), "kept");
  // The Yes ends the disguise even though the write fails; the text stays in the cache instead.
  PressF1();
  std::string cached;
  EXPECT_TRUE(MemoCached(&cached));
  EXPECT_EQ(cached, "kept");
  std::ifstream log(platform::ToDiskPath(BuildPath(PathKey::kUserFile, "corvalis_plus.log")));
  const std::string logText((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(logText.find("Error: TDISGUISE_NOTEPAD: The memo cannot be written."),
            std::string::npos);

  // Clears the way for writing. No file exists now, so the "kept" shown next can only come from
  // the cache.
  fs::remove(MemoDiskPath());
  PressF1();
  editor = dynamic_cast<TDISGUISE_NOTEPAD_WINDOW*>(ActiveDisguise());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(GetEditorText(editor->Editor()), "kept");
  PressF1();
  // The successful write empties the cache, and the text is now on disk.
  EXPECT_FALSE(MemoCached(nullptr));
  EXPECT_EQ(ReadMemo(), "kept");
}

// The full-screen editor runs its own loop inside F1: a timer acts as the player meanwhile.
class FullScreenEditorTest : public DisguiseTest {
 protected:
  // A timer callback gets no pointer to the fixture, so what it needs and finds lies in static
  // members. It kills its timer first to act once, though the loop goes on. Without a full-screen
  // editor it leaves seen null, which the tests check before they trust the other values.
  static void OnTick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto* disguise = dynamic_cast<TDISGUISE_NOTEPAD_FULLSCREEN*>(ActiveDisguise());
    if (disguise == nullptr) return;
    seen = disguise;
    editorText = GetEditorText(disguise->Editor());
    windowHidden = !IsTableWindowVisible(MainWindow);
    if (action) action(disguise->Editor());
  }
  // The timer is set before F1 because PressF1 does not return until the editor's loop has ended.
  // Clearing seen keeps an earlier test's pointer from passing as this one's.
  void RunEditor(std::function<void(HWND)> act) {
    action = std::move(act);
    seen = nullptr;
    SetTimer(nullptr, 0, 10, OnTick);
    PressF1();
  }
  static inline std::function<void(HWND)> action;
  // Serves as a mark that the callback met the editor. The disguise has ended by the time a test
  // looks, so compare it with null and do not dereference it.
  static inline TDISGUISE* seen = nullptr;
  static inline std::string editorText;
  static inline bool windowHidden = false;
};

TEST_F(FullScreenEditorTest, F1InItsLoopAsksFromTheEditorAndEndsTheDisguise) {
  WriteMemo("memo");
  ASSERT_TRUE(SetScreenMode(1));
  const std::string title = Title(MainWindow);
  answer = IDYES;
  RunEditor([](HWND editor) { PostMessageA(editor, WM_KEYDOWN, VK_F1, 0); });
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(editorText, "memo");
  EXPECT_TRUE(windowHidden);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, SjisText("戻しますか？"));
  // The full-screen editor's caption is the bare program name, without the "untitled" part the
  // windowed one has.
  EXPECT_EQ(questions[0].caption, SjisText("メモ帳"));
  EXPECT_EQ(GdiModeActive, 0);
  ExpectRestored(title);
}

TEST_F(FullScreenEditorTest, ClosingItAnsweredYesEndsTheGameWithoutTheGamesQuestion) {
  ASSERT_TRUE(SetScreenMode(1));
  answer = IDYES;
  RunEditor([](HWND editor) { PostMessageA(editor, WM_CLOSE, 0, 0); });
  ASSERT_NE(seen, nullptr);
  // Exactly one question: the editor's Yes also covers the closing of the game window.
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, SjisText("終了しますか？"));
  EXPECT_EQ(ActiveDisguise(), nullptr);
  Pump();
  EXPECT_EQ(MainWindow, nullptr);
  EXPECT_EQ(QuitFlag, 1);
}

TEST_F(FullScreenEditorTest, AQuitRequestDuringItsLoopReachesTheProgramsLoop) {
  ASSERT_TRUE(SetScreenMode(1));
  // The quit message is taken out by the editor's inner loop. It has to be passed on for the pump
  // inside PressF1 to see it and set sawQuit.
  RunEditor([](HWND) { PostQuitMessage(3); });
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(ActiveDisguise(), nullptr);
  EXPECT_TRUE(sawQuit);
}

}  // namespace

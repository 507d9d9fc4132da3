// The fake editor looks: inside window mode (the editor stands where the game's window was, with
// its menu) and in full screen (its own window and loop for the whole of one F1).
#include <vector>

#include "media/device/d3d_application.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/accelerator_table.h"
#include "platform/win32/dialog.h"
#include "platform/win32/editor_window.h"
#include "platform/win32/messages.h"
#include "platform/win32/popup_menu.h"
#include "platform/win32/virtual_keys.h"
#include "platform/win32/window.h"
#include "platform/win32/window_icon.h"
#include "shell/disguise/window_disguise.h"
#include "shell/disguise/window_disguise_memo.h"
#include "shell/frame_loop.h"
#include "shell/window/accelerators.h"
#include "shell/window/main_window.h"

namespace {

// Puts a text editor window in the game window's place, in two ways. Both looks open it through
// `OpenEditor`, which passes the object along so that the window procedure can find it; WM_CREATE
// then loads the memo and WM_DESTROY saves it. The windowed look lives on under the program's own
// message loop and passes commands to the main window. The full-screen look runs a loop inside
// `Run`, handles its commands itself, and is gone when `Run` returns.
const char* EditorTitle() { return SjisText("無題 - メモ帳"); }

// Menu 241: what the editor's menu bar shows.
std::vector<EditorMenu> EditorMenuBar() {
  // A heading without items carries `kCmdNothing`, an id that neither editor procedure acts on.
  return {
      {SjisText("ファイル(&F)"), 0, {{SjisText("終了(&X)"), kCmdExit}}},
      {SjisText("編集(&E)"), kCmdNothing, {}},
      {SjisText("書式(&O)"), kCmdNothing, {}},
      {SjisText("表示(&V)"), kCmdNothing, {}},
      {SjisText("ヘルプ(&H)"), 0, {{SjisText("元に戻す(&R)\tF1"), kCmdDisguiseKey}}},
  };
}

// The same menu as the main window's menu handle while the editor stands in for it.
HMENU EditorMenuHandle() {
  // The list comes out flat: the items of the first and last headings stand in for the headings,
  // giving five entries. The caller owns the handle, and the windowed look's destructor destroys
  // it.
  const HMENU menu = CreatePopupMenu();
  for (const EditorMenu& entry : EditorMenuBar()) {
    if (entry.items.empty()) AppendMenuA(menu, MF_STRING, entry.id, entry.text.c_str());
    for (const EditorMenuItem& item : entry.items)
      AppendMenuA(menu, MF_STRING, item.id, item.text.c_str());
  }
  return menu;
}

HICON EditorIcon() { return LoadIconA(InstanceHandle, MAKEINTRESOURCEA(kEditorIcon)); }

template <typename T>
T* OwnerOf(HWND editor, UINT msg, LPARAM lParam) {
  // The first message that carries the object. Earlier ones find empty user data, get null and go
  // to `DefWindowProcA`. The pointer was stored as `TDISGUISE_NOTEPAD` and is read back as `T`,
  // which relies on the classes' single inheritance.
  if (msg == WM_CREATE) {
    void* self = reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams;
    SetWindowLongPtrA(editor, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    return static_cast<T*>(self);
  }
  return reinterpret_cast<T*>(GetWindowLongPtrA(editor, GWLP_USERDATA));
}

void ClearSelection(HWND editor) {
  SetEditorSelection(editor, -1, -1);
  ScrollEditorCaret(editor);
}

// Where the main window stands, for an editor that takes its place.
RECT MainRect() {
  RECT rect{};
  GetWindowRect(MainWindow, &rect);
  return rect;
}

// The end of the full-screen editor's life, whether its window came or not.
struct LoopEnd {
  TDISGUISE* disguise;
  // Leaves the mode that `Run` took, then ends the disguise, then shows the game window, so title,
  // icon and sound are back before the window appears. The pointer is only compared, never
  // followed, because the disguise may have ended already.
  ~LoopEnd() {
    SetGdiMode(0);
    if (ActiveDisguise() == disguise) ActiveDisguise()->End();
    if (MainWindow == nullptr) return;
    ShowTableWindow(MainWindow, SW_SHOW);
    SetForegroundWindow(MainWindow);
  }
};

}  // namespace

// --- TDISGUISE_NOTEPAD -----------------------------------------------------------------------

TDISGUISE_NOTEPAD::TDISGUISE_NOTEPAD() : TDISGUISE(kEditorIcon, EditorTitle()) {}

bool TDISGUISE_NOTEPAD::OpenEditor(const RECT& rect, WNDPROC proc) {
  EditorWindowParams params;
  params.title = EditorTitle();
  params.rect = rect;
  params.owner = MainWindow;
  params.menu = EditorMenuBar();
  params.proc = proc;
  params.param = this;
  // WM_CREATE is handled inside this call, so `editor_` is already set when the text gets the
  // focus below.
  if (CreateEditorWindow(params) == nullptr) return false;
  // Hidden only once the editor exists; a failed creation leaves the game window on screen.
  ShowTableWindow(MainWindow, SW_HIDE);
  FocusEditorText(editor_);
  return true;
}

bool TDISGUISE_NOTEPAD::AskFromEditor(const char* text, HWND, const char* caption, HICON icon,
                                      bool appWindow, bool disableMain) {
  // The owner passed in is ignored. With no living editor this is null, and `DisguiseAsk` then
  // uses the main window.
  const HWND owner = editor_ != nullptr && IsWindow(editor_) ? editor_ : nullptr;
  // A modal box disables only its owner, here the editor, so the main window has to be switched
  // off separately.
  if (disableMain) EnableWindow(MainWindow, FALSE);
  const bool no = DisguiseAsk(this, icon, text, owner, caption, appWindow) == IDNO;
  if (disableMain) EnableWindow(MainWindow, TRUE);
  return no;
}

void TDISGUISE_NOTEPAD::PrepareEditor(HWND editor) {
  editor_ = editor;
  LoadMemo(editor);
  // Posted, not sent, so the selection is cleared after creation and the first focus are over.
  PostMessageA(editor, kMsgEditorReady, 0, 0);
}

// The flag keeps the two `SetGdiMode` calls paired. WM_DESTROY and the destructor both call
// `LeaveGdiMode`, and the second call does nothing.
void TDISGUISE_NOTEPAD::TakeGdiMode() {
  if (gdiModeTaken_) return;
  SetGdiMode(1);
  gdiModeTaken_ = true;
}

void TDISGUISE_NOTEPAD::LeaveGdiMode() {
  if (!gdiModeTaken_) return;
  SetGdiMode(0);
  gdiModeTaken_ = false;
}

// --- TDISGUISE_NOTEPAD_WINDOW ----------------------------------------------------------------

TDISGUISE_NOTEPAD_WINDOW::TDISGUISE_NOTEPAD_WINDOW() = default;

bool TDISGUISE_NOTEPAD_WINDOW::Create() {
  if (ActiveDisguise() != nullptr || IsFullScreen()) return false;
  std::unique_ptr<TDISGUISE_NOTEPAD_WINDOW> disguise(new TDISGUISE_NOTEPAD_WINDOW);
  // Must come before `MakeEditor`, whose WM_CREATE loads the memo.
  ForgetMemoLoaded();
  // On failure `menuWindow_` and `menu_` are still null, so the destructor leaves the menus alone
  // and undoes only the rest.
  if (!disguise->MakeEditor()) return false;
  disguise->menuWindow_ = MainWindow;
  disguise->savedMenu_ = GetMenu(MainWindow);
  disguise->menu_ = EditorMenuHandle();
  SetMenu(MainWindow, disguise->menu_);
  SetActiveDisguise(std::move(disguise));
  return true;
}

// The editor takes the game window's place on the desktop: its frame where the window's frame
// was, its inside as large as the game's picture, and the game window hidden under it.
bool TDISGUISE_NOTEPAD_WINDOW::MakeEditor() {
  RECT client{};
  GetClientRect(MainWindow, &client);
  // Example: a window at (100, 50) with a 640 x 480 picture gives the editor the rectangle 100,
  // 50, 740, 530.
  const RECT outer = MainRect();
  return OpenEditor(
      RECT{outer.left, outer.top, outer.left + client.right, outer.top + client.bottom},
      EditorProc);
}

LRESULT TDISGUISE_NOTEPAD_WINDOW::EditorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = OwnerOf<TDISGUISE_NOTEPAD_WINDOW>(hwnd, msg, lParam);
  if (self == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE:
      self->PrepareEditor(hwnd);
      self->TakeGdiMode();
      return 0;
    case WM_COMMAND: {
      // The exit, F1 and restore commands (from the menu or the keys) belong to the game window.
      const WORD id = LOWORD(wParam);
      // Posted, so this message is finished before the main window can end the disguise and
      // destroy the editor.
      if (id == kCmdExit || id == kCmdDisguise || id == kCmdDisguiseKey)
        PostMessageA(MainWindow, WM_COMMAND, wParam, 0);
      return 0;
    }
    // The editor is not destroyed here; it stays open until the disguise itself ends.
    case WM_CLOSE:
      PostMessageA(MainWindow, WM_CLOSE, 0,
                   0);  // the game window's close box, where the disguise decides
      return 0;
    // The hidden game window follows the drag, so it comes back where the editor was left. Only
    // its position changes.
    case WM_MOVING: {
      const auto* rect = reinterpret_cast<const RECT*>(lParam);
      if (rect != nullptr)
        SetWindowPos(MainWindow, HWND_TOP, rect->left, rect->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      return 0;
    }
    case kMsgEditorReady: ClearSelection(hwnd); return 0;
    // The text control still exists at this point, so its text can still be read.
    case WM_DESTROY:
      SaveMemo(hwnd);
      self->LeaveGdiMode();
      return 0;
    default: return 0;
  }
}

TDISGUISE_NOTEPAD_WINDOW::~TDISGUISE_NOTEPAD_WINDOW() {
  if (menuWindow_ != nullptr) SetMenu(menuWindow_, savedMenu_);
  if (menu_ != nullptr) DestroyMenu(menu_);
  // Sends WM_DESTROY at once to this object, which is still whole enough to save the memo and
  // leave the mode.
  if (editor_ != nullptr && IsWindow(editor_)) DestroyWindow(editor_);
  LeaveGdiMode();
  if (MainWindow == nullptr) return;
  ShowTableWindow(MainWindow, SW_SHOW);
  SetForegroundWindow(MainWindow);
}

bool TDISGUISE_NOTEPAD_WINDOW::AskRestore(HWND owner, const char* caption, HICON icon,
                                          bool appWindow) {
  const bool no = AskFromEditor(SjisText("戻しますか？"), owner, caption, icon, appWindow, false);
  // The box took the focus, so typing returns to the text whichever answer was given.
  FocusEditorText(editor_);
  return no;
}

bool TDISGUISE_NOTEPAD_WINDOW::AskQuit(HWND owner, const char* caption, HICON icon,
                                       bool appWindow) {
  const bool no = AskFromEditor(SjisText("終了しますか？"), owner, caption, icon, appWindow, false);
  FocusEditorText(editor_);
  return no;
}

// Nothing is presented while the editor stands in for the hidden game window.
bool TDISGUISE_NOTEPAD_WINDOW::BeforePresent() { return false; }

// --- TDISGUISE_NOTEPAD_FULLSCREEN ------------------------------------------------------------

TDISGUISE_NOTEPAD_FULLSCREEN::TDISGUISE_NOTEPAD_FULLSCREEN() = default;

bool TDISGUISE_NOTEPAD_FULLSCREEN::Run() {
  if (ActiveDisguise() != nullptr || !IsFullScreen()) return false;
  auto* disguise = new TDISGUISE_NOTEPAD_FULLSCREEN;
  // Installed before the editor opens, unlike the windowed look, so this object answers as the
  // active disguise throughout. The holder owns it; the raw pointer is only borrowed.
  SetActiveDisguise(std::unique_ptr<TDISGUISE>(disguise));
  SetGdiMode(1);
  // Declared after the mode is taken, so its destructor runs on the way out whether or not the
  // editor opened.
  LoopEnd end{disguise};
  ForgetMemoLoaded();
  if (disguise->MakeEditor()) disguise->RunLoop();
  return true;
}

bool TDISGUISE_NOTEPAD_FULLSCREEN::MakeEditor() {
  // Kept because WM_MOVING holds the editor to this rectangle in full screen.
  mainRect_ = MainRect();
  return OpenEditor(mainRect_, EditorProc);
}

void TDISGUISE_NOTEPAD_FULLSCREEN::RunLoop() {
  const ACCEL restoreKey{FVIRTKEY | FNOINVERT, VK_F1, kCmdDisguise};
  const HACCEL accelerators = CreateAcceleratorTableA(&restoreKey, 1);
  MSG msg{};
  // Starts as TRUE so that a loop that never fetches a message is not mistaken for a quit request
  // below.
  BOOL got = TRUE;
  // `ended_` is tested first: once the editor is destroyed, waiting for one more message could
  // block. `GetMessageA` gives 0 for WM_QUIT and -1 for an error, and both stop the loop.
  while (!ended_ && (got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
    if (TranslateAcceleratorA(editor_, accelerators, &msg) != 0) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  DestroyAcceleratorTable(accelerators);
  // The quit request belongs to the program's own loop, which would otherwise wait forever.
  if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
}

LRESULT TDISGUISE_NOTEPAD_FULLSCREEN::EditorProc(HWND hwnd, UINT msg, WPARAM wParam,
                                                 LPARAM lParam) {
  auto* self = OwnerOf<TDISGUISE_NOTEPAD_FULLSCREEN>(hwnd, msg, lParam);
  return self != nullptr ? self->OnEditorMessage(hwnd, msg, wParam, lParam)
                         : DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT TDISGUISE_NOTEPAD_FULLSCREEN::OnEditorMessage(HWND hwnd, UINT msg, WPARAM wParam,
                                                      LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      // The icon belongs to the window class, so the previous one is kept and restored in
      // WM_DESTROY.
      savedEditorIcon_ =
          SetClassLongPtrA(hwnd, GCLP_HICON, reinterpret_cast<LONG_PTR>(EditorIcon()));
      PrepareEditor(hwnd);
      return 0;
    case WM_MOVING: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (rect == nullptr) return 0;
      // Overwriting the drag rectangle pins the editor in place in full screen. In windowed mode
      // the hidden game window follows it instead.
      if (!PresentSettings.Windowed) {
        *rect = mainRect_;
      } else {
        SetWindowPos(MainWindow, HWND_TOP, rect->left, rect->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      }
      return 0;
    }
    case WM_COMMAND: {
      const WORD id = LOWORD(wParam);
      if (id == IDCANCEL || id == kCmdExit) {
        SendMessageA(hwnd, WM_CLOSE, 0, 0);
      } else if (id == kCmdDisguise || id == kCmdDisguiseKey) {
        // True means No. On Yes, destroying the window sets `ended_`, `RunLoop` stops, and
        // `LoopEnd` restores the game.
        if (!AskRestore(hwnd, SjisText("メモ帳"), EditorIcon(), false)) DestroyWindow(hwnd);
      }
      return 0;
    }
    case WM_CLOSE:
      if (!AskQuit(hwnd, SjisText("メモ帳"), EditorIcon(), false)) {
        // Posted before the editor goes. Destroying the editor stops this loop, so the message
        // stays queued for the program's own loop.
        PostMessageA(MainWindow, kMsgClose, 0, 0);
        DestroyWindow(hwnd);
      }
      return 0;
    case kMsgEditorReady: ClearSelection(hwnd); return 0;
    case WM_DESTROY:
      SaveMemo(hwnd);
      SetClassLongPtrA(hwnd, GCLP_HICON, savedEditorIcon_);
      // Cleared so that neither the destructor nor `MessageHook` uses the dying window, while
      // `ended_` releases `RunLoop`.
      editor_ = nullptr;
      ended_ = true;
      return 0;
    default: return 0;
  }
}

TDISGUISE_NOTEPAD_FULLSCREEN::~TDISGUISE_NOTEPAD_FULLSCREEN() {
  // Matters only when the disguise ends with its editor still open; normally WM_DESTROY has
  // already cleared the handle.
  if (editor_ != nullptr && IsWindow(editor_)) DestroyWindow(editor_);
}

bool TDISGUISE_NOTEPAD_FULLSCREEN::AskRestore(HWND owner, const char* caption, HICON icon,
                                              bool appWindow) {
  return AskFromEditor(SjisText("戻しますか？"), owner, caption, icon, appWindow, true);
}

bool TDISGUISE_NOTEPAD_FULLSCREEN::AskQuit(HWND owner, const char* caption, HICON icon,
                                           bool appWindow) {
  return AskFromEditor(SjisText("終了しますか？"), owner, caption, icon, appWindow, true);
}

// The game window stays hidden under the editor when it loses the focus to it.
int TDISGUISE_NOTEPAD_FULLSCREEN::InactiveShowCommand(int) { return SW_HIDE; }

LRESULT TDISGUISE_NOTEPAD_FULLSCREEN::MessageHook(HWND, UINT msg, WPARAM wParam, LPARAM) {
  // Without a living editor there is nothing to protect, so the main window handles its messages
  // as usual.
  if (editor_ == nullptr || !IsWindow(editor_)) return 1;
  // When the main window is activated, the focus goes to the editor's text and the main window
  // does not see the message.
  if (msg == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
    FocusEditorText(editor_);
    return 0;
  }
  // Only the return to the program is swallowed; with `wParam` 0, when the program loses
  // activation, the message passes on.
  if (msg == WM_ACTIVATEAPP && wParam != 0) return 0;
  return 1;
}

// The disguise's base (silence, title and icon swapped and restored), the black screen, the tray
// icon look, `ToggleDisguise` and the active disguise.
#include "shell/disguise/window_disguise.h"

#include <cstring>

#include "core/settings.h"
#include "core/version.h"
#include "media/device/d3d_application.h"
#include "media/sound/music.h"
#include "media/sound/sound.h"
#include "platform/d3d9/d3d9.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/cursor.h"
#include "platform/win32/dialog_template.h"
#include "platform/win32/messages.h"
#include "platform/win32/popup_menu.h"
#include "platform/win32/tray_icon.h"
#include "platform/win32/window.h"
#include "platform/win32/window_icon.h"
#include "shell/frame_loop.h"
#include "shell/window/accelerators.h"
#include "shell/window/main_window.h"

namespace {

// Hides the game behind another look when the disguise command arrives, and brings it back on the
// next one if the player confirms. A disguise works by existing: the base constructor saves and
// swaps sound, title and icon, the subclass adds its own effect, and the destructors put
// everything back, subclass first. One holder owns the active object, while a raw pointer marks
// the one still being built, so either can answer for the main window through the virtual hooks. A
// disguise must be treated as deleted once `End` has been called on it.
constexpr LONG kSilence = -10000;
constexpr DWORD kNotifyDataSize = 504;
constexpr UINT kTrayIconId = 1;
constexpr size_t kTipLimit = 127;
constexpr int kTitleLimit = 1024;

std::unique_ptr<TDISGUISE>& ActiveHolder() {
  // Left alive at exit: a disguise still active then is past caring about its restoration.
  static auto* holder = new std::unique_ptr<TDISGUISE>;
  return *holder;
}

// Does not own the object. The base constructor sets it, and it returns to null when the object is
// installed or destroyed, or when `ConstructionEnd` leaves scope.
TDISGUISE* underConstruction = nullptr;
// Tray messages handled now: one arriving meanwhile (from a nested loop) passes on.
int trayNesting = 0;

HICON IconResource(int id) { return LoadIconA(InstanceHandle, MAKEINTRESOURCEA(id)); }

// The creation of a look is over, whether it worked or not.
struct ConstructionEnd {
  ~ConstructionEnd() { underConstruction = nullptr; }
};

}  // namespace

TDISGUISE* ActiveDisguise() { return ActiveHolder().get(); }
TDISGUISE* DisguiseUnderConstruction() { return underConstruction; }
void SetActiveDisguise(std::unique_ptr<TDISGUISE> disguise) {
  if (disguise.get() == underConstruction) underConstruction = nullptr;
  // Assigning over a disguise would delete the old one here, so each look first checks that none
  // is active.
  ActiveHolder() = std::move(disguise);
}

// --- TDISGUISE -------------------------------------------------------------------------------

TDISGUISE::TDISGUISE(int iconId, const char* title) {
  underConstruction = this;
  masterVolume_ = TheDirectSound != nullptr ? TheDirectSound->masterVolume : 0;
  musicCeiling_ = MusicVolumeCeiling;
  // A null title leaves `titleWindow_` and `caption_` unset: the destructor then skips the title,
  // and `DisguiseAsk` falls back to the product name.
  if (title != nullptr) {
    caption_ = title;
    char saved[kTitleLimit] = {};
    GetTableWindowText(MainWindow, saved, sizeof saved);
    titleWindow_ = MainWindow;
    savedTitle_ = saved;
    SetTableWindowText(MainWindow, title);
  }
  iconWindow_ = MainWindow;
  savedIcon_ = SetClassLongPtrA(
      MainWindow, GCLP_HICON,
      reinterpret_cast<LONG_PTR>(IconResource(iconId != 0 ? iconId : kDisguiseIcon)));
  if (TheDirectSound != nullptr) TheDirectSound->SetMasterVolume(kSilence);
  // Changing the ceiling sends nothing by itself, so the unchanged current volume is sent again
  // afterwards. The destructor keeps the same order.
  MusicVolumeCeiling = 0;
  SendMessageA(MusicWindow, WM_MUSIC_VOLUME, static_cast<WPARAM>(MusicCurrentVolume.load()), 0);
  SendMessageA(MusicWindow, WM_MUSIC_PAUSE, 1, 0);
}

TDISGUISE::~TDISGUISE() {
  if (underConstruction == this) underConstruction = nullptr;
  MusicVolumeCeiling = musicCeiling_;
  SendMessageA(MusicWindow, WM_MUSIC_VOLUME, static_cast<WPARAM>(MusicCurrentVolume.load()), 0);
  if (TheDirectSound != nullptr) TheDirectSound->SetMasterVolume(masterVolume_);
  SendMessageA(MusicWindow, WM_MUSIC_PAUSE, 0, 0);
  SetClassLongPtrA(iconWindow_, GCLP_HICON, savedIcon_);
  if (titleWindow_ != nullptr) SetTableWindowText(titleWindow_, savedTitle_.c_str());
}

// `reset` empties the holder before it runs the destructor, so `ActiveDisguise` already returns
// null while the windows are being restored.
bool TDISGUISE::End() {
  // Nothing of this object may be touched once the holder lets it go.
  if (ActiveHolder().get() == this) ActiveHolder().reset();
  return true;
}

// True means the player stays disguised. A question that could not be shown also counts as No.
bool TDISGUISE::AskRestore(HWND owner, const char* caption, HICON icon, bool appWindow) {
  return DisguiseAsk(this, icon, SjisText("戻しますか？"), owner, caption, appWindow) == IDNO;
}

bool TDISGUISE::AskQuit(HWND owner, const char* caption, HICON icon, bool appWindow) {
  return DisguiseAsk(this, icon, SjisText("終了しますか？"), owner, caption, appWindow) == IDNO;
}

int TDISGUISE::InactiveShowCommand(int command) { return command; }

// Paints the whole target opaque black over the finished frame and lets it be presented. Only the
// target flag is set, so the depth and stencil values are ignored.
bool TDISGUISE::BeforePresent() {
  if (TheD3DApplication != nullptr && TheD3DApplication->device != nullptr) {
    TheD3DApplication->device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  }
  return true;
}

LRESULT TDISGUISE::MessageHook(HWND, UINT, WPARAM, LPARAM) { return 1; }

// --- TDISGUISE_BLACK -------------------------------------------------------------------------

TDISGUISE_BLACK::TDISGUISE_BLACK() : TDISGUISE(kDisguiseIcon, "") {}

bool TDISGUISE_BLACK::Create() {
  if (ActiveDisguise() != nullptr) return false;
  ConstructionEnd end;
  // The constructor is private, so `make_unique` could not reach it.
  SetActiveDisguise(std::unique_ptr<TDISGUISE>(new TDISGUISE_BLACK));
  return true;
}

// --- TDISGUISE_HIDE --------------------------------------------------------------------------

TDISGUISE_HIDE::TDISGUISE_HIDE() : TDISGUISE(kDisguiseIcon, nullptr) {}

bool TDISGUISE_HIDE::Create() {
  if (ActiveDisguise() != nullptr) return false;
  // Declared before `disguise`, so it is destroyed after it: on failure the object still counts as
  // under construction while its destructor shows the window.
  ConstructionEnd end;
  std::unique_ptr<TDISGUISE_HIDE> disguise(new TDISGUISE_HIDE);
  if (!disguise->AddIcon()) return false;  // its destruction shows the window again
  SetActiveDisguise(std::move(disguise));
  return true;
}

bool TDISGUISE_HIDE::AddIcon() {
  ShowTableWindow(MainWindow, SW_HIDE);
  NOTIFYICONDATAA data{};
  data.cbSize = kNotifyDataSize;
  data.hWnd = MainWindow;
  data.uID = kTrayIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kMsgTrayCallback;
  data.hIcon = IconResource(kDisguiseIcon);
  // Copies at most 127 characters into the zeroed structure, so a longer name still ends in a
  // zero.
  std::strncpy(data.szTip, GetProductName(), kTipLimit);
  iconShown_ = Shell_NotifyIconA(NIM_ADD, &data) != FALSE;
  return iconShown_;
}

// The window and id pair must match the one in `AddIcon`. After `TrayQuit` this runs a second time
// from the destructor, where deleting a missing icon merely fails.
void TDISGUISE_HIDE::RemoveIcon() {
  NOTIFYICONDATAA data{};
  data.cbSize = kNotifyDataSize;
  data.hWnd = MainWindow;
  data.uID = kTrayIconId;
  Shell_NotifyIconA(NIM_DELETE, &data);
  iconShown_ = false;
}

TDISGUISE_HIDE::~TDISGUISE_HIDE() {
  if (showAgain_ && MainWindow != nullptr) {
    // SW_SHOW would leave a minimised window minimised, so that case needs SW_RESTORE.
    ShowTableWindow(MainWindow, IsIconic(MainWindow) ? SW_RESTORE : SW_SHOW);
  }
  RemoveIcon();
}

int TDISGUISE_HIDE::InactiveShowCommand(int) { return SW_HIDE; }

LRESULT TDISGUISE_HIDE::MessageHook(HWND, UINT msg, WPARAM, LPARAM lParam) {
  if (msg != kMsgTrayCallback || trayNesting != 0) return 1;
  // What follows may end this disguise: nothing of it is touched afterwards.
  ++trayNesting;
  if (lParam == WM_LBUTTONUP) {
    SendMessageA(MainWindow, WM_COMMAND, kCmdDisguise, 0);
  } else if (lParam == WM_RBUTTONUP) {
    TrayMenu();
  }
  --trayNesting;
  return 0;
}

void TDISGUISE_HIDE::TrayMenu() {
  // Without the foreground, a tray menu does not close when the player clicks elsewhere.
  if (!IsFullScreen()) SetForegroundWindow(MainWindow);
  const HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, kCmdTrayRestore, SjisText("元に戻す(&R)"));
  AppendMenuA(menu, MF_STRING, kCmdTrayQuit, SjisText("終了(&X)"));
  POINT pointer{};
  GetCursorPos(&pointer);
  // TPM_RETURNCMD hands back the chosen id, or 0 when the menu is dismissed, and no command
  // message is sent.
  const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, pointer.x,
                                    pointer.y, 0, MainWindow, nullptr);
  DestroyMenu(menu);
  // This can delete the object. The next line then tests only the local `chosen`, which cannot
  // match both ids.
  if (chosen == kCmdTrayRestore) SendMessageA(MainWindow, WM_COMMAND, kCmdDisguise, 0);
  if (chosen == kCmdTrayQuit) TrayQuit();
}

void TDISGUISE_HIDE::TrayQuit() {
  if (IsTableWindowVisible(MainWindow)) {
    PostMessageA(MainWindow, WM_CLOSE, 0, 0);
    RemoveIcon();
    return;
  }
  if (DisguiseAsk(this, nullptr, SjisText("終了しますか？"), nullptr, nullptr, false) == IDNO)
    return;
  // After a Yes the window must not reappear while the program closes. The message is posted, so
  // this method finishes first.
  showAgain_ = false;
  PostMessageA(MainWindow, kMsgClose, 0, 0);
  RemoveIcon();
}

// --- ToggleDisguise --------------------------------------------------------------------------

bool ToggleDisguise() {
  if (TDISGUISE* active = ActiveDisguise()) {
    if (active->AskRestore(nullptr, nullptr, nullptr, false)) return false;
    return active->End();
  }
  const bool fullScreen = IsFullScreen();
  const int32_t look = fullScreen ? Settings.FullScreenDisguiseType : Settings.WindowDisguiseType;
  // `Run` returns only after the whole editor session is over, and this case has no fallback.
  if (look == 1 && fullScreen) return TDISGUISE_NOTEPAD_FULLSCREEN::Run();
  if (look == 1 && TDISGUISE_NOTEPAD_WINDOW::Create()) return true;
  if (look == 2 && TDISGUISE_HIDE::Create()) return true;
  // Reached for values other than 1 and 2, and when the chosen look could not be made: with look 2
  // and a refused tray icon, the player gets the black screen.
  return TDISGUISE_BLACK::Create();
}

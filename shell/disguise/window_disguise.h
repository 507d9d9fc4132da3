// The window disguise: the boss key's four looks (black screen, tray icon, the fake editor inside
// the window and the full-screen one with its own loop), the sound they silence, their questions,
// and the one disguise that is active at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/win32/types.h"

inline constexpr UINT kMsgTrayCallback =
    0x40B;  // the tray icon's clicks (lParam: the mouse message)
inline constexpr UINT kMsgEditorReady =
    0x40F;  // the editor's text box: selection off, caret in view
inline constexpr int kDisguiseIcon = 237;
inline constexpr int kEditorIcon = 243;
inline constexpr int kAskText = 1360;
inline constexpr int kAskTemplatePlain = 238;
inline constexpr int kAskTemplateBand = 239;
inline constexpr WORD kCmdTrayRestore = 41006;
inline constexpr WORD kCmdTrayQuit = 41007;
inline constexpr WORD kCmdNothing = 65535;

// The root of the disguise classes: nothing but the deleting destructor.
class _TDISGUISE {
 public:
  virtual ~_TDISGUISE() = default;
};

// A disguise: on creation it silences the game and swaps the main window's title and icon; its
// destruction brings them back.
class TDISGUISE : public _TDISGUISE {
 public:
  ~TDISGUISE() override;
  TDISGUISE(const TDISGUISE&) = delete;
  TDISGUISE& operator=(const TDISGUISE&) = delete;

  // Deletes the active disguise (this one) and clears the active pointer; true.
  virtual bool End();
  // "戻しますか？" and "終了しますか？": true when the answer is No.
  virtual bool AskRestore(HWND owner, const char* caption, HICON icon, bool appWindow);
  virtual bool AskQuit(HWND owner, const char* caption, HICON icon, bool appWindow);
  // The show command for the window the game minimises when it is deactivated in full screen.
  virtual int InactiveShowCommand(int command);
  // Before a frame is presented: whether to present it.
  virtual bool BeforePresent();
  // Sees every message of the main window first: 0 when it consumed it.
  virtual LRESULT MessageHook(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  // The caption of its boxes: none takes the product name.
  const std::optional<std::string>& Caption() const { return caption_; }

 protected:
  // icon 0 is 237; a null title leaves the main window's title alone.
  TDISGUISE(int iconId, const char* title);

 private:
  int32_t masterVolume_ = 0;
  int32_t musicCeiling_ = 0;
  std::optional<std::string> caption_;
  HWND titleWindow_ = nullptr;
  std::string savedTitle_;
  HWND iconWindow_ = nullptr;
  LONG_PTR savedIcon_ = 0;
};

class TDISGUISE_BLACK : public TDISGUISE {
 public:
  // Only when no disguise is active; it becomes the active one.
  static bool Create();

 private:
  TDISGUISE_BLACK();
};

class TDISGUISE_HIDE : public TDISGUISE {
 public:
  static bool Create();
  ~TDISGUISE_HIDE() override;
  int InactiveShowCommand(int command) override;
  LRESULT MessageHook(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  TDISGUISE_HIDE();
  bool AddIcon();
  void RemoveIcon();
  void TrayMenu();
  void TrayQuit();
  bool iconShown_ = false;
  bool showAgain_ = true;
};

// The state of the fake editor shared by both looks.
class TDISGUISE_NOTEPAD : public TDISGUISE {
 public:
  HWND Editor() const { return editor_; }

 protected:
  TDISGUISE_NOTEPAD();
  // Both looks ask from the editor; `disableMain` keeps the main window off meanwhile.
  bool AskFromEditor(const char* text, HWND owner, const char* caption, HICON icon, bool appWindow,
                     bool disableMain);
  // Opens the editor over the rectangle, its messages going to `proc`, and hides the main window.
  bool OpenEditor(const RECT& rect, WNDPROC proc);
  // The shared part of the editor's creation, once its window exists.
  void PrepareEditor(HWND editor);
  void TakeGdiMode();
  void LeaveGdiMode();

  HWND editor_ = nullptr;
  bool gdiModeTaken_ = false;
};

class TDISGUISE_NOTEPAD_WINDOW : public TDISGUISE_NOTEPAD {
 public:
  static bool Create();
  ~TDISGUISE_NOTEPAD_WINDOW() override;
  bool AskRestore(HWND owner, const char* caption, HICON icon, bool appWindow) override;
  bool AskQuit(HWND owner, const char* caption, HICON icon, bool appWindow) override;
  bool BeforePresent() override;

 private:
  TDISGUISE_NOTEPAD_WINDOW();
  bool MakeEditor();
  static LRESULT EditorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  HWND menuWindow_ = nullptr;
  HMENU savedMenu_ = nullptr;
  HMENU menu_ = nullptr;
};

class TDISGUISE_NOTEPAD_FULLSCREEN : public TDISGUISE_NOTEPAD {
 public:
  // The whole life of the look: made, its loop run until the editor ends, and gone again.
  static bool Run();
  ~TDISGUISE_NOTEPAD_FULLSCREEN() override;
  bool AskRestore(HWND owner, const char* caption, HICON icon, bool appWindow) override;
  bool AskQuit(HWND owner, const char* caption, HICON icon, bool appWindow) override;
  int InactiveShowCommand(int command) override;
  LRESULT MessageHook(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  TDISGUISE_NOTEPAD_FULLSCREEN();
  bool MakeEditor();
  void RunLoop();
  static LRESULT EditorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnEditorMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  bool ended_ = false;
  RECT mainRect_{};
  LONG_PTR savedEditorIcon_ = 0;
};

// The handler of command 41001 (and of 41014 while disguised): shows the look the settings choose,
// or asks and ends the active one. True when the state changed.
bool ToggleDisguise();

// The fake Yes/No box; missing arguments take the defaults. Returns IDYES or IDNO.
int DisguiseAsk(const TDISGUISE* disguise, HICON icon, const char* text, HWND owner,
                const char* caption, bool appWindow);

// The active disguise, and the one whose creation is under way (it answers the show command
// while it hides or shows windows); null when there is none.
TDISGUISE* ActiveDisguise();
TDISGUISE* DisguiseUnderConstruction();
// Installs a made disguise as the active one.
void SetActiveDisguise(std::unique_ptr<TDISGUISE> disguise);

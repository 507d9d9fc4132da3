// The menu layer: the process "SystemMenu" that shows the game's top-level menus (the system menu,
// message boxes, the slot menus) over a dimmed still picture of the frame it opened on. It lives
// exactly as long as some menu of it lives; every open menu stands on one global open-menu stack,
// and each menu with a hook gets the layer's frame ticks and window messages, newest first.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/process.h"
#include "menu2/appearance.h"
#include "menu2/menu2.h"
#include "platform/win32/types.h"
#include "saveload/menu_layer_background.h"
#include "saveload/menu_layer_scene.h"

// Sent to the handlers once a frame: wParam 0, lParam the address of the step in seconds (double).
inline constexpr UINT kMenuFrameTick = 0x450;
// Posted to the main window by the system menu after a screen-mode command.
inline constexpr UINT kMenuScreenModeChanged = 0x455;
// Posted to the main window when a platform message box has been answered.
inline constexpr UINT kMenuSystemBoxAnswered = 0x456;

// A handler of the hook list: false consumes the message, so no older handler sees it.
using menu_handler_t = std::function<bool(HWND, UINT, WPARAM, LPARAM)>;

class toplevel_t : public CProcess, public std::enable_shared_from_this<toplevel_t> {
 public:
  // Captures the screen, hides and dims what lies below and blocks the older widgets.
  toplevel_t();
  // Puts everything back on what still lives and leaves the process stack.
  ~toplevel_t() override;

  // Sends the frame tick to the handlers; true lets the process below update in this frame.
  int32_t Update(double step) override;
  // The background picture; the menus are widgets and draw themselves.
  int32_t Draw() override;
  // Non-zero unless a handler consumed the message.
  LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  // The process stack does not own the layer: its release takes it off the stack, nothing more.
  void OnRelease() override;

  // The handlers in ascending key order (newest first), empty ones skipped, until one returns false.
  bool dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  // The interface picture of the name, loaded at the first request and held while the layer
  // stands (null when it is missing, which is not looked for again): a screen opened once more, or
  // turned to its other kind through its mode tabs, decodes none of its pictures again.
  menu2::UiImage picture(const std::string& name);

  int32_t next_hook_key = 0;
  std::map<int32_t, menu_handler_t> hooks;
  menu_background_t background;  // none when the capture failed

 private:
  hidden_scene_t scene_;
  std::shared_ptr<menu2::CMenu2> inputBlocker_;
  std::map<std::string, menu2::UiImage> pictures_;
};

// Unregisters its handler (empties it) when destroyed, while the layer lives.
class menu_hook_t {
 public:
  menu_hook_t() = default;
  menu_hook_t(std::weak_ptr<toplevel_t> layer, int32_t key);
  ~menu_hook_t();
  menu_hook_t(menu_hook_t&& other) noexcept;
  menu_hook_t& operator=(menu_hook_t&& other) noexcept;

  int32_t key() const { return key_; }

 private:
  void reset();

  std::weak_ptr<toplevel_t> layer_;
  int32_t key_ = 0;  // 0: nothing registered
};

// The live layer, or a new one.
std::shared_ptr<toplevel_t> get_menu_layer();
// The live layer, or null.
std::shared_ptr<toplevel_t> live_menu_layer();
// Stores the handler under the next key (-1, -2, ...); key 0 and nothing stored for an ended layer
// or an empty handler.
menu_hook_t register_menu_hook(const std::shared_ptr<toplevel_t>& layer, menu_handler_t handler);

// The base of every menu of the layer: it holds the layer and its own `CMenu2`, alone in a new
// topmost widget group, whose select callback reaches `on_select`.
class toplevel_menu_t : public std::enable_shared_from_this<toplevel_menu_t> {
 public:
  explicit toplevel_menu_t(bool closable);
  virtual ~toplevel_menu_t();
  toplevel_menu_t(const toplevel_menu_t&) = delete;
  toplevel_menu_t& operator=(const toplevel_menu_t&) = delete;

  // Takes the menu off the open-menu stack; false when it was not on it. The menu (and with it the
  // layer) may be destroyed inside.
  virtual bool close(bool reason);
  // A decide (with the chosen cell, or null) or a cancel of the menu.
  virtual void on_select(menu2::CMenu2& menu, bool decided, const menu2::GridT* cell) = 0;

  const bool closable;  // closed by `close_menus`
  std::shared_ptr<toplevel_t> layer;
  std::shared_ptr<menu2::CMenu2> menu;
  bool close_reason = false;

 private:
  // What the select callback reaches; emptied when the menu object goes.
  std::shared_ptr<toplevel_menu_t*> selectTarget_;
};

// A menu with a handler in the layer's hook list.
class toplevel_menu_ex : public toplevel_menu_t {
 public:
  explicit toplevel_menu_ex(bool closable);

  // False consumes the message.
  virtual bool on_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;

  menu_hook_t hook;
};

// Every open menu in order of opening (front = first opened).
std::deque<std::shared_ptr<toplevel_menu_t>>& open_menus();

// Closes the first closable menu until none is left; true when one was closed.
bool close_menus(bool reason);
// Closes the first menu (reason true) until the stack is empty.
void close_all_menus();
bool is_closable_menu_open();

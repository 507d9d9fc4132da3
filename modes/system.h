// `orvane::system::system_t`: the base of every game mode (the battle, every dialog): a process with
// its own render context and input, a fade layer, dimming under child screens, script labels and
// tasks, an end request whose result goes to a script variable, and speed requests.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/process.h"
#include "media/graphic/graphic_system.h"
#include "media/input/input_state.h"
#include "modes/debug_draw_registry.h"
#include "modes/fade_layer.h"
#include "modes/speed_requests.h"
#include "platform/win32/types.h"

namespace orvane::system {

// The process name, kept for log lines and for finding modes among `live_systems`.
class system_log_t {
 public:
  explicit system_log_t(const char* name)
      : log_name_(std::make_shared<const std::string>(name ? name : "")) {}
  const std::string& log_name() const { return *log_name_; }

 private:
  std::shared_ptr<const std::string> log_name_;
};

struct window_message_t {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

// A label of the mode's script module, with what sets its arguments just before it is called (the
// battle's "BtlArg" variables; dialogs pass none). Each label carries its own, so two labels queued
// in one step never overwrite each other's arguments.
struct script_label_t {
  script_label_t(std::string name_, std::function<void()> set_arguments_ = {})
      : name(std::move(name_)), set_arguments(std::move(set_arguments_)) {}
  script_label_t(const char* name_) : name(name_) {}  // NOLINT: a plain label converts

  std::string name;
  std::function<void()> set_arguments;
};

struct script_request_t {
  bool pending = false;  // a label was called and "Script" raised
  bool hold = false;     // set while a derived mode waits for the script; cleared by the update
  int32_t countdown = 0;
  std::string module;  // the script module whose labels are called
  std::deque<script_label_t> labels;
  std::deque<std::function<bool()>> tasks;  // one-shot; false ends the update that ran it
};

// The cursor shape that asks for the system arrow.
inline constexpr int32_t kSystemArrowShape = 6;

class system_t : public CProcess, public system_log_t {
 public:
  // `module` empty or null: the module of the top script frame now.
  system_t(const char* name, const char* result_variable, const char* module);
  ~system_t() override;

  // The process's own operations: `update` (Update), `draw` (Draw), `on_window_message` (WndProc)
  // and `on_release` (OnRelease, which the base leaves empty).
  int32_t Update(double dt) override;
  int32_t Draw() override;
  LRESULT WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

  virtual void set_active(bool value) { active = value; }
  virtual void set_shown(bool value) { shown = value; }
  virtual void reset_input() { input.reset(true); }
  virtual void on_dim_changed() {}
  // True: not consumed.
  virtual bool handle_message(const window_message_t& message) { return true; }
  // False stops the update.
  virtual bool update_mode(double step) { return true; }
  virtual void debug_update(double dt, bool debug_draw_on) {}
  virtual void draw_scene() {}
  // The base draws the fade quad here when the fade mode asks for it.
  virtual void draw_layer();
  // 0 clear to 1 fully dimmed.
  virtual void on_dim(float amount) {}
  virtual bool may_run(bool* flag);
  virtual bool may_advance();
  virtual double scale_time(double dt, bool fast) { return fast ? dt * 5.0 : dt; }

  // Takes this mode's one count in `mode_busy_count` (giving back a count it holds first).
  void count_busy();
  void release_busy();
  bool busy_counted() const { return busy_counted_; }

  // The first mode whose log name is "battle", and deleting it (false when there is none).
  static std::deque<system_t*>::iterator find_live_battle();
  static bool destroy_live_battle();
  // The display's refresh rate in Hz, and whether the logic runs in fixed steps; both cached until
  // the windowed state changes.
  static uint32_t get_refresh_rate();
  static bool uses_fixed_step();

  // The developer display. The mode reads its typed words each update (`check_typed_words`), draws
  // its 3D list inside the scene pass (`draw_3d`) and its overlay list after the frame
  // (`draw_overlays`); the registry's own file decides what those draw.
  debug_draw_registry_t debug_draws;
  fade_layer_t fade;
  speed_request_registry_t speed_requests;
  // Objects the render context makes for this mode; released with it.
  std::vector<std::shared_ptr<void>> objects;
  orvane::graphic::system_t graphic;
  std::shared_ptr<orvane::graphic::system_t> graphic_handle;  // its deleter does nothing
  orvane::input::system_t input;
  std::shared_ptr<orvane::input::system_t> input_handle;  // its deleter does nothing
  const int32_t instance_id;
  bool end_request = false;
  int32_t result = 0;
  std::string result_variable;
  bool first_frame = true;       // the first update advances by 1/60 s
  double blank_countdown = 0.0;  // seconds; while above 0 the mode only clears the screen
  int32_t clear_flags = 3;       // colour and depth
  int32_t cursor_shape = 1;
  int32_t applied_cursor_shape = 1;
  bool running = false;
  double current_step = 0.0;  // 0 outside an update
  int32_t child_count = 0;    // while above 0 the mode is dimmed, neither runs nor advances
  bool dimmed = false;
  bool dim_hook_active = false;
  script_request_t script_requests;

 private:
  bool is_top() const;
  bool call_next_label();
  bool run_tasks();
  void update_dimming();
  void apply_cursor_shape();
  void finish_by_end_request();
  void draw_frame();
  void feed_dim_hook();

  bool busy_counted_ = false;
};

// Every live game mode, oldest first.
std::deque<system_t*>& live_systems();
// While not 0 the scenario does not run the script.
extern int32_t mode_busy_count;

}  // namespace orvane::system

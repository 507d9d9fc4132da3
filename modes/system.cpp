// The game-mode process: construction and destruction, the frame step, the frame drawing and the
// window-message hook.
#include "modes/system.h"

#include <limits>

#include "core/settings.h"
#include "core/shell_state.h"
#include "media/device/d3d_application.h"
#include "media/device/device_helpers.h"
#include "media/device/virtual_screen.h"
#include "media/graphic/blend_presets.h"
#include "media/graphic/render_guards.h"
#include "media/input/input.h"
#include "platform/win32/window.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "services/battle_units.h"
#include "services/scenario.h"
#include "services/shell.h"

namespace orvane::system {

namespace {

int32_t instance_counter = 0;

constexpr double kFirstFrameStep = 1.0 / 60.0;
constexpr uint8_t kLeftControl = 0x1D;
constexpr uint8_t kRightControl = 0x9D;

bool control_held() {
  const DIApplication* input = TheDIApplication;
  if (input == nullptr) return false;
  return ((input->keys[kLeftControl] | input->keys[kRightControl]) & 0x80) != 0;
}

std::string module_or_current(const char* module) {
  if (module != nullptr && *module != '\0') return module;
  const char* current = GetCurrentScriptName();
  return current != nullptr ? current : "";
}

// The amount handed to `on_dim` for darkness level 1: 0 when clear, 1 at the dimmed level 0.5.
float dim_amount(float level) { return (1.0f - level) * 2.0f; }

// The screen record is brought up to date each time a mode starts, before its render context
// takes the letterbox from it.
void* with_screen_updated(void* owner) {
  orvane::graphic::screen().update();
  return owner;
}

// Clears `current_step` on every way out of the update's second half.
class step_scope_t {
 public:
  explicit step_scope_t(double& step) : step_(step) {}
  ~step_scope_t() { step_ = 0.0; }
  step_scope_t(const step_scope_t&) = delete;
  step_scope_t& operator=(const step_scope_t&) = delete;

 private:
  double& step_;
};

}  // namespace

system_t::system_t(const char* name, const char* result_variable, const char* module)
    : CProcess(name),
      system_log_t(name),
      graphic(with_screen_updated(&objects)),
      graphic_handle(graphic.self()),
      input_handle(&input, [](orvane::input::system_t*) {}),
      instance_id(++instance_counter),
      result_variable(result_variable != nullptr ? result_variable : "") {
  script_requests.module = module_or_current(module);
  live_systems().push_back(this);
  ShellServices().SetCursorShape(1);
  // The pointer capture moves away once and comes back, so that the window holding it hears that
  // it lost it (a drag it tracked ends).
  const HWND held = GetCapture();
  if (held == MainWindow) {
    ReleaseCapture();
  } else {
    SetCapture(MainWindow);
  }
  if (held != nullptr) {
    SetCapture(held);
  } else {
    ReleaseCapture();
  }
  debug_draws.register_text_overlay();
}

system_t::~system_t() {
  objects.clear();
  std::erase(live_systems(), this);
  BattleUnitsServices().reset_unit_voices();
  release_busy();
}

bool system_t::is_top() const { return IsTopProcess(name().c_str()); }

// The front label's arguments are set and it is called as a new script frame, which "Script" then
// runs; false when the label is empty or cannot be called, which drops it.
bool system_t::call_next_label() {
  const script_label_t label = std::move(script_requests.labels.front());
  script_requests.labels.pop_front();
  if (label.name.empty()) return false;
  if (label.set_arguments) label.set_arguments();
  if (!ScenarioServices().CallScript(script_requests.module.c_str(), label.name.c_str()))
    return false;
  RaiseProcess("Script");
  return true;
}

// False when a task ended the update.
bool system_t::run_tasks() {
  script_request_t& r = script_requests;
  while (!r.tasks.empty() && r.labels.empty() && is_top()) {
    const std::function<bool()> task = std::move(r.tasks.front());
    r.tasks.pop_front();
    if (!task()) return false;
  }
  if (r.hold && r.labels.empty() && is_top()) r.hold = false;
  return true;
}

void system_t::update_dimming() {
  const bool want = child_count > 0;
  if (want == dimmed) return;
  dimmed = want;
  fade_tween_t& t = fade.tween(fade_layer_t::kDimTweenId);
  t.real_time = true;
  t.level_index = 1;
  t.from = t.current;
  t.to = want ? 0.5f : 1.0f;
  t.duration = 0.25;
  t.elapsed = t.from == t.to ? t.duration : 0.0;
  on_dim_changed();
}

// The mode leaves the stack and drops its reference: a caller that holds it for the length of its
// own call (a dialog's update) deletes it when that call is over, not under its feet.
void system_t::finish_by_end_request() {
  Draw();
  ScenarioServices().CaptureLayer(name().c_str(), nullptr, 0, 1.0f);
  SetScriptVar(result_variable.c_str(), result);
  RemoveProcess(this);
  Release();
}

void system_t::apply_cursor_shape() {
  if (cursor_shape == applied_cursor_shape && ShellServices().CursorShape() != 0) return;
  applied_cursor_shape = cursor_shape;
  if (cursor_shape != 0) ShellServices().SetCursorShape(cursor_shape);
}

int32_t system_t::Update(double dt) {
  dt = scale_time(dt, control_held());

  script_request_t& r = script_requests;
  const bool was_pending = r.pending;
  if (was_pending && r.countdown > 0) --r.countdown;
  if (is_top()) {
    r.pending = false;
    if (!r.labels.empty() && call_next_label()) {
      if (!was_pending) r.countdown = 1;
      r.pending = true;
    }
  }
  if (!r.pending && !run_tasks()) return 0;

  update_dimming();
  bool flag = true;
  running = may_run(&flag);
  if (end_request) {
    finish_by_end_request();
    return 0;
  }

  double step = first_frame ? kFirstFrameStep : dt;
  first_frame = false;
  if (LoopPaused != 0) step = 0.0;
  current_step = step;
  const step_scope_t clear_step(current_step);
  if (blank_countdown > 0.0) blank_countdown -= step;

  graphic.activate();
  input.update();
  if (debug_draws.check_typed_words()) debug_update(step, debug_draw_enabled);

  const double advance = may_advance() ? step : 0.0;
  fade.update(advance, step);
  if (!update_mode(advance)) return 0;

  apply_cursor_shape();
  if (!r.labels.empty() && is_top() && call_next_label() && !r.pending) {
    r.pending = true;
    r.countdown = 2;
  }
  return 1;
}

bool system_t::may_run(bool* flag) {
  if (child_count > 0 || script_requests.hold || LoopPaused != 0) return false;
  return is_top();
}

bool system_t::may_advance() {
  if (child_count > 0 || script_requests.hold) return false;
  return is_top() || IsTopProcess("Script");
}

void system_t::draw_layer() {
  if (fade.mode == fade_drawn_by_layer) fade.draw();
}

void system_t::feed_dim_hook() {
  const float level = fade.levels[1];
  if (child_count > 0) {
    dim_hook_active = true;
    on_dim(std::max(dim_amount(level), std::numeric_limits<float>::min()));
    return;
  }
  if (!dim_hook_active) return;
  if (level < 1.0f) {
    on_dim(dim_amount(level));
    return;
  }
  on_dim(0.0f);
  dim_hook_active = false;
}

// The scene pass under the mode's scene states, then the 2D pass with the fade quad and the dim
// hook; every state set here comes back before the frame ends.
void system_t::draw_frame() {
  IDirect3DDevice9* device = D3DDevice();
  {
    const orvane::graphic::scene_state_backup_t scene_states;
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, 1);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    orvane::graphic::apply_blend(*orvane::graphic::default_blend());
    SetSamplerFilters(Settings.TextureFilterMin, 0, Settings.TextureFilterMag);
    draw_scene();
    if (debug_draw_enabled) debug_draws.draw_3d();
  }
  const orvane::graphic::sprite_state_guard_t sprite_states;
  if (fade.mode == fade_before_layer) fade.draw();
  draw_layer();
  feed_dim_hook();
  if (fade.mode == fade_drawn_last) fade.draw();
}

int32_t system_t::Draw() {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr || FAILED(device->TestCooperativeLevel())) return 0;
  graphic.activate();
  if (blank_countdown > 0.0) {
    graphic.begin(static_cast<uint32_t>(clear_flags));
    graphic.end();
    return 1;
  }
  {
    graphic.begin(static_cast<uint32_t>(clear_flags));
    const orvane::graphic::system_end_guard_t end_frame(graphic);
    draw_frame();
  }
  if (debug_draw_enabled) {
    const orvane::graphic::sprite_state_guard_t sprite_states;
    debug_draws.draw_overlays();
  }
  return 1;
}

LRESULT system_t::WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  graphic.activate();
  const bool activated = message == WM_ACTIVATE && LOWORD(wparam) != 0;
  if (activated || message == WM_EXITMENULOOP) ShellServices().SetCursorShape(cursor_shape);
  if (message == WM_ACTIVATEAPP && wparam != 0) reset_input();
  return handle_message({window, message, wparam, lparam}) ? 1 : 0;
}

}  // namespace orvane::system

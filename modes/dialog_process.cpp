// A dialog on the process stack: it shows what lies below it. With "Script" on top it draws the
// topmost other mode first; otherwise it updates and draws the process directly below it. The
// guards keep two dialogs that reach each other from doing so without end.
#include "core/process.h"
#include "modes/dialog.h"

namespace orvane::usual {
namespace {

bool is_named(const CProcess* process, const char* name) { return process->name() == name; }

// Clears the guard for a scope and sets it again at its end.
class guard_scope_t {
 public:
  explicit guard_scope_t(bool& guard) : guard_(guard) { guard_ = false; }
  ~guard_scope_t() { guard_ = true; }
  guard_scope_t(const guard_scope_t&) = delete;
  guard_scope_t& operator=(const guard_scope_t&) = delete;

 private:
  bool& guard_;
};

}  // namespace

CProcess* dialog_t::process_below() const {
  for (size_t index = 0;; ++index) {
    const CProcess* process = GetProcessFromTop(index);
    if (process == nullptr) return nullptr;
    if (process == this) return GetProcessFromTop(index + 1);
  }
}

bool dialog_t::updates_now() {
  if (GetProcessFromTop(0) != this && !IsTopProcess("Script")) {
    updatable = false;
    return false;
  }
  if (!updatable) reset_input();
  updatable = true;
  return true;
}

int32_t dialog_t::Update(double dt) {
  const ProcessReference reference(*this);
  if (!update_guard || !updates_now()) return 1;
  const guard_scope_t guard(update_guard);
  if (!IsTopProcess("Script")) {
    if (CProcess* below = process_below()) below->Update(dt);
  }
  return system_t::Update(dt);
}

int32_t dialog_t::Draw() {
  if (!draw_guard) return 1;
  const guard_scope_t guard(draw_guard);
  if (IsTopProcess("Script")) {
    draw_under_script();
  } else if (CProcess* below = process_below()) {
    below->Draw();
  }
  return system_t::Draw();
}

void dialog_t::draw_under_script() {
  for (size_t index = 0;; ++index) {
    CProcess* process = GetProcessFromTop(index);
    if (process == nullptr) return;
    if (process == this || is_named(process, "Script") || is_named(process, "SystemMenu")) continue;
    if (process->shown) process->Draw();
    return;
  }
}

}  // namespace orvane::usual

// `orvane::usual::dialog_t`: a game screen opened over the scenario. It holds a stack of phase
// groups whose front phase is the active one, routes the accept and back commands to it, closes
// when its last group ends, and shows the process below it while it runs.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "menu2/menu_input.h"
#include "modes/base_dialog.h"
#include "modes/font_metrics.h"
#include "modes/phase.h"
#include "modes/prompt_record.h"
#include "modes/system.h"
#include "scenario/scenario_hold.h"

namespace orvane::usual {

// The dialog commands, named by what the bindings make them from.
inline constexpr int32_t kReturnCommand = 9;        // Return, numpad Enter, pad buttons 0 and 3
inline constexpr int32_t kEscapeCommand = 10;       // Escape, Backspace, pad buttons 1 and 2
inline constexpr int32_t kLeftButtonCommand = 19;   // the left mouse button
inline constexpr int32_t kRightButtonCommand = 20;  // the right mouse button

using phase_group_t = std::deque<std::shared_ptr<phase_t>>;

class dialog_t : public base_dialog_t, public system::system_t {
 public:
  // Pushed on the process stack; raises "Script" back over itself when "Script" is directly below,
  // holds the scenario and takes a busy count until it is destroyed.
  dialog_t(int32_t kind, const char* process_name, uint32_t font_size);
  ~dialog_t() override;

  // The accept commands end a notice phase with 1, the back commands a main or notice phase with
  // 0; without a phase either closes the dialog with that value. The rest of a double click whose
  // first click came before the dialog opened is dropped. False: handled.
  virtual bool on_input(int32_t command);
  // Derived dialogs draw a phase's content here.
  virtual void draw_phase(drawable_phase_t& phase) {}
  virtual void push_group(const std::shared_ptr<phase_t>& phase);
  virtual void push_phase(const std::shared_ptr<phase_t>& phase);
  virtual bool raise_phase(const std::shared_ptr<phase_t>& phase);
  virtual bool raise_phase(phase_t& phase);
  virtual void on_phase_end(phase_t& phase, int32_t value);
  virtual void on_close(int32_t value) {}
  // "se001" for a value other than 0, "se002" for 0.
  virtual void play_close_sound(int32_t value);
  virtual void reactivate();

  // The front phase of the front group; empty without one.
  std::shared_ptr<phase_t> top_phase() const;
  // The groups from the top down, and from the bottom up.
  auto groups_begin() { return groups.begin(); }
  auto groups_end() { return groups.end(); }
  auto groups_rbegin() { return groups.rbegin(); }
  auto groups_rend() { return groups.rend(); }
  // The phases of the top group, the top one first; empty without a group.
  const phase_group_t& top_group() const;
  // Plays the close sound, tells `on_close` and gives up the creator's reference.
  void close(int32_t value);

  // The process's update and draw, guarded against re-entry through the process below. A dialog
  // ends by `close` or with its last phase, never through the end request.
  int32_t Update(double dt) override;
  int32_t Draw() override;
  // Ticks every phase and hands the queued commands to `on_input`.
  bool update_mode(double step) override;

  // Prompts: small menus over the dialog, each alone in a new topmost widget group. Each opener
  // returns the prompt's menu (held by its record while the prompt is open), empty when none was
  // opened; the answer reaches `result` with the prompt's id.
  std::shared_ptr<menu2::CMenu2> open_prompt(prompt_result_fn result,
                                             const prompt_builder_fn& builder);
  // A one-line notice; every answer is 1.
  std::shared_ptr<menu2::CMenu2> add_text_menu(prompt_result_fn result, const std::string& text);
  // The message rows over two choices (empty labels: "はい" and "いいえ"); 1 for the first choice,
  // 2 for the second and for cancel.
  std::shared_ptr<menu2::CMenu2> open_yes_no_prompt(prompt_result_fn result,
                                                    const std::string& message,
                                                    const std::string& first,
                                                    const std::string& second);
  // One value row in view, the last value on top; the chosen value, -2147483648 for cancel.
  std::shared_ptr<menu2::CMenu2> open_number_prompt(
      prompt_result_fn result, uint32_t count, const std::function<int32_t(uint32_t)>& value,
      const std::string& caption, const std::function<std::string(int32_t)>& label);
  // The numbers from the smaller of the limit and 1 to the larger.
  std::shared_ptr<menu2::CMenu2> open_number_range_prompt(
      prompt_result_fn result, int32_t limit, const std::string& caption,
      const std::function<std::string(int32_t)>& label);
  // Gives the open prompt its answer; false when no prompt has the id or its callback refused.
  bool resolve_prompt(int32_t id, int32_t value);
  // Stores its argument as the first result word and marks the result set.
  std::function<void(int32_t)> result_callback();

  font_metrics_t font_metrics;
  std::deque<prompt_record_t> open_prompts;
  int32_t prompt_id_counter = 0;
  bool constructed = false;          // set by a derived dialog at the end of its constructor
  std::deque<phase_group_t> groups;  // front = top group; in a group, front = top phase
  ScenarioHold modal_hold;           // one of the scenario's pending waits while the dialog lives
  bool draw_guard = true;            // false while the dialog draws the process below it
  bool update_guard = true;          // false while the dialog updates the process below it
  bool updatable = false;            // the dialog or "Script" was on top in the last update
  // The double click the dialog opened in (a click that closed the notice before it): the player
  // has not seen the dialog when its second click comes.
  menu2::DoubleClickRest opening_click;

 private:
  bool ends_on(const phase_t& phase, int32_t command) const;
  bool updates_now();
  CProcess* process_below() const;
  void draw_under_script();
  using prompt_select_fn = std::function<void(int32_t id, bool decide, const menu2::CMenu2Item*)>;
  std::shared_ptr<menu2::CMenu2> new_prompt_menu(int32_t id, prompt_select_fn select);
  int32_t next_prompt_id();
  std::shared_ptr<menu2::CMenu2> keep_prompt(int32_t id, std::shared_ptr<menu2::CMenu2> menu,
                                             prompt_result_fn result);
};

}  // namespace orvane::usual

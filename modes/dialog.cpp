/*
 * Runs a stack of phase groups from input to close. Each update ticks the phases first and then
 * hands queued commands to `on_input`, which ends the top phase or, with no phase left, closes the
 * dialog. `on_phase_end` takes a phase out of the groups and closes the dialog when none remain.
 * Pushing, raising or removing a phase changes the order, so each of them leads to `reactivate`,
 * which sets the flags anew.
 */
#include "modes/dialog.h"

#include <algorithm>
#include <vector>

#include "core/process.h"
#include "menu2/menu2.h"
#include "modes/interface_sound.h"
#include "modes/phase_tags.h"

namespace orvane::usual {

dialog_t::dialog_t(int32_t kind, const char* process_name, uint32_t font_size)
    : base_dialog_t(kind), system_t(process_name, "Result", "") {
  font_metrics.set_size(static_cast<float>(font_size));
  TakeScenarioHold(modal_hold);
  clear_flags = 0;
  // Index 0 is the top of the stack, where this dialog now stands, so 1 is the process directly
  // below.
  const CProcess* below = GetProcessFromTop(1);
  if (below != nullptr && below->name() == "Script") RaiseProcess("Script");
  count_busy();
  opening_click.WatchRecentClick(*menu2::GetMenuRoot());
}

dialog_t::~dialog_t() {
  ReleaseScenarioHold(modal_hold);
  groups.clear();
  // A menu the caller still holds must not answer a dialog that is gone.
  for (prompt_record_t& prompt : open_prompts) prompt.menu->callbacks.select = nullptr;
  open_prompts.clear();
}

std::shared_ptr<phase_t> dialog_t::top_phase() const {
  if (groups.empty() || groups.front().empty()) return {};
  return groups.front().front();
}

const phase_group_t& dialog_t::top_group() const {
  // The reference outlives the call, so the empty answer has to be a static object.
  static const phase_group_t none;
  return groups.empty() ? none : groups.front();
}

// `Release` comes last because the dialog may be destroyed by it; callers here return at once and
// touch no member afterwards.
void dialog_t::close(int32_t value) {
  play_close_sound(value);
  on_close(value);
  Release();
}

// The callback holds a bare `this`, so it may only be called while the dialog lives.
std::function<void(int32_t)> dialog_t::result_callback() {
  return [this](int32_t value) {
    state_words[0] = value;
    result_set = true;
  };
}

void dialog_t::play_close_sound(int32_t value) {
  system::play_interface_sound(value != 0 ? "se001" : "se002");
}

// Expects one of the four dialog commands: whatever is not an accept command is judged as a back
// command. `on_input` filters out the others first.
bool dialog_t::ends_on(const phase_t& phase, int32_t command) const {
  if (command == kReturnCommand || command == kLeftButtonCommand)
    return dynamic_cast<const notice_phase_tag*>(&phase) != nullptr;
  return dynamic_cast<const main_phase_tag*>(&phase) != nullptr;
}

bool dialog_t::on_input(int32_t command) {
  const bool accepts = command == kReturnCommand || command == kLeftButtonCommand;
  const bool goes_back = command == kEscapeCommand || command == kRightButtonCommand;
  if (!accepts && !goes_back) return true;
  const bool click = command == kLeftButtonCommand || command == kRightButtonCommand;
  // Only mouse commands ask `opening_click`, so a key press is never swallowed. True lets the loop
  // go on to the next queued command.
  if (click && opening_click.Takes(command == kLeftButtonCommand ? menu2::INPUT_MOUSE_LEFT
                                                                 : menu2::INPUT_MOUSE_RIGHT))
    return true;
  const int32_t value = accepts ? 1 : 0;
  // This copy keeps the phase alive through `end`, even if it is taken out of the groups
  // meanwhile.
  const std::shared_ptr<phase_t> top = top_phase();
  if (!top) {
    close(value);
    return false;
  }
  if (!ends_on(*top, command)) return true;
  top->end(value);
  return false;
}

bool dialog_t::update_mode(double step) {
  // A phase may end itself or others while ticking: tick a snapshot.
  std::vector<std::shared_ptr<phase_t>> phases;
  for (const phase_group_t& group : groups) phases.insert(phases.end(), group.begin(), group.end());
  for (const std::shared_ptr<phase_t>& phase : phases) phase->tick(step);

  // Commands queued while a prompt is open are dropped, or they would reach the phase beneath once
  // the prompt is gone.
  if (!open_prompts.empty()) {
    input.events.clear();
    return true;
  }
  while (!input.events.empty()) {
    // False leaves the rest of the queue unread in this update; the dialog may already be closed
    // here.
    if (!on_input(input.pop_event().command)) return false;
  }
  return true;
}

void dialog_t::push_group(const std::shared_ptr<phase_t>& phase) {
  if (!phase) return;
  groups.push_front({phase});
  reactivate();
}

void dialog_t::push_phase(const std::shared_ptr<phase_t>& phase) {
  if (!phase) return;
  // With no group to join, the phase starts its own, and `push_group` does the reactivating.
  if (groups.empty()) {
    push_group(phase);
    return;
  }
  groups.front().push_front(phase);
  reactivate();
}

bool dialog_t::raise_phase(const std::shared_ptr<phase_t>& phase) {
  return phase && raise_phase(*phase);
}

// Searches the top group only: a phase held in a lower group gives false and stays where it is.
bool dialog_t::raise_phase(phase_t& phase) {
  if (groups.empty()) return false;
  phase_group_t& group = groups.front();
  const auto found = std::find_if(group.begin(), group.end(),
                                  [&](const auto& held) { return held.get() == &phase; });
  if (found == group.end()) return false;
  if (found == group.begin()) return true;
  // Moves the one phase to the front and keeps the order of the others: raising c in a, b, c gives
  // c, a, b.
  std::rotate(group.begin(), found, found + 1);
  reactivate();
  return true;
}

void dialog_t::on_phase_end(phase_t& phase, int32_t value) {
  // Whoever still holds an ended phase holds an inactive one: its widget no longer draws.
  phase.set_active(false, false);
  for (phase_group_t& group : groups)
    std::erase_if(group, [&](const auto& held) { return held.get() == &phase; });
  // An empty group left in front would make `top_phase` find nothing although lower groups still
  // hold phases.
  std::erase_if(groups, [](const phase_group_t& group) { return group.empty(); });
  if (groups.empty()) {
    close(value);
    return;
  }
  reactivate();
}

void dialog_t::reactivate() {
  // A phase in several groups takes the flags of its topmost place: a later, lower place would
  // otherwise make the active phase inactive again.
  std::vector<const phase_t*> done;
  for (size_t g = 0; g < groups.size(); ++g) {
    for (size_t p = 0; p < groups[g].size(); ++p) {
      phase_t& phase = *groups[g][p];
      if (std::find(done.begin(), done.end(), &phase) != done.end()) continue;
      done.push_back(&phase);
      // With a, b on top and c, a below, a gets (true, true), b (false, true) and c (false,
      // false); the second a is skipped.
      phase.set_active(g == 0 && p == 0, g == 0);
    }
  }
}

}  // namespace orvane::usual

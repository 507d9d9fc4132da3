// What the player's input step hears and sees of the battle: closing the pause panel, a new slot
// selected, items obtained posted as a notice, and the battle's item tallies given to the player.
#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"
#include "core/settings.h"
#include "gamedata/player/saturated.h"
#include "gamedata/resolved_item.h"
#include "modes/interface_sound.h"

namespace orvane::battle {

void system_t::close_pause() {
  if (!pause_open) return;
  --child_count;
  pause_open = false;
  orvane::system::play_interface_sound("se002");
}

void system_t::after_slot_selection() {
  refresh_command_selection(*this);
  if (SeLevel > 0) orvane::system::play_interface_sound("se004");
}

void system_t::post_item_notice(const item_tally_t& items, const std::string& text) {
  item_tally_t known;
  for (const auto& [item, count] : items)
    if (resolve_item(item).info != nullptr) known[item] = count;
  if (!known.empty()) post_notice_items(*this, known, text);
}

void system_t::give_tally(const item_tally_t& tally, bool supplemental) {
  usual::item_counts_t& pending = supplemental ? user->supplemental : user->drops;
  for (const auto& [item, count] : tally) {
    int32_t& held = pending[resolve_item(item)];
    held = usual::saturated_i32(int64_t{held} + count);
  }
}

}  // namespace orvane::battle

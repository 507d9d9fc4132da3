// The game functions of the script API over the current player's data, registered after the record
// classes: the information codes, the item stock, the sell list and item slots (the first family),
// then the pending crops, lacks, drops and rewards (the second).
#pragma once

#include <span>

#include "gamedata/player/user.h"
#include "script/script_binder.h"

namespace orvane {

std::span<const ScriptRow> player_data_function_rows();   // get_ginf_i_ .. has_high_score
std::span<const ScriptRow> reward_function_rows();        // add_crop_ .. discard_reward
std::span<const ScriptRow> screen_state_function_rows();  // get_menu_state_

// Runs the work on the current player inside the game natives' frame: a player that cannot be made
// (a missing player row) or any other exception is logged and gives the failure value.
template <class R, class F>
R with_current_player(R failure, F&& work) {
  return RunGameNative(failure, [&] { return work(*usual::current_user()); });
}

}  // namespace orvane

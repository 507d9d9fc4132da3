// The screen states a script reads after a game screen has closed: `get_menu_state_`.
#include "gamedata/script_api/game_script_functions.h"
#include "gamedata/script_api/script_records.h"

namespace orvane {
namespace {

// A copy of the entry of that screen kind; a closed, all-zero record for any other number.
usual::dialog_state_t get_menu_state(int32_t menu) {
  return with_current_player(usual::dialog_state_t{}, [&](usual::user_t& user) {
    return menu >= 0 && menu < usual::MENUTYPE_Max ? user.dialog_states[static_cast<size_t>(menu)]
                                                   : usual::dialog_state_t{};
  });
}

constexpr ScriptRow kScreenStateFunctionsRows[] = {
    ScriptFunction<"get_menu_state_", get_menu_state>,
};

}  // namespace

std::span<const ScriptRow> screen_state_function_rows() { return kScreenStateFunctionsRows; }

}  // namespace orvane

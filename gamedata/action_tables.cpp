// The lookups of the action and oracle tables, and the walks of the timeline and separator tables.
#include "gamedata/action_tables.h"

#include "gamedata/ability_tables.h"

namespace orvane {

const actioninf_t* find_actioninf(int32_t id) { return action_table.find(id); }
const oracleinf_t* find_oracleinf(int32_t id) { return oracle_table.find(id); }
std::vector<const availinf_t*> get_effect_list(const actioninf_t& action) {
  return collect_avails(action.ability, 0);
}
std::span<const action2inf_t> action2_rows() {
  return {action2_table.begin(), action2_table.end()};
}
std::span<const separatorinf_t> separator_rows() {
  return {separator_table.begin(), separator_table.end()};
}

}  // namespace orvane

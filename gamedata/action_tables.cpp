// The lookups of the action and oracle tables, the walks of the second action and separator
// tables, and the registry of per-action data.
#include "gamedata/action_tables.h"

#include <limits>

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

std::map<double, action_data_ptr>& action_data_registry() {
  static std::map<double, action_data_ptr> registry{
      {std::numeric_limits<double>::lowest(), std::make_shared<const action2inf_t::data_t>()}};
  return registry;
}

void make_action_data(const action2inf_t::data_t& data, action_data_ptr& out) {
  out = std::make_shared<const action2inf_t::data_t>(data);
}

}  // namespace orvane

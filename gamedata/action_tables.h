// The action, action timeline, separator and oracle tables.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gamedata/ability_records.h"
#include "gamedata/action_records.h"
#include "gamedata/fld.h"

namespace orvane {

using action_table_t = fld_t<actioninf_t, actioninf_t::_less_action>;
// The timeline rows of four files, joined in their order and kept in file order.
using action2_table_t = fld_t<action2inf_t, fld_detail::no_operate>;
using separator_table_t = fld_t<separatorinf_t, fld_detail::no_operate>;
using oracle_table_t = fld_t<oracleinf_t, oracleinf_t::_less_oracle>;

extern action_table_t action_table;  // "btlAction"
extern action2_table_t
    action2_table;  // "btlAction2p", "btlAction2p1", "btlAction2p2", "btlAction2e"
extern separator_table_t separator_table;  // "btlSeparator"
extern oracle_table_t oracle_table;        // "btlOracle"

const actioninf_t* find_actioninf(int32_t id);
const oracleinf_t* find_oracleinf(int32_t id);
// The leaf effects the action applies to each target.
std::vector<const availinf_t*> get_effect_list(const actioninf_t& action);
// The commands and the captions, from first to last.
std::span<const action2inf_t> action2_rows();
std::span<const separatorinf_t> separator_rows();

}  // namespace orvane

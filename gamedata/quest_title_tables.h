// The quest, quest reward, title and interface image tables, each read from its one file on first
// use and sorted by its key, with their exact lookups.
#pragma once

#include <cstdint>
#include <span>

#include "gamedata/fld.h"
#include "gamedata/quest_title_records.h"

namespace orvane {

using quest_table_t = fld_t<questinf_t, questinf_t::_less_quest>;
using quest_reward_table_t = fld_t<questiteminf_t, questiteminf_t::_less_quest>;
using title_table_t = fld_t<titleinf_t, titleinf_t::_less_title>;
using image_table_t = fld_t<imageinf_t, imageinf_less>;

extern quest_table_t quest_table;                // "btlQuest"
extern quest_reward_table_t quest_reward_table;  // "btlQuestItem"
extern title_table_t title_table;                // "btlTitle"
extern image_table_t image_table;                // "btlImage"

const questinf_t* find_questinf(int32_t id);
const questiteminf_t* find_questiteminf(int32_t quest);
const titleinf_t* find_titleinf(uint32_t id);
// Every interface image, in the order of their ids.
std::span<const imageinf_t> image_rows();

}  // namespace orvane

// The process names of the dialogs, one row per dialog kind: the name a dialog's process takes on
// the process stack and in log lines.
#pragma once

#include <array>
#include <cstdint>

#include "gamedata/player/user.h"

namespace orvane::usual {

struct dialog_name_t {
  int32_t kind;
  const char* name;
};

// In the order the program names them; the harvest result also opens as kind 7.
inline constexpr std::array<dialog_name_t, 10> dialog_names = {{
    {MENUTYPE_FixtureSelector, "fixture_selector"},
    {MENUTYPE_SyntheticSelector, "synthetic_selector"},
    {MENUTYPE_Shop, "shop_menu"},
    {MENUTYPE_QuestOrder, "quest_order"},
    {MENUTYPE_Status, "status_menu"},
    {MENUTYPE_TitleSelector, "title_selector"},
    {MENUTYPE_QuestResult, "quest_result"},
    {MENUTYPE_TimeAttackResult, "timeattack_result"},
    {MENUTYPE_Lacks, "harvest_result"},
    {MENUTYPE_RoomSelector, "room_selector"},
}};

// The process name of a dialog kind; kind 7 is the harvest result's. Null for a kind without one.
constexpr const char* dialog_name(int32_t kind) {
  if (kind == MENUTYPE_HarvestResult) kind = MENUTYPE_Lacks;
  for (const dialog_name_t& row : dialog_names) {
    if (row.kind == kind) return row.name;
  }
  return nullptr;
}

}  // namespace orvane::usual

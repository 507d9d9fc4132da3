// What the battle's display suites share: the battle mode while its process runs, the enemy of its
// current field, whether the fight is up, where a unit's cell lies on the screen, whether it is
// over, and a player whose first step starts the sample's fight.
#pragma once

#include <cmath>
#include <memory>
#include <optional>

#include "battle/field/cell_centre.h"
#include "battle/field/field.h"

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units.h"
#include "battle/units/skin/skin.h"
#include "core/process.h"
#include "modes/dialog.h"
#include "script/script_vars.h"
#include "services/scenario.h"
#include "tests/scenario/program_on_display.h"

namespace display_test {

inline orvane::battle::system_t* RunningBattle() {
  auto* mode = dynamic_cast<orvane::system::system_t*>(FindProcess("battle"));
  return orvane::battle::as_battle(mode);
}

// The first unit of the enemy side on the current field that is not a treasure box.
inline std::shared_ptr<orvane::battle::unit_t> FirstEnemy(const orvane::battle::system_t& battle) {
  if (battle.current_units == nullptr) return nullptr;
  for (const auto& unit : battle.current_units->units())
    if (unit->side == 2 && unit->race_id() != orvane::battle::RACE_TreasureBox) return unit;
  return nullptr;
}

// The first enemy of the current field, not a treasure box, that still stands (neither fallen nor
// falling).
inline std::shared_ptr<orvane::battle::unit_t> StandingEnemy(
    const orvane::battle::system_t& battle) {
  if (battle.current_units == nullptr) return nullptr;
  for (const auto& unit : battle.current_units->units())
    if (unit->side == 2 && unit->race_id() != orvane::battle::RACE_TreasureBox &&
        unit->is_alive() && !unit->dying)
      return unit;
  return nullptr;
}

// The battle runs with its head-up display and an enemy on the field.
inline bool FightShown(const orvane::battle::system_t* battle) {
  return battle != nullptr && battle->battle_state == orvane::battle::system_t::state_running &&
         battle->hud != nullptr && FirstEnemy(*battle) != nullptr;
}

// The client pixel of the centre of the unit's cell in the frame drawn last.
inline POINT CellOnScreen(const orvane::battle::system_t& battle,
                          const orvane::battle::unit_t& unit) {
  const D3DXVECTOR3 at = battle.project_point(
      orvane::field::cell_centre(*battle.current_field->grid(), unit.cell, 0.0f));
  return {static_cast<LONG>(std::lround(at.x)), static_cast<LONG>(std::lround(at.y))};
}

// The client pixel of the middle of the unit's figure in the frame drawn last: where a player
// clicks it.
inline POINT FigureOnScreen(const orvane::battle::system_t& battle,
                            const orvane::battle::unit_t& unit) {
  const D3DXVECTOR3 at = battle.project_point(unit.body.skin->centre_point());
  return {static_cast<LONG>(std::lround(at.x)), static_cast<LONG>(std::lround(at.y))};
}

// The quest result notice that the sample fight opens after a win, while it is open.
inline orvane::usual::dialog_t* OutcomeNotice() {
  return dynamic_cast<orvane::usual::dialog_t*>(FindProcess("quest_result"));
}

// Whether the battle has ended and its script has gone on. The notice of a won fight is closed on
// the way, as its confirm closes it; the page of a lost one turns by itself.
inline bool FightOver() {
  if (RunningBattle() != nullptr) return false;
  if (orvane::usual::dialog_t* notice = OutcomeNotice()) notice->close(0);
  return GetScriptVar("BattleRunning") == 0;
}

// The fight's result ("BtlResult") once the battle has ended and its script has gone on; none
// before.
inline std::optional<int32_t> FightResult() {
  if (!FightOver()) return std::nullopt;
  return GetScriptVar("BtlResult");
}

// A player whose first step leaves the sample's title and starts its battle module at "fight".
template <typename StepId>
class FightPlayer : public StepPlayer<StepId> {
 protected:
  using StepPlayer<StepId>::StepPlayer;

  // Called in every frame of the first step: true once the fight shows.
  bool FightStarted() {
    if (!fightAsked_) {
      if (!this->LeaveTitleForScript()) return false;
      ScenarioServices().ExecScript("battle", "fight");
      fightAsked_ = true;
    }
    return FightShown(RunningBattle());
  }

 private:
  bool fightAsked_ = false;
};

}  // namespace display_test

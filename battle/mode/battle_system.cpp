/*
 * Carries a battle from construction to teardown. The constructor resets the user's battle log and
 * leaves the mode prepared but hidden; load_quest then picks the stage to load. Fields made by
 * create_field become current through switch_field, which points current_units at their unit list.
 * end_init and start both refuse to go on without a current field, and only start sets the running
 * state. current_units and current_events are raw pointers into a field, so they must be cleared
 * before the fields go.
 */
#include "battle/mode/battle_system.h"

#include <algorithm>
#include <stdexcept>

#include "battle/ai/unit_queries.h"
#include "battle/errors.h"
#include "battle/hud/hud.h"
#include "core/process.h"
#include "core/settings.h"
#include "gamedata/quest_title_tables.h"
#include "media/input/command_bindings.h"
#include "script/script_vars.h"

namespace orvane::battle {

namespace {

constexpr int32_t kSlowestSpeed = -1;
constexpr int32_t kFastestSpeed = 4;

int32_t player_style_of_plus_mode() { return GetScriptVar("PlusMode") == 2 ? 3 : 0; }

}  // namespace

// user is declared before odds and player_control, which are built from it. battle_log and
// battle_totals point into the user, which the shared pointer keeps alive; only the log is reset
// here, not the totals.
system_t::system_t(const char* module)
    : field::system_t("battle", "BtlResult", module),
      user(usual::current_user()),
      odds(user->oracle),
      player_control(user, this) {
  difficulty = GetScriptVar("Difficulty");
  user->battle_log = {};
  battle_log = &user->battle_log;
  battle_totals = &user->battle_totals;
  player_style = player_style_of_plus_mode();
  battle_log->latest_battle_race = 0;
  user->refresh_plus_mode();
  battle_log->time = 0.0;
  // Only the running value: the stored setting stays as the player wrote it.
  Settings.BattleSpeed = std::clamp(Settings.BattleSpeed, kSlowestSpeed, kFastestSpeed);
  current_field_marker = -2;
  battle_state = state_prepared;
  RaiseProcess("Script");
  set_active(false);
  set_shown(false);
  orvane::input::build_battle_bindings();
  hud = std::make_unique<hud_t>(*this);
}

system_t::~system_t() {
  hud.reset();
  battle_state = state_destroyed;
  // Asked while the fields still exist. A reservation counts as an enemy left, so a field the
  // party never entered is enough to set the flag.
  const bool left = any_field([](battle::field_t& field) {
    return !field.reserved_enemies.empty() || any_unit(field.units, [](const unit_t& unit) {
      return !unit.is_party && unit.is_alive();
    });
  });
  if (left) battle_log->latest_flags |= kEnemiesLeft;
  current_units = nullptr;
  current_events = nullptr;
  player_control.release();
  current_field.reset();
  fields.clear();
}

std::shared_ptr<field::field_t> system_t::create_field(
    system::debug_draw_registry_t* registry, int32_t number, const std::string& name,
    field::field_t::draw_callback_t draw_callback, bool load_now) {
  return battle::field_t::create(this, this, registry, number, name, std::move(draw_callback),
                                 load_now);
}

bool system_t::switch_field(fields_t::iterator entry) {
  // When the base refuses the switch, current_units keeps pointing at the field that is still
  // current.
  if (!field::system_t::switch_field(entry)) return false;
  battle::field_t* field = current_battle_field();
  current_units = field != nullptr ? &field->units : nullptr;
  if (field != nullptr) field->units.register_debug_draw(debug_draws);
  return true;
}

battle::field_t* system_t::current_battle_field() const {
  return dynamic_cast<battle::field_t*>(current_field.get());
}

void system_t::require_current_field(const char* message) const {
  if (current_battle_field() == nullptr || current_units == nullptr)
    throw std::runtime_error(message);
}

void system_t::record_player_race() {
  if (const auto& unit = player_control.unit()) battle_log->latest_battle_race = unit->race_id();
}

void system_t::end_init() {
  require_current_field("Field is not loaded.");
  record_player_race();
  visited_fields.insert(current_field->number());
  if (const auto& player = player_control.unit())
    scatter_random_units(*current_battle_field(), player->cell);
  // The order is measured from the player, so it is made only after scattering has moved the
  // random units.
  sort_current_units();
  field_cleared(false);
  // Suppressed, so a player who begins inside an event is marked as entered without setting it
  // off.
  if (current_events != nullptr) scan_events(true);
  show_player_on_hud(*this, player_control.unit());
  set_shown(true);
  set_active(true);
  first_frame = true;
}

void system_t::start() {
  require_current_field("Field is not loaded.");
  record_player_race();
  set_shown(true);
  set_active(true);
  count_busy();
  if (const auto& unit = player_control.unit()) unit->play_voice(1, 1.0f);
  release_start_waiters();
  RaiseProcessToTop(this);
  // Set last: may_run refuses input in the prepared state, so none is taken until everything above
  // is done.
  battle_state = state_running;
}

// A battle quest with target 12 loads stage 12. Ids -1 and -2 may have another kind or no target
// and then load stage 0, but they still need a quest record; any other id throws.
void system_t::load_quest(int32_t quest_id) {
  const questinf_t* found = find_questinf(quest_id);
  if (found == nullptr) throw make_domain_error("quest load failure. %d", quest_id);
  const int32_t kind = static_cast<int32_t>(found->kind_flags & 0xFF);
  int32_t stage = 0;
  if ((kind == questinf_t::kBattle || kind == questinf_t::kOtherBattle) && found->target != 0) {
    stage = found->target;
  } else if (quest_id != -1 && quest_id != -2) {
    throw make_domain_error("quest not battle. %d", quest_id);
  }
  load_stage(stage);
  // Assigned only after the stage has loaded, so a failed load leaves quest as it was, and stage
  // commands run before this quest is set.
  quest = found;
  odds.lower_for_quest(user->mutated_quest, quest_id);
}

bool system_t::quest_kind_is_2() const {
  return quest != nullptr && (quest->kind_flags & 0xFF) == questinf_t::kBattle;
}

// Not the plain opposite of quest_kind_is_2: without a quest both are false.
bool system_t::quest_kind_is_not_2() const { return quest != nullptr && !quest_kind_is_2(); }

system_t* as_battle(orvane::system::system_t* mode) { return dynamic_cast<system_t*>(mode); }

}  // namespace orvane::battle

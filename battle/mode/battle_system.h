// `orvane::battle::system_t`: the battle mode, a field mode that owns the battle's fields, the
// player's unit with its item stock, and the state the battle frame advances; made inactive and
// hidden, then prepared by stage files, finished, started, and torn down.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/field/field_location.h"
#include "battle/field/field_system.h"
#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_field.h"
#include "battle/mode/frame_records.h"
#include "battle/mode/link_transition.h"
#include "battle/mode/odds.h"
#include "battle/mode/player_control.h"
#include "battle/mode/reward_tallies.h"
#include "battle/mode/stage_context.h"
#include "gamedata/item_id.h"
#include "gamedata/player/user.h"
#include "gamedata/quest_title_records.h"
#include "menu2/image_source.h"
#include "script/script_value.h"

namespace orvane::battle {

class hud_t;

class system_t : public field::system_t {
 public:
  enum state_t : int32_t {
    state_constructing = 0,
    state_prepared = 1,
    state_running = 2,
    state_won = 3,
    state_lost = 4,
    state_escaped = 5,
    state_destroyed = 6,
  };
  // The latest-battle record's flag: enemies were left when the battle was torn down.
  static constexpr uint32_t kEnemiesLeft = 4;

  // A treasure box's contents: the entries it hands out when opened.
  class abditory_t : public unit_t::additional_t {
   public:
    std::vector<treasure_contents_t> contents;
  };
  // A cell, and whether it was drawn at random.
  using position_t = std::pair<point_t, bool>;
  // The cells a group is drawn from, those near the centre more often, and the shape's reach.
  struct group_candidates_t {
    std::vector<point_t> cells;
    int32_t radius = 0;
  };

  // Inactive and hidden, with "Script" raised back to the top.
  explicit system_t(const char* module);
  ~system_t() override;

  std::shared_ptr<field::field_t> create_field(system::debug_draw_registry_t* registry,
                                               int32_t number, const std::string& name,
                                               field::field_t::draw_callback_t draw_callback,
                                               bool load_now) override;
  // A field beyond the battle's cells is refused before it is built (the first field stays
  // whatever its size: the grid's own limit bounds it).
  bool admits_grid(int32_t number, int64_t cells) const override;
  bool switch_field(fields_t::iterator entry) override;

  // Both need a current field: std::runtime_error "Field is not loaded." without one.
  void end_init();
  void start();
  // The stage of a battle quest; throws "quest load failure. %d" or "quest not battle. %d".
  void load_quest(int32_t quest);
  // Reads the stage file "btl%05d" of the number and runs its commands in file order; throws
  // "stage load failure. %s" for a file without a whole record, and a command's failure, which
  // ends the load with the records before it done.
  void load_stage(int32_t stage);

  // The loaded battle field of the id; throws "field is not loaded. %d" for none.
  battle::field_t& loaded_field(int32_t id) const;
  // Loads the field under the id unless it is loaded ("field load failure. %d:%s"), adds its
  // treasure spots to the stage load's spot lists, and makes the first field current.
  void load_field(int32_t id, const std::string& name, bool not_current);
  // Takes each value that is not NaN into the field's override; on the current field the camera
  // record follows.
  void set_camera_override(int32_t id, float yaw, float pitch, float distance);
  // The link's or warp's bounding rectangle; all INT_MIN when none was made or it was hidden.
  cell_rect_t link_exit(int32_t id, int32_t exit, int32_t target_field, int32_t target_entrance,
                        bool hidden);
  cell_rect_t add_warp(int32_t id, const cell_rect_t& rect, int32_t target_field,
                       point_t target_cell, int32_t facing, bool hidden);
  // Appends the event to the field's list; on the current field the scan sees it at once.
  void add_event(battle::field_t& field, event_t event);
  // Field 0 is the current field.
  void add_enter_rect_event(int32_t id, const cell_rect_t& rect, int32_t number);
  // Moves the party to the field's cell with the facing, with everything a first entry brings;
  // throws "field not found. field:%d" when the destination is not loaded.
  void change_field(int32_t id, int32_t facing, int32_t x, int32_t y);
  // Moves the field's randomly placed units away from the player's cell.
  void scatter_random_units(battle::field_t& field, point_t player_cell);
  // "BtlArg0" to "BtlArg5" as numbers.
  static void set_event_args(int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                             int32_t a5);

  // Enemies: made at once on the current field, else reserved on their field until the party
  // first enters it. A cell of INT_MIN asks for a random open cell of the stage's lists.
  position_t resolve_position(int32_t field, point_t cell);
  // Takes a random open cell of the field off its list, building the list on first use; throws
  // "can't default %s position. %d" when none is left.
  point_t pick_open_cell(open_cell_lists_t& lists, const battle::field_t& field, const char* label);
  // Side 0 is 1 for a random-encounter key, else -1; a side above 0 sets the tally flag.
  bool add_enemy(const styled_race_id& key, int32_t level, bool boss, int32_t field,
                 const stageinf_t::wait_t& wait, const position_t& position, int32_t facing,
                 std::shared_ptr<unit_t>* out = nullptr, int32_t side = 0);
  // Up to `count` enemies on free cells around the centre, falling back on larger shapes.
  void add_enemies(const styled_race_id& key, int32_t level, int32_t field,
                   const stageinf_t::wait_t& wait, const position_t& centre,
                   field::direction_id facing, int32_t count, field::bound_id shape);
  static group_candidates_t group_candidates(const position_t& centre, field::direction_id facing,
                                             field::bound_id shape, int32_t count);

  // Treasure boxes: a box unit on the current field (a second box on its cell joins the first),
  // else a reservation.
  void add_abditory(int32_t field, point_t cell, const treasure_contents_t& contents);
  // The whole part of the count for sure, the fraction as a chance, each at a spot of the key.
  void add_random_abditories(const std::string& key, float count,
                             const treasure_contents_t& contents, spot_lists_t& spots,
                             open_cell_lists_t& open_cells);
  // Field -1 when the battle has no field.
  treasure_spot_t pick_abditory_spot(const std::string& key, spot_lists_t& spots,
                                     open_cell_lists_t& open_cells);

  // Stashes: spread over the fields that allow the id, every field one before any gets two.
  void add_stashes(float count, int32_t stash, int32_t amount, stash_cell_lists_t& lists);
  // One stash: a cell event on the current field away from its other things, else a reservation.
  void add_stash(battle::field_t& field, int32_t stash, int32_t amount, stash_cell_lists_t& lists);

  // Encounters on the first entry into a field; true when enemies were spawned.
  bool roll_encounter(int32_t field);
  bool spawn_random_enemy(battle::field_t& field, int32_t race, int32_t level);
  // A redirect field is declared, the odds enabled, and a draw falls below the redirect chance.
  bool roll_redirect();
  // The cells of the redirect field to arrive on, or the requested destination alone.
  std::vector<field_destination_t> redirect_candidates(const field_destination_t& requested);
  // Enemies of every field's races ambush the party on the redirect field.
  bool spawn_ambush(int32_t field);
  // The player data counts the redirect, and the quest remembers it.
  void record_redirect();
  // Every unit of the field but the party's falls.
  void clear_field_units(battle::field_t& field);

  // The player's unit on the current field at the cell, or at the entrance.
  void place_player(point_t cell, int32_t facing);
  void place_player_at_entrance(int32_t entrance);

  // The outcome tests the battle frame asks.
  bool party_alive();
  // Whether a loaded field holds a link out of the battle.
  bool has_exit_link();
  bool boxes_remaining();
  bool enemies_remaining();
  bool stage_cleared();
  bool stage_cleared_on_defeat();
  // Whether the field holds a target by the redirect or plain rule.
  bool field_holds_targets(battle::field_t& field, bool on_defeat);
  bool request_outcome_check();
  bool quest_kind_is_2() const;
  bool quest_kind_is_not_2() const;

  // The current field's events tested against the player's cell; with suppress, entering marks
  // a record without firing it.
  void scan_events(bool suppress);
  // Whether the player counts as inside the record now.
  bool fire_event(event_t& event);
  // Locks input and queues the script function with "BtlArg0" the quest id, "BtlArg1" the number
  // and the arguments after them; once the function returned, the units waiting on the number go.
  void queue_script_event(int32_t number, const char* name,
                          const std::vector<script_value_t>& arguments);
  // Enter rectangles by event number on the field of the id, or on any loaded field.
  bool has_event(int32_t number, int32_t field_id);
  bool has_event_all_fields(int32_t number);
  // Removing enter rectangles releases the units waiting on their number.
  bool remove_event(int32_t field_id, int32_t number);
  bool remove_event_all_fields(int32_t number);
  bool remove_events(battle::field_t& field, int32_t number);
  // Lets the current field's enemies waiting on the key act; always true.
  bool release_waiting(int32_t key);
  // A boss waits for its enter rectangle when the current field has one, else it is released.
  void release_start_waiters();

  // The frame: the time scale (fast-forward and the speed setting), whether the battle takes input
  // and advances, re-activation, and the update in its fixed input and unit steps.
  double scale_time(double raw_step, bool fast_forward) override;
  // Drawing: the head-up display's layer, the pause panel at the pause fade, the markers inside the
  // field's add and alpha2 passes, and the world-space markers after the field.
  void draw_layer() override;
  void on_dim(float fade) override;
  bool draw_pass_hook(const field::field_t& field, EMDLBLEND code, uint32_t flags) override;
  void draw_world() override;
  // The current field's unit shadows.
  void draw_overlays() override;
  bool may_run(bool* flag) override;
  bool may_advance() override;
  void reset_input() override;
  bool update_mode(double step) override;
  // The end test: a defeat, a stage clear, or the exit prompt once no target is left; true when it
  // ended the battle or began the clear.
  bool check_end();
  // Every enemy stops and the player turns to the camera for the ending; without a living player
  // the battle ends at once.
  void begin_clear();
  // The result LOSE; the head-up display hidden.
  void lose();
  // With no blocking enemy on the current field, the hidden links and warps are made; whether one
  // was made (and with reveal, panned to).
  bool field_cleared(bool reveal);
  bool reveal_links(bool reveal);
  // The camera leaves the player for the point, or returns to the player (kind 2).
  void pan_camera(const D3DXVECTOR3& point, bool to_player);
  void pan_to_cell(point_t cell, float height, bool to_player);

  // One fixed step of player control; true when a command opened a panel or a prompt.
  bool input_step(double step);
  // The plain or the items pause panel opens (only while the battle runs); always true then.
  bool open_pause();
  bool open_item_pause();
  // The point lies on the command bar or on the item box.
  bool hud_hit(screen_point_t point) const;
  // The walk and the held move of the player end, with their deadline and held action.
  void end_player_hold();
  // The command cooldowns advance by a unit step.
  void advance_command_cooldowns(double step);
  // The flags of the player's main action; none without one.
  std::optional<uint32_t> main_action_flags() const;
  // The unit of the side (0 any) under the cursor, nearest first: at most one.
  std::vector<unit_t*> pick_units(int32_t side);

  // The hooks of two effects: an item-box light arrived; a drain arrived with its heal (the oldest
  // queued one).
  void on_item_box_light();
  void apply_queued_drain();
  // The drain of that id arrived: its heal goes to its unit while the unit lives, and the entry
  // leaves the queue, so it is paid once; false when no entry has that id.
  bool pay_drain(int64_t id);
  // The effects cleared with the field's: every queued drain is paid and every item-box light still
  // in flight is delivered now.
  void settle_cleared_effects();
  // Item-box lights made and not yet arrived.
  int32_t box_lights_in_flight = 0;

  // The skill effect of the code (0 to 78) at the target's or the source's world point, sized from
  // the power; whether a visual was made. False without a current field or for another code.
  bool create_action_effect(const field::field_location_t& target,
                            const field::field_location_t& source, float power, double factor,
                            int32_t code);
  // The drain visual from the drained point (`target`) to the draining unit's point (`source`),
  // with the amount queued under a fresh id that the visual carries and pays on arrival; a drain
  // whose visual was not made heals the living unit at once (false). Nothing for an amount not
  // above 0.
  bool queue_drain(const field::field_location_t& target, const field::field_location_t& source,
                   const std::shared_ptr<unit_t>& unit, float amount);
  // A heal waiting for its drain visual.
  struct queued_drain_t {
    int64_t id = 0;
    std::weak_ptr<unit_t> unit;
    float amount = 0;
  };
  // Heals waiting for their drain visuals, in the order they were queued.
  std::deque<queued_drain_t> drain_queue;
  int64_t last_drain_id = 0;
  // The id the code-67 visual being made carries; 0 outside `queue_drain` (nothing to pay).
  int64_t drain_in_dispatch = 0;

  // Links: the transition's step, the move a link asks of the script (or the escape of an exit),
  // the exit question (true when it opened) and its answer, the confirmed exit, and the debug
  // shortcut through the link to the lowest-numbered field.
  void run_link_transition(double step);
  void change_field_by_link(const event_t& link);
  bool ask_exit();
  void on_exit_answer(bool accepted, const menu2::CMenu2Item* item);
  void confirm_exit();
  // The battle ends escaped: ESCAPE without a quest or in a battle quest, else settled as WIN.
  void escape();
  bool take_nearest_link();

  // Rewards: a defeat counted, paid in experience and rolled for drops (items dropped), what a
  // unit is worth, the drops of a race, the lights that carry a unit's drops to the item box, and
  // the settlement at the end (once; the result becomes WIN; `win` only for a forced win).
  int32_t tally_unit_record(unit_t& unit);
  void tally_spawn_record(const reserved_enemy_t& record);
  int32_t tally_defeat(int32_t race, int32_t level, const raceinf_t* data, bool boss,
                       bool encounter, float exp_factor, float drop_factor, int32_t drop_option,
                       bool no_count);
  int32_t defeat_value(bool boss, bool encounter, float factor, const raceinf_t* data, int32_t race,
                       int32_t level);
  int32_t roll_unit_drops(int32_t race, bool encounter, float drop_factor, int32_t drop_option,
                          int32_t notice_text);
  void spawn_box_lights(unit_t& unit, int32_t count);
  void settle(bool win);
  // The player's equipment's treasure luck, 0 when it has none or it is negative.
  float treasure_luck() const;

  // What unit code reports: 0 a unit was defeated, 1 it left the field, 2 the end test is asked
  // for.
  void notify_unit(unit_t& unit, int32_t kind);

  // The input step's pause panel closed: the count of open panels drops and "se002" plays.
  void close_pause();
  // The command bar shows the new selection; "se004" plays unless effects are silent.
  void after_slot_selection();
  // The items the tables know, held on the notice panel under the text.
  void post_item_notice(const item_tally_t& items, const std::string& text);
  // Adds the tally to the player's pending drops, or to the supplemental items.
  void give_tally(const item_tally_t& tally, bool supplemental);

  battle::field_t* current_battle_field() const;
  // The quest's id, 0 without a quest.
  int32_t quest_id() const { return quest != nullptr ? quest->id : 0; }

  std::shared_ptr<usual::user_t> user;
  int32_t difficulty = 0;
  usual::battle_log_t* battle_log = nullptr;
  usual::battle_totals_t* battle_totals = nullptr;
  int32_t battle_state = state_constructing;
  units_t* current_units = nullptr;
  std::vector<event_t>* current_events = nullptr;  // null while the current field has none
  bool boss_on_current = false;
  bool boss_anywhere = false;
  bool special_race_placed = false;
  int32_t end_prompt_flags = 3;
  bool option_flag = false;
  bool pause_open = false;
  int32_t player_style = 0;
  odds_block_t odds;
  std::set<int32_t> visited_fields;
  player_control_t player_control;
  double time_scale = 1.0;
  std::unique_ptr<stage_context_t> stage_context;
  int32_t stage_number = 0;
  int32_t summon_base_level = 1;
  // The cells of the battle's fields together: one grid at its largest. A field that would pass
  // it is refused, so that a stage cannot load fields without end.
  int64_t most_field_cells = int64_t{orvane::field::kMostGridCells} * orvane::field::kMostGridCells;
  const questinf_t* quest = nullptr;
  stage_drops_t stage_drops;
  int32_t end_check_request = 0;
  int32_t current_field_marker = -2;
  graphic::step_clock_t input_clock;
  graphic::step_clock_t unit_clock;
  bool last_fast_forward = false;
  bool speed_applied = false;
  std::unique_ptr<link_transition_t> link_transition;
  std::unique_ptr<camera_pan_t> camera_pan;
  std::unique_ptr<ending_t> ending;
  bool clear_deferred = false;
  bool settled = false;
  std::vector<unit_t*> picked_units;
  int32_t cursor_kind = 0;
  unit_change_cache_t unit_change_cache;
  std::shared_ptr<chomor_t> last_attack;  // the running skill's linked object
  // What the units count and leave for the battle.
  uint32_t revival_count = 0;  // one more per revival, held at 0xFFFFFFFF
  unit_focus_point_t camera_focus;
  std::array<int32_t, 2> action_use_counts{-1, -1};  // -1 while not counted
  double damage_factor = 1.0;
  uint32_t feat_flags = 0;  // bit 3: a multi-hit action's last hit on a living enemy
  std::weak_ptr<void> held_guard;
  // The exit prompt while it lives; the battle does not advance under it.
  std::weak_ptr<menu2::CMenu2> modal_menu;
  reward_tallies_t rewards;
  bool boss_done = false;
  // Built with the battle, let go first when it goes.
  std::unique_ptr<hud_t> hud;
  // The heading of item notices.
  static constexpr int32_t kItemNoticeText = 28;

 private:
  // Whether a battle field passes the test, in field order.
  template <typename Test>
  bool any_field(Test test) {
    for (auto& [number, field] : fields) {
      auto* battle_field = dynamic_cast<battle::field_t*>(field.get());
      if (battle_field != nullptr && test(*battle_field)) return true;
    }
    return false;
  }
  bool stage_cleared_by(bool on_defeat, bool boss_rule);
  // Ends the battle won and settled: state 3 unless it ended before, the run flag cleared.
  void finish_ending();
  void advance_ending(double step);
  void advance_camera_pan(double step);
  void follow_player_again();
  // With nothing left to fight, the exit transition and its prompt; the prompt flags narrowed.
  void offer_exit();
  void run_input_steps(double step);
  // A pause panel counts as open: the battle is dimmed and "se001" plays.
  void count_pause();
  void run_unit_step(double step);
  void advance_event_markers(double step);
  void update_cursor();
  float player_half_height() const;
  void run_stage_command(const stageinf_t& record, const char* file);
  void run_field_command(const stageinf_t& record);
  void run_placement_command(const stageinf_t& record);
  void run_option_command(const stageinf_t& record);
  void select_stage_field(const stageinf_t& record, bool not_current);
  void select_redirect_field(const stageinf_t& record);
  // The current field's event list, or null when it has none.
  void take_current_events();
  // Makes the live camera record, with the yaw, pitch and distance given, the field camera's.
  void replace_camera_record(float yaw, float pitch, float distance);
  // The current unit list in order from the player.
  void sort_current_units();
  // Steps of a field change.
  void make_reserved_enemies(battle::field_t& field);
  void make_reserved_items(battle::field_t& field);
  void warp_back_after_redirect(battle::field_t& field, const field_destination_t& requested);
  void require_current_field(const char* message) const;
  void walk_into_link(link_transition_t& transition);
  void start_link_fade(link_transition_t& transition);
  void fade_into_link(link_transition_t& transition, double step);
  void defeat_current_field();
  void count_defeat(int32_t race, bool boss, bool encounter);
  void pay_experience(int32_t value);
  cached_drops_t* cached_drops(uint32_t key);
  void unit_defeated(unit_t& unit);
  void unit_left(unit_t& unit);
  void collect_every_field();
  // A box's contents rolled, the contents gone.
  item_tally_t open_box(unit_t& box, float luck);
  static item_tally_t roll_treasure(const treasure_contents_t& contents, float luck);
  void record_player_race();
  // The camera follows the unit, there at once, and looks at half the height.
  void look_at_player(const unit_t& unit, float height);
  void follow_at_once(const unit_t& unit);
  // The status icons of the conditions the unit holds, and the command bar's covers.
  void show_player_statuses(const unit_t& unit);
  static constexpr int32_t kShownStatuses = 14;
};

// Adds the counts, held within the int range.
void add_to_tally(item_tally_t& tally, const item_tally_t& items);

// The battle behind a game mode; null when it is none.
system_t* as_battle(orvane::system::system_t* mode);

// Purge the caches, trim the memory pool, empty the units' and bound shapes' caches.
bool clear_battle_caches();
// Delete every live game mode, newest first, then clear the caches and switch the pool off.
void clear_all_battle_data();

}  // namespace orvane::battle

// A stage file read whole and its command records run in file order on the battle: which fields to
// load, where the player stands, which enemies, boxes, stashes, links, warps and events to place,
// and a few battle options.
#include <climits>
#include <cmath>
#include <cstdio>

#include "battle/errors.h"
#include "battle/facing.h"
#include "battle/mode/battle_system.h"
#include "battle/mode/stage_record_holds.h"
#include "core/log.h"
#include "core/path_table.h"
#include "core/whole_file.h"

namespace orvane::battle {

namespace {

// The working lists live for one load, however it ends.
class working_lists_scope_t {
 public:
  // Needs a context that outlives the scope, since the destructor writes to it again.
  explicit working_lists_scope_t(stage_context_t& context) : context_(context) {
    context_.lists = {};
  }
  // The context itself stays after the load, so the lists are emptied here, also when a command
  // throws.
  ~working_lists_scope_t() { context_.lists = {}; }
  working_lists_scope_t(const working_lists_scope_t&) = delete;
  working_lists_scope_t& operator=(const working_lists_scope_t&) = delete;

 private:
  stage_context_t& context_;
};

// Commands 10 and 11: INT_MIN draws a facing; any value but -1 becomes the current facing.
void take_facing(stage_context_t& context, int32_t facing) {
  // INT_MIN is resolved before the test for -1, so a drawn facing is stored and kept like a given
  // one. If one enemy has facing 3 and the next has -1, both face 3, unless a field is selected in
  // between, which resets the facing to 0.
  if (facing == INT_MIN) facing = random_facing();
  if (facing != -1) context.current_facing = facing;
}

treasure_contents_t contents_of(const stageinf_t& record) {
  treasure_contents_t contents;
  // The copy is bounded by the source alone, so the destination needs room for all 56 payload
  // bytes.
  std::copy(std::begin(record.payload), std::end(record.payload), contents.begin());
  return contents;
}

}  // namespace

// Runs every whole record through run_stage_command in file order. The order matters, because a
// record acts on the field, facing and wait condition left by those before it.
void system_t::load_stage(int32_t stage) {
  char name[64];
  // The number is padded to five digits: stage 42 is read from btl00042.
  std::snprintf(name, sizeof name, "btl%05d", stage);
  char path[kPathBufferSize];
  uint32_t size = 0;
  const FileBlock file =
      BuildPathTo(PathKey::kData, path, name) != nullptr ? ReadWholeFile(0, path, &size) : nullptr;
  // Thrown before stage_number or the context is touched, so a failed read leaves both as they
  // were.
  if (!file || size < stageinf_t::kSize) throw make_domain_error("stage load failure. %s", name);
  stage_number = stage;
  // A fresh context keeps the field, facing, camera override and wait condition of an earlier
  // stage from reaching this one.
  stage_context = std::make_unique<stage_context_t>();
  const working_lists_scope_t lists(*stage_context);
  // Only whole records run: a file of 300 bytes gives those at 0 and 124, and its last 52 bytes
  // are ignored.
  for (size_t at = 0; at + stageinf_t::kSize <= size; at += stageinf_t::kSize)
    run_stage_command(read_stageinf(file.get() + at), name);
  // Comes after the loop because commands 17 and 19 may add events and a later select may change
  // the field.
  take_current_events();
}

void system_t::take_current_events() {
  auto* field = current_battle_field();
  // Null stands both for no current field and for a field without events. Otherwise the pointer
  // leads into the field object and must not outlive it.
  current_events = field != nullptr && !field->events.empty() ? &field->events : nullptr;
}

// Checks a record, holds its numbers and offers it to three handlers. Their switches share no
// command, so one handler at most acts; numbers in range without a case, such as 3, 4 and 8, do
// nothing.
void system_t::run_stage_command(const stageinf_t& record, const char* file) {
  if (record.command < stage_select_field || record.command > stage_redirect_field) return;
  // A name without its NUL is outside the format: nothing of the record is trusted.
  if (!record.name_text()) {
    GetLogStream() << "warning: stage record without a terminated name skipped. " << file
                   << std::endl;
    return;
  }
  // From here on the handlers see only the held copy. They also dereference name_text() without a
  // test, which the check above makes valid.
  const stageinf_t held = held_stage_record(record, file);
  run_field_command(held);
  run_placement_command(held);
  run_option_command(held);
}

void system_t::run_field_command(const stageinf_t& record) {
  stage_context_t& context = *stage_context;
  const int32_t current = context.current_field;
  switch (record.command) {
    case stage_select_field: select_stage_field(record, false); break;
    case stage_redirect_field: select_redirect_field(record); break;
    case stage_clear_field: context.select_field(0); break;
    case stage_link_exit:
      // An a0 of INT_MIN means no exit to link, and the record is dropped.
      if (record.a0 != INT_MIN) link_exit(current, record.a0, record.a1, record.a2, record.a3 != 0);
      break;
    case stage_warp:
      add_warp(current, {record.a0, record.a1, record.a0, record.a1}, record.a2,
               {record.a3, record.a4}, record.a5, record.p0() != 0);
      break;
    case stage_camera_override:
      // With a current field the override goes to that field at once and is not kept. Without one
      // it is stored in the context, for select_stage_field to apply to fields loaded later; a NaN
      // component leaves the stored one, so a record giving only a distance keeps an earlier yaw.
      if (current != 0) {
        set_camera_override(current, record.x(), record.y(), record.z());
        break;
      }
      for (const auto& [slot, value] : {std::pair{0, record.x()}, {1, record.y()}, {2, record.z()}})
        if (!std::isnan(value)) context.camera_override[slot] = value;
      break;
    case stage_no_random_treasure: loaded_field(current).no_random_treasure = true; break;
    case stage_excluded_stash: loaded_field(current).excluded_stashes.insert(record.a0); break;
    case stage_cell_event: {
      battle::field_t& field = loaded_field(current);
      add_event(field, make_cell_event(field, {record.a1, record.a2}, record.a0, 1, 1.6f));
      break;
    }
    case stage_enter_rect:
      add_enter_rect_event(loaded_field(current).number(),
                           {record.a0, record.a1, record.a2, record.a3}, record.a4);
      break;
    default: break;
  }
}

// Commands 1 and 27: with a1, the field is loaded with the context's camera override; in every
// case it becomes the current field of the commands that follow.
void system_t::select_stage_field(const stageinf_t& record, bool not_current) {
  stage_context_t& context = *stage_context;
  if (record.a1 != 0) {
    // The load comes before the camera override, which addresses the field by its number. The
    // stored override is not used up, so it also applies to the next field loaded.
    load_field(record.a0, std::string(*record.name_text()), not_current);
    const auto& [yaw, pitch, distance] = context.camera_override;
    set_camera_override(record.a0, yaw, pitch, distance);
  }
  context.select_field(record.a0);
}

// The field a redirect carries the party to: no encounters, no random treasure, no stash of id 1.
void system_t::select_redirect_field(const stageinf_t& record) {
  // Selecting comes first because the lines below need the field loaded. With an a1 of 0 nothing
  // is loaded here, so an earlier record must have done it.
  select_stage_field(record, true);
  battle::field_t& field = loaded_field(record.a0);
  odds.encounter.exclude(record.a0);
  // There is one redirect field: a second command 27 replaces it and empties the candidates, while
  // the encounter exclusion and the marks on the earlier field stay.
  odds.redirect_field = record.a0;
  odds.redirect_candidates.clear();
  field.no_random_treasure = true;
  field.excluded_stashes.insert(1);
}

void system_t::run_placement_command(const stageinf_t& record) {
  stage_context_t& context = *stage_context;
  switch (record.command) {
    case stage_player:
      // a3 decides what a0 means: a cell coordinate paired with a1, or an entrance.
      // held_stage_record makes the same distinction, so both must change together.
      if (record.a3 != 0) {
        place_player({record.a0, record.a1}, record.a2);
      } else {
        place_player_at_entrance(record.a0);
      }
      break;
    case stage_drop_entry:
      // The cast makes an a1 of -1 the largest key, sorted last. Entries with equal keys are all
      // kept.
      stage_drops.emplace(stage_drop_key_t{static_cast<uint32_t>(record.a1), record.a0},
                          contents_of(record));
      break;
    case stage_enemy: {
      // The facing is taken first because the call below passes the context's facing, not the
      // record's. The wait condition also comes from the context and serves every enemy until
      // command 20 replaces it or a field select clears its kind.
      take_facing(context, record.a2);
      const position_t position = resolve_position(context.current_field, {record.a0, record.a1});
      add_enemy(styled_race_id{static_cast<uint32_t>(record.a3)}, record.a4, record.a5 != 0,
                context.current_field, context.wait, position, context.current_facing);
      break;
    }
    case stage_enemy_group: {
      take_facing(context, record.a2);
      const position_t position = resolve_position(context.current_field, {record.a0, record.a1});
      // Here a5 is how many enemies to place, while for a single enemy it is a flag.
      add_enemies(styled_race_id{static_cast<uint32_t>(record.a3)}, record.a4,
                  context.current_field, context.wait, position, context.current_facing, record.a5,
                  record.p0());
      break;
    }
    case stage_random_boxes:
      // The lists belong to the context, so all records of one load work from the same ones.
      add_random_abditories(std::string(*record.name_text()), record.n, contents_of(record),
                            context.lists.spots, context.lists.open_cells);
      break;
    case stage_box:
      add_abditory(context.current_field, {record.a0, record.a1}, contents_of(record));
      break;
    case stage_stash:
      add_stashes(record.x(), record.a0, record.a1, context.lists.stash_cells);
      break;
    case stage_wait_condition: context.wait = record.wait(); break;
    default: break;
  }
}

void system_t::run_option_command(const stageinf_t& record) {
  switch (record.command) {
    // Zero and negative levels become 1.
    case stage_summon_level: summon_base_level = record.a0 > 1 ? record.a0 : 1; break;
    case stage_time_limit:
      GetLogStream() << "warning: time limit is not implement." << std::endl;
      break;
    case stage_option_flag: option_flag = true; break;
    case stage_player_style: player_style = record.a0; break;
    // Only 0 is replaced by 1; a negative level is passed on.
    case stage_encounter_level: odds.encounter_level = record.a0 == 0 ? 1 : record.a0; break;
    // Applies to the field current at this record; a later select does not move the exclusion.
    case stage_no_encounters: odds.encounter.exclude(stage_context->current_field); break;
    default: break;
  }
}

}  // namespace orvane::battle

// The rows of the action, action timeline, separator and oracle tables as the memory images their
// files hold. The action row's layout is fixed here for every reader: the bytes no reader needs
// yet stay unnamed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string_view>

#include "gamedata/key_less.h"
#include "gamedata/multibyte_order.h"
#include "gamedata/record_layout.h"

namespace orvane {

#pragma pack(push, 4)

// One action a unit can take.
struct actioninf_t {
  static constexpr uint32_t kPopulationCapped = 0x100;
  static constexpr uint32_t kAimedAtUser = 0x200;
  static constexpr uint32_t kAimedAtOwnSide = 0x400;
  static constexpr uint32_t kAimedAtSpecialRaces = 0x800000;

  static constexpr uint32_t kGaugeCost = 0x3;  // in steps of 20 of the float gauge
  static constexpr uint32_t kAreaMode = 0x800;
  static constexpr uint32_t kScreenEffect = 0x4000000;

  int32_t id;
  uint32_t flags;
  uint32_t flags2;               // bits 0 to 6: the statuses the action gives
  int32_t follow_up;             // the next action of a combo, 0 for none
  int32_t motion;                // -1 for none
  int32_t second_motion;         // -1 for none
  int32_t voice_category;        // 0 for none
  float cooldown;                // seconds before the action may be used again
  int32_t range;                 // cells from which it reaches its target, when above 1
  float power;                   // the size its effects are shown at
  float hit_time;                // seconds from its start to a hit its timeline does not time
  int32_t critical_effect_code;  // 65537 + k shows effect k on a critical hit; -1 for none
  // Shown under a weapon whose pattern starts with the action.
  char name[12];
  int32_t ability;       // the first row of the effect set applied to each target
  int32_t self_ability;  // the first row of the effect set applied once to the acting unit
  char effect_name[16];  // the screen effect it starts, with kScreenEffect
  int32_t reach_bound;   // the cells the action hits
  int32_t area_bound;    // the cells of its area
  int32_t pursue_bound;  // the cells from which an enemy uses it
  float sample_rate;     // the share of the targets hit, at 1 or more all of them
  uint8_t battle_data100[4];
  int32_t effect_code;  // 65537 + k shows effect k; -1 the unit's default
  char sound_name[32];  // "*" the unit's default

  std::string_view name_text() const { return field_text(name); }
  std::string_view effect_name_text() const { return field_text(effect_name); }

  using _less_action = key_less<&actioninf_t::id>;
};

// A hit row of an action's timeline (types 4 and 5), the row's bytes by their meaning.
struct action2_hit_t {
  int32_t type;
  uint32_t flags;  // the hit event's flags
  int32_t bound;   // the shape of its hit test
  int32_t unused12;
  float sample_rate;
  float reaction_rate;  // NaN for unset
  uint8_t unused24[8];
  char sound[32];  // "*" the action's sound

  std::string_view sound_text() const { return field_text(sound); }
};

// A skill event row of an action's timeline (types 6 to 23).
struct action2_event_t {
  int32_t type;  // the event's kind
  int32_t arg;   // a flag word, sub-kind, direction, mode, voice or item, by kind
  int32_t code;
  int32_t param;
  float value;
  float value2;
  float value3;
  float value4;
  char sound[32];

  std::string_view sound_text() const { return field_text(sound); }
};

// One row of the actions' timeline tables: a row that begins a timeline or names one as an alias,
// a row that sets the timeline's clock, or an event at the clock's time.
struct action2inf_t {
  static constexpr int32_t kBegin = 1;
  static constexpr int32_t kAlias = 2;
  static constexpr int32_t kSetTime = 3;
  static constexpr int32_t kCountedHit = 4;
  static constexpr int32_t kClosingHit = 5;  // runs when the action ends
  static constexpr int32_t kFirstSkillEvent = 6;
  static constexpr int32_t kLastSkillEvent = 23;
  static constexpr int32_t kRelativeTime = 0x1;  // a clock row adds its seconds

  // One compiled timeline: its rows by time (equal times in row order), the latest time and the
  // number of counted hits (at least 1).
  struct data_t;

  int32_t type;
  int32_t action_id;  // a clock row: its flag word
  int32_t race;       // 0 for any race
  int32_t value12;
  float seconds;  // a clock row
  uint8_t values[44];

  bool is_hit() const { return type == kCountedHit || type == kClosingHit; }
  bool is_skill_event() const { return type >= kFirstSkillEvent && type <= kLastSkillEvent; }
  action2_hit_t hit() const { return view<action2_hit_t>(); }
  action2_event_t event() const { return view<action2_event_t>(); }

 private:
  template <typename View>
  View view() const {
    static_assert(sizeof(View) == 64);
    View row;
    std::memcpy(&row, this, sizeof row);
    return row;
  }
};

// A caption row of the selector lists: kind 1 heads the items whose reading matches the pattern,
// kind 2 those whose record number lies in [low, high).
struct separatorinf_t {
  int32_t value0;
  int32_t list_kind;  // 1 or 2: the selector mode that shows the row
  int32_t values[2];  // low, high
  char caption[96];   // the pattern (32 bytes), then the label (64 bytes)

  std::string_view pattern() const { return bounded_text(caption, 32); }
  std::string_view label() const { return bounded_text(caption + 32, 64); }

 private:
  static std::string_view bounded_text(const char* text, size_t size) {
    size_t length = 0;
    while (length < size && text[length] != '\0') ++length;
    return {text, length};
  }
};

struct oracleinf_t {
  int32_t id;
  float value;      // the duration in seconds
  float values[2];  // the first and second value of its bonus or status
  char name[28];
  char comment[88];

  std::string_view name_text() const { return field_text(name); }
  std::string_view comment_text() const { return field_text(comment); }

  using _less_oracle = key_less<&oracleinf_t::id>;
};

#pragma pack(pop)

struct action2inf_t::data_t {
  std::multimap<double, const action2inf_t*> entries;
  double duration = 0.0;
  int hit_count = 0;
};

inline constexpr field_layout_t kActionLayout[] = {
    ORVANE_FIELD(actioninf_t, id),
    ORVANE_FIELD(actioninf_t, flags),
    ORVANE_FIELD(actioninf_t, flags2),
    ORVANE_FIELD(actioninf_t, follow_up),
    ORVANE_FIELD(actioninf_t, motion),
    ORVANE_FIELD(actioninf_t, second_motion),
    ORVANE_FIELD(actioninf_t, voice_category),
    ORVANE_FIELD(actioninf_t, cooldown),
    ORVANE_FIELD(actioninf_t, range),
    ORVANE_FIELD(actioninf_t, power),
    ORVANE_FIELD(actioninf_t, hit_time),
    ORVANE_FIELD(actioninf_t, critical_effect_code),
    ORVANE_FIELD(actioninf_t, name),
    ORVANE_FIELD(actioninf_t, ability),
    ORVANE_FIELD(actioninf_t, self_ability),
    ORVANE_FIELD(actioninf_t, effect_name),
    ORVANE_FIELD(actioninf_t, reach_bound),
    ORVANE_FIELD(actioninf_t, area_bound),
    ORVANE_FIELD(actioninf_t, pursue_bound),
    ORVANE_FIELD(actioninf_t, sample_rate),
    ORVANE_FIELD(actioninf_t, battle_data100),
    ORVANE_FIELD(actioninf_t, effect_code),
    ORVANE_FIELD(actioninf_t, sound_name),
};
static_assert(sizeof(actioninf_t) == 140 && is_tight_layout(kActionLayout, 140));
static_assert(offsetof(actioninf_t, name) == 48);
static_assert(offsetof(actioninf_t, flags) == 4 && offsetof(actioninf_t, flags2) == 8 &&
              offsetof(actioninf_t, reach_bound) == 84 && offsetof(actioninf_t, area_bound) == 88 &&
              offsetof(actioninf_t, pursue_bound) == 92 && offsetof(actioninf_t, ability) == 60 &&
              offsetof(actioninf_t, range) == 32 && offsetof(actioninf_t, effect_name) == 68 &&
              offsetof(actioninf_t, effect_code) == 104 &&
              offsetof(actioninf_t, sound_name) == 108);

inline constexpr field_layout_t kAction2Layout[] = {
    ORVANE_FIELD(action2inf_t, type),    ORVANE_FIELD(action2inf_t, action_id),
    ORVANE_FIELD(action2inf_t, race),    ORVANE_FIELD(action2inf_t, value12),
    ORVANE_FIELD(action2inf_t, seconds), ORVANE_FIELD(action2inf_t, values),
};
static_assert(sizeof(action2inf_t) == 64 && is_tight_layout(kAction2Layout, 64));

inline constexpr field_layout_t kAction2HitLayout[] = {
    ORVANE_FIELD(action2_hit_t, type),        ORVANE_FIELD(action2_hit_t, flags),
    ORVANE_FIELD(action2_hit_t, bound),       ORVANE_FIELD(action2_hit_t, unused12),
    ORVANE_FIELD(action2_hit_t, sample_rate), ORVANE_FIELD(action2_hit_t, reaction_rate),
    ORVANE_FIELD(action2_hit_t, unused24),    ORVANE_FIELD(action2_hit_t, sound),
};
static_assert(sizeof(action2_hit_t) == 64 && is_tight_layout(kAction2HitLayout, 64));

inline constexpr field_layout_t kAction2EventLayout[] = {
    ORVANE_FIELD(action2_event_t, type),   ORVANE_FIELD(action2_event_t, arg),
    ORVANE_FIELD(action2_event_t, code),   ORVANE_FIELD(action2_event_t, param),
    ORVANE_FIELD(action2_event_t, value),  ORVANE_FIELD(action2_event_t, value2),
    ORVANE_FIELD(action2_event_t, value3), ORVANE_FIELD(action2_event_t, value4),
    ORVANE_FIELD(action2_event_t, sound),
};
static_assert(sizeof(action2_event_t) == 64 && is_tight_layout(kAction2EventLayout, 64));

// The names a timeline row is written by, whatever its type: the row's own fields, then the
// fields of the hit and skill event rows that are not among them.
inline constexpr field_layout_t kAction2SourceLayout[] = {
    ORVANE_FIELD(action2inf_t, type),         ORVANE_FIELD(action2inf_t, action_id),
    ORVANE_FIELD(action2inf_t, race),         ORVANE_FIELD(action2inf_t, value12),
    ORVANE_FIELD(action2inf_t, seconds),      ORVANE_FIELD(action2inf_t, values),
    ORVANE_FIELD(action2_hit_t, flags),       ORVANE_FIELD(action2_hit_t, bound),
    ORVANE_FIELD(action2_hit_t, sample_rate), ORVANE_FIELD(action2_hit_t, reaction_rate),
    ORVANE_FIELD(action2_hit_t, sound),       ORVANE_FIELD(action2_event_t, arg),
    ORVANE_FIELD(action2_event_t, code),      ORVANE_FIELD(action2_event_t, param),
    ORVANE_FIELD(action2_event_t, value),     ORVANE_FIELD(action2_event_t, value2),
    ORVANE_FIELD(action2_event_t, value3),    ORVANE_FIELD(action2_event_t, value4),
};

// The caption's two texts by their own names.
inline constexpr field_layout_t kSeparatorLayout[] = {
    ORVANE_FIELD(separatorinf_t, value0), ORVANE_FIELD(separatorinf_t, list_kind),
    ORVANE_FIELD(separatorinf_t, values), {"pattern", 16, field_type::text, 32},
    {"label", 48, field_type::text, 64},
};
static_assert(sizeof(separatorinf_t) == 112 && is_tight_layout(kSeparatorLayout, 112));

inline constexpr field_layout_t kOracleLayout[] = {
    ORVANE_FIELD(oracleinf_t, id),      ORVANE_FIELD(oracleinf_t, value),
    ORVANE_FIELD(oracleinf_t, values),  ORVANE_FIELD(oracleinf_t, name),
    ORVANE_FIELD(oracleinf_t, comment),
};
static_assert(sizeof(oracleinf_t) == 132 && is_tight_layout(kOracleLayout, 132));

// The numbers of each row held to what the game can use, as its table is read (row_holds.cpp). A
// timeline's skill-event values are held by the battle, which knows each kind's reading.
void hold_row(actioninf_t& row, const char* file);
void hold_row(action2inf_t& row, const char* file);
void hold_row(separatorinf_t& row, const char* file);
void hold_row(oracleinf_t& row, const char* file);

}  // namespace orvane

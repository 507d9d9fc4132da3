// `orvane::stageinf_t`: one 124-byte command record of a battle stage file, the memory image of the
// file's little-endian bytes, with the views its commands read and the layout the stage compiler
// writes through.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "gamedata/record_layout.h"

namespace orvane {

static_assert(std::endian::native == std::endian::little, "stage records are read as they lie");

#pragma pack(push, 4)

struct stageinf_t {
  static constexpr size_t kSize = 124;

  // The wait condition given to an enemy's controller (record bytes 4 to 55): 0 none, 1 timed,
  // 2 until an event key.
  struct wait_t {
    int32_t kind = 0;
    int32_t key = 0;
    std::array<uint8_t, 40> data{};
    float time = 0;
  };

  int32_t command;  // 1 to 27; others are skipped
  int32_t a0, a1, a2, a3, a4, a5;
  uint8_t payload[56];  // drop entry or treasure contents; p0 a flag or a bound-shape id
  float n;              // the count of random treasure boxes
  uint8_t reserved[4];
  char name[32];  // NUL-terminated: a field name or a treasure spot key

  int32_t p0() const;
  // Floats inside the payload: the camera's yaw, pitch and distance; x also a stash count.
  float x() const;
  float y() const;
  float z() const;
  wait_t wait() const;
  // The name up to its NUL; none when the 32 bytes hold no NUL.
  std::optional<std::string_view> name_text() const;
};

#pragma pack(pop)

static_assert(sizeof(stageinf_t::wait_t) == 52);

// The record at the first stageinf_t::kSize bytes.
stageinf_t read_stageinf(const uint8_t* bytes);

// The stored fields, whole, in file order.
inline constexpr field_layout_t kStageLayout[] = {
    ORVANE_FIELD(stageinf_t, command), ORVANE_FIELD(stageinf_t, a0),
    ORVANE_FIELD(stageinf_t, a1),      ORVANE_FIELD(stageinf_t, a2),
    ORVANE_FIELD(stageinf_t, a3),      ORVANE_FIELD(stageinf_t, a4),
    ORVANE_FIELD(stageinf_t, a5),      ORVANE_FIELD(stageinf_t, payload),
    ORVANE_FIELD(stageinf_t, n),       ORVANE_FIELD(stageinf_t, reserved),
    ORVANE_FIELD(stageinf_t, name),
};
static_assert(sizeof(stageinf_t) == stageinf_t::kSize && is_tight_layout(kStageLayout, 124));
static_assert(offsetof(stageinf_t, payload) == 28 && offsetof(stageinf_t, n) == 84 &&
              offsetof(stageinf_t, name) == 92);

// The payload as its commands read it: its words p0 to p13; x, y and z; as treasure contents or a
// drop entry six items, six rates, a least and a most; the wait condition's time.
inline constexpr uint32_t kPayloadOffset = 28;
inline constexpr field_layout_t kStagePayloadViews[] = {
    {"p0", 28, field_type::i32, 4},     {"p1", 32, field_type::i32, 4},
    {"p2", 36, field_type::i32, 4},     {"p3", 40, field_type::i32, 4},
    {"p4", 44, field_type::i32, 4},     {"p5", 48, field_type::i32, 4},
    {"p6", 52, field_type::i32, 4},     {"p7", 56, field_type::i32, 4},
    {"p8", 60, field_type::i32, 4},     {"p9", 64, field_type::i32, 4},
    {"p10", 68, field_type::i32, 4},    {"p11", 72, field_type::i32, 4},
    {"p12", 76, field_type::i32, 4},    {"p13", 80, field_type::i32, 4},
    {"x", 52, field_type::f32, 4},      {"y", 56, field_type::f32, 4},
    {"z", 60, field_type::f32, 4},      {"items", 28, field_type::item, 24},
    {"rates", 52, field_type::f32, 24}, {"least", 76, field_type::f32, 4},
    {"most", 80, field_type::f32, 4},   {"time", 52, field_type::f32, 4},
};

// The commands by number.
enum stage_command : int32_t {
  stage_select_field = 1,
  stage_clear_field = 2,
  stage_link_exit = 5,
  stage_warp = 6,
  stage_camera_override = 7,
  stage_player = 9,
  stage_enemy = 10,
  stage_enemy_group = 11,
  stage_drop_entry = 12,
  stage_random_boxes = 13,
  stage_box = 14,
  stage_no_random_treasure = 15,
  stage_stash = 16,
  stage_cell_event = 17,
  stage_excluded_stash = 18,
  stage_enter_rect = 19,
  stage_wait_condition = 20,
  stage_summon_level = 21,
  stage_time_limit = 22,
  stage_option_flag = 23,
  stage_player_style = 24,
  stage_encounter_level = 25,
  stage_no_encounters = 26,
  stage_redirect_field = 27,
};

}  // namespace orvane

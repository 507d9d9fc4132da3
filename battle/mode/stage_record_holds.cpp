/*
 * Limits the numbers in one stage record and returns the changed copy. Three steps run in turn,
 * for cells, levels and camera values, and each looks at the command first, because the same word
 * means different things to different commands. Special values, INT_MIN for a cell and NaN for a
 * camera component, are let through before any range is applied.
 */
#include "battle/mode/stage_record_holds.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "battle/field/camera_ranges.h"
#include "battle/field/grid_limits.h"
#include "core/held_number.h"

namespace orvane::battle {
namespace {

int32_t held_int(int32_t value, const usual::number_range_t& range, const char* file,
                 const char* field) {
  // The cast relies on the range lying within int32_t, as -999 to 999 does.
  return static_cast<int32_t>(usual::held_number(value, range, file, field));
}

// The cell (a0, a1) of a placement held to the band around the largest grid: a cell outside the
// grid stays outside, and a footprint around it cannot overflow. INT_MIN, a random cell, stays.
void hold_cell(stageinf_t& record, const char* file) {
  // A player record with an a3 of 0 is left out, as its a0 is an entrance and not a cell.
  const bool places = record.command == stage_enemy || record.command == stage_enemy_group ||
                      record.command == stage_box ||
                      (record.command == stage_player && record.a3 != 0);
  if (!places) return;
  constexpr usual::number_range_t kCell{-field::kFarthestCell, field::kFarthestCell, 0.0};
  for (int32_t* coordinate : {&record.a0, &record.a1}) {
    // Tested per coordinate, so one may be random while the other is held.
    if (*coordinate != INT_MIN) *coordinate = held_int(*coordinate, kCell, file, "cell");
  }
}

void hold_levels(stageinf_t& record, const char* file) {
  constexpr usual::number_range_t kLevel{-kMostStageLevel, kMostStageLevel, 0.0};
  // The level lies in a4 for enemies and in a0 for the two level commands.
  switch (record.command) {
    case stage_enemy:
    case stage_enemy_group: record.a4 = held_int(record.a4, kLevel, file, "level"); break;
    case stage_summon_level:
    case stage_encounter_level: record.a0 = held_int(record.a0, kLevel, file, "level"); break;
    default: break;
  }
}

// A NaN component is "not given" and stays so.
void hold_camera_value(stageinf_t& record, size_t record_offset, const usual::number_range_t& range,
                       const char* file, const char* field) {
  uint8_t* at = record.payload + (record_offset - kPayloadOffset);
  float value;
  std::memcpy(&value, at, sizeof value);
  // Returns before the range is applied, so the bytes of a NaN stay as they were.
  if (std::isnan(value)) return;
  value = static_cast<float>(usual::held_number(value, range, file, field));
  std::memcpy(at, &value, sizeof value);
}

void hold_camera(stageinf_t& record, const char* file) {
  if (record.command != stage_camera_override) return;
  hold_camera_value(record, 52, field::kCameraYaw, file, "camera yaw");
  hold_camera_value(record, 56, field::kCameraPitch, file, "camera pitch");
  hold_camera_value(record, 60, field::kCameraDistance, file, "camera distance");
}

}  // namespace

stageinf_t held_stage_record(stageinf_t record, const char* file) {
  hold_cell(record, file);
  hold_levels(record, file);
  hold_camera(record, file);
  return record;
}

}  // namespace orvane::battle

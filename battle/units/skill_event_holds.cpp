#include "battle/units/skill_event_holds.h"

#include <numbers>

#include "battle/field/camera_ranges.h"
#include "battle/field/grid_limits.h"
#include "battle/units/event_ranges.h"
#include "core/held_number.h"

namespace orvane::battle {
namespace {

// A distance factor below 0 would make the camera's distance NaN, a huge time-scale factor runs
// that many ticks a frame and a negative one stops every other unit, a dash beyond the grid walks
// on for ever, a jump of 3e38 is an infinite height and a jump without gravity never lands.
constexpr char kTimelineFile[] = "btlAction2";
constexpr double kHalfPi = std::numbers::pi / 2;
constexpr usual::number_range_t kTimeScaleFactor{0.0, 8.0, 1.0};
constexpr usual::number_range_t kDashCells{0.0, field::kMostGridCells, 0.0};
constexpr usual::number_range_t kCameraPitchChange{-kHalfPi, kHalfPi, 0.0};
// Distances in cells or world units, within the band of cells around the largest grid.
constexpr usual::number_range_t kDistance{-2.5 * field::kFarthestCell, 2.5 * field::kFarthestCell,
                                          0.0};
// World units per second, and per second squared: a jump of a grid's height at the most. A jump
// pulled down by no gravity never lands: the unit stayed airborne for the battle, never knocked
// back, and climbed out of the fight with any rise speed; the least gravity lands the fastest jump
// within the longest event time.
constexpr usual::number_range_t kRiseSpeed{-1000.0, 1000.0, 0.0};
constexpr usual::number_range_t kGravity{1.0, 1000.0, 9.8};
// Milliseconds of a lunge's timing values.
constexpr usual::number_range_t kMilliseconds{0.0, 1000.0 * kEventSeconds.highest, 0.0};

float held(float value, const usual::number_range_t& range, const char* field) {
  return static_cast<float>(usual::held_number(value, range, kTimelineFile, field));
}

int32_t held(int32_t value, const usual::number_range_t& range, const char* field) {
  return static_cast<int32_t>(usual::held_number(value, range, kTimelineFile, field));
}

void hold_camera(action2_event_t& row) {
  switch (row.arg) {
    case 1: row.value = held(row.value, field::kCameraYaw, "camera yaw"); break;
    case 2: row.value = held(row.value, kCameraPitchChange, "camera pitch"); break;
    case 3: row.value = held(row.value, kCameraDistanceFactor, "camera distance factor"); break;
    default: break;
  }
  row.value2 = held(row.value2, kEventSeconds, "camera time");
}

}  // namespace

bool reads_values(int32_t kind) {
  return kind != kSound && kind != kActionVoice && kind != kVoice && kind != kDash &&
         kind != kWeaponSwap && kind != kKeepRate && kind != kTrails;
}

action2_event_t held_skill_event(action2_event_t row) {
  switch (row.type) {
    case kEffect:
      row.value2 = held(row.value2, kDistance, "effect distance");
      row.value3 = held(row.value3, kDistance, "effect reach");
      break;
    case kCamera: hold_camera(row); break;
    case kFade: row.value = held(row.value, kEventSeconds, "fade time"); break;
    case kShake:
      row.value = held(row.value, kEventSeconds, "shake time");
      row.value2 = held(row.value2, kDistance, "shake size");
      break;
    case kSlowMotion: row.value = held(row.value, kTimeScaleFactor, "time scale factor"); break;
    case kJump:
      row.value = held(row.value, kRiseSpeed, "jump speed");
      row.value2 = held(row.value2, kGravity, "jump gravity");
      break;
    case kLunge:
      row.value = held(row.value, kEventSeconds, "lunge time");
      row.value2 = held(row.value2, kDistance, "lunge distance");
      row.code = held(row.code, kMilliseconds, "lunge time");
      row.param = held(row.param, kMilliseconds, "lunge time");
      break;
    case kHitStop: row.value = held(row.value, kEventSeconds, "hit stop time"); break;
    case kShowArea: row.value = held(row.value, kEventSeconds, "ground mark time"); break;
    case kDash:
      if (row.code == 0) row.arg = held(row.arg, kDashCells, "dash cells");
      break;
    case kThrow:
      row.value = held(row.value, kEventSeconds, "throw time");
      row.value2 = held(row.value2, kDistance, "throw height");
      break;
    case kSkillLock: row.value = held(row.value, kEventSeconds, "skill lock time"); break;
    default: break;
  }
  return row;
}

}  // namespace orvane::battle

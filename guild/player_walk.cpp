// The player's walking: cell steps, free walking against the grid, the gliding and the moving
// floor tiles; its animation after the step, and its alignment toward what it grabbed or clicked.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/process.h"
#include "guild/guild_input.h"
#include "guild/housing_maps.h"
#include "guild/housing_queries.h"
#include "guild/housing_walking.h"
#include "guild/object_directions.h"
#include "guild/player_control_steps.h"
#include "guild/schedule.h"
#include "guild/schedule_list.h"
#include "platform/dinput/dik_codes.h"

namespace pellix {

namespace {

constexpr int32_t kGlideTile = 21017;
constexpr int32_t kMovingTile = 21018;
constexpr float kWalkSpeed = 16;
// Radians a second: 8π is four full turns a second.
constexpr float kTurnSpeed = 8 * std::numbers::pi_v<float>;
constexpr double kGlideTick = 1.0 / 60;
// The share of the glide velocity that outlasts one tick; after 60 ticks about 55% of it is left
// (0.99^60).
constexpr float kGlideKeep = 0.99f;
constexpr float kFloorPull = 0.7f;
constexpr float kGrabShift = 0.5f;

// Where a moving floor tile carries the player.
D3DXVECTOR3 FloorDirection(int32_t facing) {
  switch (facing) {
    case 0: return {0, 0, -1};
    case 2: return {-1, 0, 0};
    case 4: return {0, 0, 1};
    case 6: return {1, 0, 0};
    // A diagonal facing gives no direction, so MovingFloor then only draws the player toward the
    // cell's centre.
    default: return {0, 0, 0};
  }
}

// Yaw 0 points along +z and a quarter turn along +x, hence x as the first argument.
float YawOf(const D3DXVECTOR3& v) { return std::atan2(v.x, v.z); }

}  // namespace

// Safe to call every frame: a name already recorded in playerAnime returns early, so the loop is
// not restarted.
void LoopPlayerAnime(CGuild& scene, CObject& player, const char* name) {
  if (scene.playerAnime == name) return;
  player.StartAnime(name, true, 0);
  scene.playerAnime = name;
}

// The name is recorded here too, so the next LoopPlayerAnime with another name replaces the
// one-off animation.
double PlayPlayerAnimeOnce(CGuild& scene, CObject& player, const char* name) {
  player.StartAnime(name, false, 0);
  scene.playerAnime = name;
  return player.GetAnimeTime(name);
}

void ScheduleSlide(CObject& object, const D3DXVECTOR3& to, float yaw, double time) {
  // Only the yaw turns; the x and z angles are carried over. Move and turn share the same time
  // span, so they end together.
  const D3DXVECTOR3 angle = object.GetAngle();
  ScheduleBegin(object.tag);
  ScheduleMoveAlong(0, time, nullptr, to);
  ScheduleAngleLinear(0, time,
                      D3DXVECTOR3(angle.x, ShortestTurnBetween(angle.y, yaw).target, angle.z));
  ScheduleEnd(time);
}

// Dereferences me_ and housingMap, so callers check both first. A tile without a record counts as
// no match.
bool PlayerControl::OnTileOf(int32_t item) const {
  const int32_t tile = TileUnder(*me_, *scene_.housingMap, nullptr);
  const ObjData* placed = tile != 0 ? FindObjData(tile) : nullptr;
  return placed != nullptr && placed->fixtureId == item;
}

// Moves nothing itself: the pull is added to scene_.walk, which WalkFree then turns into movement.
// Holding Q or the pad's cell-step button suspends it.
void PlayerControl::MovingFloor() {
  if (me_ == nullptr || scene_.housingMap == nullptr) return;
  if (KeyDown(DIK_Q) || PadDown(kPadCellStep) || !OnTileOf(kMovingTile)) return;
  const MapDefinition& definition = *scene_.housingMap;
  int32_t facing = 0;
  TileUnder(*me_, definition, &facing);
  const D3DXVECTOR3 along = FloorDirection(facing);
  D3DXVECTOR3 offset =
      CellCenter(definition, CellOfPoint(definition, me_->GetPos())) - me_->GetPos();
  offset.y = 0;
  // What remains of the offset once its part along the belt is removed. With along (0,0,-1) and
  // offset (3,0,5) the dot is -5, across is (3,0,0), and the walk gains 0.42 in x and -0.7 in z.
  // The sideways pull fades as the player nears the centre line.
  const D3DXVECTOR3 across = offset - along * D3DXVec3Dot(&offset, &along);
  scene_.walk += across * (kFloorPull / 5) + along * kFloorPull;
}

void PlayerControl::Walking() {
  if (scene_.busy || scene_.actionDelay > 0 || me_ == nullptr || scene_.housingMap == nullptr)
    return;
  // Cell stepping goes first, so a glide tile has no effect while it is on.
  if (cellStepping_) {
    StepCell();
  } else if (OnTileOf(kGlideTile)) {
    Glide();
  } else {
    WalkFree();
  }
}

// One cell at a time toward the direction input, turning to its nearest facing; a blocked
// diagonal step goes to the free one of the two cells beside it, the nearer to the input first.
void PlayerControl::StepCell() {
  const MapDefinition& definition = *scene_.housingMap;
  // Cell steps move by schedule alone; Animate knows them by moveTime instead of the walk.
  scene_.walk = D3DXVECTOR3(0, 0, 0);
  if (input_) me_->SetDirID(DirectionOfAngle(YawOf(*input_)));
  // A slide under way must finish before the next cell is chosen.
  if (FindScheduleOf(*me_) != nullptr) return;
  const Cell from = CellOfPoint(definition, me_->GetPos());
  Cell target = from;
  if (input_) {
    const int32_t facing = me_->GetDirID();
    const Cell next = CellToward(from, facing);
    if (IsWalkable(definition, next.col, next.row)) {
      target = next;
    } else if (IsDiagonalDirection(facing)) {
      // Facing 7 gives sides 6 and 0, as the direction wraps at 8. On a tie the lower side, facing
      // - 1, is tried first.
      int32_t sides[2] = {NormalizeDirection(facing - 1), NormalizeDirection(facing + 1)};
      const float wanted = YawOf(*input_);
      const auto away = [wanted](int32_t side) {
        return std::fabs(ShortestTurnBetween(wanted, AngleOfDirection(side)).delta);
      };
      if (away(sides[1]) < away(sides[0])) std::swap(sides[0], sides[1]);
      for (int32_t side : sides) {
        const Cell beside = CellToward(from, side);
        if (!IsWalkable(definition, beside.col, beside.row)) continue;
        target = beside;
        me_->SetDirID(side);
        break;
      }
    }
  }
  // Without input, or when blocked, the target is still the player's own cell, so the player
  // settles on its centre.
  const D3DXVECTOR3 to = CellCenter(definition, target);
  const D3DXVECTOR3 way = to - me_->GetPos();
  const float distance = D3DXVec3Length(&way);
  if (distance == 0) return;
  // Time follows distance to keep the speed constant: 8 units take half a second, and a diagonal
  // step takes longer than a straight one.
  const double time = distance / kWalkSpeed;
  ScheduleSlide(*me_, to, me_->GetYaw(), time);
  scene_.moveTime = time;
}

void PlayerControl::WalkFree() {
  if (scene_.walk.x == 0 && scene_.walk.z == 0) return;
  // The turn is capped per frame, at a sixtieth of a second about 24 degrees, so a half turn takes
  // eight frames. The movement below follows the walk at once, not the yaw.
  const float most = kTurnSpeed * static_cast<float>(step_);
  const float turn = ShortestTurnBetween(me_->GetYaw(), YawOf(scene_.walk)).delta;
  me_->SetYaw(me_->GetYaw() + std::clamp(turn, -most, most));
  const auto scale = static_cast<float>(kWalkSpeed * scene_.timeRate * step_);
  MoveCharacter(scene_.walk * scale, *scene_.housingMap, *me_);
}

// The velocity leans toward the input once every sixtieth of a second of the scene clock.
void PlayerControl::Glide() {
  // Counts the tick boundaries crossed during this step, so no remainder needs storing. With the
  // clock at 0.11 and a step of 0.05, floor(6.6) - floor(3.6) gives 3 ticks; a short frame may
  // give none.
  const auto ticks = static_cast<int64_t>(std::floor(scene_.clock / kGlideTick)) -
                     static_cast<int64_t>(std::floor((scene_.clock - step_) / kGlideTick));
  // Scaled by the tick, not the frame's step, since the loop moves the player once per tick.
  const auto scale = static_cast<float>(scene_.timeRate * kWalkSpeed * kGlideTick);
  for (int64_t i = 0; i < ticks; ++i) {
    scene_.glide = scene_.glide * kGlideKeep + scene_.walk * (1 - kGlideKeep);
    MoveCharacter(scene_.glide * scale, *scene_.housingMap, *me_);
  }
}

void PlayerControl::Animate(bool busyBefore) {
  if (me_ == nullptr) return;
  // A difference from busyBefore means a grab or release happened in between, which plays a
  // one-off transition instead of a loop.
  if (scene_.busy == busyBefore) {
    const bool moving = scene_.walk.x != 0 || scene_.walk.z != 0 || scene_.moveTime > 0;
    if (scene_.busy) {
      // Waits for the delay to run out, so the catch loop does not cut off a push, pull or turn in
      // progress.
      if (scene_.actionDelay == 0) LoopPlayerAnime(scene_, *me_, "G_CATCH");
    } else if (moving) {
      LoopPlayerAnime(scene_, *me_, "G_move");
      scene_.fast = true;
    } else {
      LoopPlayerAnime(scene_, *me_, "G_stand");
    }
  } else if (IsTopProcess("Guild")) {
    const double length = PlayPlayerAnimeOnce(scene_, *me_, scene_.busy ? "G_STtoCT" : "G_CTtoST");
    // The delay keeps Walking from moving the player until the transition has played.
    scene_.actionDelay = length;
    // Only a grab aligns the player, over the same length as its animation.
    if (scene_.busy) {
      scene_.alignTime = length;
      scene_.alignShift = kGrabShift;
      scene_.alignDirection = scene_.hoveredDirection;
    }
  }
  Align();
}

// The player steps onto its own cell's centre, shifted toward the target, and faces it.
void PlayerControl::Align() {
  // alignTime serves as the request: it is cleared below, so each one schedules a single slide.
  if (scene_.alignTime <= 0 || me_ == nullptr || scene_.housingMap == nullptr) return;
  const MapDefinition& definition = *scene_.housingMap;
  scene_.timeRate = 1.0;
  const float yaw = AngleOfDirection(scene_.alignDirection);
  const D3DXVECTOR3 to = CellCenter(definition, CellOfPoint(definition, me_->GetPos())) +
                         DirectionVector(definition, yaw, scene_.alignShift);
  ScheduleSlide(*me_, to, yaw, scene_.alignTime);
  scene_.alignTime = 0;
}

}  // namespace pellix

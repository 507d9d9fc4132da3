// Grabbing furniture by pointer or key, and carrying it: pushing, pulling and turning it cell by
// cell with the objects that stand on it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/canvas.h"
#include "guild/camera_control.h"
#include "guild/guild_input.h"
#include "guild/guild_sounds.h"
#include "guild/housing_maps.h"
#include "guild/housing_placement.h"
#include "guild/housing_queries.h"
#include "guild/object_directions.h"
#include "guild/object_list.h"
#include "guild/player_control_steps.h"
#include "media/device/d3d_application.h"
#include "platform/dinput/dik_codes.h"

namespace pellix {

namespace {

constexpr LONG kPlayerGrabDragSlack = 12;
constexpr float kCarryDeadRadius = 112;
constexpr double kCarryStepTime = 0.5;
constexpr double kTurnRest = 0.2;

// A diagonal cell is reached round one of the two cells beside it, which must be walkable.
bool CanReach(const MapDefinition& definition, Cell from, int32_t direction) {
  if (!IsDiagonalDirection(direction)) return true;
  const GridStep step = GridStepOfDirection(direction);
  return IsWalkable(definition, from.col + step.dx, from.row) ||
         IsWalkable(definition, from.col, from.row + step.dy);
}

// The objects moved with a carried one slide to the places their records now give.
bool SlideToRecords(const MapDefinition& definition, int32_t tag, double time) {
  std::vector<int32_t> tags;
  CollectObjects(tag, tags);
  bool moved = false;
  for (int32_t each : tags) {
    const ObjData* placed = FindObjData(each);
    const std::shared_ptr<CObject> object = FindObjectById(each);
    if (placed == nullptr || object == nullptr) continue;
    ScheduleSlide(*object, ObjectPosition(definition, *placed), AngleOfDirection(placed->direction),
                  time);
    moved = true;
  }
  return moved;
}

}  // namespace

bool PlayerControl::MayGrab(int32_t tag) const {
  if (tag < 0) return true;
  return IsKindNot2(tag) && !(IsTile(tag) && (TheGuild().flags & kTileLockFlag) != 0);
}

void PlayerControl::Grabbing() {
  if (me_ == nullptr || scene_.housingMap == nullptr) return;
  if (scene_.busy || scene_.dragStarted) {
    const bool released =
        MouseReleased(kLeftButton) || KeyReleased(DIK_RETURN) || PadReleased(kPadDecide);
    const bool held = MouseDown(kLeftButton) || KeyDown(DIK_RETURN) || PadDown(kPadDecide);
    if (released || !held) scene_.busy = false;
    if (scene_.dragStarted && cursorSeen_ &&
        (std::abs(cursor_.x - scene_.pressPoint.x) > kPlayerGrabDragSlack ||
         std::abs(cursor_.y - scene_.pressPoint.y) > kPlayerGrabDragSlack)) {
      scene_.dragStarted = false;
      scene_.dragTarget = 0;
      shape_ = shape_ == 5 ? 4 : 2;
    }
  } else {
    HoverAhead();
    if (KeyPressed(DIK_RETURN) || PadPressed(kPadDecide)) GrabByKey();
  }
  if (!scene_.busy) return;
  const ObjData* placed = FindObjData(scene_.carriedObject);
  scene_.carriedItem = placed != nullptr ? placed->fixtureId : scene_.carriedObject;
}

void PlayerControl::HoverAhead() {
  const MapDefinition& definition = *scene_.housingMap;
  std::vector<int32_t> tags, directions;
  LookAhead(definition, *me_, tags, directions);
  D3DXVECTOR3 origin, ray;
  const bool cast = CursorToWorldRay(&origin, &ray);
  const Cell from = CellOfPoint(definition, me_->GetPos());
  for (size_t i = 0; i < tags.size() && cast; ++i) {
    const int32_t tag = tags[i];
    const Cell cell = CellToward(from, directions[i]);
    if (!MayGrab(tag) || !PickCell(std::max(tag, 0), definition, cell, origin, ray) ||
        !CanReach(definition, from, directions[i]))
      continue;
    scene_.hoveredObject = tag;
    scene_.hoveredDirection = directions[i];
    const bool fixture = tag == -kPotUnit || tag == -kBookUnit;
    shape_ = fixture || tag == scene_.targetId ? 5 : 2;
    if (!MousePressed(kLeftButton)) return;
    scene_.pressPoint = cursor_;
    if (tag > 0) {
      Grab(tag);
      shape_ = scene_.dragStarted ? 5 : 4;
      return;
    }
    scene_.dragStarted = true;
    scene_.dragTarget = tag;
    shape_ = fixture ? 5 : 4;
    return;
  }
}

void PlayerControl::GrabByKey() {
  const MapDefinition& definition = *scene_.housingMap;
  scene_.pressPoint = cursor_;
  if (scene_.targetId != 0) {
    std::vector<int32_t> tags, directions;
    LookAhead(definition, *me_, tags, directions);
    const auto found = std::find(tags.begin(), tags.end(), scene_.targetId);
    if (found == tags.end()) return;
    scene_.hoveredDirection = directions[static_cast<size_t>(found - tags.begin())];
    if (scene_.targetId > 0) Grab(scene_.targetId);
    scene_.dragStarted = true;
    scene_.dragTarget = scene_.targetId;
    return;
  }
  const int32_t tag = ObjectInFront(definition, *me_);
  if (tag == 0 || !MayGrab(tag)) return;
  const int32_t facing = FourWayDirection(me_->GetYaw());
  me_->SetYaw(AngleOfDirection(facing));
  scene_.hoveredDirection = facing;
  Grab(tag);
}

void PlayerControl::Grab(int32_t tag) {
  scene_.busy = true;
  scene_.carriedObject = tag;
  scene_.dragStarted = tag == scene_.targetId;
  scene_.dragTarget = scene_.dragStarted ? tag : 0;
}

// Toward the pointer from the edge of the cell ahead; nothing while the pointer stays near that
// edge's place on the screen.
D3DXVECTOR3 PlayerControl::CarryWalk() const {
  D3DXVECTOR3 ahead;
  CellEdgePoint(DirectionOfAngle(me_->GetYaw()), *scene_.housingMap, &ahead, *me_);
  float screen[4] = {};
  if (!cursorSeen_ || !D3D_ProjectToScreen(&ahead.x, screen)) return {0, 0, 0};
  const float dx = static_cast<float>(cursor_.x) - screen[0];
  const float dy = static_cast<float>(cursor_.y) - screen[1];
  if (std::hypot(dx, dy) < kCarryDeadRadius * static_cast<float>(CanvasScale)) return {0, 0, 0};
  return CursorToWorldDirection(ahead);
}

// The walk and the player's facing are both taken in eight directions: a piece grabbed on a
// diagonal cell leaves the player facing it diagonally, and the pointer led on toward it pushes
// it, where a four-way facing would turn it.
void PlayerControl::Carrying() {
  if (me_ == nullptr || scene_.housingMap == nullptr) return;
  if (scene_.walk.x == 0 && scene_.walk.z == 0) return;
  const int32_t walking = DirectionOfAngle(std::atan2(scene_.walk.x, scene_.walk.z));
  const int32_t facing = DirectionOfAngle(me_->GetYaw());
  switch (NormalizeDirection(walking - facing)) {
    case 0: PushOrPull(facing, false); break;
    case 4: PushOrPull(facing, true); break;
    case 2: TurnCarried(false); break;
    case 6: TurnCarried(true); break;
    default: break;
  }
}

// The player steps along its facing (back for a pull) and the carried object, not one standing on
// another, moves one cell the same way with what stands on it.
void PlayerControl::PushOrPull(int32_t facing, bool pull) {
  LoopPlayerAnime(scene_, *me_, pull ? "G_PULL" : "G_PUSH");
  const MapDefinition& definition = *scene_.housingMap;
  const ObjData* placed = FindObjData(scene_.carriedObject);
  if (placed == nullptr || placed->parentTag != 0) return;
  const int32_t moving = pull ? NormalizeDirection(facing + 4) : facing;
  const Cell from = CellOfPoint(definition, me_->GetPos());
  const Cell behind = CellToward(from, moving);
  const bool room = pull ? IsWalkable(definition, behind.col, behind.row)
                         : CanStepForward(*me_, definition, scene_.carriedObject, 1);
  if (!room || !MoveObject(scene_.carriedObject, definition, moving)) return;
  scene_.actionDelay = kCarryStepTime;
  const GridStep step = GridStepOfDirection(moving);
  const D3DXVECTOR3 stepTo =
      me_->GetPos() + D3DXVECTOR3(static_cast<float>(step.dx) * definition.grid, 0,
                                  -static_cast<float>(step.dy) * definition.grid);
  ScheduleSlide(*me_, stepTo, me_->GetYaw(), kCarryStepTime);
  if (SlideToRecords(definition, scene_.carriedObject, kCarryStepTime)) PlayGuildSound("sg002b");
}

void PlayerControl::TurnCarried(bool left) {
  const MapDefinition& definition = *scene_.housingMap;
  std::vector<TurnAnimation> turned;
  if (!RotateObject(definition, scene_.carriedObject, *me_, left, &turned)) return;
  const double length = PlayPlayerAnimeOnce(scene_, *me_, left ? "G_RO_L" : "G_RO_R");
  scene_.actionDelay = length;
  scene_.turnDelay = length + kTurnRest;
  if (SlideToRecords(definition, scene_.carriedObject, length)) PlayGuildSound("sg002b");
}

}  // namespace pellix

// Placing and removing furniture and tiles from the script, and changing the player.
#include "guild/furnishing.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "gamedata/script_api/game_natives.h"
#include "guild/guild_process.h"
#include "guild/guild_sounds.h"
#include "guild/housing_geometry.h"
#include "guild/housing_maps.h"
#include "guild/housing_placement.h"
#include "guild/housing_queries.h"
#include "guild/housing_walking.h"
#include "guild/object_directions.h"
#include "guild/object_factory.h"
#include "guild/object_list.h"
#include "guild/player_control_steps.h"
#include "guild/schedule.h"
#include "guild/schedule_list.h"
#include "guild/visit_guard.h"

namespace pellix {

namespace {

// The two placements that FlyIn lands without hops or sound; tiles are also left out of the rental
// in PlaceHousingItem.
constexpr int32_t kDecoration = 3;
constexpr int32_t kTilePlacement = 4;
constexpr double kFlyTime = 0.5;
constexpr float kFlyHeight = 5;
// The end of the second landing hop, 0.55 + 0.05. PlaceHousingItem also uses it as the least
// action delay, so the two should change together.
constexpr double kPlacedEnd = 0.6;
constexpr double kRemoveTime = 0.4;
// The slide takes longer the further it goes: three cells give 0.05 * 3 + 0.3 = 0.45 seconds.
constexpr double kStepBackPerCell = 0.05;
constexpr double kStepBackBase = 0.3;

// Holds the player by shared pointer, so the object outlives its removal from the scene for as
// long as the caller keeps this.
struct LiveScene {
  CGuild* scene;
  std::shared_ptr<CObject> player;
};

// A value means that the scene, its housing map and the player all exist, so callers use them
// without further checks.
std::optional<LiveScene> Live() {
  CGuild* scene = LiveGuildScene();
  if (scene == nullptr || scene->housingMap == nullptr) return std::nullopt;
  std::shared_ptr<CObject> player = scene->player.lock();
  if (player == nullptr) return std::nullopt;
  return LiveScene{scene, std::move(player)};
}

bool TileLocked() { return (TheGuild().flags & kTileLockFlag) != 0; }

// The placed object's scene object, where its record puts it.
std::shared_ptr<CObject> MakeSceneObject(const MapDefinition& definition, const ObjData& placed) {
  std::shared_ptr<CObject> object = CreateObject(static_cast<uint32_t>(placed.fixtureId));
  if (object == nullptr) return nullptr;
  // The schedules and FindObjectById reach the scene object by this tag, so it must equal the
  // record's.
  object->tag = placed.tag;
  object->SetPosV(ObjectPosition(definition, placed));
  object->SetDirID(placed.direction);
  return object;
}

// Flies in from the player: linear to its place while growing, in an arc with two hops at the end
// unless it lies on the floor.
void FlyIn(CObject& object, const D3DXVECTOR3& to, int32_t placement) {
  // The calls that follow name no object and apply to the schedule begun here, so each path out
  // has to reach ScheduleEnd.
  ScheduleBegin(object.tag);
  ScheduleMoveAlong(0, kFlyTime, nullptr, to);
  ScheduleScaleLinear(0, kFlyTime, D3DXVECTOR3(1, 1, 1));
  if (placement == kDecoration || placement == kTilePlacement) {
    ScheduleEnd(kFlyTime);
    return;
  }
  // This hop runs during the straight move and makes the arc; the two smaller ones start only once
  // the item has arrived.
  ScheduleHop(0, kFlyTime, D3DXVECTOR3(0, kFlyHeight, 0));
  ScheduleHop(0.5, 0.05, D3DXVECTOR3(0, 0.4f, 0));
  ScheduleHop(0.55, 0.05, D3DXVECTOR3(0, 0.2f, 0));
  ScheduleEnd(kPlacedEnd);
  PlayGuildSoundAfter(kFlyTime, "sg001");
  PlayGuildSoundAfter(kFlyTime, "sg001b");
}

// The player steps back the cells the item needs, onto a spot the map allows.
void StepBack(const MapDefinition& definition, CObject& player, int32_t cells) {
  // The facing is first reduced to one of four directions, so the step back runs along a map axis
  // however the player is turned.
  const float facing = AngleOfDirection(FourWayDirection(player.GetYaw()));
  const D3DXVECTOR3 back =
      player.GetPos() - DirectionVector(definition, facing, 0) * static_cast<float>(cells);
  Cell cell;
  D3DXVECTOR3 spot = back;
  SnapToWalkable(definition, &cell, back, &spot);
  // When the map leaves no other spot than the present one, no slide is started.
  if (spot == player.GetPos()) return;
  ScheduleSlide(player, spot, player.GetYaw(), kStepBackPerCell * cells + kStepBackBase);
}

void ShrinkToPlayer(const std::vector<int32_t>& tags, const D3DXVECTOR3& player) {
  for (int32_t tag : tags) {
    // The placed records are already gone by now. Only the scene objects remain to be animated,
    // and a tag without one is passed over.
    if (FindObjectById(tag) == nullptr) continue;
    ScheduleBegin(tag);
    ScheduleMoveAlong(0, kRemoveTime, nullptr, player);
    ScheduleScaleLinear(0, kRemoveTime, D3DXVECTOR3(0, 0, 0));
    // Removal falls at the moment the shrinking ends, so the object does not vanish while still
    // visible.
    ScheduleSetRemove(kRemoveTime, true);
    ScheduleEnd(kRemoveTime);
  }
}

// The objects a removal takes: the chain standing on `id`, or every object of the current map,
// floor tiles left while the tile lock is set. Only objects on the floor start a chain.
std::vector<int32_t> ChainsToRemove(int32_t id) {
  std::vector<int32_t> roots;
  if (id != 0) {
    roots.push_back(id);
  } else {
    for (int32_t tag : GetMapObjects(0)) {
      const ObjData* placed = FindObjData(tag);
      // An object with a parent is left out, because CollectObjects gathers it with the chain of
      // its root.
      if (placed != nullptr && placed->parentTag == 0) roots.push_back(tag);
    }
  }
  // Drops an id that has no record. The tile lock below applies to a single given id as well as to
  // the whole map.
  std::erase_if(roots, [](int32_t tag) { return FindObjData(tag) == nullptr; });
  if (TileLocked()) std::erase_if(roots, IsTile);
  return roots;
}

}  // namespace

void SetHeldItem(int32_t item) {
  if (CGuild* scene = LiveGuildScene()) scene->heldItem = item;
}

bool IsHousingItem(int32_t item) {
  const std::optional<LiveScene> live = Live();
  PlaceInFront place;
  // The same search that PlaceHousingItem makes, with the place found thrown away.
  return live && FindPlaceInFront(*live->player, item, *live->scene->housingMap, &place);
}

int32_t PlaceHousingItem(int32_t item) {
  const std::optional<LiveScene> live = Live();
  if (!live || RefusedWhileVisiting("GLD_SetHousingItem")) return 0;
  CGuild& scene = *live->scene;
  MapDefinition& definition = *scene.housingMap;
  CObject& player = *live->player;
  PlaceInFront place;
  if (!FindPlaceInFront(player, item, definition, &place)) return 0;
  const int32_t tag =
      CreateObjData(definition, item, place.cell.col, place.cell.row, place.direction);
  const ObjData* placed = FindObjData(tag);
  const orvane::fixtureinf_t* fixture = FixtureOf(item);
  if (placed == nullptr || fixture == nullptr) return 0;
  // One piece moves to the rental for each item placed, tiles excepted.
  if (fixture->placement != kTilePlacement)
    orvane::move_to_fixture_rental(static_cast<uint32_t>(item), 1);
  // A missing scene object does not undo the placing: the record stays and its tag is still
  // returned.
  if (const std::shared_ptr<CObject> object = MakeSceneObject(definition, *placed)) {
    // The target has to be read before the object is moved onto the player. The scale of 0 is what
    // FlyIn grows from.
    const D3DXVECTOR3 to = object->GetPos();
    object->SetPosV(player.GetPos());
    object->SetScale(0, 0, 0);
    object->Update(0);
    FlyIn(*object, to, fixture->placement);
  }
  if (place.depth > 0) StepBack(definition, player, place.depth);
  // Only ever lengthens the wait: a delay of 0.2 becomes 0.6, one of 1.0 stays.
  scene.actionDelay = std::max(scene.actionDelay, kPlacedEnd);
  return tag;
}

int32_t GetRemovalItemCount() {
  if (GuildProcessSlot() == nullptr) return 0;
  return static_cast<int32_t>(GetMapObjects(0).size());
}

int32_t GetRemovalItem() {
  const std::optional<LiveScene> live = Live();
  return live ? FirstAhead(*live->scene->housingMap, *live->player) : 0;
}

void RemoveGuildObjects(int32_t id, int32_t map) {
  if (RefusedWhileVisiting("GLD_RemovalItem")) return;
  const std::optional<LiveScene> live = Live();
  // Must come before ChainsToRemove, which lists the objects of the current map when the id is 0.
  if (!live && map != 0) TheGuild().currentMapTag = map;
  std::vector<int32_t> removed;
  for (int32_t root : ChainsToRemove(id)) {
    std::vector<int32_t> chain;
    // The chain is collected before the removal, while the records that link it still exist. A
    // root that cannot be removed adds nothing to the animation.
    CollectObjects(root, chain);
    if (!RemovePlacedObject(root, TileLocked())) continue;
    removed.insert(removed.end(), chain.begin(), chain.end());
  }
  // Without a live scene the records have still been removed; only the animation and the sound are
  // left out.
  if (!live || removed.empty()) return;
  ShrinkToPlayer(removed, live->player->GetPos());
  PlayGuildSound("sg002");
}

bool SetHousingTile(int32_t item) {
  const std::optional<LiveScene> live = Live();
  if (!live || RefusedWhileVisiting("GLD_SetHousingTile")) return false;
  // The old tiles go first, so when nothing can be laid the floor is left without them and the
  // result is false.
  RemoveHousingTiles();
  MapDefinition& definition = *live->scene->housingMap;
  const std::vector<int32_t> laid = FillMap(item, definition, 0);
  for (int32_t tag : laid) {
    // New tiles appear in place at once, without FlyIn.
    if (const ObjData* placed = FindObjData(tag)) MakeSceneObject(definition, *placed);
  }
  return !laid.empty();
}

bool RemoveHousingTiles() {
  if (!Live() || RefusedWhileVisiting("GLD_RemovalTile")) return false;
  bool any = false;
  for (int32_t tag : GetTiles()) {
    // Passing false instead of TileLocked() is what lets tiles be taken up while the lock is set.
    // Their scene objects are then removed at once, not shrunk towards the player.
    if (!RemovePlacedObject(tag, false)) continue;
    any = true;
    if (const std::shared_ptr<CObject> object = FindObjectById(tag)) RemoveObject(object.get());
  }
  if (any) PlayGuildSound("sg002");
  return any;
}

bool ChangeGuildPlayer(int32_t unit) {
  const std::optional<LiveScene> live = Live();
  if (!live) return false;
  // The reference stays valid to the end of the function because `live` shares ownership of the
  // old object.
  CObject& old = *live->player;
  if (old.row.id == static_cast<uint32_t>(unit)) return false;
  // The new object is made before the old one is touched, so a unit that cannot be created leaves
  // the player as it was.
  const std::shared_ptr<CObject> next = CreateObject(static_cast<uint32_t>(unit));
  if (next == nullptr) return false;
  next->tag = TAG_Player;
  next->SetPosV(old.GetPos());
  next->SetYaw(old.GetYaw());
  RemoveSchedule(old);
  RemoveObject(&old);
  // Cleared before the standing loop starts, so that nothing kept for the old object carries over
  // to the new one.
  live->scene->playerAnime.clear();
  LoopPlayerAnime(*live->scene, *next, "G_stand");
  live->scene->player = next;
  return true;
}

}  // namespace pellix

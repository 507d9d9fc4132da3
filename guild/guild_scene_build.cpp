// Building a guild map's scene: the map (the default maps first on a new guild), the player at its
// entrance, the room's field, the placed furniture, the pot, the book and the camera, then the
// player's saved spot, the map's camera set and thirty settling updates.
#include <cstdio>

#include "core/log.h"
#include "guild/ambient_effects.h"
#include "guild/field_object.h"
#include "guild/guild_scene.h"
#include "guild/housing_geometry.h"
#include "guild/housing_maps.h"
#include "guild/housing_queries.h"
#include "guild/object_factory.h"
#include "guild/object_list.h"
#include "script/script_vars.h"

namespace pellix {

namespace {

constexpr int32_t kStudioMapId = 210;
constexpr int32_t kPlusStudioMapId = 212;
constexpr int32_t kSecondStudioMapId = 211;
constexpr int32_t kGardenMapId = 200;
constexpr int32_t kFacingFront = 4;
constexpr int kSettlingUpdates = 30;
constexpr float kBookShiftX = -1.4f;
constexpr float kBookLift = 2.25f;

// A new guild's studio and garden; their doors lead into each other.
void CreateDefaultMaps() {
  MapDefinition scratch;
  const int32_t studio = GetScriptVar("PlusMode") != 0 ? kPlusStudioMapId : kStudioMapId;
  CreateMapData(kStudioTag, scratch, studio, kGardenTag, 0);
  CreateMapData(kGardenTag, scratch, kGardenMapId, kStudioTag, 0);
}

uint32_t PotItem(int32_t mapId) {
  if (mapId == kPlusStudioMapId) return 0xFFFD;
  return mapId == kSecondStudioMapId ? 0xFFFE : 0xFFFF;
}

void Place(CObject& object, int32_t tag, const D3DXVECTOR3& at, const char* animation) {
  object.tag = tag;
  object.SetPosV(at);
  object.SetDirID(kFacingFront);
  object.StartAnime(animation, true, 0);
}

}  // namespace

bool CGuild::Build(int32_t playerUnit, int32_t map, int32_t entry, bool bar) {
  housingMap = std::make_shared<MapDefinition>();
  GuildState& guild = TheGuild();
  if (!guild.maps.empty() && !TagExists(map)) {
    LogPrintf("error: is not map-data. %d", map);
    return false;
  }
  if (guild.maps.empty()) CreateDefaultMaps();
  if (!LoadMapDefinitionOfMap(map, *housingMap)) return false;
  guild.currentMapTag = map;
  const bool loaded = PlaceObjects(playerUnit, entry);
  camera = CreateCameraObject();
  if (const std::shared_ptr<CCameraObj> cam = camera.lock()) {
    cam->tag = TAG_Camera;
    cam->SetLock(TAG_Player);
  }
  storedCamera = OrbitCamera();
  if (const std::shared_ptr<CObject> me = player.lock()) RestorePlayerSpot(*housingMap, *me);
  ApplyCameraSet(CameraSetOf(map, housingMap->outside));
  built = true;
  for (int i = 0; i < kSettlingUpdates; ++i) Update(1.0 / kSettlingUpdates);
  if (bar) barTimer = kBarShown;
  if (!loaded) {
    built = false;
    LogPrintf("error: is not 3d-data. %d %d", player.expired() ? 0 : 1, field.expired() ? 0 : 1);
    return false;
  }
  return true;
}

// The player at the door from the last map (else at the entry's cells), the room's field and the
// placed furniture; false when the player or the field did not load.
bool CGuild::PlaceObjects(int32_t playerUnit, int32_t entry) {
  const std::shared_ptr<CObject> me = CreateObject(static_cast<uint32_t>(playerUnit));
  player = me;
  if (me != nullptr) {
    me->tag = TAG_Player;
    D3DXVECTOR3 at(0, 0, 0);
    int32_t direction = EntrancePosition(*housingMap, &at, -TheGuild().lastMapTag);
    if (direction < 0) direction = EntrancePosition(*housingMap, &at, entry);
    me->SetPosV(at);
    if (direction >= 0) me->SetDirID(direction);
    me->StartAnime("G_stand", true, 0);
  }
  auto room = std::make_shared<CGldFieldObj>();
  LoadFieldEnvText(housingMap->fname.c_str());
  const bool roomLoaded = room->Load(housingMap->fname.c_str());
  AppendObject(room);
  field = room;
  if (const MapData* current = CurrentMap()) {
    for (const ObjData& placed : current->objects) {
      const std::shared_ptr<CObject> object = CreateObject(static_cast<uint32_t>(placed.fixtureId));
      if (object == nullptr) continue;
      object->tag = placed.tag;
      object->SetPosV(ObjectPosition(*housingMap, placed));
      object->SetDirID(placed.direction);
    }
  }
  PlacePotAndBook();
  return me != nullptr && roomLoaded;
}

void CGuild::PlacePotAndBook() {
  D3DXVECTOR3 at;
  const MapData* current = CurrentMap();
  if (UnitCentre(*housingMap, kPotUnit, &at)) {
    if (const auto object = CreateObject(PotItem(current != nullptr ? current->record.mapId : 0))) {
      Place(*object, TAG_Pot, at, "normal");
      pot = object;
    }
  }
  if (UnitCentre(*housingMap, kBookUnit, &at)) {
    if (const auto object = CreateObject(0xFFFC)) {
      Place(*object, TAG_Book, at + D3DXVECTOR3(kBookShiftX, kBookLift, 0), "closed");
      book = object;
    }
  }
}

}  // namespace pellix

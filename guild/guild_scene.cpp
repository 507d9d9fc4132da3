// The guild scene's frame: update in its fixed order, draw, and the scene's end and destruction.
#include "guild/guild_scene.h"

#include <algorithm>
#include <cmath>

#include "core/canvas.h"
#include "core/process.h"
#include "core/settings.h"
#include "gamedata/guild_tables.h"
#include "guild/ambient_effects.h"
#include "guild/camera_control.h"
#include "guild/field_object.h"
#include "guild/guild_environment.h"
#include "guild/guild_input.h"
#include "guild/guild_random.h"
#include "guild/guild_sounds.h"
#include "guild/guild_texture.h"
#include "guild/housing_geometry.h"
#include "guild/housing_maps.h"
#include "guild/housing_queries.h"
#include "guild/housing_walking.h"
#include "guild/object_factory.h"
#include "guild/object_list.h"
#include "guild/schedule.h"
#include "guild/schedule_list.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/graphic/render_guards.h"
#include "media/input/input_state.h"
#include "menu2/ui_pointer.h"
#include "scene/field/field_camera_records.h"
#include "script/script_vars.h"
#include "services/save_menus.h"
#include "services/scene_renderer.h"

namespace pellix {

namespace {

// Runs the guild hall frame by frame. Update caps the step, lets the player act while "Guild" is
// the top process, then moves the objects, bar, camera, timers and target icon, and last removes
// marked objects and keeps the player's spot and camera. Draw shows the field, icon and buttons as
// Update left them. The player, camera and field are held weakly, so they are locked and tested
// where needed. The spot, camera sets and seeds live in the shared guild state.
constexpr double kLongestStep = 0.125;
constexpr double kFastRate = 1.25;
constexpr uint32_t kGuildSceneHarvestable = 0x20;
constexpr uint32_t kGuildSceneMusic = 0x40;
constexpr int32_t kFirstObjectUnit = 10;
constexpr int32_t kPadFastButton = 2;
constexpr double kIconGrowTime = 0.15;
constexpr float kIconSize = 64;
constexpr float kPotIconLift = 6;
constexpr float kIconLift = 3;

bool FastForwardHeld() { return ControlHeld() || PadDown(kPadFastButton); }

void CountDownTo0(double& timer, double step) { timer = std::max(0.0, timer - step); }

// A unit cell ahead (reported as minus its unit) of 10 or more, or a placed fixture that can be
// harvested now, plays music or has an event, is something the player can act on.
bool IsTarget(int32_t tag) {
  if (tag < 0) return -tag >= kFirstObjectUnit;
  const ObjData* placed = FindObjData(tag);
  if (placed == nullptr) return false;
  const orvane::fixtureinf_t* fixture = FindGldFixtureRow(static_cast<uint32_t>(placed->fixtureId));
  if (fixture == nullptr) return false;
  return ((fixture->flags & kGuildSceneHarvestable) != 0 && placed->pendingHarvests > 0) ||
         (fixture->flags & kGuildSceneMusic) != 0 || fixture->event != 0;
}

}  // namespace

double GuildFrameStep(double step, bool fastForward) {
  // The cap comes after the speed-up: 0.02 becomes 0.08, but 0.05 becomes 0.2 and is cut to 0.125.
  return std::min(fastForward ? step * 4 : step, kLongestStep);
}

// The studio has set 0 whether outside or not; other maps use 1 inside and 2 outside. The
// reference lets KeepSpotAndSnapshot write the set in place.
GuildCameraSet& CameraSetOf(int32_t mapTag, bool outside) {
  GuildState& guild = TheGuild();
  if (mapTag == kStudioTag) return guild.cameraSets[0];
  return guild.cameraSets[outside ? 2 : 1];
}

GuildCameraSet OrbitCamera() {
  const SFieldCamera& orbit = GuildFieldEnvironment().camera;
  return {orbit.x, orbit.y, orbit.z, orbit.yaw, orbit.pitch, orbit.distance};
}

void ApplyCameraSet(const GuildCameraSet& set) {
  // Index 5 is the distance in OrbitCamera's order. A set with a distance of 0 or NaN leaves the
  // camera as it is.
  if (!(set[5] > 0)) return;
  SFieldCamera& orbit = GuildFieldEnvironment().camera;
  for (size_t i = 0; i < set.size(); ++i) orbit[i] = set[i];
}

void SavePlayerSpot(const CObject& player) {
  TheGuild().savedSpot = player.GetPos();
  TheGuild().savedFacing = player.GetYaw();
}

void RestorePlayerSpot(const MapDefinition& map, CObject& player) {
  GuildState& guild = TheGuild();
  // FLT_MAX as the facing means that no spot is kept. It is put back at the end, so one saved spot
  // is restored once.
  if (guild.savedFacing == FLT_MAX) return;
  Cell cell;
  D3DXVECTOR3 onCell = guild.savedSpot;
  SnapToWalkable(map, &cell, guild.savedSpot, &onCell);
  // A spot in its own walkable cell is where the player stood, also when a walk left it against a
  // wall: he stands there again, and the camera that follows him shows what it showed. Only a spot
  // off the walkable cells goes to the nearest one's centre.
  const bool ownCell = cell == CellOfPoint(map, guild.savedSpot);
  player.SetPosV(ownCell ? guild.savedSpot : onCell);
  player.SetYaw(guild.savedFacing);
  guild.savedFacing = FLT_MAX;
}

CGuild::CGuild() : CGameMain("Guild") {
  GuildState& guild = TheGuild();
  if (guild.backup.empty()) {
    if (std::shared_ptr<GuildMenuButton> button = MakeGuildMenuButton()) {
      // The frame rectangle has a value here, since a made button has both frames and currentFrame
      // 0. The area is the button's resting place, so the cursor can call the bar back after it
      // has slid away.
      buttonArea = *button->FrameRect();
      buttons.push_back(std::move(button));
    }
  }
  guild.flags |= kTileLockFlag;
  navigation = std::make_unique<orvane::input::system_t>();
  ForgetCameraDrag();
}

CGuild::~CGuild() {
  ClearObjects();
  ClearSchedules();
  ClearGuildSounds();
  // Without this the next scene could put its player on this scene's spot.
  TheGuild().savedFacing = FLT_MAX;
  if (SceneRendererServices().ClearAllEffects != nullptr) SceneRendererServices().ClearAllEffects();
}

// The scene's begin gives the guild seeds the generator's words when it has none.
void CGuild::Begin() { InitGuildSeeds(); }

void CGuild::Update(double step) {
  // Taken before Interact and CheckExit, which may raise another process; StepTargetIcon uses it
  // to notice that "Guild" lost the top during this update.
  const bool wasTop = IsTopProcess("Guild");
  const std::shared_ptr<CObject> me = player.lock();
  step = GuildFrameStep(step, FastForwardHeld());
  clock += step;
  // Cleared for each frame, so the rate below climbs only if it is set again before that line.
  fast = false;
  hoveredObject = 0;
  CountDownTo0(scriptWait, step);
  if (wasTop) {
    Interact(step);
    CheckExit();
  }
  // The rate moves by half the step, so going from 1 to 1.25 takes 0.5 s, and so does the way
  // back.
  timeRate = fast ? std::min(kFastRate, timeRate + step / 2) : std::max(1.0, timeRate - step / 2);
  StepObjects(step);
  if (housingMap != nullptr) RunPotFountain(*housingMap, clock, step);
  SlideBar(step);
  FollowCamera(step);
  CountDown(step);
  StepTargetIcon(step, wasTop);
  // Comes after the steps above, so an object marked by them stays in the list until they are
  // done.
  RemoveMarkedObjects();
  KeepSpotAndSnapshot();
}

void CGuild::CheckExit() {
  const std::shared_ptr<CObject> me = player.lock();
  // The top process is asked for again because Interact ran just before and may have changed it.
  if (!IsTopProcess("Guild") || housingMap == nullptr || me == nullptr || busy || actionDelay > 0)
    return;
  const Cell cell = CellOfPoint(*housingMap, me->GetPos());
  int32_t linked = 0;
  const int32_t unit = GetCellUnit(*housingMap, cell.col, cell.row, &linked);
  // Only a cell with a positive unit is an exit; its unit and linked map go to the script.
  if (unit <= 0) return;
  SetScriptVar("GldResult", GLDRSL_EXIT);
  SetScriptVar("GldParam", 0);
  SetScriptVar("GldMapTag", linked);
  SetScriptVar("GldMapNo", unit);
  // Raised after the variables are set, so the script finds this exit's values when it runs.
  RaiseProcess("Script");
}

void CGuild::StepObjects(double step) {
  const std::shared_ptr<CObject> me = player.lock();
  const ObjectList objects = GuildObjects();  // an update may add or mark objects
  for (const std::shared_ptr<CObject>& object : objects) {
    // The camera waits for FollowCamera, which runs once the player has moved.
    if (object->row.kind == kCameraRow) continue;
    // Only the player is sped up: at rate 1.25 a step of 0.02 becomes 0.025.
    object->Update(object == me ? step * timeRate : step);
    RunAmbientEffects(*object, clock, step);
  }
}

void CGuild::SlideBar(double step) {
  POINT cursor{};
  const bool onBar = !busy && UiPointer.position != nullptr && UiPointer.position(&cursor) &&
                     RectHolds(buttonArea, cursor);
  barTimer = SlideBarTimer(barTimer, onBar, Settings.MsgBtnAutoHide != 0);
  // The share in canvas pixels: 0.5 hidden moves the button down by 32.
  const float offsetY = HiddenShare(barTimer) * kIconSize;
  const bool onTop = IsTopProcess("Guild");
  for (const std::shared_ptr<GuildMenuButton>& button : buttons) {
    // A moved button is marked as changed, so Advance rebuilds its balloon at the frame's present
    // rectangle.
    if (button->offsetX != 0 || button->offsetY != offsetY) button->changed = true;
    button->offsetX = 0;
    button->offsetY = offsetY;
    button->Advance(step);
    // After Advance, which may just have built a balloon.
    if (!onTop) button->balloon.reset();
  }
}

void CGuild::FollowCamera(double step) {
  const std::shared_ptr<CCameraObj> cam = camera.lock();
  const std::shared_ptr<CObject> me = player.lock();
  // Without a camera object the view follows the player; a lock of 0 follows nothing.
  const int32_t lock = cam != nullptr ? cam->GetLock() : TAG_Player;
  CObject* followed = cam == nullptr ? me.get() : lock != 0 ? GetObjectById(lock) : nullptr;
  const float lift = followed != nullptr ? followed->row.height / 3 : 0.0f;
  // A camera with a schedule is driven by it, so the orbit below is not moved to the player.
  if (cam != nullptr && FindScheduleOf(*cam) != nullptr) {
    cam->SetEyeOffset(0, lift, 0);
    cam->Update(step);
    return;
  }
  if (lock != TAG_Player) return;
  SFieldEnv& environment = GuildFieldEnvironment();
  SFieldCamera& orbit = environment.camera;
  // The look-at point is the player raised by a third of his height, else the camera's own, else
  // the orbit's present one, which changes nothing.
  const D3DXVECTOR3 at = me != nullptr    ? me->GetPos() + D3DXVECTOR3(0, lift, 0)
                         : cam != nullptr ? cam->GetAt()
                                          : D3DXVECTOR3(orbit.x, orbit.y, orbit.z);
  orbit.x = at.x;
  orbit.y = at.y;
  orbit.z = at.z;
  if (cam != nullptr) cam->TakeGlobalCamera();
  if (!debug) ClampCameraToLimits(environment, orbit);
}

void CGuild::CountDown(double step) {
  CountDownTo0(actionDelay, step);
  CountDownTo0(turnDelay, step);
  CountDownTo0(moveTime, step);
  CountDownTo0(barTimer, step);
  AdvanceGuildSounds(step);
  // The outer test lets the timer raise the snapshot once, on the update that brings it to 0.
  if (snapshotDelay > 0) {
    CountDownTo0(snapshotDelay, step);
    if (snapshotDelay == 0) snapshotPending = true;
  }
}

void CGuild::StepTargetIcon(double step, bool wasTop) {
  if (!IsTopProcess("Guild")) {
    // On the update that loses the top, the press and the walk are dropped, so they do not carry
    // on when the guild comes back.
    if (wasTop) {
      pressPoint = {-1, -1};
      walk = D3DXVECTOR3(0, 0, 0);
      holdUntilIdle = true;
    }
    targetId = 0;
    // -1 marks a picture that failed to load and is kept; any other time restarts at 0, so the
    // icon grows anew for its next target.
    if (targetIconTime != -1) {
      targetIcon.reset();
      targetIconTime = 0;
    }
    return;
  }
  // While busy the target stays as it was.
  if (!busy) targetId = FindTarget();
  if (targetId == 0) {
    if (targetIconTime != -1) {
      targetIcon.reset();
      targetIconTime = 0;
    }
    return;
  }
  if (targetIconTime == -1) return;
  if (targetIcon == nullptr && (targetIcon = LoadGuildTexture("guild\\C_TargetIcon")) == nullptr) {
    targetIconTime = -1;
    return;
  }
  targetIconTime += step;
}

int32_t CGuild::FindTarget() const {
  const std::shared_ptr<CObject> me = player.lock();
  if (housingMap == nullptr || me == nullptr) return 0;
  std::vector<int32_t> tags, directions;
  LookAhead(*housingMap, *me, tags, directions);
  // The first match in LookAhead's order wins: negative for a unit cell, positive for a placed
  // object, 0 for none.
  const auto found = std::find_if(tags.begin(), tags.end(), IsTarget);
  return found != tags.end() ? *found : 0;
}

void CGuild::KeepSpotAndSnapshot() {
  GuildState& guild = TheGuild();
  // Nothing is stored while another process is on top, so the last spot and camera of the guild's
  // own control remain.
  if (IsTopProcess("Guild")) {
    if (const std::shared_ptr<CObject> me = player.lock()) SavePlayerSpot(*me);
    if (housingMap != nullptr)
      CameraSetOf(guild.currentMapTag, housingMap->outside) = OrbitCamera();
  }
  if (!guild.backup.empty()) return;
  // A busy scene puts the snapshot off, and the first update after it takes a single one.
  if (busy) {
    snapshotPending = true;
  } else if (snapshotPending) {
    SaveMenusServices().PushGameData(nullptr, nullptr, false);
    snapshotPending = false;
  }
}

void CGuild::Draw() {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return;
  IDirect3DSurface9* back = nullptr;
  if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) {
    device->SetRenderTarget(0, back);
    // GetBackBuffer added a reference, which must be given back; the device keeps its own on the
    // render target.
    back->Release();
  }
  // Cleared before the field is looked up, so a scene without one shows black and not the last
  // picture.
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  const std::shared_ptr<CFieldObj> room = field.lock();
  if (room == nullptr) return;
  room->DrawField(&LetterboxRect);
  DrawTargetIcon();
  for (const std::shared_ptr<GuildMenuButton>& button : buttons) button->Draw();
}

// The icon bobs over the target and grows from nothing to its full height in its first 0.15 s.
void CGuild::DrawTargetIcon() {
  if (housingMap == nullptr || targetId == 0 || targetIcon == nullptr) return;
  // While busy the icon shows only during a started drag.
  if (busy && !dragStarted) return;
  D3DXVECTOR3 anchor;
  if (targetId < 0) {
    // A negative target is minus its unit: -12 asks for the centre of unit 12.
    if (!UnitCentre(*housingMap, -targetId, &anchor)) return;
    anchor.y += -targetId == kPotUnit ? kPotIconLift : kIconLift;
  } else {
    const std::shared_ptr<CObject> object = FindObjectById(targetId);
    if (object == nullptr) return;
    anchor = object->GetPos() + D3DXVECTOR3(0, kIconLift, 0);
  }
  // The absolute sine lifts the icon by 0 to 1 and bounces about every 0.79 s.
  anchor.y += static_cast<float>(std::fabs(std::sin(4 * targetIconTime)));
  float screen[4] = {};  // x, y, depth and w
  if (!D3D_ProjectToScreen(&anchor.x, screen)) return;
  const float height =
      kIconSize * static_cast<float>(std::min(1.0, targetIconTime / kIconGrowTime));
  // The bottom edge stays on the projected point and the width is full from the start, so the icon
  // rises upward: 32 high at 0.075 s.
  const float destination[4] = {screen[0] - kIconSize / 2, screen[1] - height,
                                screen[0] + kIconSize / 2, screen[1]};
  // The field's drawing ends with blending off: the icon's clear pixels need it back on.
  const orvane::graphic::sprite_state_guard_t blending;
  D3DTexture::DrawRect(destination, nullptr, targetIcon.get(), 0xFFFFFFFF);
}

// The window's cursor needs nothing from the scene: every message passes on.
int32_t CGuild::Message(HWND, UINT, WPARAM, LPARAM) { return 1; }

// Called from the process's OnRelease, while the scene still exists.
void CGuild::End() { ForgetGuildMaps(); }

}  // namespace pellix

// `pellix::CGuild`: the guild hall's scene. It builds a housing map's room with the player, the
// pot, the book and the camera, updates them each frame (fast-forward, exits, ambient effects,
// camera follow, target icon, save snapshots), draws the room with the target icon and the menu
// button, and keeps the player's spot and the map's camera set as the player leaves them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "guild/camera_object.h"
#include "guild/game_main.h"
#include "guild/guild_menu_button.h"
#include "guild/guild_state.h"
#include "guild/map_definition.h"
#include "platform/win32/types.h"

class D3DTexture;

namespace orvane::input {
class system_t;
}

namespace pellix {

class CFieldObj;

// Why the guild hands control back to the script ("GldResult").
enum GuildResult : int32_t {
  GLDRSL_NONE = 0,
  GLDRSL_MENU = 1,
  GLDRSL_EVENT = 2,
  GLDRSL_EXIT = 3,
  GLDRSL_ALCHEMY = 4,
  GLDRSL_QUEST = 5,
  GLDRSL_HARVEST = 6,
  GLDRSL_STATUS = 7,
  GLDRSL_JUKEBOX = 8,
  GLDRSL_BOOK = 9,
  GLDRSL_CLOCK = 10,
  GLDRSL_PHONE = 11,
  GLDRSL_ESCAPE = 12,
  GLDRSL_CHANGE = 13,
  GLDRSL_INICAMERA = 15,
  GLDRSL_DEBUG = 99,
};

// The units of the pot's and the book's cells.
inline constexpr int32_t kPotUnit = 91;
inline constexpr int32_t kBookUnit = 90;

inline constexpr int32_t TAG_Pot = -5;
inline constexpr int32_t TAG_Book = -6;
inline constexpr int32_t TAG_Player = -10;
inline constexpr int32_t TAG_Camera = -20;

class CGuild : public CGameMain {
 public:
  // The menu button exists only while no visited room is shown; bit 0 of the guild flags is set.
  CGuild();
  // Empties the object and schedule lists, forgets the saved facing and deletes every effect.
  ~CGuild() override;

  void Begin() override;
  void Update(double step) override;
  void Draw() override;
  int32_t Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void End() override;

  // Builds the room of map `map` (see guild_scene_build.cpp); false, logged, when it fails.
  bool Build(int32_t player, int32_t map, int32_t entry, bool bar);

  // The player's control while "Guild" is on top (player_control.cpp).
  void Interact(double step);

  // The map scene was built; until then the process leaves the scene alone.
  bool built = false;
  // The fields the player's control, the script functions and the tests share.
  POINT pressPoint{-1, -1};
  bool rightDrag = false;
  D3DXVECTOR3 walk{0, 0, 0};
  bool snapshotPending = true;
  double snapshotDelay = 0;
  bool inputIdle = false;
  bool holdUntilIdle = false;
  bool waitDirectionRelease = false;
  int32_t heldItem = 0;
  bool placementGrid = false;
  bool removalGrid = false;
  bool busy = false;
  bool dragStarted = false;
  int32_t carriedObject = 0;
  int32_t carriedItem = 0;
  double clock = 0;
  double scriptWait = 0;
  double actionDelay = 0;
  double turnDelay = 0;
  double moveTime = 0;
  int32_t targetId = 0;
  double targetIconTime = 0;  // -1: the icon failed to load
  std::shared_ptr<D3DTexture> targetIcon;
  int32_t hoveredObject = 0;
  std::shared_ptr<D3DTexture> placementCursor;
  std::shared_ptr<MapDefinition> housingMap;
  std::weak_ptr<CFieldObj> field;
  std::weak_ptr<CObject> player;
  double timeRate = 1.0;
  bool fast = false;
  std::weak_ptr<CObject> pot;
  std::weak_ptr<CObject> book;
  std::weak_ptr<CCameraObj> camera;
  std::vector<std::shared_ptr<GuildMenuButton>> buttons;
  RECT buttonArea{0, 0, 0, 0};
  double barTimer = 0;
  GuildCameraSet storedCamera{};

  // The player's control keeps these between frames.
  bool debug = false;  // the typed debug switch: the camera may leave the field's limits
  // The keyboard focus: a button's index, the resting position (the button count), or -1.
  int32_t focusedButton = -1;
  std::unique_ptr<orvane::input::system_t> navigation;
  int32_t dragTarget = 0;        // what the drag started on
  int32_t hoveredDirection = 0;  // the direction of the hovered object's cell from the player
  D3DXVECTOR3 glide{0, 0, 0};    // the velocity of the gliding walk
  double alignTime = 0;          // a pending alignment of the player toward the target
  float alignShift = 0;          // toward the target, in the hall's units
  int32_t alignDirection = 0;
  std::string playerAnime;  // the player's looping animation, started once

 private:
  void StepObjects(double step);
  void CheckExit();
  void SlideBar(double step);
  int32_t FindTarget() const;
  void FollowCamera(double step);
  void CountDown(double step);
  void StepTargetIcon(double step, bool wasTop);
  void DrawTargetIcon();
  void KeepSpotAndSnapshot();
  bool PlaceObjects(int32_t playerUnit, int32_t entry);
  void PlacePotAndBook();
};

// The step the scene runs with: four times as long while Control or pad button 2 is held, and
// never above 0.125 s.
double GuildFrameStep(double step, bool fastForward);

// The camera set of a map: set 0 for the studio, set 2 for an outside map, else set 1.
GuildCameraSet& CameraSetOf(int32_t mapTag, bool outside);
// The orbit camera as a camera set, and a set into the orbit camera when its distance is above 0.
GuildCameraSet OrbitCamera();
void ApplyCameraSet(const GuildCameraSet& set);

// The player's spot saved from its object, and put back on the nearest cell of the map.
void SavePlayerSpot(const CObject& player);
void RestorePlayerSpot(const MapDefinition& map, CObject& player);

}  // namespace pellix

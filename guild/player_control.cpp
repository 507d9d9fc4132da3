// The interactive step in its order: waiting for idle input, the menu button and its keyboard
// focus, the menu and camera-reset keys, then grabbing, walking input, the camera, fixture
// actions, carrying, walking, the animation, the typed words and the cursor shape.
#include "guild/player_control.h"

#include <array>
#include <cstdlib>
#include <string>

#include "core/canvas.h"
#include "core/pointer_state.h"
#include "core/process.h"
#include "core/settings_store.h"
#include "gamedata/guild_tables.h"
#include "guild/camera_control.h"
#include "guild/guild_input.h"
#include "guild/guild_sounds.h"
#include "guild/housing_maps.h"
#include "guild/object_factory.h"
#include "guild/player_control_steps.h"
#include "media/input/input_state.h"
#include "menu2/ui_pointer.h"
#include "platform/dinput/dik_codes.h"
#include "script/script_vars.h"
#include "services/shell.h"

namespace pellix {

namespace {

// Turns one step of mouse, keyboard and pad input into scene state: a walk vector, the focused
// button, camera turns and results for the script. CGuild::Interact builds a PlayerControl for the
// step and calls Run, where order matters: a pending wait for idle input stops everything else,
// and the menu checks can end the step before walking is read. Results go through
// RaiseGuildResult, which starts that wait, so a held button does not raise the same result again
// on the next step. The cursor shape chosen along the way is applied in Finish.
constexpr double kSnapshotAfterIdle = 0.1;
constexpr LONG kMenuClickSlack = 2;
constexpr LONG kDragSlack = 12;
constexpr int kPadMenu = 1;
constexpr int kPadCamera = 4;
constexpr int32_t kFocusForward = 8;
constexpr int32_t kFocusBack = 7;
constexpr float kRestRight = 72;
constexpr float kRestBottom = 96;
constexpr double kAlignToFixture = 0.3;
constexpr float kFixtureShift = 1.5f;
constexpr uint32_t kPlayerControlHarvestable = 0x20;
constexpr uint32_t kPlayerControlMusic = 0x40;
constexpr int32_t kDebugResults = 3;

// The slack applies to each axis separately and includes its limit: with slack 2, points 2 apart
// in both x and y still count as near.
bool Near(const POINT& a, const POINT& b, LONG slack) {
  return std::abs(a.x - b.x) <= slack && std::abs(a.y - b.y) <= slack;
}

bool DecideHeld() { return MouseDown(kLeftButton) || KeyDown(DIK_RETURN) || PadDown(kPadDecide); }

}  // namespace

void RaiseGuildResult(CGuild& scene, int32_t result, int32_t param, int32_t param2) {
  // The variables are written before the script process is raised, so the result and its
  // parameters are in place when it runs.
  SetScriptVar("GldResult", result);
  SetScriptVar("GldParam", param);
  SetScriptVar("GldParam2", param2);
  scene.holdUntilIdle = true;
  RaiseProcess("Script");
}

const char* GuildDebugWord(int index) {
  static constexpr std::array<const char*, 4> kNames = {"GuildDebugWord1", "GuildDebugWord2",
                                                        "GuildDebugWord3", "GuildDebugWord4"};
  static constexpr std::array<const char*, 4> kDefaults = {"guilddebug", "guildevent0",
                                                           "guildevent1", "guildevent2"};
  // Read once: the step asks for them every frame.
  static const std::array<std::string, 4> words = [] {
    std::array<std::string, 4> read;
    for (size_t i = 0; i < read.size(); ++i) {
      // The buffer starts zeroed and its last byte is withheld from the read, so the text stays
      // terminated even when the stored value fills it.
      char buffer[64] = {};
      uint32_t size = 0;
      const bool stored = RegReadValue("main", kNames[i], buffer, sizeof(buffer) - 1, &size) &&
                          size > 0 && buffer[0] != '\0';
      read[i] = stored ? std::string(buffer) : std::string(kDefaults[i]);
    }
    return read;
  }();
  // An index outside 0..3 gives an empty string. The returned pointers stay valid because words is
  // static.
  if (index < 0 || static_cast<size_t>(index) >= words.size()) return "";
  return words[static_cast<size_t>(index)].c_str();
}

void CGuild::Interact(double step) { PlayerControl(*this, step).Run(); }

PlayerControl::PlayerControl(CGuild& scene, double step)
    : scene_(scene), step_(step), me_(scene.player.lock()) {
  cursorSeen_ = GuildCursor(&cursor_);
}

void PlayerControl::Run() {
  if (WaitForIdle()) return;
  const int32_t current =
      ShellServices().CursorShape != nullptr ? ShellServices().CursorShape() : 1;
  // An idle mouse starts with shape 1, otherwise the current shape is kept; later steps may
  // replace either one.
  shape_ = IsMouseIdle() ? 1 : current;
  shift_ = ShiftHeld();
  control_ = ControlHeld();
  alt_ = AltHeld();
  // When a button takes the input, the menu and camera keys are not looked at in this step. Finish
  // still runs, so the shape chosen so far is applied.
  if (MenuButtons() || MenuAndCameraKeys()) return Finish();
  // Saved before grabbing and carrying run, so Animate can tell the state at the start of the step
  // from the one they leave.
  const bool busyBefore = scene_.busy;
  if (scene_.actionDelay == 0 && scene_.turnDelay == 0) Grabbing();
  ReadWalking();
  CameraControls();
  FixtureAction();
  MovingFloor();
  if (scene_.busy && scene_.actionDelay == 0 && scene_.turnDelay == 0) Carrying();
  Walking();
  Animate(busyBefore);
  TypedWords();
  Finish();
}

bool PlayerControl::WaitForIdle() {
  const bool idle = IsMouseIdle() && IsKeyboardIdle() && IsPadIdle();
  // The delay is set on the change from active to idle. Setting it while input stays idle would
  // restart it on each step.
  if (idle && !scene_.inputIdle) scene_.snapshotDelay = kSnapshotAfterIdle;
  scene_.inputIdle = idle;
  if (!scene_.holdUntilIdle) return false;
  // The step that finds the input idle still returns true, so control comes back one step later.
  if (idle) scene_.holdUntilIdle = false;
  return true;
}

bool PlayerControl::MenuButtons() {
  int32_t hovered = -1;
  // Where button areas overlap, the last one in the list counts as hovered.
  for (size_t i = 0; i < scene_.buttons.size(); ++i) {
    const std::optional<RECT> area = scene_.buttons[i]->FrameRect();
    if (cursorSeen_ && area && RectHolds(*area, cursor_)) hovered = static_cast<int32_t>(i);
  }
  const bool decided =
      MousePressed(kLeftButton) || KeyPressed(DIK_RETURN) || PadPressed(kPadDecide);
  // Button 0 alone raises a result here, and the cursor must be on it: Return or the pad's decide
  // button does nothing from elsewhere.
  if (!scene_.busy && hovered == 0 && decided) {
    RaiseGuildResult(scene_, GLDRSL_STATUS);
    return true;
  }
  scene_.navigation->update();
  for (orvane::input::input_event_t event = scene_.navigation->pop_event(); event.command != -1;
       event = scene_.navigation->pop_event()) {
    // With Alt held, events are still taken off the queue but dropped, so they do not move the
    // focus once Alt is released.
    if (alt_) continue;
    if (event.command == kFocusForward) MoveFocus(1);
    if (event.command == kFocusBack) MoveFocus(-1);
  }
  for (size_t i = 0; i < scene_.buttons.size(); ++i) {
    scene_.buttons[i]->ShowFrame(static_cast<int32_t>(i) == hovered && !scene_.busy ? 1 : 0);
  }
  if (hovered >= 0 && !scene_.busy) {
    Stand();
    shape_ = 2;
    // A direction held while over a button is remembered, so the player does not start walking
    // when the cursor leaves it. The step keeps ending early until the arrow keys and the stick
    // are released.
    if (ReadMoveInput()) scene_.waitDirectionRelease = true;
    return true;
  }
  if (!scene_.waitDirectionRelease) return false;
  if (ArrowKeyDown() || StickOutsideDeadZone()) return true;
  scene_.waitDirectionRelease = false;
  return false;
}

// The focus runs over the buttons and one resting position after them; the pointer follows it.
void PlayerControl::MoveFocus(int32_t by) {
  const auto places = static_cast<int32_t>(scene_.buttons.size()) + 1;
  // A focus below 0 counts as the resting place. With two buttons there are three places: forward
  // from rest is (2 + 1 + 3) % 3 = 0, and back from button 0 is (0 - 1 + 3) % 3 = 2.
  scene_.focusedButton =
      ((scene_.focusedButton < 0 ? places - 1 : scene_.focusedButton) + by + places) % places;
  const auto index = static_cast<size_t>(scene_.focusedButton);
  if (index < scene_.buttons.size()) {
    if (const std::optional<RECT> area = scene_.buttons[index]->FrameRect())
      CursorTarget = {(area->left + area->right) / 2, (area->top + area->bottom) / 2};
    return;
  }
  const auto scale = static_cast<float>(CanvasScale);
  // The resting point is measured from the bottom right corner of the letterbox and grows with the
  // canvas scale: at scale 2 it lies 144 left of the corner and 192 above it.
  CursorTarget = {
      static_cast<LONG>(static_cast<float>(LetterboxRect.right) - kRestRight * scale),
      static_cast<LONG>(static_cast<float>(LetterboxRect.bottom) - kRestBottom * scale)};
}

bool PlayerControl::MenuAndCameraKeys() {
  if (scene_.busy) return false;
  const bool keyPress = KeyPressed(DIK_SPACE) || KeyPressed(DIK_ESCAPE) || PadPressed(kPadMenu);
  // A key press records the present cursor position, so the distance test below passes at once.
  // For the right button the point dates from the press, and a drag of more than 2 on either axis
  // does not open the menu.
  if (MousePressed(kRightButton) || keyPress) scene_.pressPoint = cursor_;
  if (MouseReleased(kRightButton) || keyPress) {
    if (!MouseDown(kLeftButton) && Near(cursor_, scene_.pressPoint, kMenuClickSlack)) {
      RaiseGuildResult(scene_, GLDRSL_MENU);
      PlayGuildSound("se001");
    }
    Stand();
    // The release ends the step even when no menu was raised.
    return true;
  }
  if (KeyPressed(DIK_HOME) || PadPressed(kPadCamera)) {
    RaiseGuildResult(scene_, GLDRSL_INICAMERA);
    Stand();
    return true;
  }
  return false;
}

void PlayerControl::ReadWalking() {
  scene_.walk = D3DXVECTOR3(0, 0, 0);
  input_.reset();
  cellStepping_ = false;
  // With Shift held the walk stays zero and input_ stays empty, leaving the direction keys to the
  // camera step, which receives shift_.
  if (shift_) return;
  if (MouseDown(kRightButton)) {
    // Once set, the drag lasts until both buttons are up. Letting go of the right button while the
    // left is still down does not start a walk towards the cursor.
    scene_.rightDrag = true;
  } else if (!MouseDown(kLeftButton)) {
    scene_.rightDrag = false;
  }
  // Keys and stick steer while the left button is up; with it down, the walk follows the cursor or
  // the carried object.
  if (!MouseDown(kLeftButton)) {
    if (const std::optional<D3DXVECTOR2> move = ReadMoveInput()) {
      input_ = MoveInputToWorld(*move);
      scene_.walk = *input_;
      shape_ = 0;
    }
    cellStepping_ = KeyDown(DIK_Q) || PadDown(kPadCellStep);
    return;
  }
  if (me_ == nullptr || scene_.housingMap == nullptr) return;
  if (scene_.busy) {
    scene_.walk = CarryWalk();
  } else if (!scene_.rightDrag) {
    scene_.walk = CursorToWorldDirection(me_->GetPos());
  }
}

void PlayerControl::CameraControls() {
  if (scene_.busy || control_) return;
  const bool byMouse = OrbitCameraByMouse(step_);
  const bool byKeys = OrbitCameraByKeys(shift_, step_);
  // Runs after ReadWalking, so turning the camera cancels the walk just read.
  if (byMouse || byKeys) scene_.walk = D3DXVECTOR3(0, 0, 0);
  if (byKeys) shape_ = 0;
}

// A press and release on a fixture without a carry: the pot, the book or the fixture's event.
void PlayerControl::FixtureAction() {
  // Fires on release: a drag was started, no decide input is held any more, and neither a carry
  // nor a delay is running.
  if (!scene_.dragStarted || scene_.actionDelay > 0 || scene_.busy || DecideHeld()) return;
  // Both fields are cleared before acting, so one release cannot trigger twice.
  scene_.dragStarted = false;
  const int32_t target = scene_.dragTarget;
  scene_.dragTarget = 0;
  if (target == -kPotUnit || target == -kBookUnit) {
    const bool pot = target == -kPotUnit;
    // The target holds the negated unit number, so -target passes the unit itself to the script.
    RaiseGuildResult(scene_, pot ? GLDRSL_ALCHEMY : GLDRSL_QUEST, -target);
    scene_.alignTime = kAlignToFixture;
    scene_.alignShift = kFixtureShift;
    scene_.alignDirection = scene_.hoveredDirection;
    return;
  }
  const ObjData* placed = target > 0 ? FindObjData(target) : nullptr;
  if (placed == nullptr) return;
  const orvane::fixtureinf_t* fixture = FindGldFixtureRow(static_cast<uint32_t>(placed->fixtureId));
  const uint32_t flags = fixture != nullptr ? fixture->flags : 0;
  // A harvest comes first, but needs the flag and something pending. A fixture with flags 0x60 and
  // no pending harvest therefore raises the jukebox result; without either flag, or without a
  // fixture row, it is the plain event.
  const int32_t result = (flags & kPlayerControlHarvestable) != 0 && placed->pendingHarvests > 0
                             ? GLDRSL_HARVEST
                         : (flags & kPlayerControlMusic) != 0 ? GLDRSL_JUKEBOX
                                                              : GLDRSL_EVENT;
  scene_.walk = D3DXVECTOR3(0, 0, 0);
  RaiseGuildResult(scene_, result, target, fixture != nullptr ? fixture->event : 0);
}

void PlayerControl::TypedWords() {
  const auto match = ShellServices().MatchTypedWord;
  if (match == nullptr) return;
  // Word 0 toggles debug mode, with a different sound for on and off.
  if (match(GuildDebugWord(0))) {
    scene_.debug = !scene_.debug;
    PlayGuildSound(scene_.debug ? "se001" : "se002");
  }
  if (!scene_.debug) return;
  // Results 0..2 belong to words 1..3, since word 0 is the toggle.
  for (int32_t i = 0; i < kDebugResults; ++i) {
    if (match(GuildDebugWord(i + 1))) RaiseGuildResult(scene_, GLDRSL_DEBUG, i);
  }
}

void PlayerControl::Stand() {
  // Clearing the walk together with the animation keeps an earlier step's movement from carrying
  // on while a menu takes the input.
  scene_.walk = D3DXVECTOR3(0, 0, 0);
  if (me_ != nullptr) LoopPlayerAnime(scene_, *me_, "G_stand");
}

void PlayerControl::Finish() {
  if (ShellServices().SetCursorShape != nullptr) ShellServices().SetCursorShape(shape_);
}

}  // namespace pellix

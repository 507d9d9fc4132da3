// The interactive step's parts, shared by the files that hold them: the frame's view of the input
// and the player, the menu and camera keys, grabbing and carrying, walking and the animation.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "guild/guild_object.h"
#include "guild/guild_scene.h"
#include "platform/win32/types.h"

namespace pellix {

class PlayerControl {
 public:
  PlayerControl(CGuild& scene, double step);
  void Run();

 private:
  // player_control.cpp
  bool WaitForIdle();
  bool MenuButtons();
  bool MenuAndCameraKeys();
  void MoveFocus(int32_t by);
  void ReadWalking();
  void CameraControls();
  void FixtureAction();
  void TypedWords();
  void Stand();
  void Finish();
  // player_grab.cpp
  void Grabbing();
  void HoverAhead();
  void GrabByKey();
  void Grab(int32_t tag);
  bool MayGrab(int32_t tag) const;
  D3DXVECTOR3 CarryWalk() const;
  void Carrying();
  void PushOrPull(int32_t facing, bool pull);
  void TurnCarried(bool left);
  // player_walk.cpp
  void MovingFloor();
  void Walking();
  void StepCell();
  void WalkFree();
  bool OnTileOf(int32_t item) const;
  void Glide();
  void Animate(bool busyBefore);
  void Align();

  CGuild& scene_;
  double step_;
  std::shared_ptr<CObject> me_;
  POINT cursor_{0, 0};
  bool cursorSeen_ = false;
  bool shift_ = false, control_ = false, alt_ = false;
  bool cellStepping_ = false;
  std::optional<D3DXVECTOR3> input_;  // the direction input in the world this frame
  int32_t shape_ = 1;
};

inline constexpr int kPadDecide = 0;
inline constexpr int kPadCellStep = 5;

// Sets the player's looping animation when it is not already playing; plays a one-off animation
// and gives its length.
void LoopPlayerAnime(CGuild& scene, CObject& player, const char* name);
double PlayPlayerAnimeOnce(CGuild& scene, CObject& player, const char* name);

// Moves the object to a point and turns it to a yaw over the time, along a straight line.
void ScheduleSlide(CObject& object, const D3DXVECTOR3& to, float yaw, double time);

}  // namespace pellix

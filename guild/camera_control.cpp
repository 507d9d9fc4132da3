// The orbit camera by mouse and keys, and the directions walking takes from it.
#include "guild/camera_control.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/canvas.h"
#include "guild/guild_environment.h"
#include "guild/guild_input.h"
#include "media/device/d3d_application.h"
#include "media/planes/tween.h"
#include "platform/dinput/dik_codes.h"
#include "platform/dinput/input_feed.h"

namespace pellix {

namespace {

// Changes the guild environment's shared orbit camera from mouse and keys, and turns flat
// directions by the heading of the current view. The mouse path keeps its drag and unspent zoom in
// one static record between calls, so it has to run every step to notice presses, releases and
// wheel turns. Both orbit functions compare the camera with a copy taken on entry to report a
// change. The direction functions only read the camera; the ray function swaps the device's world
// matrix for a moment and puts it back.
constexpr float kDegree = std::numbers::pi_v<float> / 180;
constexpr float kHeadingPerPixel = kDegree * 0.25f;
constexpr float kPitchPerPixel = kDegree * 0.125f;
constexpr float kDistancePerPixel = kDegree * 64;
constexpr double kZoomPerNotch = 5;
constexpr double kZoomSpeed = 100;
// Radians per second: 25 degrees here and 90 degrees for the heading.
constexpr float kPitchSpeed = 0.4363323f;
constexpr float kHeadingSpeed = 1.5707964f;
constexpr float kDistanceSpeed = 100;

struct CameraDrag {
  bool dragging = false;
  POINT last{0, 0};
  double pendingZoom = 0;
};

CameraDrag& Drag() {
  static CameraDrag drag;
  return drag;
}

bool InsideClient(const POINT& p) {
  const D3DApplication* app = TheD3DApplication;
  // Without a device there is no size to test against, so every point counts as inside.
  if (app == nullptr) return true;
  const D3DPRESENT_PARAMETERS& buffer = app->presentParameters;
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<LONG>(buffer.BackBufferWidth) &&
         p.y < static_cast<LONG>(buffer.BackBufferHeight);
}

bool AnyButtonDown() {
  return MouseDown(kLeftButton) || MouseDown(kRightButton) || MouseDown(kMiddleButton);
}

void DragCamera(SFieldCamera& orbit, const POINT& cursor) {
  CameraDrag& drag = Drag();
  const float dx = static_cast<float>(cursor.x - drag.last.x);
  const float dy = static_cast<float>(cursor.y - drag.last.y);
  // Updated even when only the left button is held, which moves nothing. Otherwise pressing the
  // right button later would apply all the motion made since in one jump.
  drag.last = cursor;
  const bool left = MouseDown(kLeftButton), right = MouseDown(kRightButton);
  if (MouseDown(kMiddleButton) || (left && right)) {
    orbit.distance += dy * kDistancePerPixel;
  } else if (right) {
    orbit.yaw += dx * kHeadingPerPixel;
    orbit.pitch += dy * kPitchPerPixel;
  }
}

void ApplyPendingZoom(SFieldCamera& orbit, double step) {
  CameraDrag& drag = Drag();
  // Turning the wheel forward makes this negative, which brings the camera nearer. One notch
  // leaves -5; at a step of 0.02 it is spent as 2, 2 and 1. The min makes the last move equal the
  // rest, so the value reaches exactly 0 and does not swing past it.
  drag.pendingZoom -= WheelDelta() / static_cast<double>(kWheelDelta) * kZoomPerNotch;
  if (drag.pendingZoom == 0) return;
  const double amount = std::min(kZoomSpeed * step, std::fabs(drag.pendingZoom));
  const double move = drag.pendingZoom > 0 ? amount : -amount;
  orbit.distance += static_cast<float>(move);
  drag.pendingZoom -= move;
}

// The camera's heading from the view matrix: its forward axis seen from above.
float ViewHeading() {
  const D3DApplication* app = TheD3DApplication;
  if (app == nullptr) return GuildFieldEnvironment().camera.yaw;
  // The third column of the view matrix holds the forward axis in world space; its x and z give
  // the heading.
  return std::atan2(app->view._13, app->view._33);
}

D3DXVECTOR3 TurnFlat(const D3DXVECTOR3& v) {
  D3DXVECTOR3 unit;
  // Tested before normalizing, since a zero vector has no direction; callers get zero back as "no
  // movement".
  if (D3DXVec3Length(&v) == 0) return D3DXVECTOR3(0, 0, 0);
  D3DXVec3Normalize(&unit, &v);
  D3DXMATRIX turn;
  D3DXMatrixRotationY(&turn, ViewHeading());
  D3DXVECTOR3 turned;
  D3DXVec3TransformNormal(&turned, &unit, &turn);
  turned.y = 0;
  return turned;
}

}  // namespace

bool OrbitCameraByMouse(double step) {
  SFieldCamera& orbit = GuildFieldEnvironment().camera;
  const SFieldCamera before = orbit;
  CameraDrag& drag = Drag();
  POINT cursor{};
  const bool seen = GuildCursor(&cursor);
  const bool pressed =
      MousePressed(kLeftButton) || MousePressed(kRightButton) || MousePressed(kMiddleButton);
  // Only the press must fall inside the picture; a drag once begun goes on outside it. Setting the
  // last point here makes the first drag step move by 0.
  if (pressed && seen && InsideClient(cursor)) {
    drag.dragging = true;
    drag.last = cursor;
  }
  // Releasing the right button ends the drag even if another is held. Releasing the left one while
  // the right stays down turns zooming into turning.
  if (drag.dragging && (MouseReleased(kRightButton) || !AnyButtonDown())) drag.dragging = false;
  if (drag.dragging && seen) DragCamera(orbit, cursor);
  ApplyPendingZoom(orbit, step);
  for (size_t i = 0; i < SFieldCamera::kComponents; ++i) {
    if (orbit[i] != before[i]) return true;
  }
  return false;
}

bool OrbitCameraByKeys(bool rotate, double step) {
  SFieldCamera& orbit = GuildFieldEnvironment().camera;
  const SFieldCamera before = orbit;
  const auto seconds = static_cast<float>(step);
  if (rotate) {
    if (KeyDown(DIK_DOWN)) orbit.pitch -= kPitchSpeed * seconds;
    if (KeyDown(DIK_UP)) orbit.pitch += kPitchSpeed * seconds;
    if (KeyDown(DIK_RIGHT)) orbit.yaw -= kHeadingSpeed * seconds;
    if (KeyDown(DIK_LEFT)) orbit.yaw += kHeadingSpeed * seconds;
  }
  if (KeyDown(DIK_PRIOR)) orbit.distance -= kDistanceSpeed * seconds;
  if (KeyDown(DIK_NEXT)) orbit.distance += kDistanceSpeed * seconds;
  if (std::isnan(orbit.x) || std::isnan(orbit.y) || std::isnan(orbit.z)) return true;
  return orbit.pitch != before.pitch || orbit.yaw != before.yaw ||
         orbit.distance != before.distance;
}

void ForgetCameraDrag() { Drag() = CameraDrag(); }

D3DXVECTOR3 MoveInputToWorld(const D3DXVECTOR2& input) {
  const float pitch = GuildFieldEnvironment().camera.pitch;
  // Input y points down, so it is negated to make up mean forward. The cosine shortens the depth
  // part: at a pitch of 60 degrees the input (1, -1) becomes (1, 0, 0.5) before normalizing, while
  // straight inputs keep their direction.
  return TurnFlat(D3DXVECTOR3(input.x, 0, -input.y * std::cos(pitch)));
}

D3DXVECTOR3 CursorToWorldDirection(const D3DXVECTOR3& point) {
  POINT cursor{};
  float screen[4] = {};
  // A pointer 30 pixels right of the point and 40 above it gives (30, 0, 40), which is (0.6, 0,
  // 0.8) before the turn by the heading.
  if (!GuildCursor(&cursor) || !D3D_ProjectToScreen(&point.x, screen)) return {0, 0, 0};
  // Up on the screen is away from the camera, as the direction keys take it.
  return TurnFlat(D3DXVECTOR3(static_cast<float>(cursor.x) - screen[0], 0,
                              screen[1] - static_cast<float>(cursor.y)));
}

bool CursorToWorldRay(D3DXVECTOR3* origin, D3DXVECTOR3* direction) {
  POINT cursor{};
  D3DApplication* app = TheD3DApplication;
  if (app == nullptr || !GuildCursor(&cursor)) return false;
  // The ray is wanted in world space, not in the space of the object drawn last.
  const D3DXMATRIX world = app->world;
  D3DXMatrixIdentity(&app->world);
  const bool cast =
      ScreenToWorldRay(&LetterboxRect, static_cast<float>(cursor.x - LetterboxRect.left),
                       static_cast<float>(cursor.y - LetterboxRect.top), origin, direction);
  // Put back before the result is returned, so a failed cast leaves the device's matrix unchanged
  // too.
  app->world = world;
  return cast;
}

}  // namespace pellix

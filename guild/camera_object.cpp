// The camera object: eye and look-at conversions, backups and following.
#include "guild/camera_object.h"

#include <cmath>

#include "guild/guild_environment.h"
#include "scene/field/field_camera_records.h"

namespace pellix {

// Copies values between the shared guild camera and a scriptable object: TakeGlobalCamera and
// Restore fill the object, and Update moves the guild camera toward what the object holds. Backup
// saves the guild camera's values, not the object's own.
CameraSettings CurrentGuildCamera() {
  const SFieldEnv& environment = GuildFieldEnvironment();
  const SFieldCamera& camera = environment.camera;
  const SFieldCamera& speed = environment.cameraSpeed;
  return {D3DXVECTOR3(camera.x, camera.y, camera.z), camera.yaw, camera.pitch, camera.distance,
          D3DXVECTOR4(speed.x, speed.yaw, speed.pitch, speed.distance)};
}

// Measured from the current target, so set the target first. With the target at 0, an eye at (0,
// 3, -4) gives zoom 5, yaw 0 and pitch asin(3/5); GetEye turns these back into the same point.
void CCameraObj::SetEyeV(const D3DXVECTOR3& v) {
  const D3DXVECTOR3 d = center - v;
  const float zoom = D3DXVec3Length(&d);
  SetZoom(zoom);
  // An eye on the target has no direction to look in: the angle stays.
  if (zoom == 0) return;
  SetAngle(std::atan2(d.x, d.z), std::asin(-d.y / zoom), 0);
}

D3DXVECTOR3 CCameraObj::GetEye() const {
  D3DXMATRIX pitch, yaw;
  D3DXMatrixRotationX(&pitch, angle.x);
  D3DXMatrixRotationY(&yaw, angle.y);
  const D3DXMATRIX turn = pitch * yaw;
  const D3DXVECTOR3 back(0, 0, -scale.z);
  D3DXVECTOR3 eye;
  D3DXVec3TransformCoord(&eye, &back, &turn);
  return center + eye;
}

void CCameraObj::TakeGlobalCamera() {
  const CameraSettings camera = CurrentGuildCamera();
  SetAtV(camera.target);
  SetAngle(camera.yaw, camera.pitch, 0);
  SetZoom(camera.zoom);
  SetSpeedV(camera.speed);
}

void CCameraObj::Backup() { backup_ = CurrentGuildCamera(); }

void CCameraObj::Restore() {
  SetAtV(backup_.target);
  SetAngle(backup_.yaw, backup_.pitch, 0);
  SetZoom(backup_.zoom);
  SetSpeedV(backup_.speed);
}

void CCameraObj::Update(double step) {
  if (!IsActive()) return;
  // Runs before the values are read, so what the schedule changes counts in this same step.
  RunOwnSchedule(step);
  SFieldEnv& environment = GuildFieldEnvironment();
  // The eye offset shifts the followed target only here; GetEye leaves it out.
  const D3DXVECTOR3 target = eyeOffset_ + center;
  SFieldCamera wanted;
  wanted.x = target.x;
  wanted.y = target.y;
  wanted.z = target.z;
  wanted.yaw = angle.y;
  wanted.pitch = angle.x;
  wanted.distance = scale.z;
  SFieldCamera& speed = environment.cameraSpeed;
  speed.x = speed.y = speed.z = color.x;
  speed.yaw = color.y;
  speed.pitch = color.z;
  speed.distance = color.w;
  FollowCamera(environment, wanted, kFollowPeriod, static_cast<float>(timeRate * step));
}

}  // namespace pellix

// `pellix::CCameraObj`: the scriptable camera of the guild scene. It keeps its values in the
// object's vectors (centre = look-at target, angle = pitch and yaw, scale.z = zoom distance,
// colour = the four move speeds, parameter 0 = lock) and moves the guild's camera toward them.
#pragma once

#include "guild/guild_object.h"

namespace pellix {

struct CameraSettings {
  D3DXVECTOR3 target{0, 0, 0};
  float yaw = 0;
  float pitch = 0;
  float zoom = 0;
  D3DXVECTOR4 speed;  // the target axes, yaw, pitch, zoom
};

class CCameraObj : public CObject {
 public:
  // The reference step of the camera's follow.
  static constexpr float kFollowPeriod = 1.0f / 60;

  const char* ClassName() const override { return "CCameraObj"; }

  // The position is the eye.
  void SetPos(float x, float y, float z) override { SetEye(x, y, z); }
  void SetPosV(const D3DXVECTOR3& v) override { SetEyeV(v); }
  D3DXVECTOR3 GetPos() const override { return GetEye(); }

  void SetEye(float x, float y, float z) { SetEyeV(D3DXVECTOR3(x, y, z)); }
  // Zoom, pitch and yaw that look from v at the target.
  void SetEyeV(const D3DXVECTOR3& v);
  // The target moved back by the zoom, turned by the pitch about x and the yaw about y.
  D3DXVECTOR3 GetEye() const;

  void SetLock(int32_t v) { SetParam(0, v); }
  int32_t GetLock() const { return GetParam(0); }
  void SetAt(float x, float y, float z) { SetAtV(D3DXVECTOR3(x, y, z)); }
  void SetAtV(const D3DXVECTOR3& v) { SetCenterV(v); }
  void SetZoom(float z) { scale.z = z; }
  void SetSpeed(float a, float b, float c, float d) { SetSpeedV(D3DXVECTOR4(a, b, c, d)); }
  void SetSpeedV(const D3DXVECTOR4& v) { SetColorV(v); }
  D3DXVECTOR3 GetAt() const { return GetCenter(); }
  float GetZoom() const { return scale.z; }
  D3DXVECTOR4 GetSpeed() const { return GetColor(); }
  void SetEyeOffset(float x, float y, float z) { SetEyeOffsetV(D3DXVECTOR3(x, y, z)); }
  void SetEyeOffsetV(const D3DXVECTOR3& v) { eyeOffset_ = v; }
  D3DXVECTOR3 GetEyeOffset() const { return eyeOffset_; }

  // The guild camera's current values into the object.
  void TakeGlobalCamera();
  void Backup() override;
  void Restore() override;
  // The schedule, then the guild camera moved toward the object's values.
  void Update(double step) override;

  const CameraSettings& backup() const { return backup_; }

 private:
  CameraSettings backup_;
  D3DXVECTOR3 eyeOffset_{0, 0, 0};
};

// The guild camera's current values.
CameraSettings CurrentGuildCamera();

}  // namespace pellix

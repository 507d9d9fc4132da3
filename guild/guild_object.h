// `pellix::CObject`: what every guild scene object keeps (its gldObject row, script tag,
// parameters, flags, transform, colour and time rate) and the operations each kind of object
// overrides; the base runs the object's schedule in its update.
#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/guild_records.h"
#include "platform/d3dx/d3dx_math.h"

namespace pellix {

class CObject {
 public:
  // Flag bits.
  static constexpr uint32_t kActive = 0x1;  // updated
  static constexpr uint32_t kShown = 0x2;   // drawn
  static constexpr uint32_t kRemove = 0x4;  // swept out of the object list by the guild mode

  // The largest parameter index a script may write: a larger one would let a script grow the
  // list to gigabytes.
  static constexpr int32_t kLargestParamIndex = 65535;

  // Holds one reference of the shared shadow texture.
  CObject();
  // Clears the lookup cache when it points here and drops the shadow texture reference.
  virtual ~CObject();
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

  virtual const char* ClassName() const { return "CObject"; }

  virtual void Release() {}
  // Logs "<class> Loading."; true.
  virtual bool Load(const char* name);
  // (shadow radius x size, height x size + lift, 0).
  virtual D3DXVECTOR3 GetBounds() const;

  virtual void SetPos(float x, float y, float z) { SetPosV(D3DXVECTOR3(x, y, z)); }
  virtual void SetPosV(const D3DXVECTOR3& v) { pos = v; }
  virtual void SetOffset(float x, float y, float z) { SetOffsetV(D3DXVECTOR3(x, y, z)); }
  virtual void SetOffsetV(const D3DXVECTOR3& v) { offset = v; }
  virtual void SetScale(float x, float y, float z) { SetScaleV(D3DXVECTOR3(x, y, z)); }
  virtual void SetScaleV(const D3DXVECTOR3& v) { scale = v; }
  virtual void SetCenter(float x, float y, float z) { SetCenterV(D3DXVECTOR3(x, y, z)); }
  virtual void SetCenterV(const D3DXVECTOR3& v) { center = v; }
  // Yaw first; the angle is kept as (pitch, yaw, roll).
  virtual void SetAngle(float yaw, float pitch, float roll) {
    SetAngleV(D3DXVECTOR3(pitch, yaw, roll));
  }
  virtual void SetAngleV(const D3DXVECTOR3& v) { angle = v; }
  virtual void SetColor(float r, float g, float b, float a) { SetColorV(D3DXVECTOR4(r, g, b, a)); }
  virtual void SetColorV(const D3DXVECTOR4& v) { color = v; }

  virtual D3DXVECTOR3 GetPos() const { return pos; }
  virtual D3DXVECTOR3 GetOffset() const { return offset; }
  virtual D3DXVECTOR3 GetScale() const { return scale; }
  virtual D3DXVECTOR3 GetCenter() const { return center; }
  virtual D3DXVECTOR3 GetAngle() const { return angle; }
  virtual D3DXVECTOR4 GetColor() const { return color; }

  virtual void SetYaw(float yaw) { SetAngle(yaw, angle.x, angle.z); }
  // A negative direction counts back from 8, as the direction functions do.
  virtual void SetDirID(int32_t d);
  virtual float GetYaw() const { return angle.y; }
  virtual int32_t GetDirID() const;

  virtual void StopAnime() {}
  virtual void StartAnime(const char* /*name*/, bool /*loop*/, double /*elapsed*/) {}
  virtual double GetAnimeTime(const char* /*name*/) { return 0; }

  virtual void SetTimeRate(double rate) { timeRate = rate; }
  virtual double GetTimeRate() const { return timeRate; }

  // Runs the schedule for timeRate x step while the object is active.
  virtual void Update(double step);
  virtual void Draw(int32_t /*pass*/, int32_t /*group*/) {}
  // The round shadow on the floor under the object; drawn whether shown or not.
  virtual void DrawShadow();

  virtual void Backup() {}
  virtual void Restore() {}

  // params[index] = value, the list growing with zeros; a negative index does nothing and one
  // above kLargestParamIndex is refused with a log line.
  void SetParam(int32_t index, int32_t value);
  // params[index]; 0 outside the list.
  int32_t GetParam(int32_t index) const;

  bool IsActive() const { return (flags & kActive) != 0; }
  bool IsShown() const { return (flags & kShown) != 0; }
  void SetFlag(uint32_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; }

  orvane::gldobjectinf_t row{};
  int32_t tag = 0;
  std::vector<int32_t> params;
  uint32_t flags = kActive | kShown;
  D3DXVECTOR3 pos{0, 0, 0};
  D3DXVECTOR3 offset{0, 0, 0};
  D3DXVECTOR3 scale{1, 1, 1};
  D3DXVECTOR3 center{0, 0, 0};
  D3DXVECTOR3 angle{0, 0, 0};  // pitch, yaw, roll
  D3DXVECTOR4 color{1, 1, 1, 1};
  double timeRate = 1.0;

 protected:
  // The schedule's share of an update: timeRate x step, run when above 0.
  void RunOwnSchedule(double step);
};

// A colour of four 0..1 floats as 8-bit ARGB: 255 at or above 1, 0 at or below 0, else rounded.
uint32_t PackObjectColor(const D3DXVECTOR4& color);

}  // namespace pellix

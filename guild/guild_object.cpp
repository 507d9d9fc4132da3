// The base guild scene object: transform, flags and parameters, and its update.
#include "guild/guild_object.h"

#include <cmath>

#include "core/log.h"
#include "guild/object_directions.h"
#include "guild/object_list.h"
#include "guild/object_shadow.h"
#include "guild/schedule.h"

namespace pellix {

// Gives scene objects their common behaviour: a hold on the shadow texture, bounds from the data
// row, directions mapped onto yaw, and script parameters. Update lets active objects through to
// RunOwnSchedule, which scales the step before the schedule sees it. The constructor's texture
// reference is paired with the destructor's.
CObject::CObject() { AcquireShadowTexture(); }

CObject::~CObject() {
  // The cache would otherwise keep pointing at a destroyed object.
  ForgetCachedObject(this);
  ReleaseShadowTexture();
}

bool CObject::Load(const char* /*name*/) {
  LogPrintf("%s Loading.", ClassName());
  return true;
}

D3DXVECTOR3 CObject::GetBounds() const {
  return D3DXVECTOR3(row.shadow_radius * row.size, row.height * row.size + row.lift, 0);
}

void CObject::SetDirID(int32_t d) { SetYaw(AngleOfDirection(d)); }

int32_t CObject::GetDirID() const { return DirectionOfAngle(GetYaw()); }

void CObject::Update(double step) {
  if (!IsActive()) return;
  RunOwnSchedule(step);
}

void CObject::RunOwnSchedule(double step) {
  const double scaled = timeRate * step;
  // A rate of 0 freezes the schedule; a step of 0.1 at rate 1.25 runs 0.125.
  if (scaled > 0) RunSchedule(*this, scaled);
}

void CObject::SetParam(int32_t index, int32_t value) {
  if (index < 0) return;
  if (index > kLargestParamIndex) {
    LogPrintf("error: parameter index %d is out of range.", index);
    return;
  }
  if (static_cast<size_t>(index) >= params.size()) params.resize(static_cast<size_t>(index) + 1);
  params[static_cast<size_t>(index)] = value;
}

int32_t CObject::GetParam(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= params.size()) return 0;
  return params[static_cast<size_t>(index)];
}

uint32_t PackObjectColor(const D3DXVECTOR4& color) {
  const auto channel = [](float v) -> uint32_t {
    if (v >= 1) return 255;
    if (!(v > 0)) return 0;  // NaN too
    return static_cast<uint32_t>(std::trunc(v * 255 + 0.5f));
  };
  // (1, 0.5, 0, 1) gives 0xFFFF8000, as 0.5 rounds to 128.
  return channel(color.w) << 24 | channel(color.x) << 16 | channel(color.y) << 8 | channel(color.z);
}

}  // namespace pellix

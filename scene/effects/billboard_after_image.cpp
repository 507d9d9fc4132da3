// After-images of a moving billboard.
#include "scene/effects/billboard_after_image.h"

#include <cmath>

#include "media/device/d3d_texture.h"
#include "scene/effects/vertex_manager.h"

// Leaves copies behind a billboard while it lives. Each update compares the whole intervals
// elapsed before and after the step and spawns one copy when they differ, even if the step crossed
// several. With an interval of 0.1, a step from 0.28 to 0.31 goes from 2 to 3 and spawns.
bool CBBAfter::Update(double step) {
  if (!CBillboard::Update(step)) return false;
  if (afterImageInterval != 0 && std::floor(localTime / afterImageInterval) !=
                                     std::floor((localTime - step) / afterImageInterval))
    SpawnAfterImage();
  return true;
}

namespace {

// A plain billboard copied from another, holding the texture once more.
class AfterImage : public CBillboard {
 public:
  explicit AfterImage(const CBillboard& source) : CBillboard(source) {
    // The base destructor releases the texture, so the copied pointer needs a count of its own.
    if (texture != nullptr) texture->AddRef();
  }
};

}  // namespace

void CBBAfter::SpawnAfterImage() {
  auto* copy = new AfterImage(*this);
  copy->duration = afterImageLifetime;
  copy->localTime = 0;
  copy->flags &= ~kBillboardHeld;
  // With no bits left the copy ends with its lifetime. Only the position track is removed; the
  // others run again from local time 0.
  copy->evaluatorBits = 0;
  copy->positionTrack = kNoMotion;
  CVertexMgr::AddBillboard(copy);
}

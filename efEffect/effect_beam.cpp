// The beam.
#include "efEffect/effect_beam.h"

#include <algorithm>
#include <cmath>

#include "efEffect/screen_strip.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_state_guards.h"
#include "scene/effects/effect_texture.h"

// Draws a fading trail through points kept oldest first in parallel arrays, with lastIndex marking
// the newest. The owner sets the texture and the u band, then calls AddPoint; Update ages and
// scrolls the points, and Draw builds a screen strip from them and puts the billboards on the
// newest. Faded points stay in the arrays until newer ones push them out. Once set, finished is
// cleared only by the first point.
CEffectBeam::CEffectBeam(uint32_t colour, float width, float scrollSpeed, double fadeTime)
    : CEffect(3), colour(colour), width(width), fadeTime(fadeTime), scrollSpeed(scrollSpeed) {}

CEffectBeam::~CEffectBeam() { ReleaseTextureHandle(&texture); }

void CEffectBeam::AddPoint(const D3DXVECTOR3& point) {
  // When all 129 places are taken the three arrays shift down together, so an index still names
  // the same point in each.
  if (lastIndex == kBeamPoints - 1) {
    std::copy(ages + 1, ages + kBeamPoints, ages);
    std::copy(points + 1, points + kBeamPoints, points);
    std::copy(v + 1, v + kBeamPoints, v);
  } else {
    ++lastIndex;
  }
  const int32_t i = lastIndex;
  points[i] = point;
  ages[i] = 0;
  if (i == 0) {
    v[0] = 0;
    finished = 0;
    return;
  }
  const D3DXVECTOR3 step = point - points[i - 1];
  // Keeps the texture's proportions, as the u band covers the full width of 2 * width: with a band
  // of 0.25 and a width of 0.7, a step of 1 unit adds about 0.18. The width must not be 0.
  v[i] = v[i - 1] + D3DXVec3Length(&step) * (uOtherSide - uSide) / (2 * width);
}

bool CEffectBeam::Update(double step) {
  bool faded = true;
  for (int32_t i = 0; i <= lastIndex; ++i) {
    if (ages[i] < fadeTime) {
      ages[i] += step;
      v[i] += static_cast<float>(scrollSpeed * step);
    }
    faded = faded && !(ages[i] < fadeTime);
  }
  if (faded) finished = 1;
  for (std::unique_ptr<CBillboard>& b : billboards) {
    if (b == nullptr) continue;
    b->localTime = localTime;
    if (!b->Update(step)) b.reset();
  }
  // Emptied slots stay until all are empty, so an owner can rely on a billboard's index.
  if (std::all_of(billboards.begin(), billboards.end(), [](const auto& b) { return !b; }))
    billboards.clear();
  return finished == 0 || !billboards.empty();
}

uint32_t CEffectBeam::PointColour(int32_t i) const {
  if (fadeMode == 0) return colour;
  // While the beam is younger than fadeTime, c grows with a point's birth time, so the trail's
  // start is transparent; later it falls with age. Doubling it holds full alpha for the first half
  // of the fade: a fadeTime of 0.13 and an age of 0.0975 give c = 0.25, half alpha.
  double c = 0;
  if (localTime < fadeTime)
    c = (localTime - ages[i]) / fadeTime;
  else if (ages[i] < fadeTime)
    c = 1 - ages[i] / fadeTime;
  const double alpha = double(colour >> 24) * std::clamp(2 * c, 0.0, 1.0);
  return (colour & 0x00FFFFFF) | static_cast<uint32_t>(std::lround(alpha)) << 24;
}

void CEffectBeam::DrawRibbon() {
  const int32_t n = lastIndex;
  D3D_SetTexture(texture, 0);
  RenderStateGuard depth;
  depth.Set(D3DRS_ZENABLE, depthTest);
  static StripRoom<kBeamPoints> room;  // drawn on the main thread only
  const std::span<const StripPoint> screen = ProjectStripPoints(points, size_t(n) + 1, room.points);
  ScreenStrip strip(room.vertices);
  for (int32_t i = 0; i <= n; ++i) {
    const StripPoint& p = screen[size_t(i)];
    if (!p.visible) {
      // Without the break the strip would join the visible points on either side of a hidden one.
      strip.Break();
      continue;
    }
    float halfWidth = width * g_effectView.pixelScale * p.at.rhw;
    if (fadeMode == 0) halfWidth *= static_cast<float>(std::max(0.0, 1 - ages[i] / fadeTime));
    strip.Add(p, screen[size_t(std::max(i - 1, 0))], screen[size_t(std::min(i + 1, n))], halfWidth,
              PointColour(i), uSide, uOtherSide, v[i]);
  }
  strip.Break();
}

void CEffectBeam::DrawBillboards() {
  RenderStateGuard depth;
  depth.Set(D3DRS_ZENABLE, depthTest);
  const D3DXVECTOR3& newest = points[lastIndex];
  for (const std::unique_ptr<CBillboard>& b : billboards) {
    if (b == nullptr) continue;
    std::copy_n(&newest.x, 3, b->position);
    b->DrawSingle();
    const float size[2] = {b->halfSize[0], b->halfSize[1]};
    // Shrunk for the core and put back below; otherwise the billboard would get smaller with each
    // draw.
    b->halfSize[0] *= 0.75f;
    b->halfSize[1] *= 0.75f;
    {
      TextureStageStateGuard core;
      core.Set(0, D3DTSS_COLOROP, D3DTOP_MODULATE4X);
      b->DrawSingle();
    }
    b->halfSize[0] = size[0];
    b->halfSize[1] = size[1];
  }
}

bool CEffectBeam::Draw() {
  if (lastIndex >= 1) DrawRibbon();
  if (lastIndex >= 0) DrawBillboards();
  return true;
}

// Lightning bolts.
#include "efEffect/effect_thunder.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/random.h"
#include "efEffect/effect_timing.h"
#include "efEffect/random_vectors.h"
#include "efEffect/screen_strip.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_state_guards.h"
#include "scene/effects/effect_texture.h"

namespace {

// Lays out a bolt once as a smooth base curve, then makes it flicker by replacing the inner points
// with freshly displaced copies while both ends stay put. Rebuild fills the points and Draw reads
// those from first to last, so nothing shows until a bolt has a segment count, a Rebuild and an
// open window. The volt's Update lowers the alpha of the colours, while the run's moves the
// window.
constexpr int32_t kBoltLayer = 3;
constexpr int32_t kMaxSegments = kThunderPoints - 1;

uint32_t WithAlpha(uint32_t argb, uint32_t alpha) { return (argb & 0x00FFFFFF) | alpha << 24; }

// A quadratic Bezier from p0 over q to p2 at s.
D3DXVECTOR3 Bezier(const D3DXVECTOR3& p0, const D3DXVECTOR3& q, const D3DXVECTOR3& p2, float s) {
  return p0 * ((1 - s) * (1 - s)) + q * (2 * s * (1 - s)) + p2 * (s * s);
}

// A count from a size, 0 for one that is not finite, within 0..32 before it is converted.
int32_t CountOf(double x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<int32_t>(std::clamp(x, 0.0, double(kMaxSegments)));
}

}  // namespace

// The end comes before the start here, and all three points share one type, so swapped arguments
// still compile.
CEffectThunder::CEffectThunder(const D3DXVECTOR3& end, const D3DXVECTOR3& start,
                               const D3DXVECTOR3& control, float width, float jitter, float period)
    : CEffect(kBoltLayer),
      start(start),
      control(control),
      end(end),
      width(width),
      jitter(jitter),
      period(period) {}

CEffectThunder::~CEffectThunder() { ReleaseTextureHandle(&texture); }

void CEffectThunder::Rebuild() {
  segmentCount = std::clamp(segmentCount, 1, kMaxSegments);
  const int32_t n = segmentCount;
  if (n != builtCount) {
    // The two halves meet at the control point with handles a quarter of end - start to either
    // side, so the joint has no kink. While the count stays the same, moving start, control or end
    // does not refresh the inner curve.
    const D3DXVECTOR3 quarter = (end - start) * 0.25f;
    for (int32_t i = 0; i <= n; ++i) {
      const float t = float(i) / float(n);
      baseCurve[i] = t < 0.5f ? Bezier(start, control - quarter, control, 2 * t)
                              : Bezier(control, control + quarter, end, 2 * t - 1);
    }
    builtCount = n;
  }
  points[0] = start;
  points[n] = end;
  for (int32_t i = 1; i < n; ++i) {
    D3DXVECTOR3 offset;
    // Displaces the base curve, not the previous points, so jitter does not add up over many
    // rebuilds.
    points[i] = baseCurve[i] + RandomVectorInBall(offset, jitter);
  }
  // One shift for both values keeps their difference, which Draw uses as the texture step per
  // point.
  const float r = RandomFloat();
  vStart += r;
  vSecond += r;
}

void CEffectThunder::Rejitter(double step) {
  if (period != 0 && ticks_crossed(localTime, step, period) != 0) Rebuild();
}

bool CEffectThunder::Update(double step) {
  Rejitter(step);
  return true;
}

bool CEffectThunder::Draw() {
  const int32_t n = segmentCount;
  if (n < 1 || n != builtCount) return false;
  first = std::clamp(first, 0, last);
  last = std::clamp(last, first, n);
  if (first == last) return true;
  D3D_SetTexture(texture, 0);
  RenderStateGuard depth;
  depth.Set(D3DRS_ZENABLE, depthTest);
  static StripRoom<kThunderPoints> room;  // drawn on the main thread only
  const std::span<const StripPoint> screen = ProjectStripPoints(points, size_t(n) + 1, room.points);
  ScreenStrip strip(room.vertices);
  const float dv = vSecond - vStart;
  for (int32_t i = first; i <= last; ++i) {
    const StripPoint& p = screen[size_t(i)];
    const float v = vStart + dv * float(i);
    if (!p.visible) {
      strip.Break();
      continue;
    }
    if (endCaps != 0 && (i == first || i == last)) {
      strip.AddTip(p, capColour, uSide, uOtherSide, v);
      continue;
    }
    // rhw is 1/w, so a point twice as far away gets half the width. The neighbours are clamped to
    // 0..n, not to the window, so a cut edge still follows the direction of the whole bolt.
    const float halfWidth = width * g_effectView.pixelScale * p.at.rhw;
    strip.Add(p, screen[size_t(std::max(i - 1, 0))], screen[size_t(std::min(i + 1, n))], halfWidth,
              bodyColour, uSide, uOtherSide, v);
  }
  strip.Break();
  return true;
}

bool CLightningVolt::Update(double step) {
  Rejitter(step);
  if (localTime > lifetime) return false;
  if (texture == nullptr) LoadEffectTexture(layer == 4 ? "thunder_10" : "thunder_00", &texture);
  const double f = localTime / lifetime;
  const auto alpha = static_cast<uint32_t>(std::clamp((1 - f) * 255, 0.0, 255.0));
  bodyColour = WithAlpha(bodyColour, alpha);
  capColour = WithAlpha(capColour, alpha);
  if (f > 0.8) period = 0;
  return true;
}

bool CLightningRun::Update(double step) {
  if (lifetime < localTime) return false;
  // b goes from 0 to runLength + 1, so the tail reaches the end just as the life runs out. With 10
  // segments, runLength 0.5 and half the life gone, b is 0.75: first = trunc(2.5) = 2, last =
  // trunc(7.5) = 7.
  const double b = localTime / lifetime * (runLength + 1);
  const int32_t n = segmentCount;
  first = std::clamp(CountOf((b - runLength) * n), 0, n);
  last = std::clamp(CountOf(b * n), 0, n);
  Rejitter(step);
  return true;
}

CLightningVolt* CreateLightningVoltBetween(const D3DXVECTOR3& start, const D3DXVECTOR3& control,
                                           float width, float jitter, int32_t segments,
                                           double lifetime, const D3DXVECTOR3& end) {
  const D3DXVECTOR3 first = start - control, second = end - control;
  const float length = D3DXVec3Length(&first) + D3DXVec3Length(&second);
  // Length 10 and width 0.5 give jitter 0.5 and 4 segments. A width of 0 makes the segment
  // quotient infinite or NaN, which CountOf turns into 0 and Rebuild into 1.
  if (jitter == 0) jitter = length * width / 10;
  if (segments == 0) segments = CountOf(double(length) / width / 5);
  if (!std::isfinite(jitter) || !std::isfinite(width) || !std::isfinite(length)) return nullptr;
  auto* volt = new (std::nothrow) CLightningVolt(end, start, control, width, jitter, 0.03f);
  if (volt == nullptr) return nullptr;
  volt->lifetime = lifetime;
  volt->segmentCount = segments;
  // Must come before last is set: it clamps the count, say 0 to 1 or 40 to 32, and last needs the
  // clamped value.
  volt->Rebuild();
  volt->last = volt->segmentCount;  // the whole bolt is drawn
  return volt;
}

CLightningVolt* CreateLightningVolt(const D3DXVECTOR3& point, float height, float width,
                                    double lifetime) {
  const D3DXVECTOR3 top = point + D3DXVECTOR3(0, height, 0);
  // With the midpoint as control the base curve is a straight line of evenly spaced points.
  return CreateLightningVoltBetween(top, (top + point) * 0.5f, width, 0, 0, lifetime, point);
}

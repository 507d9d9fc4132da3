// The fire breath.
#include "efEffect/fire_breath.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/random.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "efEffect/smoke_particles.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {

// Sends a row of flame breaths from a source to a target. BreatheRow checks its input, creates the
// whole row at once and gives each breath a later start through its delay. Every CFireBreath then
// moves a point along the line at constant speed and leaves puffs that grow with the distance
// covered. The four public creators lead into the same row and differ in the colour index.
constexpr double kPuffInterval = 0.01;
constexpr double kBreathSpacing = 0.2;
constexpr float kFlameSpeed = 100;

// Orange, blue, yellow and green: codes 60 to 63.
constexpr std::array<uint32_t, 4> kBreathColours{0xC8C85032, 0xC86464C8, 0xC8969632, 0xC832C832};

bool UsablePoint(const D3DXVECTOR3& p) {
  return UsablePower(p.x) && UsablePower(p.y) && UsablePower(p.z);
}

// The target comes before the source here, while CFireBreath takes its start first, so the two are
// swapped in the call below. The sounds play once per row, whether or not a breath was made.
bool BreatheRow(size_t colour, const D3DXVECTOR3& target, double duration,
                const D3DXVECTOR3& source, float power) {
  if (!UsablePower(power) || !UsablePoint(target) || !UsablePoint(source)) return false;
  bool made = false;
  const int32_t count = FireBreathCount(duration);
  // StartTask must stay on the left of the || operator: with made first, the first success would
  // short-circuit the rest of the row away.
  for (int32_t i = 0; i < count; ++i)
    made = StartTask<efEffect::CFireBreath>(source, target, power, kBreathColours[colour],
                                            kBreathSpacing * i) != nullptr ||
           made;
  PlaySoundEffect(0, 100, "ef064");
  PlaySoundEffect(0, 100, "ef063");
  return made;
}

}  // namespace

namespace efEffect {

CFireBreath::CFireBreath(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float power,
                         uint32_t colour, double delay)
    : CEffect(kNeverDrawnLayer), start(start), end(end), power(power), colour(colour) {
  // The delay is held as negative time, with no field of its own: the fourth breath starts at -0.6
  // and needs 0.6 s to reach zero.
  localTime = -delay;
  const D3DXVECTOR3 way = end - start;
  // A distance of 50 gives a duration of 0.5 s.
  duration = D3DXVec3Length(&way) / kFlameSpeed;
}

bool CFireBreath::Update(double step) {
  const int32_t n = ticks_crossed(localTime, step, kPuffInterval);
  for (int32_t i = 0; i < n; ++i) {
    // Places each puff by its own tick, so a long step leaves a line of puffs and not a clump. For
    // a duration of 0.5, a step starting at 0.2 and i = 1, u is 0.42 and the size factor about
    // 0.54.
    const double u = (localTime - step + kPuffInterval * i) / duration;
    const D3DXVECTOR3 at = start + (end - start) * float(u);
    const float size = (0.7f + 0.1f * RandomFloat()) * power * float(0.2 + 0.8 * u);
    SpawnBreathPuff(at, size, colour, 2, 0.4);
  }
  return duration > localTime;
}

}  // namespace efEffect

int32_t FireBreathCount(double duration) {
  // The dispatcher's duration is outside data: a broken or huge one makes a bounded row.
  if (!std::isfinite(duration)) return 1;
  // Clamped while still a double, because casting a value beyond the int32_t range is undefined.
  // One second gives 5, 0.1 s or a negative duration gives 1, and 12 s gives 50.
  const double count = std::trunc(duration / kBreathSpacing);
  return static_cast<int32_t>(std::clamp(count, 1.0, double(kMostFireBreaths)));
}

// The first argument indexes kBreathColours without a bounds check, so a further creator needs its
// own entry there.
bool CreateFireBreath60(const D3DXVECTOR3& target, double duration, const D3DXVECTOR3& source,
                        float power) {
  return BreatheRow(0, target, duration, source, power);
}
bool CreateFireBreath61(const D3DXVECTOR3& target, double duration, const D3DXVECTOR3& source,
                        float power) {
  return BreatheRow(1, target, duration, source, power);
}
bool CreateFireBreath62(const D3DXVECTOR3& target, double duration, const D3DXVECTOR3& source,
                        float power) {
  return BreatheRow(2, target, duration, source, power);
}
bool CreateFireBreath63(const D3DXVECTOR3& target, double duration, const D3DXVECTOR3& source,
                        float power) {
  return BreatheRow(3, target, duration, source, power);
}

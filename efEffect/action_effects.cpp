// The common hit effects as rows of one composition table over the hit parts.
#include "efEffect/action_effects.h"

#include <array>
#include <cstdint>
#include <optional>

#include "efEffect/effect_spawners.h"
#include "efEffect/effect_values.h"
#include "efEffect/hit_parts.h"

namespace {

// Builds the common hit effects from data: a table row for each code says which parts to make and
// with which looks, and one routine walks the row and calls the spawner of each part that is
// present. The public creators only pick a row; those without an angle pass 0, as their rows hold
// no slash, the one part that uses it. Parts a row leaves unset are skipped, and the answer is
// true when at least one part was made.
struct RingsPart {
  uint32_t colour;
  int32_t count;
  float shineScale;
};
// The width and life are used as they stand, and only the length grows with the power: code 2 at
// power 2 is 0.15 wide and 1.4 * 2 = 2.8 long.
struct FlashPart {
  float width;
  float lengthPerPower;
  uint32_t colour;
  float life;
};
struct SlashPart {
  uint32_t colour1, colour2;
  float stretch;
  bool sideStreaks;
};
struct StreaksPart {
  int32_t count;
  float width;
  float lengthPerPower;
  uint32_t colour;
};
struct BurstPart {
  uint32_t colour;
  float widthFactor;
};

// One code's parts, made in this order.
struct Composition {
  // Every part defaults to absent, so a row names only what it has, and a row left untouched makes
  // nothing.
  bool fountain = false;
  std::optional<FlashPart> flash;
  std::optional<RingsPart> rings;
  bool shines = false;
  std::optional<SlashPart> slash;
  std::optional<StreaksPart> streaks;
  std::optional<BurstPart> burst;
};

// The two colours of each slash share their red, green and blue and differ only in the top byte,
// the alpha: here 0xA0 (160) and 0xDC (220).
constexpr SlashPart kSlash6{0xA0C85032, 0xDCC85032, 1.2f, true};
constexpr SlashPart kSlash8{0x78DC4669, 0xC8DC4669, 2.0f, false};
constexpr SlashPart kSlash10{0x8C5A5AE6, 0xC85A5AE6, 1.0f, true};
constexpr StreaksPart kStreaks6{8, 0.15f, 1.1f, 0x8CC86432};
constexpr StreaksPart kStreaks8{6, 0.3f, 1.1f, 0x8CC86496};

// Codes 1 to 11; code 4 is composed by the dispatcher itself.
const std::array<Composition, 12> kCompositions = [] {
  // The code itself is the index, hence 12 rows for codes up to 11; rows 0 and 4 stay empty.
  std::array<Composition, 12> c{};
  c[1].fountain = true;
  c[1].rings = RingsPart{0xF0C83232, 2, 1.4f};
  c[1].burst = BurstPart{0xF0C83232, 1.0f};
  c[2].flash = FlashPart{0.15f, 1.4f, 0xC8C83232, 0.6f};
  c[2].shines = true;
  c[3].flash = FlashPart{0.1f, 1.0f, 0xC8C86432, 1.0f};
  c[3].shines = true;
  c[3].burst = BurstPart{0xF0C83232, 1.0f};
  // A copy, so row 3 must be filled before this line, and a change to its flash changes code 5
  // too.
  c[5].flash = c[3].flash;
  c[5].rings = RingsPart{0xF0C85032, 2, 1.0f};
  c[5].burst = BurstPart{0xF0C85032, 1.0f};
  for (const int code : {6, 7})
    c[size_t(code)].slash = kSlash6, c[size_t(code)].streaks = kStreaks6;
  // The burst is all that sets code 7 apart from 6; codes 9 and 8 differ in the same way.
  c[7].burst = BurstPart{0xF0C85032, 0.5f};
  for (const int code : {8, 9})
    c[size_t(code)].slash = kSlash8, c[size_t(code)].streaks = kStreaks8;
  c[9].burst = BurstPart{0xF0C83232, 0.5f};
  c[10].slash = c[11].slash = kSlash10;
  c[10].streaks = StreaksPart{4, 0.15f, 0.8f, 0x8C6464C8};
  c[11].streaks = StreaksPart{8, 0.15f, 1.1f, 0x8C6464C8};
  c[11].burst = BurstPart{0xF03232C8, 0.5f};
  return c;
}();

// The code is not range-checked, so it must be 0 to 11. An unusable power or angle makes nothing,
// even for a row that ignores the angle.
bool Compose(int code, const D3DXVECTOR3& p, float power, float angle) {
  if (!UsablePower(power) || !UsablePower(angle)) return false;
  const Composition& c = kCompositions[size_t(code)];
  bool made = false;
  // The spawner stands left of || here and below, so it runs even after an earlier part was made;
  // the other way round, the first success would skip all later parts.
  if (c.fountain) made = CreateBallBillboard(p, power) || made;
  if (c.flash)
    made = CreateHitFlash(p, c.flash->width, c.flash->lengthPerPower * power, c.flash->colour,
                          c.flash->life, 0) ||
           made;
  if (c.rings)
    made =
        CreateCircleRings(p, power, c.rings->colour, c.rings->count, c.rings->shineScale) || made;
  if (c.shines) {
    made = SpawnShineSet(p, 1.5f * power, 0.2) || made;
    made = SpawnShineSet(p, 2 * power, 0.2) || made;
  }
  if (c.slash)
    made = SpawnSlashFlash(p, power, angle, c.slash->colour1, c.slash->colour2, c.slash->stretch,
                           c.slash->sideStreaks, 0) ||
           made;
  // Count and width are fixed, while the length follows the power: code 8 at power 2 gives six
  // streaks 0.3 wide and 1.1 * 2 = 2.2 long.
  if (c.streaks)
    made = SpawnBallStreaks(c.streaks->count, p, c.streaks->width,
                            c.streaks->lengthPerPower * power, c.streaks->colour, 0.6f, 0) ||
           made;
  if (c.burst)
    made =
        SpawnHitBurst(12, p, 1.2f * power, c.burst->colour, c.burst->widthFactor, 0.8f, 0) || made;
  return made;
}

}  // namespace

bool CreateActionEffect01(const D3DXVECTOR3& p, float power) { return Compose(1, p, power, 0); }
bool CreateActionEffect02(const D3DXVECTOR3& p, float power) { return Compose(2, p, power, 0); }
bool CreateActionEffect03(const D3DXVECTOR3& p, float power) { return Compose(3, p, power, 0); }
bool CreateActionEffect05(const D3DXVECTOR3& p, float power) { return Compose(5, p, power, 0); }
bool CreateActionEffect06(const D3DXVECTOR3& p, float power, float angle) {
  return Compose(6, p, power, angle);
}
bool CreateActionEffect07(const D3DXVECTOR3& p, float power, float angle) {
  return Compose(7, p, power, angle);
}
bool CreateActionEffect08(const D3DXVECTOR3& p, float power, float angle) {
  return Compose(8, p, power, angle);
}
bool CreateActionEffect09(const D3DXVECTOR3& p, float power, float angle) {
  return Compose(9, p, power, angle);
}
bool CreateActionEffect10(const D3DXVECTOR3& p, float power, float angle) {
  return Compose(10, p, power, angle);
}
bool CreateActionEffect11(const D3DXVECTOR3& p, float power, float angle) {
  return Compose(11, p, power, angle);
}

// The shared xorshift128 generator: its step, its seeding from the clock and the forms users draw.
#include "core/random.h"

#include <bit>
#include <cmath>

#include "platform/win32/time.h"

namespace {

constexpr RandomState kDefaultState{123456789u, 362436069u, 521288629u, 88675123u};

RandomState state = kDefaultState;
uint32_t seed_counter = 0;

uint32_t Rotl(uint32_t value, int count) {
  return std::rotl(value, static_cast<int>(static_cast<unsigned>(count) & 31));
}

}  // namespace

RandomState& GetRandomState() { return state; }

RandomState SeedStateFrom(uint64_t fileTime, uint32_t counter) {
  const uint32_t low = static_cast<uint32_t>(fileTime);
  const uint32_t high = static_cast<uint32_t>(fileTime >> 32);
  const int k = static_cast<int>(counter % 32);
  RandomState seeded{Rotl(low, k + 4) ^ Rotl(high, 28 - k), Rotl(low, 12 - k) ^ Rotl(high, k - 12),
                     Rotl(low, k - 12) ^ Rotl(high, 12 - k), Rotl(low, 28 - k) ^ Rotl(high, k + 4)};
  // A zero word would weaken the generator: it takes its classic default instead.
  if (seeded.x == 0) seeded.x = kDefaultState.x;
  if (seeded.y == 0) seeded.y = kDefaultState.y;
  if (seeded.z == 0) seeded.z = kDefaultState.z;
  if (seeded.w == 0) seeded.w = kDefaultState.w;
  return seeded;
}

RandomState& SeedRandom() {
  seed_counter = (seed_counter + 1) % 32;
  state = SeedStateFrom(GetSystemTimeAsFileTime(), seed_counter);
  return state;
}

uint32_t NextRandom() {
  const uint32_t t = state.x ^ (state.x << 11);
  state.x = state.y;
  state.y = state.z;
  state.z = state.w;
  state.w = state.w ^ (state.w >> 19) ^ t ^ (t >> 8);
  return state.w;
}

float RandomFloat() {
  constexpr double kStep = 1.0 / 16777216.0;  // 2^-24
  return static_cast<float>((NextRandom() >> 8) * kStep);
}

float RandomFloatClosed() {
  constexpr double kStep = 1.0 / 16777215.0;  // 1 / (2^24 - 1)
  return static_cast<float>((NextRandom() >> 8) * kStep);
}

double RandomDouble52() {
  const uint32_t high = NextRandom();
  const uint32_t low = NextRandom();
  return static_cast<double>(high >> 6) * 67108864.0 + static_cast<double>(low >> 6);
}

double RandomDouble53() {
  const uint32_t high = NextRandom();
  const uint32_t low = NextRandom();
  return static_cast<double>(high >> 5) * 67108864.0 + static_cast<double>(low >> 6);
}

int32_t random_uint31() { return static_cast<int32_t>(NextRandom() >> 1); }

int32_t RandomInt(int32_t n) {
  // A zero bound has no range to draw from; it gives 0 instead of a division fault.
  if (n == 0) return 0;
  return static_cast<int32_t>(NextRandom() >> 1) % n;
}

double RandomDouble01() { return RandomDouble52() * 0x1p-52; }

D3DXVECTOR3& RandomDirection(D3DXVECTOR3& out) {
  constexpr float kTurn = 6.28318530717958647692f;
  const float a = kTurn * RandomFloat();
  const float b = kTurn * RandomFloat();
  out = D3DXVECTOR3(std::cos(b) * std::cos(a), std::sin(a), std::sin(b) * std::cos(a));
  return out;
}

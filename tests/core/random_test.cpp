// The shared xorshift128 generator: its sequence, seeding and the forms drawn from it.
#include "core/random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The generator has one shared state, so the fixture saves it and puts it back: tests can
// overwrite it freely without changing what later ones draw.
class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = GetRandomState(); }
  void TearDown() override { GetRandomState() = saved_; }
  // GetRandomState returns a reference, so the assignment replaces the live state.
  static void SetState(RandomState state) { GetRandomState() = state; }
  RandomState saved_{};
};

// Later tests start from the same four words and reuse these outputs as their known steps.
TEST_F(RandomTest, ClassicSeedGivesTheReferenceSequence) {
  SetState({123456789u, 362436069u, 521288629u, 88675123u});
  const uint32_t expected[] = {3701687786u, 458299110u, 2500872618u, 3633119408u, 516391518u};
  for (const uint32_t value : expected) EXPECT_EQ(NextRandom(), value);
}

TEST_F(RandomTest, SeedingNeverLeavesAZeroWord) {
  // A zero file time makes every word 0 before the defaults step in.
  const RandomState zero = SeedStateFrom(0, 1);
  EXPECT_EQ(zero.x, 123456789u);
  EXPECT_EQ(zero.y, 362436069u);
  EXPECT_EQ(zero.z, 521288629u);
  EXPECT_EQ(zero.w, 88675123u);

  // 40 counters go past 32, so the wrap of the rotation count is covered too.
  for (uint32_t counter = 0; counter < 40; ++counter) {
    const RandomState s = SeedStateFrom(0x01DA123456789ABCull, counter);
    EXPECT_TRUE(s.x && s.y && s.z && s.w) << counter;
  }
  // The exact seed is not checked, only that no word is zero.
  const RandomState& seeded = SeedRandom();
  EXPECT_TRUE(seeded.x && seeded.y && seeded.z && seeded.w);
}

TEST_F(RandomTest, SeedRotatesTheTimeWordsByTheCounter) {
  // L = 1, H = 0, k = 1: x = rotl(1, 5), y = rotl(1, 11), z = rotl(1, -11), w = rotl(1, 27).
  const RandomState s = SeedStateFrom(1, 1);
  EXPECT_EQ(s.x, 1u << 5);
  EXPECT_EQ(s.y, 1u << 11);
  // Rotating left by -11 is the same as rotating left by 21, since counts are taken mod 32.
  EXPECT_EQ(s.z, 1u << 21);
  EXPECT_EQ(s.w, 1u << 27);
  // The counter is taken mod 32.
  const RandomState wrapped = SeedStateFrom(1, 33);
  EXPECT_EQ(wrapped.x, s.x);
}

// A state whose next step yields the wanted word. With y = z = w = 0 the step gives
// t ^ (t >> 8) where t = x ^ (x << 11); both maps are invertible on 32-bit words.
RandomState StateYielding(uint32_t wanted) {
  uint32_t t = wanted;
  // Undoes t ^ (t >> 8). The top 8 bits are right from the start and each pass settles 8 more
  // below them, so three passes reach all 32 and the fourth changes nothing.
  for (int i = 0; i < 4; ++i) t = wanted ^ (t >> 8);
  uint32_t x = t;
  // Undoes x ^ (x << 11) from the other end: 11 low bits are right at first, then 22, then all.
  for (int i = 0; i < 3; ++i) x = t ^ (x << 11);
  return {x, 0, 0, 0};
}

TEST_F(RandomTest, FloatFormsAtTheirEnds) {
  // The largest word still gives less than 1, because the low 8 bits are dropped and the rest is
  // divided by 2^24.
  SetState(StateYielding(0xFFFFFFFFu));
  EXPECT_LT(RandomFloat(), 1.0f);
  SetState(StateYielding(0xFFFFFF00u));
  // The closed form maps the largest 24-bit value to exactly 1.
  EXPECT_EQ(RandomFloatClosed(), 1.0f);
  SetState(StateYielding(0x000000FFu));
  EXPECT_EQ(RandomFloat(), 0.0f);
  SetState(StateYielding(0x00000100u));
  EXPECT_EQ(RandomFloat(), 1.0f / 16777216.0f);
}

TEST_F(RandomTest, DoubleFormsJoinTwoStepsHighFirst) {
  SetState({123456789u, 362436069u, 521288629u, 88675123u});
  const double d52 = RandomDouble52();
  // Each step gives its upper 26 bits, and 67108864 is 2^26, so the first step fills the high half
  // of a 52-bit whole number.
  EXPECT_EQ(d52, static_cast<double>(3701687786u >> 6) * 67108864.0 + (458299110u >> 6));
  const double d53 = RandomDouble53();
  // The first step gives 27 bits here and the second 26, which makes 53.
  EXPECT_EQ(d53, static_cast<double>(2500872618u >> 5) * 67108864.0 + (3633119408u >> 6));
  EXPECT_LT(d52, std::ldexp(1.0, 52));
  EXPECT_LT(d53, std::ldexp(1.0, 53));
}

TEST_F(RandomTest, RandomIntStaysInRange) {
  SetState({123456789u, 362436069u, 521288629u, 88675123u});
  // The low bit is dropped before the remainder is taken: 3701687786 >> 1 = 1850843893, which
  // gives 893.
  EXPECT_EQ(RandomInt(1000), static_cast<int32_t>(3701687786u >> 1) % 1000);
  for (int i = 0; i < 1000; ++i) {
    const int32_t value = RandomInt(7);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 7);
  }
  // A bound of 0 answers 0 and does not divide by it.
  EXPECT_EQ(RandomInt(0), 0);
}

TEST_F(RandomTest, Uint31IsOneStepWithoutItsLowBit) {
  // A copy, not a reference: the step below changes the live state, which must be put back before
  // the second draw.
  const RandomState start = GetRandomState();
  const uint32_t step = NextRandom();
  GetRandomState() = start;
  EXPECT_EQ(random_uint31(), static_cast<int32_t>(step >> 1));
}

}  // namespace

TEST_F(RandomTest, Double01IsTheTwoStepFraction) {
  SetState({123456789u, 362436069u, 521288629u, 88675123u});
  const RandomState start = GetRandomState();
  const double d52 = RandomDouble52();
  GetRandomState() = start;
  // Scaling by a power of two is exact, so plain equality holds.
  EXPECT_EQ(RandomDouble01(), std::ldexp(d52, -52));
  for (int i = 0; i < 1000; ++i) {
    const double value = RandomDouble01();
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
  }
}

TEST_F(RandomTest, DirectionDrawsTheFirstAngleAsElevation) {
  SetState({123456789u, 362436069u, 521288629u, 88675123u});
  const RandomState start = GetRandomState();
  // The order of the two draws matters: the first angle sets the height, the second turns around
  // the y axis.
  const float a = 6.28318530717958647692f * RandomFloat();
  const float b = 6.28318530717958647692f * RandomFloat();
  GetRandomState() = start;
  D3DXVECTOR3 out;
  EXPECT_EQ(&RandomDirection(out), &out);
  EXPECT_FLOAT_EQ(out.x, std::cos(b) * std::cos(a));
  EXPECT_FLOAT_EQ(out.y, std::sin(a));
  EXPECT_FLOAT_EQ(out.z, std::sin(b) * std::cos(a));
  // cos² b cos² a + sin² b cos² a + sin² a = 1 for any two angles, so the vector has unit length
  // up to rounding.
  EXPECT_NEAR(out.x * out.x + out.y * out.y + out.z * out.z, 1.0f, 1e-5f);
}

// Linear loudness and hundredths of a decibel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/volume.h"

TEST(VolumeTest, LinearToVolume) {
  struct Case {
    double linear;
    int32_t volume;
  };
  const Case cases[] = {
      {0.0, -10000},
      {-0.5, -10000},
      {1.0, 0},
      {2.0, 0},
      {0.5, -999},
      {0.01, -6640},
      {0.95, -73},
      {1e-4, -10000},  // -13280 is below silence
      {std::numeric_limits<double>::quiet_NaN(), -10000},
  };
  for (const Case& c : cases) EXPECT_EQ(LinearToVolume(c.linear), c.volume) << c.linear;
}

TEST(VolumeTest, VolumeToLinear) {
  EXPECT_EQ(VolumeToLinear(-10000), 0.0);
  EXPECT_EQ(VolumeToLinear(-20000), 0.0);
  EXPECT_EQ(VolumeToLinear(0), 1.0);
  EXPECT_EQ(VolumeToLinear(500), 1.0);
  EXPECT_NEAR(VolumeToLinear(-999), 0.5, 1e-3);
  EXPECT_NEAR(VolumeToLinear(-6640), 0.01, 1e-9);
  // Back and forth stays within one hundredth of a decibel.
  for (int32_t v : {-9999, -5000, -1234, -1})
    EXPECT_NEAR(LinearToVolume(VolumeToLinear(v)), v, 1) << v;
}

// Conversions between a linear loudness factor and hundredths of a decibel.
#include "core/volume.h"

#include <cmath>

#include "core/settings.h"

namespace {
// The product is taken in double precision (3320.0000000000005): results near whole numbers
// truncate as the stored levels expect.
const double kHundredthsPerDecade = 100.0 * 33.2;
}  // namespace

int32_t LinearToVolume(double linear) {
  // A NaN factor counts as silence rather than reaching the integer conversion.
  if (!(linear > 0)) return -10000;
  if (linear >= 1) return 0;
  const double volume = kHundredthsPerDecade * std::log10(linear);
  if (volume <= -10000) return -10000;
  if (volume >= 0) return 0;
  return static_cast<int32_t>(std::trunc(volume));
}

double VolumeToLinear(int32_t volume) {
  if (volume <= -10000) return 0;
  if (volume >= 0) return 1;
  const double linear = std::pow(10.0, volume / 100.0 / 33.2);
  if (linear <= 0) return 0;
  if (linear >= 1) return 1;
  return linear;
}

int32_t MusicAttenuation() {
  if (Settings.MasterMute != 0 || Settings.MusicMute != 0) return -10000;
  return LinearToVolume(static_cast<double>(Settings.MusicVolume) * Settings.MasterVolume /
                        10000.0);
}

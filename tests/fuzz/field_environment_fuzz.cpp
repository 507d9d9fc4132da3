// Fuzzes the field environment reader: any bytes parse or fail with one error line, and the record
// never holds a value outside its range (every float finite, the background form one of four).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/log.h"
#include "scene/text/field_environment.h"

namespace {

// Aborting on a NaN or an infinity is what makes the fuzzer keep the input that produced it.
void CheckFinite(float value) {
  if (!std::isfinite(value)) std::abort();
}

void CheckColor(const D3DCOLORVALUE& color) {
  for (const float value : {color.r, color.g, color.b, color.a}) CheckFinite(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  // A new record for each input keeps values of one run out of the next. Settings the text never
  // mentions are checked too, with whatever the record starts with.
  SFieldEnv e;
  CFieldExtend reader(&e);
  // The outcome of the read is not asked for, so a text that fails partway has to leave the record
  // within the same ranges as one that parses.
  reader.LoadImage("map\\fuzz\\fuzz_env.txt", data, size);
  // The form is a whole number from 0 to 3, so both ends are tested instead of finiteness.
  if (e.bgForm < 0 || e.bgForm > 3) std::abort();
  for (const float value : {e.bgScaleU,
                            e.bgScaleV,
                            e.landscapeHeight,
                            e.skyScrollU,
                            e.skyScrollV,
                            e.glareLength,
                            e.glareIntensity,
                            e.glareFinal,
                            e.cameraOffset.x,
                            e.cameraOffset.y,
                            e.cameraOffset.z,
                            e.fov,
                            e.aspect,
                            e.nearZ,
                            e.farZ,
                            e.fogStart,
                            e.fogEnd,
                            e.shadow[0],
                            e.shadow[1],
                            e.shadow[2],
                            e.shadowMapStrength,
                            e.shadowMapBias,
                            e.light.Direction.x,
                            e.light.Direction.y,
                            e.light.Direction.z}) {
    CheckFinite(value);
  }
  // The lower limit, upper limit, speed and starting value of a camera component share one index,
  // so a single loop covers all four arrays.
  for (size_t i = 0; i < SFieldCamera::kComponents; ++i) {
    for (const float value : {e.cameraMin[i], e.cameraMax[i], e.cameraSpeed[i], e.camera[i]}) {
      CheckFinite(value);
    }
  }
  CheckColor(e.light.Diffuse);
  CheckColor(e.light.Specular);
  CheckColor(e.light.Ambient);
  return 0;
}

// Fuzzes the material extension reader: any bytes parse or fail with one error line, with no more
// entries than the text has room for, each within its ranges and with every float finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/log.h"
#include "scene/text/material_extend.h"

namespace {

void CheckFinite(float value) {
  if (!std::isfinite(value)) std::abort();
}

bool IsBlend(int32_t blend) {
  return blend >= MDLBLEND_COPY && blend <= MDLBLEND_ANTI && blend != 2 && blend != 5;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  CXFileExtend reader;
  reader.LoadImage("map\\fuzz\\fuzz.txt", data, size);
  // A block takes its keyword and a name: at least two bytes and a delimiter... or a quote pair.
  if (reader.Entries().size() > size / 2 + 1) std::abort();
  for (const SMaterialExtendEntry& e : reader.Entries()) {
    if (e.kind != MEK_TEXTURE && e.kind != MEK_MATERIAL) std::abort();
    if (e.layer < 0 || e.layer > 15 || e.scrollCount < 0 || e.scrollCount > 2) std::abort();
    if (e.animeFrames.size() > static_cast<size_t>(kMaxAnimeFrames)) std::abort();
    if (e.zBias < 0.0f || e.zBias > 16.0f || !IsBlend(e.blend)) std::abort();
    for (const float value :
         {e.normalMapStrength, e.multiScaleU, e.multiScaleV, e.scrollU, e.scrollV, e.scrollPeriod,
          e.transValue, e.minAlpha, e.animePeriod, e.water[0], e.water[1]}) {
      CheckFinite(value);
    }
  }
  return 0;
}

// Fuzzes the effect file reader: any bytes must read or be refused with a message, and a file that
// reads must hold what the format allows (named parameters of their sizes, passes in techniques).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/d3dx/d3dx_effect_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EffectFileDecl effect;
  std::string error;
  if (!ParseEffectFile(std::span(data, size), &effect, &error)) {
    if (error.empty() || !effect.techniques.empty()) abort();
    return 0;
  }
  if (effect.techniques.empty() || effect.params.size() > kMaxEffectParams) abort();
  for (const EffectParamDecl& param : effect.params) {
    if (param.initial.size() != param.bytes || param.name.empty()) abort();
  }
  for (const EffectTechniqueDecl& technique : effect.techniques) {
    if (technique.passes.empty() || technique.passes.size() > kMaxEffectPasses) abort();
  }
  return 0;
}

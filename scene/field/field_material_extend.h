// `SFieldMaterialExtend`: what a subset keeps of its material extension while it is drawn, beside
// the settings the extension file gave it.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/text/material_extend.h"

struct SFieldMaterialExtend : SCommonMaterialExtend {
  EMDLBLEND originalBlend = MDLBLEND_COPY;
  std::vector<uint32_t> savedColours;  // empty: none
};

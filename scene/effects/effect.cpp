// The effect task base: its initial values and its place in the effect table.
#include "scene/effects/effect.h"

#include "core/held_number.h"
#include "scene/effects/effect_table.h"

namespace {

// A layer comes from effect data: one outside the table's layers would count past its array.
int32_t HeldLayer(int32_t layer) {
  const orvane::usual::number_range_t layers{0, kEffectLayers - 1, 0};
  return static_cast<int32_t>(orvane::usual::held_number(layer, layers, "effect", "layer"));
}

}  // namespace

CEffect::CEffect(int32_t givenLayer, EffectPlacement placement)
    : layer(HeldLayer(givenLayer)), groupMask(g_inGroup2Step ? 2u : 1u) {
  index = placement == EffectPlacement::kAppend ? AppendEffect(this) : RegisterEffect(this);
  if (index != -1) ++g_effectLayerCount[layer];
}

CEffect::~CEffect() { UnregisterEffect(this); }

void CEffect::SetPosition(const float*) {}

void CEffect::SetAlpha(int32_t) {}

bool CEffect::Draw() { return true; }

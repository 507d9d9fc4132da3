// The effect task base: its initial values and its place in the effect table.
#include "scene/effects/effect.h"

#include "scene/effects/effect_table.h"

CEffect::CEffect(int32_t layer, EffectPlacement placement)
    : layer(layer), groupMask(g_inGroup2Step ? 2u : 1u) {
  index = placement == EffectPlacement::kAppend ? AppendEffect(this) : RegisterEffect(this);
  if (index != -1) ++g_effectLayerCount[layer];
}

CEffect::~CEffect() { UnregisterEffect(this); }

void CEffect::SetPosition(const float*) {}

void CEffect::SetAlpha(int32_t) {}

bool CEffect::Draw() { return true; }

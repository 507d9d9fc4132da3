// The effect table, empty until effects exist.
#include "scene/effects/effect_table.h"

int32_t g_effectLayerCount[kEffectLayers] = {};
int32_t g_effectDrawLayer = 16;
uint32_t g_effectDrawMask = 0xFFFFFFFF;

int32_t EffectTableCount() { return 0; }

bool UpdateEffects(double) { return true; }

bool DrawEffects(int32_t, uint32_t) { return true; }

void DrawEffectTable(int32_t) {}

void ClearAllEffects() {}

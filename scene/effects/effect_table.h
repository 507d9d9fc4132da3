// The effect table's operations that scene passes call: stepping every effect, drawing a layer or
// the whole table, the live counts they test first, and clearing the table. The table holds no
// effect until the effect engine fills it, so that passes can already call it.
#pragma once

#include <cstdint>

inline constexpr int32_t kEffectLayers = 17;

// Live effects per layer 0..16.
extern int32_t g_effectLayerCount[kEffectLayers];
// The layer and draw mask that `DrawEffectTable` draws.
extern int32_t g_effectDrawLayer;
extern uint32_t g_effectDrawMask;

// The table's entry count, freed entries included.
int32_t EffectTableCount();
// Steps every effect by `step` seconds; true.
bool UpdateEffects(double step);
// One layer pass with the layer's own states; true.
bool DrawEffects(int32_t layer, uint32_t drawMask);
// Draws the entries 0 .. count - 1 of `g_effectDrawLayer` whose draw mask meets `g_effectDrawMask`.
void DrawEffectTable(int32_t count);
// Deletes every effect and empties the engine's state.
void ClearAllEffects();

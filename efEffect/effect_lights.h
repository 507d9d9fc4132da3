// The effect light list: lights that effects add, each in a device light slot of its own, set again
// whenever the device's lights were reset (a new scene, a restored device).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9.h"

struct EffectLight {
  D3DLIGHT9 light{};
  int32_t index = -1;  // the device slot; -1 until one is given
};

std::vector<EffectLight>& EffectLightList();

// Gives a light without a slot a free one and sets it; sets and enables a light with a slot again;
// a light that fails loses its slot (-1).
void ApplyEffectLights();

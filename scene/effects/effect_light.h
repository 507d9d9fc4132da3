// A light of an effect placed in the first free light slot of the device.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9.h"

// Finds the first disabled slot from 1 up (slot 0 belongs to the scene) within the device's active
// lights; sets and enables `light` there, or disables the slot for null. D3DERR_INVALIDCALL when no
// slot is free.
HRESULT AddEffectLight(uint32_t* index, const D3DLIGHT9* light);

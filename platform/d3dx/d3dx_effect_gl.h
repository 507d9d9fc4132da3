// Effects on the GL device: passes compiled and linked as GL programs that replace the device's
// generated ones while a pass is on.
#pragma once

#include "platform/d3dx/d3dx_effect.h"

// The hooks for a device of ours that draws through GL; empty hooks for any other device.
EffectDeviceHooks GlEffectHooksFor(IDirect3DDevice9* device);

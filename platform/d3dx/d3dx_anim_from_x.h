// Builds a keyframed animation set from an AnimationSet object of a parsed model file.
#pragma once

#include <string>

#include "platform/d3dx/d3dx_anim.h"
#include "platform/d3dx/xfile/x_file.h"

// Each Animation names its frame by a reference; its rotation, scale, position and matrix keys
// become scale, rotation and translation keys in time order (matrix keys decomposed). A part the
// file does not animate keeps the frame's own value from its transformation in the tree under root.
// The format stores a rotation key as (w, x, y, z) of the conjugate of the rotation our quaternions
// express, so it is conjugated on the way in. Keys of the wrong size are skipped. E_FAIL, with a
// reason, when a block is shorter than its counts.
HRESULT BuildAnimationSetFromX(const platform::xfile::XDataObject& setObject, double ticksPerSecond,
                               const D3DXFRAME* root, ID3DXKeyframedAnimationSet** set,
                               std::string* reason);

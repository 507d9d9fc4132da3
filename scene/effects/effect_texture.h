// Effect textures: loading one by name from the effect folder (shared by path, reduced by the
// "FieldReduce" setting), the format that suits the back buffer, releasing a handle, and the cells of
// a texture cut into a grid.
#pragma once

#include <string>

#include "platform/d3d9/d3d9.h"

class D3DTexture;

// The game's own absolute names (a leading "\" or a drive) stay as they are; a relative name is
// looked up in the effect folder and must stay inside it. Empty for a refused name, logged once.
std::string EffectTexturePath(const char* name);
// A shared record of the texture in `*out` (null on failure); whether there is one.
bool LoadEffectTexture(const char* name, D3DTexture** out);
// The format an effect image of that path is made in on this back buffer; 0 lets the loader decide.
D3DFORMAT ChooseEffectTextureFormat(const char* path);
// The format an image of format `source` is made in on a back buffer of format `backBuffer`.
D3DFORMAT EffectFormatForBackBuffer(D3DFORMAT source, D3DFORMAT backBuffer);
// Drops the handle's count and empties it.
void ReleaseTextureHandle(D3DTexture** handle);
// Cell n of a texture cut into k x k cells: left u, top v, right u, bottom v.
void GetGridCellUV(int32_t n, int32_t k, float* uv);

// Texture sizes divided by 2^"FieldReduce" (held to 0..2) while it lives.
class EffectTextureReduction {
 public:
  EffectTextureReduction();
  ~EffectTextureReduction();
  EffectTextureReduction(const EffectTextureReduction&) = delete;
  EffectTextureReduction& operator=(const EffectTextureReduction&) = delete;
};

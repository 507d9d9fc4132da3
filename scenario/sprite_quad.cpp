// Turning and drawing the vertices of sprite parts.
#include "scenario/sprite_quad.h"

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_math.h"

// Turns sprite vertices, draws them, and converts between picture pixels and top-level texels.
// Turning rewrites the caller's vertices in place, so it belongs before the draw that reads them.
// The texel conversion combines both size helpers and still gives usable numbers without a
// texture.
void TurnSpriteVertices(SpriteVertex* vertices, size_t count, float centreX, float centreY,
                        float yaw, float pitch, float roll) {
  D3DXMATRIX turn;
  D3DXMatrixRotationYawPitchRoll(&turn, yaw, pitch, roll);
  for (size_t i = 0; i < count; ++i) {
    // Both offsets are read before x is overwritten, since the new y needs the old x too.
    const float dx = vertices[i].x - centreX, dy = vertices[i].y - centreY;
    // Depth is dropped, so yaw alone narrows the part: at 60 degrees an offset of 10 becomes 5.
    vertices[i].x = centreX + dx * turn._11 + dy * turn._21;
    vertices[i].y = centreY + dx * turn._12 + dy * turn._22;
  }
}

HRESULT DrawSpriteStrip(D3DTexture* texture, const SpriteVertex* vertices, size_t count) {
  IDirect3DDevice9* device = D3DDevice();
  // A strip of n vertices holds n - 2 triangles; fewer than three would give none or wrap the
  // unsigned count.
  if (device == nullptr || count < 3) return E_FAIL;
  D3D_SetTexture(texture, 0);  // logs a failure; the strip is drawn all the same
  HRESULT hr = device->SetFVF(kSpriteVertexFvf);
  if (SUCCEEDED(hr))
    hr = device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, static_cast<uint32_t>(count - 2), vertices,
                                 sizeof(SpriteVertex));
  return hr;
}

namespace {

// The size of the texture's top level; false without one.
bool TopLevelSize(const D3DTexture* texture, float* width, float* height) {
  if (texture == nullptr || texture->texture == nullptr) return false;
  D3DSURFACE_DESC desc{};
  // A zero size counts as none because the result can become a divisor in SpritePictureToTexels.
  if (FAILED(texture->texture->GetLevelDesc(0, &desc)) || desc.Width == 0 || desc.Height == 0)
    return false;
  *width = static_cast<float>(desc.Width);
  *height = static_cast<float>(desc.Height);
  return true;
}

}  // namespace

void SpritePictureSize(const D3DTexture* texture, float* width, float* height) {
  *width = *height = 1.0f;
  if (texture == nullptr) return;
  // The image fills the whole top level whatever size it was loaded at.
  if (texture->sourceWidth != 0 && texture->sourceHeight != 0) {
    *width = static_cast<float>(texture->sourceWidth);
    *height = static_cast<float>(texture->sourceHeight);
    return;
  }
  // A failure leaves the outputs untouched, so the 1 x 1 set above stands.
  TopLevelSize(texture, width, height);
}

void SpritePictureToTexels(const D3DTexture* texture, const float* picture, float* texels) {
  float pictureWidth = 1, pictureHeight = 1, levelWidth = 1, levelHeight = 1;
  SpritePictureSize(texture, &pictureWidth, &pictureHeight);
  if (!TopLevelSize(texture, &levelWidth, &levelHeight))
    levelWidth = pictureWidth, levelHeight = pictureHeight;
  for (int i = 0; i < 4; i += 2) {
    // A 1024 wide picture held in 512 texels maps edge 100 to 50.
    texels[i] = picture[i] * levelWidth / pictureWidth;
    texels[i + 1] = picture[i + 1] * levelHeight / pictureHeight;
  }
}

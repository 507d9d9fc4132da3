// The shared shadow texture and the shadow quad under an object: four corners on the floor,
// projected to the screen and drawn as a pre-transformed strip.
#include "guild/object_shadow.h"

#include "core/path_table.h"
#include "guild/guild_object.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_image.h"

namespace pellix {

namespace {

// Shares one texture among its users by counting them, and draws it as a flat square on the floor
// below an object. DrawShadow projects the corners itself and submits screen coordinates, so no
// world transform is involved. While the texture is null, drawing does nothing.
int32_t g_shadowUsers = 0;
D3DTexture* g_shadowTexture = nullptr;

constexpr float kShadowHeight = 0.2f;

// The field order must match kShadowFvf: position with rhw, diffuse colour, then one texture
// coordinate pair.
struct ShadowVertex {
  float x, y, z, rhw;
  D3DCOLOR diffuse;
  float u, v;
};
constexpr uint32_t kShadowFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

void LoadShadowTexture() {
  if (D3DDevice() == nullptr) return;
  const char* path = BuildPath(PathKey::kBitmap, "shadow");
  if (path == nullptr) return;
  if (FAILED(D3D_LoadTexture(path, &g_shadowTexture, 0, 0, D3DFMT_UNKNOWN, D3DX_FILTER_NONE,
                             D3DPOOL_MANAGED, 0))) {
    g_shadowTexture = nullptr;
  }
}

}  // namespace

void AcquireShadowTexture() {
  // The count before the increment decides. A failed load is not retried for later users; that
  // takes a fall to zero and a new first user.
  if (g_shadowUsers++ == 0) LoadShadowTexture();
}

void ReleaseShadowTexture() {
  // The count drops even when no texture was loaded, which keeps acquire and release paired.
  if (--g_shadowUsers > 0 || g_shadowTexture == nullptr) return;
  g_shadowTexture->Release();
  g_shadowTexture = nullptr;
}

D3DTexture* ShadowTexture() { return g_shadowTexture; }

void CObject::DrawShadow() {
  if (g_shadowTexture == nullptr || row.shadow_radius == 0 || TheD3DApplication == nullptr) return;
  // Half the side of the square: size 2, radius 1.5 and scale.x 1 give 3, so a square 6 units
  // wide.
  const float r = row.size * row.shadow_radius * scale.x;
  const D3DXVECTOR3 c = pos + offset;
  const float corners[4][2] = {
      {c.x - r, c.z + r}, {c.x + r, c.z + r}, {c.x - r, c.z - r}, {c.x + r, c.z - r}};
  const float texels[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  ShadowVertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    // The height is fixed instead of taken from c.y, so the shadow stays on the floor when the
    // object rises.
    const float world[3] = {corners[i][0], kShadowHeight, corners[i][1]};
    float screen[4];
    // One corner that cannot be projected drops the whole shadow, since the strip needs four valid
    // vertices.
    if (!D3D_ProjectToScreen(world, screen)) return;
    vertices[i] = {screen[0],  screen[1],    screen[2],   screen[3],
                   0xFFFFFFFF, texels[i][0], texels[i][1]};
  }
  D3DTexture::DrawPrimitive(g_shadowTexture, kShadowFvf, vertices, sizeof(ShadowVertex));
}

}  // namespace pellix

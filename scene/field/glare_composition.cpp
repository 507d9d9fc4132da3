// The glare composition of a field frame.
#include "scene/field/glare_composition.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "scene/field/mesh_utilities.h"

namespace {

// Lays the scene over the back buffer and adds glare from stretched copies of a reduced scene
// image. The reduced copy is drawn first, into its own target; then the tinted scene goes to the
// back buffer, the grey quads are added on it, and a last pass may blend the scene over the sum.
// The quads are plain arithmetic without device access, while the drawing steps share the device's
// target, viewport and blend states, so their order matters.
constexpr D3DCOLOR kSceneTint = 0xFFD9D9D9;

// An opaque grey of the level (0 to 1), rounded and clamped per channel.
D3DCOLOR Grey(float level) {
  // The added half makes the cast round to the nearest value: 0.25 gives 64.25, so 64. Clamping
  // comes after it, or a level of 1 or more could spill into the next channel.
  const auto channel = static_cast<uint32_t>(std::clamp(level * 255.0f + 0.5f, 0.0f, 255.0f));
  return 0xFF000000 | channel << 16 | channel << 8 | channel;
}

void Set(IDirect3DDevice9* device, D3DRENDERSTATETYPE state, uint32_t value) {
  device->SetRenderState(state, value);
}

// Clamped, unblended, unlit and without depth: the composition's quads stand alone.
void SetCompositionStates(IDirect3DDevice9* device) {
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  Set(device, D3DRS_ALPHATESTENABLE, FALSE);
  Set(device, D3DRS_ALPHABLENDENABLE, FALSE);
  Set(device, D3DRS_SRCBLEND, D3DBLEND_ONE);
  Set(device, D3DRS_DESTBLEND, D3DBLEND_ZERO);
  Set(device, D3DRS_FOGENABLE, FALSE);
  Set(device, D3DRS_LIGHTING, FALSE);
  Set(device, D3DRS_SPECULARENABLE, FALSE);
  Set(device, D3DRS_ZENABLE, FALSE);
  Set(device, D3DRS_ZWRITEENABLE, FALSE);
}

void RectOf(const RECT& rect, float* out) {
  out[0] = static_cast<float>(rect.left);
  out[1] = static_cast<float>(rect.top);
  out[2] = static_cast<float>(rect.right);
  out[3] = static_cast<float>(rect.bottom);
}

// The scene's rectangle, reduced into the whole glare image.
void DrawReducedCopy(D3DTexture* scene, D3DTexture* glare, const float* source) {
  D3D_SetRenderTarget(glare);
  const RECT whole{0, 0, static_cast<LONG>(glare->width), static_cast<LONG>(glare->height)};
  SetDeviceViewport(&whole, 0, 1);
  float destination[4];
  RectOf(whole, destination);
  D3DTexture::DrawRect(destination, source, scene, 0xFFFFFFFF);
}

}  // namespace

std::vector<SGlareQuad> GlareQuads(const SFieldEnv& environment, const RECT& rect,
                                   uint32_t backWidth, uint32_t backHeight) {
  const int32_t d = std::clamp(environment.glareDirections, 0, kMaxGlareCount);
  const int32_t s = std::clamp(environment.glareSteps, 0, kMaxGlareCount);
  std::vector<SGlareQuad> quads;
  // Leaving here keeps the divisions by the step count below from dividing by zero.
  if (s == 0) return quads;
  float base[4];
  RectOf(rect, base);
  // The length is a fraction of the back buffer, so 0.1 at 800 by 600 reaches 80 pixels across and
  // 60 down.
  const float lengthX = environment.glareLength * static_cast<float>(backWidth);
  const float lengthY = environment.glareLength * static_cast<float>(backHeight);
  if (d < 2) {
    // The steps share the intensity, so their sum stays near it whatever their number: 0.5 over 4
    // steps is 0.125, a grey of 32 each.
    const D3DCOLOR grey = Grey(environment.glareIntensity / static_cast<float>(s));
    for (int32_t i = 1; i <= s; ++i) {
      // Halved because both opposite edges move: of 4 steps the first shifts each edge by an
      // eighth of the length, the last by half.
      const float grow = static_cast<float>(i) / static_cast<float>(s) / 2;
      quads.push_back({{base[0] - lengthX * grow, base[1] - lengthY * grow,
                        base[2] + lengthX * grow, base[3] + lengthY * grow},
                       grey});
    }
    return quads;
  }
  const D3DCOLOR grey = Grey(environment.glareIntensity / static_cast<float>(d * s));
  for (int32_t k = 0; k < d; ++k) {
    // The half step turns the star off the axes for four directions: they lie at 45, 135, 225 and
    // 315 degrees.
    const float angle =
        (static_cast<float>(k) + 0.5f) * 2 * std::numbers::pi_v<float> / static_cast<float>(d);
    for (int32_t i = 1; i <= s; ++i) {
      const float part = static_cast<float>(i) / static_cast<float>(s);
      const float dx = std::cos(angle) * lengthX * part;
      const float dy = std::sin(angle) * lengthY * part;
      SGlareQuad quad{{base[0], base[1], base[2], base[3]}, grey};
      // Only the edge on the streak's side moves, so the image is stretched and not shifted.
      // Indices 0 and 1 are left and top, 2 and 3 right and bottom.
      quad.rect[dx < 0 ? 0 : 2] += dx;
      quad.rect[dy < 0 ? 1 : 3] += dy;
      quads.push_back(quad);
    }
  }
  return quads;
}

void ComposeGlare(const SFieldEnv& environment, const RECT& rect, D3DTexture* scene,
                  D3DTexture* glare) {
  IDirect3DDevice9* device = D3DDevice();
  SetCompositionStates(device);
  float area[4];
  RectOf(rect, area);
  if (glare != nullptr) DrawReducedCopy(scene, glare, area);
  D3D_SetRenderTarget(nullptr);
  // Direct3D 9 resets the viewport when the render target changes, so the rectangle is set after
  // the switch.
  SetDeviceViewport(&rect, 0, 1);
  if (glare == nullptr) {
    D3DTexture::DrawRect(area, area, scene, 0xFFFFFFFF);
    return;
  }
  // Blending is still off here, so the scene replaces the old pixels; the quads then add to it.
  D3DTexture::DrawRect(area, area, scene, kSceneTint);
  Set(device, D3DRS_ALPHABLENDENABLE, TRUE);
  Set(device, D3DRS_SRCBLEND, D3DBLEND_ONE);
  Set(device, D3DRS_DESTBLEND, D3DBLEND_ONE);
  const float whole[4] = {0, 0, static_cast<float>(glare->width),
                          static_cast<float>(glare->height)};
  const D3DPRESENT_PARAMETERS& buffer = TheD3DApplication->presentParameters;
  for (const SGlareQuad& quad :
       GlareQuads(environment, rect, buffer.BackBufferWidth, buffer.BackBufferHeight))
    D3DTexture::DrawRect(quad.rect, whole, glare, quad.colour);
  Set(device, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  Set(device, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  if (environment.glareFinal > 0) {
    // The test above rules out values of zero and less, so only the top needs a limit; 0.5 gives
    // an alpha of 128.
    const auto alpha = static_cast<uint32_t>(std::min(255.0f, environment.glareFinal * 255 + 0.5f));
    D3DTexture::DrawRect(area, area, scene, alpha << 24 | 0x00FFFFFF);
  }
}

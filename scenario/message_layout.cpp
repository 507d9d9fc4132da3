// The render target "MSG" and its three text planes: glyph masks in the upper half, coloured
// glyphs in the lower half, shown as a shadow and a mask that darken the screen and a word plane
// that adds the colour.
#include "scenario/message_layout.h"

#include <algorithm>
#include <bit>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/device/resource_generation.h"
#include "media/planes/d3d_plane.h"
#include "scenario/message_metrics.h"
#include "scenario/message_window.h"
#include "scenario/pictures.h"

namespace {

D3DTexture* Target = nullptr;
std::array<D3DPlane*, 3> Planes{};
// The resource generation the target and planes were made in.
uint32_t MadeIn = 0;

struct TextPlaneLook {
  const char* name;
  bool lowerHalf;  // the coloured glyphs, else the masks
  float offset;    // moved right and down by this many pixels
  uint32_t sourceBlend;
  uint32_t destinationBlend;
};

constexpr std::array<TextPlaneLook, 3> kTextPlaneLooks{{
    {"MSG SHADOW", false, 2.0f, D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR},
    {"MSG MASK", false, 0.0f, D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR},
    {"MSG WORD", true, 0.0f, D3DBLEND_ONE, D3DBLEND_ONE},
}};

// The target's size: the letterbox's width by both halves, as powers of two or a square when the
// device needs them.
void TargetSize(const MessageMetrics& m, uint32_t* width, uint32_t* height) {
  *width = static_cast<uint32_t>(std::max<LONG>(1, m.letterbox.right - m.letterbox.left));
  *height = static_cast<uint32_t>(std::max(1, 2 * m.HalfHeight()));
  D3DCAPS9 caps{};
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr || FAILED(device->GetDeviceCaps(&caps))) return;
  if ((caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0 &&
      (caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) == 0) {
    *width = std::bit_ceil(*width);
    *height = std::bit_ceil(*height);
  }
  if ((caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0)
    *width = *height = std::max(*width, *height);
}

// R5G6B5, else the back buffer's format.
bool CreateTarget(const MessageMetrics& m) {
  uint32_t width = 0, height = 0;
  TargetSize(m, &width, &height);
  for (const D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_UNKNOWN}) {
    D3DTexture* made = nullptr;
    if (SUCCEEDED(D3D_CreateTexture(&made, width, height, D3DUSAGE_RENDERTARGET, format,
                                    D3DPOOL_DEFAULT))) {
      Target = made;
      Target->name = "MSG";
      Target->ColorFill();
      return true;
    }
    if (made != nullptr) made->Release();
  }
  return false;
}

D3DPlane* CreatePlane(const MessageMetrics& m, const TextPlaneLook& look, int role) {
  const LONG half = m.HalfHeight();
  const RECT source{0, look.lowerHalf ? half : 0, m.backBufferWidth,
                    look.lowerHalf ? 2 * half : half};
  D3DPlane* plane = nullptr;
  if (FAILED(D3D_CreatePlaneFromRect(&source, &plane))) {
    if (plane != nullptr) plane->Release();
    return nullptr;
  }
  plane->SetName(look.name);
  plane->position[0] = static_cast<float>(m.letterbox.left) - 0.5f + look.offset;
  plane->position[1] = static_cast<float>(m.top) - 0.5f + look.offset;
  plane->position[2] = 0.0f;
  plane->flags |= kPlanePositionChanged;
  plane->sourceBlend = look.sourceBlend;
  plane->destinationBlend = look.destinationBlend;
  plane->updateCallback = MessagePlaneUpdate;
  plane->userValue = static_cast<uintptr_t>(role);
  plane->Update(0.0);
  return plane;
}

// The device's teardown releases every texture and plane: what it took is forgotten here, so that
// a later device gets a target of its own.
void ForgetTornDown() {
  if (MadeIn == ResourceGeneration()) return;
  Target = nullptr;
  Planes = {};
  MadeIn = ResourceGeneration();
}

bool CreateTargetAndPlanes() {
  const MessageMetrics m = CurrentMessageMetrics();
  if (Target == nullptr && !CreateTarget(m)) return false;
  for (int role = 0; role < static_cast<int>(Planes.size()); ++role) {
    D3DPlane*& plane = Planes[static_cast<size_t>(role)];
    if (plane == nullptr) plane = CreatePlane(m, kTextPlaneLooks[static_cast<size_t>(role)], role);
    if (plane == nullptr) return false;
  }
  return true;
}

}  // namespace

bool EnsureMessageTarget() {
  LayoutMessageWindow();
  ForgetTornDown();
  if (!CreateTargetAndPlanes()) {
    ReleaseMessageTarget();
    return false;
  }
  D3D_SetRenderTarget(Target);
  if (IDirect3DDevice9* device = D3DDevice()) {
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  }
  return true;
}

D3DTexture* MessageRenderTarget() {
  ForgetTornDown();
  return Target;
}

std::array<D3DPlane*, 3> MessageTextPlanes() {
  ForgetTornDown();
  return Planes;
}

void ReleaseMessageTarget() {
  ForgetTornDown();
  for (D3DPlane*& plane : Planes) {
    if (plane != nullptr) plane->Release();
    plane = nullptr;
  }
  if (Target != nullptr) Target->Release();
  Target = nullptr;
}

void ClearMessageTarget() {
  ForgetTornDown();
  if (Target != nullptr) Target->ColorFill();
}

// Drawing the title screen: the device states, the letterboxed viewport, the item layers with the
// effect layer between them, the hovered and pressed items and the balloon.
#include <cmath>

#include "core/canvas.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/device/device_helpers.h"
#include "platform/d3dx/d3dx_math.h"
#include "scenario/title_menu.h"
#include "scenario/title_process.h"
#include "services/scene_renderer.h"
#include "services/skill_effects.h"

namespace {

// Paints the title screen from back to front. DrawTitleScreen sets the device states and the
// viewport, then walks the item layers in rising order with the effects slipped in at
// kEffectItemLayer. The hovered item, the pressed item and the balloon are held back and come
// last, so they lie over everything else. Without a title menu the effects are still drawn.
constexpr int32_t kEffectItemLayer = 8;
constexpr int32_t kTitleEffectLayer = 3;
constexpr uint32_t kTitleScreenDrawEveryEffect = 0xFFFFFFFFu;

// With depth test and culling off, the order of drawing alone decides what covers what;
// source-alpha blending lets lower items show through.
void SetScreenStates(IDirect3DDevice9* device) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  device->SetTransform(D3DTS_WORLD, &identity);
  SetCanvasTextureStage();
  for (const D3DRENDERSTATETYPE off : {D3DRS_FOGENABLE, D3DRS_LIGHTING, D3DRS_SPECULARENABLE,
                                       D3DRS_ZENABLE, D3DRS_ZWRITEENABLE, D3DRS_ALPHATESTENABLE})
    device->SetRenderState(off, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void SetLetterboxTarget(IDirect3DDevice9* device) {
  // Comes before the viewport, because Direct3D 9 resets the viewport when the render target is
  // set.
  D3D_SetRenderTarget(nullptr);
  const RECT& box = LetterboxRect;
  // A box away from the origin leaves bars, which are blackened while the viewport is not yet
  // narrowed to the box: Clear reaches no further than the viewport.
  if (box.left != 0 || box.top != 0)
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  D3DVIEWPORT9 viewport{};
  viewport.X = static_cast<uint32_t>(box.left);
  viewport.Y = static_cast<uint32_t>(box.top);
  viewport.Width = static_cast<uint32_t>(box.right - box.left);
  viewport.Height = static_cast<uint32_t>(box.bottom - box.top);
  viewport.MaxZ = 1;
  D3D_SetViewport(viewport);
}

void DrawEffectLayer(IDirect3DDevice9* device) {
  SceneRendererServices().CaptureEffectView();
  SkillEffectsServices().ApplyEffectLights();
  // Effects are added to the picture and so only brighten it; the normal blend is put back below
  // for the items that follow.
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  SceneRendererServices().DrawEffects(kTitleEffectLayer, kTitleScreenDrawEveryEffect);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  SceneRendererServices().ClearEffectViewCapture();
}

// Null for an index outside the list, such as a negative one.
const TitleItem* ItemAt(const TitleMenu& menu, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= menu.items.size()) return nullptr;
  return menu.items[static_cast<size_t>(index)].get();
}

// The item when it has a picture of that state: it is then drawn last, in that state.
const TitleItem* Highlighted(const TitleMenu& menu, int32_t index, int32_t state) {
  const TitleItem* item = ItemAt(menu, index);
  return item != nullptr && item->textures[state] != nullptr ? item : nullptr;
}

}  // namespace

void DrawTitleScreen() {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return;
  SetScreenStates(device);
  SetLetterboxTarget(device);
  TitleMenu* menu = TheTitleMenu.get();
  // Null also when the item has no picture for the state; it then stays in the loop below with its
  // normal picture.
  const TitleItem* hovered =
      menu != nullptr ? Highlighted(*menu, menu->hover, kTitleHover) : nullptr;
  const TitleItem* pressed =
      menu != nullptr ? Highlighted(*menu, menu->pressed, kTitlePressed) : nullptr;
  for (int32_t layer = 0; layer < kTitleLayerCount; ++layer) {
    // Effects precede the items of their own layer: they cover layers 0 to 7 and lie under layer 8
    // and above.
    if (layer == kEffectItemLayer) DrawEffectLayer(device);
    // Goes on instead of leaving the loop, so that the effect layer is still reached.
    if (menu == nullptr) continue;
    for (const std::unique_ptr<TitleItem>& item : menu->items)
      if (item->layer == layer && item.get() != hovered && item.get() != pressed)
        DrawTitleItem(*menu, *item, kTitleNormal, 0);
  }
  if (menu == nullptr) return;
  // The last argument pulses with the hover time: 0 gives 255, 1.0 gives 137 and about 1.57 gives
  // 0, after which it rises again.
  if (hovered != nullptr)
    DrawTitleItem(*menu, *hovered, kTitleHover,
                  static_cast<int32_t>(std::fabs(std::cos(menu->hoverTime)) * 255));
  // An item both hovered and pressed is drawn twice, the pressed picture on top.
  if (pressed != nullptr) DrawTitleItem(*menu, *pressed, kTitlePressed, 255);
  if (menu->balloon != nullptr) CBalloon::Draw(menu->balloon.get());
}

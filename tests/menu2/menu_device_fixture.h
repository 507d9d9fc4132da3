// The widget tree on the headless device of the older window layer's tests: probes that fill
// rectangles, a frame of the tree's drawing, and a fresh stencil probe for each device.
#pragma once

#include "menu2/appearance.h"
#include "menu2/draw_menus.h"
#include "platform/d3d9/test_hooks.h"
#include "probe_widget.h"
#include "ui_layer_fixture.h"

namespace menu_test {

class DeviceTest : public TreeTestOf<ui_test::UiLayerTest> {
 protected:
  void SetUp() override {
    TreeTestOf::SetUp();
    menu2::GetMenuRoot()->stencilAvailable = 0;
  }
  void TearDown() override {
    TreeTestOf::TearDown();
    SetDepthStencilReportForTest(true, D3DFMT_UNKNOWN);
    SetScissorCapForTest(true);
  }

  // Fills a rectangle with a colour, as a widget would draw itself.
  void Fill(float l, float t, float r, float b, D3DCOLOR colour) {
    const menu2::ColourVertex v[4] = {{l - 0.5f, t - 0.5f, 0.0f, 1.0f, colour},
                                      {r - 0.5f, t - 0.5f, 0.0f, 1.0f, colour},
                                      {r - 0.5f, b - 0.5f, 0.0f, 1.0f, colour},
                                      {l - 0.5f, b - 0.5f, 0.0f, 1.0f, colour}};
    device_->SetTexture(0, nullptr);
    device_->SetFVF(menu2::kColourFvf);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(menu2::ColourVertex));
  }
  uint32_t State(D3DRENDERSTATETYPE state) {
    uint32_t value = 0;
    device_->GetRenderState(state, &value);
    return value;
  }
  // One frame of the tree's drawing over a background, then its end.
  void DrawTree(D3DCOLOR background) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, background,
                   1.0f, 0);
    device_->BeginScene();
    menu2::DrawMenus(menu2::GetMenuRoot());
    menu2::StepMenuFrameCounter(menu2::GetMenuRoot());
    device_->EndScene();
    pixels_ = headless_device::ReadBackBuffer(device_);
  }
};

}  // namespace menu_test

// The slot screen's frame: the standard frame over the screen's frame picture, and the lines that
// part the cells and the page tabs.
#include "media/device/d3d_texture.h"
#include "media/graphic/graphic_records.h"
#include "saveload/save_load_menu.h"

namespace {

constexpr float kBorderScale = 0.75f;

}  // namespace

save_load_menu_t::frame_appearance_t::frame_appearance_t(const slot_screen_geometry_t& g,
                                                         const menu2::UiImage& image,
                                                         uint32_t page_count, bool is_write)
    : menu2::CStandardFrameAppearance(
          g.frame_width, g.frame_height,
          menu2::FrameOutsets{kBorderScale, kBorderScale, kBorderScale, kBorderScale}),
      image_(image) {
  const D3DCOLOR colour = is_write ? 0xFFB2C4FA : 0xFFFAB2B2;
  const auto add = [this, colour](double x0, double y0, double x1, double y1) {
    lines.push_back({RoundSlotScreen(x0), RoundSlotScreen(y0), 0.0f, 1.0f, colour});
    lines.push_back({RoundSlotScreen(x1), RoundSlotScreen(y1), 0.0f, 1.0f, colour});
  };
  const double W = g.cell_width, H = g.cell_height;
  add(g.grid_x + W, g.grid_y, g.grid_x + W, g.grid_y + 5 * H);
  for (int row = 0; row < 5; ++row)
    add(g.grid_x, g.grid_y + H * row, g.grid_x + 2 * W, g.grid_y + H * row);
  for (uint32_t i = 0; i < page_count; ++i) {
    const double x = g.tab_bar_x + static_cast<double>(g.tab_width) * i;
    add(x, g.tab_bar_y, x, g.tab_bar_y + g.tab_bar_height);
  }
}

void save_load_menu_t::frame_appearance_t::Draw(menu2::AppearanceDrawParams& params) {
  menu2::CStandardFrameAppearance::Draw(params);
  IDirect3DDevice9* device = orvane::graphic::current_device();
  if (device == nullptr) return;
  if (image_ != nullptr) {
    const menu2::FloatRect inner = GetInnerRect(params);
    const float destination[4] = {inner.left, inner.top, inner.right, inner.bottom};
    D3DTexture::DrawRect(destination, nullptr, image_.get(), menu2::OpacityColour(params.opacity));
  }
  if (lines.empty()) return;
  device->SetFVF(menu2::kColourFvf);
  device->SetTexture(0, nullptr);
  device->DrawPrimitiveUP(D3DPT_LINELIST, static_cast<uint32_t>(lines.size() / 2), lines.data(),
                          sizeof(menu2::ColourVertex));
}

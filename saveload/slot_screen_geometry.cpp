#include "saveload/slot_screen_geometry.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kCanvasWidth = 1024.0, kCanvasHeight = 576.0;
constexpr size_t kCopyLabelLength = 6;  // "コピー" in the game's code page

float Trunc(double v) { return static_cast<float>(std::trunc(v)); }

}  // namespace

float RoundSlotScreen(double v) { return Trunc(v + 0.5); }

slot_screen_geometry_t make_slot_screen_geometry(double scale, const RECT& letterbox,
                                                 int32_t screen_width, uint32_t page_count,
                                                 size_t kind_name_length) {
  const double s = scale;
  const auto R = [s](double v) { return RoundSlotScreen(v * s); };
  slot_screen_geometry_t g;
  g.scale = s;
  g.offset_x = static_cast<float>(letterbox.left);
  g.offset_y = static_cast<float>(letterbox.top);
  const double ox = g.offset_x, oy = g.offset_y;

  g.number_font = static_cast<int32_t>(R(15));
  g.label_font = static_cast<int32_t>(R(12));
  g.text_font = static_cast<int32_t>(R(15));
  g.date_font = static_cast<int32_t>(R(12));
  g.caption_font = static_cast<int32_t>(R(20));
  g.tab_font = static_cast<int32_t>(R(16));

  g.page_label_gap = R(60);
  g.tab_bar_height = R(24);
  g.label_indent = R(30);
  g.text_indent = R(12);
  g.cell_width = R(360);
  g.cell_height = R(88);
  const double W = g.cell_width, H = g.cell_height, L = g.page_label_gap, T = g.tab_bar_height;
  g.grid_width = static_cast<float>(2 * W);
  g.grid_height = static_cast<float>(5 * H);
  g.tab_bar_width = static_cast<float>(2 * W - L);
  g.tab_width = Trunc((2 * W - L) / (page_count == 0 ? 1 : page_count));
  g.frame_width = static_cast<float>(2 * W);
  g.frame_height = static_cast<float>(5 * H + T);
  const double FW = g.frame_width, FH = g.frame_height;
  g.frame_x = Trunc((kCanvasWidth - FW / s) * s * 0.67 + ox + 0.5);
  g.frame_y = Trunc((kCanvasHeight - FH / s) * s * 0.5 + oy + 12 * s + 0.5);
  const double FX = g.frame_x, FY = g.frame_y;
  g.tab_bar_x = static_cast<float>(FX + L);
  g.tab_bar_y = static_cast<float>(FY - 4 * s);
  g.grid_x = g.frame_x;
  g.grid_y = RoundSlotScreen(FY + T);
  g.title_x = static_cast<float>(ox + (FX - ox) / 2);
  g.title_y = static_cast<float>(16 * s + oy);
  g.mode_tabs_x = RoundSlotScreen(FX - 0.4 * static_cast<double>(kind_name_length) * R(20) -
                                  80 * s + 30 * (s - 1));
  g.title_gap = static_cast<float>(32 * (1 + 2.5 * (s - 1)));
  g.command_bar_x =
      RoundSlotScreen(FX - static_cast<double>(kCopyLabelLength) * R(20) + 48 * (s - 1));
  g.command_bar_y = static_cast<float>(FY + FH - RoundSlotScreen(3 * R(20) * 1.2));
  g.bin_x = Trunc(FX + FW + 16);
  g.bin_y = Trunc(FY + FH - 32 * (s - 1));
  g.thumbnail_width = RoundSlotScreen(H * 16 / 9 * 85 / 100);
  g.thumbnail_height = RoundSlotScreen(H * 85 / 100);
  const double TW = g.thumbnail_width, TH = g.thumbnail_height;
  const double m = (H - TH) / 2;
  g.margin = static_cast<float>(m);
  g.thumbnail_x = static_cast<float>(W - TW - m);
  g.thumbnail_y = g.margin;
  g.tag_x = g.margin;
  g.tag_y = static_cast<float>(TH + m);
  g.caption_centre_x = static_cast<float>(screen_width * 0.55);
  g.caption_top = static_cast<float>(FY - R(20) - 36 * (1 + 0.5 * (s - 1)));
  g.thumbnail_text_width = Trunc(W - g.text_indent - TW - 2 * m + 0.5);
  return g;
}

// The bar is drawn with Pango on a Cairo image: the titles in the dialog font's family, the access
// key taken from the "&" mark of each title.
#include "platform/win32/menu_bar_picture.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/text/cp932.h"
#include "platform/win32/dialog_mnemonic.h"
#include "platform/win32/popup_menu.h"
#include "platform/win32/toolkit_library.h"

namespace {

constexpr int kFirstTitleLeft = 2;
constexpr int kTitlePadding = 7;
constexpr const char* kTitleFont = "IPAGothic, Sans 12px";
constexpr double kBackground = 0xF0 / 255.0;

std::vector<std::string> TitleTexts(HMENU bar) {
  std::vector<std::string> titles;
  const int count = GetMenuItemCount(bar);
  for (int i = 0; i < count; ++i) {
    const UINT position = static_cast<UINT>(i);
    std::string text(static_cast<size_t>(GetMenuStringA(bar, position, nullptr, 0, MF_BYPOSITION)),
                     '\0');
    GetMenuStringA(bar, position, text.data(), static_cast<int>(text.size()) + 1, MF_BYPOSITION);
    titles.push_back(std::move(text));
  }
  return titles;
}

// The letter after a single "&"; "&" is never a trail byte of a double-byte character.
char AccessKey(const std::string& title) {
  for (size_t i = 0; i + 1 < title.size(); ++i) {
    if (title[i] != '&') continue;
    if (title[i + 1] == '&') {
      ++i;
      continue;
    }
    const auto letter = static_cast<unsigned char>(title[i + 1]);
    return std::isalnum(letter) ? static_cast<char>(std::tolower(letter)) : 0;
  }
  return 0;
}

// A layout of the title with its access key underlined.
PangoLayout* TitleLayout(PangoContext* context, const std::string& title) {
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* font = pango_font_description_from_string(kTitleFont);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  gchar* escaped = g_markup_escape_text(ToolkitMnemonic(Cp932ToUtf8(title)).c_str(), -1);
  pango_layout_set_markup_with_accel(layout, escaped, -1, '_', nullptr);
  g_free(escaped);
  return layout;
}

// Lays the titles out in the context, handing each layout with its place to `use`.
template <typename Use>
std::vector<MenuBarTitle> LayOut(PangoContext* context, HMENU bar, Use use) {
  std::vector<MenuBarTitle> titles;
  int left = kFirstTitleLeft;
  for (const std::string& text : TitleTexts(bar)) {
    PangoLayout* layout = TitleLayout(context, text);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    const MenuBarTitle title{left, left + width + 2 * kTitlePadding, AccessKey(text)};
    use(layout, title, height);
    g_object_unref(layout);
    titles.push_back(title);
    left = title.right;
  }
  return titles;
}

}  // namespace

std::vector<MenuBarTitle> LayOutMenuBar(HMENU bar) {
  if (!OpenToolkitLibraries()) return {};
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  std::vector<MenuBarTitle> titles =
      LayOut(context, bar, [](PangoLayout*, const MenuBarTitle&, int) {});
  g_object_unref(context);
  return titles;
}

std::vector<uint8_t> PaintMenuBar(HMENU bar, int width) {
  if (GetMenuItemCount(bar) < 0 || width < 1 || !OpenToolkitLibraries()) return {};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, kMenuBarHeight);
  cairo_t* cairo = cairo_create(surface);
  cairo_set_source_rgb(cairo, kBackground, kBackground, kBackground);
  cairo_paint(cairo);
  cairo_set_source_rgb(cairo, 0, 0, 0);
  PangoContext* context = pango_cairo_create_context(cairo);
  LayOut(context, bar, [cairo](PangoLayout* layout, const MenuBarTitle& title, int height) {
    cairo_move_to(cairo, title.left + kTitlePadding, (kMenuBarHeight - height) / 2);
    pango_cairo_show_layout(cairo, layout);
  });
  g_object_unref(context);
  cairo_destroy(cairo);
  cairo_surface_flush(surface);
  // Cairo's rows are padded to its stride; ours are not. Its pixels are 32-bit words, which are
  // BGRA bytes here.
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * kMenuBarHeight * 4);
  for (int row = 0; row < kMenuBarHeight; ++row) {
    std::copy_n(data + static_cast<ptrdiff_t>(row) * stride, static_cast<size_t>(width) * 4,
                pixels.begin() + static_cast<ptrdiff_t>(row) * width * 4);
  }
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0xFF;  // RGB24 leaves alpha unset
  cairo_surface_destroy(surface);
  return pixels;
}

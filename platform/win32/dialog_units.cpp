// The dialog font's measures, taken as Windows takes them: the width of the fifty-two Latin
// letters halved over twenty-six and rounded, and the font's ascent plus descent.
#include "platform/win32/dialog_units.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/win32/dialog_gtk.h"

namespace {

constexpr int kClosedListUnits = 14;

// Rounds halves away from zero: 3 * 6 / 4 is 4.5 and gives 5, and -3 gives -5. The product is
// widened so it cannot overflow int; the denominator must be positive.
int MulDiv(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : -((-product + half) / denominator));
}

DialogBaseUnits Measure() {
  DialogBaseUnits base;
  // Without the toolkit the defaults of 6 by 12 stand.
  if (!StartGtk()) return base;
  PangoContext* context = gdk_pango_context_get();
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, kDialogFontFamily);
  pango_font_description_set_size(font, kDialogFontPoints * PANGO_SCALE);
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
  int width = 0;
  pango_layout_get_pixel_size(layout, &width, nullptr);
  PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
  // Ascent and descent are added in Pango's finer units and rounded once, not each on its own.
  const int height = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics) +
                                  pango_font_metrics_get_descent(metrics));
  pango_font_metrics_unref(metrics);
  g_object_unref(layout);
  pango_font_description_free(font);
  g_object_unref(context);
  // Width over 26 is twice the average of the 52 letters, so adding one before halving rounds it:
  // 317 gives 12 and then 6, 338 gives 13 and then 7.
  if (width > 0) base.x = (width / 26 + 1) / 2;
  if (height > 0) base.y = height;
  return base;
}

}  // namespace

DialogBaseUnits DialogFontBaseUnits() {
  // Kept for the life of the process, defaults included if the first call found no toolkit.
  static const DialogBaseUnits base = Measure();
  return base;
}

RECT MapDialogUnits(const RECT& units, DialogBaseUnits base) {
  return {MulDiv(units.left, base.x, 4), MulDiv(units.top, base.y, 8),
          MulDiv(units.right, base.x, 4), MulDiv(units.bottom, base.y, 8)};
}

RECT ShownControlUnits(const DialogControl& control) {
  int height = control.cy;
  // A template height of 60 becomes 14, while one of 12 stays 12.
  if (control.kind == ControlKind::ComboBox) height = std::min(height, kClosedListUnits);
  return {control.x, control.y, control.x + control.cx, control.y + height};
}

// Drawing the older windows: background, frame, scroll parts, rows and the pulsing selection, and
// the layer's pass that draws the unowned balloons and the windows in depth order.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/pointer_state.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/fonts/d3d_font.h"
#include "menu2/interface_draw_states.h"
#include "menu2/ui_frame_images.h"
#include "menu2/ui_layer_state.h"
#include "menu2/ui_pointer.h"
#include "menu2/ui_window_layer.h"
#include "menu2/ui_window_list.h"

namespace {

// Paints the layer in one depth-tested pass. UiWindow_DrawAll puts the unowned balloons at depth
// 0, the focused window one step behind and the rest further back, so windows in front hide those
// behind although they are drawn first. UiWindow_Draw paints one window at the current QuadDepth:
// background, frame, scroll parts, then rows, where the less-or-equal test lets a later part cover
// an earlier one. Handlers called on the way may destroy the window, so it is looked up in the
// list again before it is used further. The scroll part rectangles stored here are what the
// per-frame update tests the pointer against.
constexpr D3DCOLOR kUiWindowDrawWhite = 0xFFFFFFFF;
// Carries no alpha of its own; DrawHighlight puts the pulsing alpha into the top byte.
constexpr D3DCOLOR kHighlightColour = 0x4040A0;
constexpr float kWindowDepthStep = 0.01f;
// Pixels with an alpha below 96 of 255 are dropped and write no depth, so the see-through parts of
// a front window do not mask the windows drawn after it.
constexpr uint32_t kAlphaTestReference = 0x60;
constexpr uint32_t kUiWindowDrawGlyphCellTexture = 256;

// The window's content and margins as the drawing uses them.
struct Box {
  // Content left and top on the screen, then its width and height: the requested size where one
  // was given, else the measured one.
  int32_t cl, ct, w, h;
  // The four margins. DrawFrame also uses r and b as the width and height of a corner piece, and l
  // and t as the thickness of the edges.
  int32_t l, t, r, b;
};

Box BoxOf(const UiWindow* window) {
  return Box{window->contentRect.left, window->contentRect.top, window->Width(),
             window->Height(),         window->marginLeft,      window->marginTop,
             window->marginRight,      window->marginBottom};
}

// Copies the source rectangle, in texels, to (x, y) at its own size. Callers may pass a source
// larger than the image, which then repeats under wrap addressing.
void DrawUnscaled(D3DTexture* image, int32_t sl, int32_t st, int32_t sr, int32_t sb, int32_t x,
                  int32_t y, D3DCOLOR colour) {
  const float source[4] = {static_cast<float>(sl), static_cast<float>(st), static_cast<float>(sr),
                           static_cast<float>(sb)};
  D3DTexture::DrawAt(source, image, static_cast<float>(x), static_cast<float>(y), colour);
}

int32_t ImageWidth(const D3DTexture* image) { return static_cast<int32_t>(image->width); }
int32_t ImageHeight(const D3DTexture* image) { return static_cast<int32_t>(image->height); }

void DrawBackground(const UiWindow* window, const Box& x) {
  D3DTexture* image = window->frameImages[0];
  if (image == nullptr) return;
  const UiFrameMetrics& m = TheUiFrameMetrics;
  // The source begins at the insets, so the pattern stays aligned to the outer corner. With a left
  // margin of 8, a width of 200 and both insets 4, texels 4 to 212 land on cl - 4 to cl + 204,
  // leaving 4 pixels free on either side for the frame.
  DrawUnscaled(image, m.insetLeft, m.insetTop, 2 * x.l + x.w - m.insetRight,
               2 * x.t + x.h - m.insetBottom, x.cl - x.l + m.insetLeft, x.ct - x.t + m.insetTop,
               window->frameColor);
}

void DrawFrame(const UiWindow* window, const Box& x) {
  const D3DCOLOR colour = window->frameColor;
  if (D3DTexture* corners = window->frameImages[3]; corners != nullptr && x.r != 0 && x.b != 0) {
    const int32_t w3 = ImageWidth(corners), h3 = ImageHeight(corners);
    // The right and bottom corners end at the content plus the left and top margins, which keeps
    // the frame symmetric. With cl 100, w 200 and l and r both 16, the right corner covers 300 to
    // 316.
    const int32_t right = x.cl + x.w + x.l - x.r, bottom = x.ct + x.h + x.t - x.b;
    DrawUnscaled(corners, 0, 0, x.r, x.b, x.cl - x.l, x.ct - x.t, colour);
    DrawUnscaled(corners, w3 - x.r, 0, w3, x.b, right, x.ct - x.t, colour);
    DrawUnscaled(corners, 0, h3 - x.b, x.r, h3, x.cl - x.l, bottom, colour);
    DrawUnscaled(corners, w3 - x.r, h3 - x.b, w3, h3, right, bottom, colour);
  }
  if (D3DTexture* sides = window->frameImages[1]; sides != nullptr && x.l != 0) {
    const int32_t w1 = ImageWidth(sides);
    // The sides run between the corners. With t and b both 16 and h 100 they cover the full
    // content height, from ct to ct + 100; without a top margin the corners lie inside the
    // content, so 68 pixels remain, from ct + 16 to ct + 84.
    const int32_t hs = x.t != 0 ? x.h : x.h - 2 * x.b;
    DrawUnscaled(sides, 0, 0, x.l, hs, x.cl - x.l, x.ct + x.b - x.t, colour);
    DrawUnscaled(sides, w1 - x.l, 0, w1, hs, x.cl + x.w + x.r - x.l, x.ct + x.b - x.t, colour);
  }
  if (D3DTexture* edges = window->frameImages[2]; edges != nullptr && x.t != 0) {
    const int32_t h2 = ImageHeight(edges);
    // Same rule as for the sides, on the other axis: without a left margin the two corner widths
    // come off the content width.
    const int32_t ws = x.l != 0 ? x.w : x.w - 2 * x.r;
    DrawUnscaled(edges, 0, 0, ws, x.t, x.cl - x.l + x.r, x.ct - x.t, colour);
    DrawUnscaled(edges, 0, h2 - x.t, ws, h2, x.cl - x.l + x.r, x.ct + x.h + x.b - x.t, colour);
  }
}

void DrawStretched(D3DTexture* image, int32_t sl, int32_t st, int32_t sr, int32_t sb,
                   const RECT& at) {
  const float source[4] = {static_cast<float>(sl), static_cast<float>(st), static_cast<float>(sr),
                           static_cast<float>(sb)};
  const float destination[4] = {static_cast<float>(at.left), static_cast<float>(at.top),
                                static_cast<float>(at.right), static_cast<float>(at.bottom)};
  D3DTexture::DrawRect(destination, source, image, kUiWindowDrawWhite);
}

void DrawThumb(UiWindow* window, const Box& x, D3DTexture* parts, int32_t qw, int32_t qh) {
  // Emptied before the early returns, so a thumb that is not drawn leaves no old rectangle for the
  // pointer to grab.
  window->thumbRect = RECT{};
  if ((window->flags & (kUiWindowDisabled | kUiWindowNoThumb)) != 0) return;
  const int32_t content = window->contentHeight;
  if (content <= x.h) return;
  int32_t height = qh;
  // The thumb is at most a quarter image high and shrinks in a short window with much content.
  // With h 30, content 400, lines of 20 and qh 16, 30 is below 20 + 16, so the height becomes 30 *
  // 30 / 400 = 2. The product is 64-bit to keep it from overflowing.
  if (window->lineHeight > 0 && x.h < content / window->lineHeight + qh)
    height = std::min<int32_t>(qh, static_cast<int32_t>(int64_t{x.h} * x.h / content));
  // Maps the scroll offset onto the thumb's travel. With h 100, height 16, content 400 and offset
  // 150 the thumb sits 84 * 150 / 300 = 42 pixels down.
  const int64_t product = int64_t{x.h - height} * window->scrollOffset;
  const int32_t top =
      static_cast<int32_t>(static_cast<double>(product) / std::max(content - x.h, 1)) +
      TheUiFrameMetrics.thumbY + x.ct;
  const int32_t left = TheUiFrameMetrics.thumbX + x.w + x.cl;
  const RECT thumb{left, top, left + qw, top + height};
  if (thumb.bottom <= thumb.top || thumb.right <= thumb.left) return;
  // The body is stretched from the top right quarter of the image, without its first and last
  // texel row; the two caps are the halves of the top left quarter and keep their size.
  DrawStretched(parts, qw, 1, 2 * qw, qh - 1, thumb);
  const int32_t cap = qh / 2;
  DrawUnscaled(parts, 0, 0, qw, cap, left, top - cap, kUiWindowDrawWhite);
  DrawUnscaled(parts, 0, cap, qw, 2 * cap, left, thumb.bottom, kUiWindowDrawWhite);
  // The caps lie outside the body, so the stored rectangle grows by one at both ends. DragThumb
  // measures its grab offset and travel from this full height.
  window->thumbRect = RECT{thumb.left, thumb.top - cap, thumb.right, thumb.bottom + cap};
}

void DrawArrows(UiWindow* window, const Box& x, D3DTexture* parts, int32_t qw, int32_t qh) {
  // Cleared first for the same reason as the thumb: an arrow that is not shown must not react to a
  // press.
  window->arrowUpRect = window->arrowDownRect = RECT{};
  if ((window->flags & (kUiWindowDisabled | kUiWindowNoArrows)) != 0) return;
  const UiFrameMetrics& m = TheUiFrameMetrics;
  const int32_t centred = x.w / 2 - qw / 2 + x.cl;
  const auto lastRow = static_cast<int32_t>(window->items.size()) - 1;
  // More content below is not enough: once the last row is selected the down arrow goes away. The
  // up arrow likewise needs both a scrolled view and a selection past the first row.
  if (window->scrollOffset + x.h < window->contentHeight && window->selection < lastRow) {
    const int32_t left = centred + m.downArrowX, top = m.downArrowY + x.h + x.ct;
    window->arrowDownRect = RECT{left, top, left + qw, top + qh};
    DrawUnscaled(parts, 0, qh, qw, 2 * qh, left, top, kUiWindowDrawWhite);
  }
  if (window->scrollOffset >= 1 && window->selection >= 1) {
    const int32_t left = centred + m.upArrowX, top = m.upArrowY + x.ct - qh;
    window->arrowUpRect = RECT{left, top, left + qw, top + qh};
    DrawUnscaled(parts, qw, qh, 2 * qw, 2 * qh, left, top, kUiWindowDrawWhite);
  }
}

void DrawScrollParts(UiWindow* window, const Box& x) {
  D3DTexture* parts = window->frameImages[4];
  // With fewer than two rows there is nothing to scroll to, and the rectangles of an earlier draw
  // must not stay behind as hit areas.
  if (window->items.size() < 2 || parts == nullptr) {
    window->thumbRect = window->arrowUpRect = window->arrowDownRect = RECT{};
    return;
  }
  const int32_t qw = ImageWidth(parts) / 2, qh = ImageHeight(parts) / 2;
  DrawThumb(window, x, parts, qw, qh);
  DrawArrows(window, x, parts, qw, qh);
}

// The pulsing highlight, drawn over everything below it whatever the depth; then the pointer
// follows a selection that moved.
void DrawHighlight(UiWindow* window, const RECT& rect) {
  IDirect3DDevice9* device = D3DDevice();
  const std::array<D3DRENDERSTATETYPE, 3> states{D3DRS_ZENABLE, D3DRS_ZWRITEENABLE,
                                                 D3DRS_ALPHATESTENABLE};
  // The states are put back right after the fill, because the row texts and the windows that
  // follow depend on the depth and alpha tests. With the alpha test left on, the fill would vanish
  // for nearly the whole pulse, as its alpha peaks at 96, the very reference value.
  std::array<uint32_t, 3> saved{};
  for (size_t i = 0; i < states.size(); ++i) {
    device->GetRenderState(states[i], &saved[i]);
    device->SetRenderState(states[i], FALSE);
  }
  // The pulse starts at its strongest, 96, fades to 0 when hoverTime reaches about 0.785 and is
  // back at 96 at about 1.57. UiWindow_ResetBalloon restarts hoverTime, so a newly selected row
  // begins bright.
  const auto alpha =
      static_cast<uint32_t>(std::abs(std::cos(2.0 * TheUiLayerState.hoverTime)) * 96);
  const float area[4] = {static_cast<float>(rect.left), static_cast<float>(rect.top),
                         static_cast<float>(rect.right), static_cast<float>(rect.bottom)};
  D3D_ColorFill(area, alpha << 24 | kHighlightColour);
  for (size_t i = 0; i < states.size(); ++i) device->SetRenderState(states[i], saved[i]);

  if ((window->flags & kUiWindowSelectionMoved) == 0) return;
  const LONG middle = (rect.top + rect.bottom) / 2;
  // The pointer is placed at once for keys or a jumping window, but not while the mouse holds a
  // scroll part, since that would pull it off the part.
  if ((window->flags & (kUiWindowPointerJumps | kUiWindowKeyMoved)) != 0 &&
      TheUiLayerState.mouseZone == kUiZoneNone) {
    UiPointer.place(POINT{rect.right - 1, middle});
    window->flags &= ~kUiWindowKeyMoved;
    return;
  }
  POINT pointer{};
  if (!UiPointer.position(&pointer)) return;
  // Otherwise a target is set on the row's middle line; x changes only as far as needed to lie 8
  // pixels inside the row.
  CursorTarget = POINT{std::clamp<LONG>(pointer.x, rect.left + 8, rect.right - 8), middle};
}

void DrawRowText(const UiWindow* window, const UiItem& row, const Box& x, int32_t top,
                 int32_t height) {
  D3DFont* font = window->font.get();
  if (font == nullptr || row.text.empty()) return;
  // Centres the row's lines of text in the height given. For one line of 16 in a height of 20 the
  // text starts 2 pixels down. DrawRows passes the clipped height, so a cut row centres its text
  // in the part that shows.
  const int32_t textTop =
      top + (height - window->linesPerRow * static_cast<int32_t>(font->lineHeight)) / 2;
  int32_t left = x.cl;
  if ((row.flags & (kUiItemCentred | kUiItemRightAligned)) != 0) {
    int32_t width = 0, ignored = 0;
    font->GetTextExtent(row.text.c_str(), &width, &ignored);
    // Centred wins when a row carries both alignment flags.
    left = (row.flags & kUiItemCentred) != 0 ? x.cl + (x.w - width) / 2 : x.cl + x.w - width;
  }
  // The colour belongs to the font, which the rows share, so it has to be set again before each
  // text.
  font->colour = row.color;
  font->Draw(row.text.c_str(), left, textTop, true);
}

void DrawRows(UiWindow* window, const Box& x) {
  int32_t offset = window->scrollOffset;
  // Unless the window scrolls by pixels, the view starts on a whole row: an offset of 50 with
  // lines of 20 draws as 40.
  if ((window->flags & kUiWindowPixelScroll) == 0 && window->lineHeight > 0)
    offset -= offset % window->lineHeight;
  const bool highlighted = window->HasFocus() && (window->flags & kUiWindowDisabled) == 0;
  int32_t top = x.ct - offset;
  for (size_t i = 0; i < window->items.size(); ++i) {
    UiItem& row = *window->items[i];
    const int32_t height = row.rect.bottom - row.rect.top;
    // Rows wholly above the content are passed over, but their height still counts towards the
    // position of the next one.
    if (top + height <= x.ct) {
      top += height;
      continue;
    }
    if (top >= x.ct + x.h) break;
    // A row cut by the content's edge is clipped, not skipped. With pixel scrolling at 50 and rows
    // of 20, the third row would start at ct - 10 and is shown from ct to ct + 10.
    const int32_t rowTop = std::max(top, x.ct);
    const int32_t rowBottom = std::min(top + height, x.ct + x.h);
    if (highlighted && static_cast<int32_t>(i) == window->selection &&
        (row.flags & kUiItemNoHighlight) == 0) {
      // Filled before the text, so that the text lies on top of it.
      DrawHighlight(window, RECT{x.cl, rowTop, x.cl + x.w, rowBottom});
    }
    UiRowRecord record{static_cast<int32_t>(i),
                       RECT{x.cl, rowTop, x.cl + row.rect.right, rowTop + window->lineHeight},
                       &row};
    // A non-zero reply means the handler has dealt with the row's text itself. The record lives on
    // the stack, so the handler may use it only during the call.
    const int32_t skipText =
        UiWindow_SendMessage(window, kUiMessageDrawRow, reinterpret_cast<intptr_t>(&record));
    if (!UiWindow_IsAlive(window)) return;  // its handler destroyed it
    if (skipText == 0) DrawRowText(window, row, x, rowTop, rowBottom - rowTop);
    // Equals top + height except for a row cut at the lower edge, where the next pass then ends
    // the loop.
    top = rowBottom;
  }
}

// Draws the window at the next depth when it was not drawn this frame, is shown and is not the
// focused one; whether it did.
bool DrawBehind(UiWindow* window) {
  if ((window->flags & (kUiWindowDrawn | kUiWindowHidden)) != 0 || window->HasFocus()) return false;
  // The depth moves back before the draw, so a window skipped above uses up no step.
  QuadDepth += kWindowDepthStep;
  UiWindow_Draw(window);
  return true;
}

}  // namespace

bool UiWindow_Draw(UiWindow* window) {
  if ((window->flags & kUiWindowHidden) != 0) return true;
  // Set before the handler runs, so that a window which refuses to be drawn still counts as done;
  // otherwise the loop in UiWindow_DrawAll would pick it again without end.
  window->flags |= kUiWindowDrawn;
  if (UiWindow_SendMessage(window, kUiMessageBeforeDraw, 0) != 0 || !UiWindow_IsAlive(window))
    return true;
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return true;
  SetTextureAddressing(device, D3DTADDRESS_CLAMP);
  SetBlendedPointDrawing(device);
  // The font is made at the first draw that has rows to show; a window without rows needs none.
  if (!window->items.empty() && window->font == nullptr) {
    D3DFont* font = nullptr;
    if (FAILED(D3D_CreateFont(&font, window->fontDescription, kUiWindowDrawGlyphCellTexture, 0))) {
      if (font != nullptr) font->Release();
      return false;
    }
    window->font = SharedFont(font, [](D3DFont* record) { record->Release(); });
  }
  // Taken after the before-draw message, so a size changed by that handler already counts in this
  // draw.
  const Box box = BoxOf(window);
  if ((window->flags & kUiWindowNoBackground) == 0) {
    // The background's source may reach past the image and has to repeat instead of smearing its
    // last texels.
    SetTextureAddressing(device, D3DTADDRESS_WRAP);
    DrawBackground(window, box);
  }
  if ((window->flags & kUiWindowNoFrame) == 0) DrawFrame(window, box);
  DrawScrollParts(window, box);
  DrawRows(window, box);
  if (!UiWindow_IsAlive(window)) return true;
  // DrawHighlight reads this flag while the rows are drawn, so it can be cleared only now; the
  // pointer is thus brought once per move.
  window->flags &= ~kUiWindowSelectionMoved;
  UiWindow_SendMessage(window, kUiMessageAfterDraw, 0);
  return true;
}

void UiWindow_DrawAll() {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return;
  // Clears depth alone: the picture already drawn stays, and the layer goes over it whatever depth
  // that picture had.
  device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  const std::array<std::pair<D3DRENDERSTATETYPE, uint32_t>, 6> states{{
      {D3DRS_ZENABLE, D3DZB_TRUE},
      {D3DRS_ZWRITEENABLE, TRUE},
      {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
      {D3DRS_ALPHATESTENABLE, TRUE},
      {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
      {D3DRS_ALPHAREF, kAlphaTestReference},
  }};
  std::array<uint32_t, 6> saved{};
  for (size_t i = 0; i < states.size(); ++i) {
    device->GetRenderState(states[i].first, &saved[i]);
    device->SetRenderState(states[i].first, states[i].second);
  }
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  const float savedDepth = QuadDepth;

  QuadDepth = 0.0f;
  DrawListedBalloons();
  QuadDepth = kWindowDepthStep;
  if (UiWindow* focused = TheUiLayerState.focused) {
    UiWindow_Draw(focused);
    // Drawing may hand the focus on: the new focused window is drawn in front too.
    if (TheUiLayerState.focused != nullptr && TheUiLayerState.focused != focused)
      UiWindow_Draw(TheUiLayerState.focused);
  }
  // Newest first; after each drawn window the walk starts again, since its handler may have made
  // or destroyed windows.
  for (bool drew = true; drew;) {
    // The drawn flag ends this loop, as a window once drawn is passed over until
    // UiWindow_UpdateAll clears the flag. A second pass before that would leave out the windows
    // behind the focused one.
    drew = false;
    const std::vector<UiWindow*>& windows = UiWindow_List();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      if (DrawBehind(*it)) {
        drew = true;
        break;
      }
    }
  }

  // QuadDepth is global, so quads drawn after this pass need the old value back.
  QuadDepth = savedDepth;
  for (size_t i = 0; i < states.size(); ++i) device->SetRenderState(states[i].first, saved[i]);
}

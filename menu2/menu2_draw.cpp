// Drawing a menu: where its frame, scroll bars and arrows go, then the frame, bars, arrows, cursor
// and the shown cells and headers through the item draw, each region clipped on its own.
#include <cmath>

#include "core/utilities.h"
#include "media/graphic/render_guards.h"
#include "menu2/menu2.h"
#include "menu2/menu_render_state.h"

namespace menu2 {

namespace {

// Moves draw parameters, dropping the cached transform when anything changed.
void Place(AppearanceDrawParams& params, float px, float py, float scale) {
  if (params.x == px && params.y == py && params.scale == scale) return;
  params.x = px;
  params.y = py;
  params.scale = scale;
  params.cached = nullptr;
}

float Round(float value) { return RoundHalfAwayF(value); }

}  // namespace

// Runs in a fixed order: the pending passes come first, and their callbacks may let the menu go,
// then the frame, then the bars and arrows. PlaceFrame can set kDirtyParts when the frame's scale
// changes, so testing that bit before the frame step would miss the change. HitTest calls this
// before it asks the arrows and bars, so their draw parameters match what is hit.
void CMenu2::PlaceParts() {
  const CallGuard guard(*this);
  RunPendingPasses();
  if (!Wanted()) return;
  if ((dirty & kDirtyFrame) != 0) {
    dirty &= ~kDirtyFrame;
    PlaceFrame();
  }
  if ((dirty & kDirtyParts) == 0) return;
  verticalBarShown = scrollBarSwitch != 0 && verticalScrollNeeded != 0;
  horizontalBarShown = scrollBarSwitch != 0 && horizontalScrollNeeded != 0;
  // Cleared first, so a menu outside the top group, or with its arrows switched off, keeps none
  // enabled.
  arrowEnabled = {};
  if (inTopGroup != 0 && arrowSwitch != 0) {
    const bool across = horizontalScrollNeeded != 0, down = verticalScrollNeeded != 0;
    // An arrow needs at least one whole pixel left to scroll on its side. With content 500, view
    // 300 and offset 199.5, only 0.5 remains and the right arrow stays off.
    bool left = across && offset.x >= 1.0f;
    bool right = across && content.x - view.x - offset.x >= 1.0f;
    bool up = down && offset.y >= 1.0f;
    bool below = down && content.y - view.y - offset.y >= 1.0f;
    // With wrapping, a move past either end comes round again, so scroll room on one side enables
    // both arrows of the axis.
    if (columnWrap != 0) left = right = left || right;
    if (rowWrap != 0) up = below = up || below;
    // The order up, left, down, right is shared with arrows, arrowParams, kBits and the part index
    // HitTest returns, which ScrollPartInput turns into a key.
    arrowEnabled = {up, left, below, right};
  }
  const FloatRect outer = OuterRect();
  PlaceArrows(outer, PlaceBars(outer));
  // Cleared last, because PlaceBar and PlaceArrows still read bits of dirty to decide what to
  // place again.
  dirty &= ~kDirtyParts;
}

// The frame's scale is also the scale of the bars and arrows, so a change of it, or a return to 1
// without a frame, makes them be placed again.
void CMenu2::PlaceFrame() {
  if (frameSwitch != 0 && frameAppearance != nullptr) {
    frameAppearance->SetSize(size.x, size.y);
    Place(frameParams, Round(x), Round(y), frameParams.scale);
    if (frameAppearance->scale() != frameScale) {
      frameScale = frameAppearance->scale();
      dirty |= kDirtyParts;
    }
  } else if (frameScale != 1.0f) {
    frameScale = 1.0f;
    dirty |= kDirtyParts;
  }
}

// The result is relative to the menu's corner; PlaceBars and PlaceArrows add x and y themselves.
FloatRect CMenu2::OuterRect() {
  if (frameSwitch == 0 || frameAppearance == nullptr) return {0.0f, 0.0f, size.x, size.y};
  AppearanceDrawParams unit;
  return frameAppearance->GetOuterRect(unit);
}

// Both bars start past the headers, so they run beside the items only. The result holds half the
// vertical bar's thickness in x and half the horizontal bar's in y, for PlaceArrows.
MenuPoint CMenu2::PlaceBars(const FloatRect& outer) {
  const float itemL = outer.left + headerColumnCell.x, itemT = outer.top + headerRowCell.y;
  return {
      PlaceBar(0, outer.bottom - itemT, offset.y, view.y, content.y, {x + outer.right, y + itemT}),
      PlaceBar(1, outer.right - itemL, offset.x, view.x, content.x, {x + itemL, y + outer.bottom})};
}

// A bar runs along the room beside the items, its range following the scroll; it is placed half
// its thickness beyond the corner it starts from.
float CMenu2::PlaceBar(int32_t bar, float room, float scrolled, float viewLength,
                       float contentLength, MenuPoint corner) {
  const bool shown = (bar == 0 ? verticalBarShown : horizontalBarShown) != 0;
  CScrollBarAppearance* appearance = shown ? bars[bar].get() : nullptr;
  // A bar that is not shown takes no room, so the arrows are not shifted for it.
  if (appearance == nullptr) return 0.0f;
  AppearanceDrawParams reference;
  reference.scale = frameScale;
  const FloatRect whole = appearance->GetBarRect(reference);
  const float thickness = bar == 0 ? whole.right - whole.left : whole.bottom - whole.top;
  const float half = thickness / 2;
  // A bar that needs no new placing still reports its half thickness, since the arrows may be
  // placed in this same run.
  if ((dirty & (bar == 0 ? kDirtyVerticalBar : kDirtyHorizontalBar)) == 0) return half;
  const float k = 1.0f / frameScale;
  // The track length is given unscaled: room 300, thickness 20 and scale 2 make (300 - 20) / 2 =
  // 140.
  appearance->SetTrackLength(std::trunc((room - thickness) * k));
  appearance->SetDefaultRange();
  appearance->SetThumbRatio(viewLength / contentLength);
  // The position is in thousandths of the scrollable distance: scrolled 150 with content 800 and
  // view 200 gives 150 * 1000 / 600 = 250.
  appearance->SetPosition(static_cast<int32_t>(scrolled * 1000 / (contentLength - viewLength)));
  Place(barParams[bar], Round(corner.x + std::trunc(half)), Round(corner.y + std::trunc(half)),
        frameScale);
  return half;
}

// Each arrow is centred on the middle of its side of the outer rectangle, offset outwards by half
// its own size.
void CMenu2::PlaceArrows(const FloatRect& outer, MenuPoint barHalves) {
  const float halfW = std::trunc((outer.right - outer.left) / 2);
  const float halfH = std::trunc((outer.bottom - outer.top) / 2);
  AppearanceDrawParams reference;
  reference.scale = frameScale;
  static constexpr std::array<uint32_t, 4> kBits = {kDirtyArrowUp, kDirtyArrowLeft, kDirtyArrowDown,
                                                    kDirtyArrowRight};
  for (int32_t i = 0; i < 4; ++i) {
    if (arrowEnabled[i] == 0 || (dirty & kBits[i]) == 0 || arrows[i] == nullptr) continue;
    const FloatRect r = arrows[i]->GetRect(reference);
    const float bw = r.right - r.left, bh = r.bottom - r.top;
    MenuPoint at;
    switch (i) {
      case 0: at = {x + outer.left + halfW, y + outer.top - bh / 2}; break;
      case 1: at = {x + outer.left - bw / 2 + barHalves.x, y + outer.top + halfH}; break;
      case 2: at = {x + outer.left + halfW, y + outer.bottom + bh / 2 + barHalves.y}; break;
      default: at = {x + outer.right + bw / 2 + barHalves.x, y + outer.top + halfH}; break;
    }
    Place(arrowParams[i], Round(at.x), Round(at.y), frameScale);
  }
}

void CMenu2::Draw() {
  const CallGuard guard(*this);
  if (callbacks.backDraw) {
    AutoSize();
    if (!Wanted()) return;
    const orvane::graphic::texture_guard_t texture(0);
    callbacks.backDraw(*this);
  }
  if (!Wanted()) return;
  // Repeated after the back draw, which receives the menu and may have changed it.
  AutoSize();
  if (!Wanted()) return;
  if (frameSwitch != 0 && frameAppearance != nullptr)
    DrawAppearance(frameAppearance.get(), frameParams);
  if (scrollBarSwitch != 0 || arrowSwitch != 0) {
    // At scale 1 texels can map straight to pixels, so point sampling keeps them sharp; any other
    // scale needs linear filtering.
    const FilterGuard filter(DeviceValue(frameScale == 1.0f ? D3DTEXF_POINT : D3DTEXF_LINEAR));
    if (scrollBarSwitch != 0) {
      if (verticalBarShown != 0 && bars[0] != nullptr) DrawAppearance(bars[0].get(), barParams[0]);
      if (horizontalBarShown != 0 && bars[1] != nullptr)
        DrawAppearance(bars[1].get(), barParams[1]);
    }
    if (arrowSwitch != 0) {
      // Left, right, up, down: where arrows overlap, the vertical ones end up on top.
      for (const int32_t i : {1, 3, 0, 2})
        if (arrowEnabled[i] != 0 && arrows[i] != nullptr)
          DrawAppearance(arrows[i].get(), arrowParams[i]);
    }
  }
  // Without a font neither the cursor nor any cell is drawn, but the front draw still runs.
  if (D3DFont* font = GetFont(); font != nullptr) DrawCells(font);
  if (callbacks.frontDraw && Wanted()) {
    const orvane::graphic::texture_guard_t texture(0);
    callbacks.frontDraw(*this);
  }
}

void CMenu2::DrawCells(D3DFont* font) {
  const orvane::graphic::texture_guard_t texture(0);
  ClipScope scope;
  scope.region = clipRegions[0].data();
  scope.Apply(0);
  // The cursor is drawn before the items, so they appear over it. One scrolled off before the
  // first shown column or row, or starting at or past lastPixel, is left out.
  if (cursorOnScreen != 0 && static_cast<uint32_t>(cursor_.column) >= firstColumn &&
      static_cast<uint32_t>(cursor_.row) >= firstRow && cursorParams.x < lastPixel.x &&
      cursorParams.y < lastPixel.y && cursorAppearance != nullptr)
    DrawAppearance(cursorAppearance.get(), cursorParams);
  if (!callbacks.itemDraw) return;

  CMenu2Item::SDrawParam params{font, nullptr, DrawState(), 0.0f, 0.0f, 0.0f, 0.0f, &scope};
  // An item draw that lets the menu go ends the drawing of its cells.
  const auto drawCell = [&](const CMenu2Item& item, float cx, float cy, float w, float h) {
    // The loops below still run to their end after the menu is let go, but each remaining cell
    // returns here.
    if (!Wanted()) return;
    // The item draw gets the scope through params and may narrow the clipping, so the region is
    // put back before each cell.
    restore_clip_rect(scope, 0);
    params.item = &item;
    params.x = cx;
    params.y = cy;
    params.width = w;
    params.height = h;
    callbacks.itemDraw(*this, params);
  };
  float cx = origin.x;
  // Starts at the first shown column and stops at the first one beginning at or past lastPixel:
  // with origin 100, cells 60 wide and lastPixel 250, columns at 100, 160 and 220 are drawn. Each
  // column is bounded by its own row count.
  for (size_t c = firstColumn; c < columns_.size() && cx < lastPixel.x; ++c, cx += cell.x) {
    const Rows& rows = columns_[c].rows;
    float cy = origin.y;
    for (size_t r = firstRow; r < rows.size() && cy < lastPixel.y; ++r, cy += cell.y)
      drawCell(rows[r], cx, cy, cell.x, cell.y);
  }
  const float headW = headerColumnCell.x, headH = headerRowCell.y;
  // Row headers scroll with the rows only: cy steps from the origin while the left edge stays at
  // the menu's x.
  if (headW != 0.0f && cell.x > 0.0f && firstRow < rowHeaders_.size()) {
    scope.region = clipRegions[1].data();
    scope.Apply(0);
    float cy = origin.y;
    for (size_t r = firstRow; r < rowHeaders_.size() && cy < lastPixel.y; ++r, cy += cell.y)
      drawCell(rowHeaders_[r], x, cy, headW, cell.y);
  }
  // Column headers are the counterpart: hx follows the columns and the top stays at the menu's y.
  // They have a clip region of their own.
  if (headH != 0.0f && cell.y > 0.0f) {
    scope.region = clipRegions[2].data();
    scope.Apply(0);
    float hx = origin.x;
    for (size_t c = firstColumn; c < columns_.size() && hx < lastPixel.x; ++c, hx += cell.x)
      drawCell(columns_[c].header, hx, y, cell.x, headH);
  }
}

}  // namespace menu2

// Building, placing, drawing and releasing help balloons, and the balloon list.
#include "menu2/balloon.h"

#include <algorithm>
#include <mutex>

#include "core/canvas.h"
#include "core/path_table.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/fonts/d3d_font.h"
#include "menu2/full_size_textures.h"
#include "menu2/interface_draw_states.h"
#include "menu2/markup_text.h"
#include "menu2/shared_font.h"
#include "menu2/text_measure.h"
#include "platform/d3dx/d3dx_image.h"

namespace {

// Never destroyed: a balloon still held by a global at exit leaves it after the fact.
std::list<CBalloon*>& balloons = *new std::list<CBalloon*>;

constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
// Used for the body rows and for the dark copy under the title.
constexpr D3DCOLOR kTextColour = 0xFF000000;
constexpr D3DCOLOR kTitleColour = 0xFF40C0FF;
constexpr uint32_t kGlyphCellTexture = 256;

// The interface gothic face, bold, at the interface text height.
LOGFONTA BalloonFontDescription() {
  // Create both makes the font and measures the text from this description, so a change here
  // affects the drawn glyphs and the box size together.
  LOGFONTA font = InterfaceFontTemplate(kInterfaceFaceGothic, 0);
  font.lfHeight = UiScale;
  font.lfWeight = FW_BOLD;
  return font;
}

// The reference obtained here belongs to the balloon and is given back in CBalloon::Release. A
// missing path and a failed load both end as null.
D3DTexture* LoadFrameImage() {
  const char* path = BuildPath(PathKey::kBitmap, "baloon");
  if (path == nullptr) return nullptr;
  D3DTexture* image = nullptr;
  if (FAILED(D3D_LoadTexture(path, &image, 0, 0, D3DFMT_UNKNOWN, D3DX_FILTER_NONE, D3DPOOL_MANAGED,
                             0))) {
    return nullptr;
  }
  return image;
}

void DrawPiece(D3DTexture* image, float sl, float st, float sr, float sb, float dl, float dt,
               float dr, float db) {
  const float source[4] = {sl, st, sr, sb};
  const float destination[4] = {dl, dt, dr, db};
  // DrawRect takes the destination first, the reverse of this function's own parameter order.
  D3DTexture::DrawRect(destination, source, image, kWhite);
}

// Moves the rectangle sideways into the viewport: its left edge first, then its right edge, so a
// balloon wider than the viewport ends flush right.
void ShiftIntoViewport(IDirect3DDevice9* device, RECT* rect) {
  D3DVIEWPORT9 viewport{};
  if (FAILED(device->GetViewport(&viewport))) return;
  const LONG left = static_cast<LONG>(viewport.X);
  const LONG right = left + static_cast<LONG>(viewport.Width);
  // Both edges move by the same amount, which keeps the width: with a viewport starting at 0, -30
  // to 170 becomes 0 to 200.
  if (rect->left < left) {
    rect->right += left - rect->left;
    rect->left = left;
  }
  if (rect->right > right) {
    rect->left -= rect->right - right;
    rect->right = right;
  }
}

}  // namespace

// The balloon is listed before its image is loaded, so the failure path must go through the
// deleter, which unlists and frees it. No handler is set at that point, so no release message goes
// out.
CBalloon* CBalloon::Construct() {
  auto* balloon = new (std::nothrow) CBalloon;
  if (balloon == nullptr) return nullptr;
  balloons.push_back(balloon);
  balloon->frameImage = LoadFrameImage();
  if (balloon->frameImage == nullptr) {
    menu2::CBalloonDeleter{}(balloon);
    return nullptr;
  }
  return balloon;
}

// Needs the frame image, anchor and line height in place first. With the anchor at y 300 and
// height 120 the rectangle runs from 180 to 300, its bottom on the anchor. Hung below, it leaves a
// line height and a quarter image between anchor and top, which gives the tail room.
void CBalloon::Place(int32_t width, int32_t height) {
  const int32_t qh = static_cast<int32_t>(frameImage->height / 4);
  // No room above the anchor: the balloon hangs below it.
  rect.top = anchorY < height ? anchorY + lineHeight + qh : anchorY - height;
  rect.left = anchorX - width / 2;
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
}

// The font and text come first, then the line height measured from them, and Place last because it
// uses that height. A null title counts as empty, but the body is copied into a string and must
// not be null.
CBalloon* CBalloon::Create(long anchorX, long anchorY, const char* title, const char* body) {
  CBalloon* balloon = Construct();
  if (balloon == nullptr) return nullptr;
  const LOGFONTA description = BalloonFontDescription();
  // A font whose making failed is kept all the same: it draws nothing, the frame still shows.
  D3D_CreateFont(&balloon->font, description, kGlyphCellTexture, 0);
  const std::vector<std::string> rows = BalloonRows(body);
  balloon->contentLines = static_cast<int32_t>(rows.size());
  for (const std::string& row : rows)
    balloon->contentWidth = std::max(balloon->contentWidth, static_cast<int32_t>(row.size()));
  if (title != nullptr) balloon->title = title;
  balloon->body = body;
  balloon->anchorX = static_cast<int32_t>(anchorX);
  balloon->anchorY = static_cast<int32_t>(anchorY);

  // The width comes from the start of the joined rows, with the longest row's byte count as the
  // limit: "ab" and "wxyz" give a count of 4 taken from "abwxyz".
  std::string runTogether;
  for (const std::string& row : rows) runTogether += row;
  const size_t measured = CharacterPrefix(runTogether, static_cast<size_t>(balloon->contentWidth));
  SIZE extent{};
  MeasureTextExtent(description, std::string_view(runTogether).substr(0, measured), &extent);
  balloon->lineHeight = static_cast<int32_t>(extent.cy * 1.2);

  const int32_t qw = static_cast<int32_t>(balloon->frameImage->width / 4);
  const int32_t qh = static_cast<int32_t>(balloon->frameImage->height / 4);
  // A title takes one line more. The height adds three quarter cells: the top border, the bottom
  // border and the tail's row. Three lines of 24 with a quarter of 16 make 72 + 48 = 120.
  const int32_t rowCount = balloon->contentLines + (balloon->title.empty() ? 0 : 1);
  balloon->Place(2 * qw + extent.cx, rowCount * balloon->lineHeight + 3 * qh);
  return balloon;
}

CBalloon* CBalloon::CreateWithContent(long anchorX, long anchorY, int32_t contentWidth,
                                      int32_t contentHeight, BalloonHandler handler,
                                      void* content) {
  CBalloon* balloon = Construct();
  if (balloon == nullptr) return nullptr;
  balloon->anchorX = static_cast<int32_t>(anchorX);
  balloon->anchorY = static_cast<int32_t>(anchorY);
  // With a line height of 1, the content's pixel height can stand in for the number of lines.
  balloon->contentWidth = contentWidth;
  balloon->contentLines = contentHeight;
  balloon->lineHeight = 1;
  const int32_t qw = static_cast<int32_t>(balloon->frameImage->width / 4);
  const int32_t qh = static_cast<int32_t>(balloon->frameImage->height / 4);
  balloon->Place(contentWidth + 2 * qw, contentHeight + 3 * qh);
  // Set before the creation message, so a handler that refuses it still receives kBalloonReleased
  // when the deleter runs. The handler is called unchecked and must not be null.
  balloon->handler = handler;
  balloon->context = content;
  if (handler(balloon, kBalloonCreated, nullptr, content) != 0) {
    menu2::CBalloonDeleter{}(balloon);
    return nullptr;
  }
  return balloon;
}

// The drawn bit is set before anything can stop the draw, so a balloon whose handler draws nothing
// still counts as drawn and the shared pass leaves it out. The hidden bit is not looked at here;
// DrawListedBalloons tests it.
bool CBalloon::Draw(CBalloon* balloon) {
  balloon->flags |= kBalloonDrawn;
  if (balloon->handler != nullptr &&
      balloon->handler(balloon, kBalloonBeforeDraw, nullptr, balloon->context) != 0) {
    return true;
  }
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return true;
  // The frame and tail are drawn with wrapping addresses and the texts with clamping. The clamping
  // mode is still set when the content handler runs.
  SetTextureAddressing(device, D3DTADDRESS_WRAP);
  SetBlendedPointDrawing(device);

  // The sideways shift lasts for this draw only. Putting the stored rectangle back lets the next
  // draw start from the original placement, even under another viewport.
  const RECT stored = balloon->rect;
  ShiftIntoViewport(device, &balloon->rect);
  const int32_t qw = static_cast<int32_t>(balloon->frameImage->width / 4);
  const int32_t qh = static_cast<int32_t>(balloon->frameImage->height / 4);
  // The tail is drawn after the frame because it overlaps the border on its side and has to cover
  // it.
  balloon->DrawFrame(qw, qh);
  balloon->DrawTail(qw, qh);
  SetTextureAddressing(device, D3DTADDRESS_CLAMP);
  balloon->DrawTexts(qw, qh);
  if (balloon->handler != nullptr) {
    // The content begins one quarter cell in from the shifted rectangle. The handler must not free
    // the balloon during this message, as the rectangle is written back afterwards.
    int32_t origin[2] = {balloon->rect.left + qw, balloon->rect.top + qh};
    balloon->handler(balloon, kBalloonAfterDraw, origin, balloon->context);
  }
  balloon->rect = stored;
  return true;
}

// Nine pieces, each a quarter cell stretched; the last quarter row is left for the tail.
void CBalloon::DrawFrame(int32_t qw, int32_t qh) const {
  // The image is read as a grid of quarter cells whose first three columns and rows make the
  // frame; the fourth column holds the tail.
  const float l = static_cast<float>(rect.left), t = static_cast<float>(rect.top);
  const float w = static_cast<float>(rect.right - rect.left);
  const float h = static_cast<float>(rect.bottom - rect.top);
  const float cw = static_cast<float>(qw), ch = static_cast<float>(qh);
  struct Piece {
    int column, row;
    float dl, dt, dr, db;
  };
  // Destinations are relative to the rectangle's corner. With a cell 16 wide and a width of 200,
  // the left column covers 0 to 16, the middle 16 to 184 and the right 184 to 200, so corners keep
  // their size and the rest stretches.
  const Piece pieces[] = {
      {0, 0, 0, 0, cw, ch},                    // top-left
      {2, 0, w - cw, 0, w, ch},                // top-right
      {2, 2, w - cw, h - 2 * ch, w, h - ch},   // bottom-right
      {0, 2, 0, h - 2 * ch, cw, h - ch},       // bottom-left
      {1, 0, cw, 0, w - cw, ch},               // top edge
      {1, 2, cw, h - 2 * ch, w - cw, h - ch},  // bottom edge
      {0, 1, 0, ch, cw, h - 2 * ch},           // left edge
      {2, 1, w - cw, ch, w, h - 2 * ch},       // right edge
      {1, 1, cw, ch, w - cw, h - 2 * ch},      // fill
  };
  for (const Piece& p : pieces) {
    DrawPiece(frameImage, p.column * cw, p.row * ch, (p.column + 1) * cw, (p.row + 1) * ch,
              l + p.dl, t + p.dt, l + p.dr, t + p.db);
  }
}

// The tail keeps pointing at the anchor whatever shift the rectangle took.
void CBalloon::DrawTail(int32_t qw, int32_t qh) const {
  const float left = static_cast<float>(anchorX - qw / 2);
  const float right = left + static_cast<float>(qw);
  const float sl = 3.0f * qw, sr = 4.0f * qw, sb = 2.0f * qh;
  // Either flag forces a direction, and up wins if both are set. With neither, the tail points up
  // when the anchor lies above the rectangle.
  const bool up =
      (flags & kBalloonTailUp) != 0 || ((flags & kBalloonTailDown) == 0 && anchorY < rect.top);
  if (up) {
    // Passing the source's bottom edge as its top flips the tail picture upright. With the top at
    // 100 and a quarter of 16 it spans 83 to 115, overlapping the top border.
    const float top = static_cast<float>(rect.top - qh - 1);
    DrawPiece(frameImage, sl, sb, sr, 0, left, top, right, top + 2.0f * qh);
  } else {
    // The tail is two quarter cells tall: its upper half covers the bottom border and its lower
    // half fills the row left free under the frame.
    const float bottom = static_cast<float>(rect.bottom);
    DrawPiece(frameImage, sl, 0, sr, sb, left, bottom - 2.0f * qh, right, bottom);
  }
}

void CBalloon::DrawTexts(int32_t qw, int32_t qh) const {
  // Content balloons are given no font, so their inside is left to the handler.
  if (font == nullptr) return;
  const int32_t x = rect.left + qw;
  int32_t y = rect.top + qh;
  if (!title.empty()) {
    // The dark copy goes first, one pixel right and down, so that the coloured title lies over it
    // as if casting a shadow.
    font->colour = kTextColour;
    font->Draw(title.c_str(), x + 1, y + 1, true);
    font->colour = kTitleColour;
    font->Draw(title.c_str(), x, y, true);
    y += lineHeight;
  }
  // The box was sized from the rows of BalloonRows, so these must not outnumber them if the text
  // is to stay inside.
  for (const std::string& row : DrawnBalloonRows(body)) {
    font->colour = kTextColour;
    font->Draw(row.c_str(), x, y, true);
    y += lineHeight;
  }
}

// The balloon is off the list before its handler hears of the release, so a handler that walks the
// list does not meet it. The pointers are cleared at once, and the object itself stays valid
// during the call.
void CBalloon::Release(CBalloon* balloon) {
  if (balloon->frameImage != nullptr) balloon->frameImage->Release();
  if (balloon->font != nullptr) balloon->font->Release();
  balloon->frameImage = nullptr;
  balloon->font = nullptr;
  balloon->title.clear();
  balloon->body.clear();
  balloons.remove(balloon);
  if (balloon->handler != nullptr)
    balloon->handler(balloon, kBalloonReleased, nullptr, balloon->context);
}

void menu2::CBalloonDeleter::operator()(CBalloon* balloon) const {
  // Must precede the delete, because the handler is still given the balloon's address.
  CBalloon::Release(balloon);
  delete balloon;
}

BalloonPtr BuildBalloonAtFullSize(const std::function<CBalloon*()>& build) {
  // Lives until the build has returned, so any image loaded inside it is covered.
  const FullSizeTextures fullSize;
  return BalloonPtr(build());
}

BalloonFactory TextBalloonFactory(std::string title, std::string body) {
  // The lambda owns copies of both strings, so the factory can outlive its caller's text and be
  // run repeatedly. The graphics lock is held only while a balloon is being built.
  return [title = std::move(title), body = std::move(body)](long x, long y) {
    return BuildBalloonAtFullSize([&] {
      std::lock_guard<CriticalSection> hold(GraphicsLock());
      return CBalloon::Create(x, y, title.c_str(), body.c_str());
    });
  };
}

const std::list<CBalloon*>& BalloonList() { return balloons; }

void DrawListedBalloons() {
  // A balloon's handler may release balloons: each is looked up again before it is drawn.
  const std::vector<CBalloon*> snapshot(balloons.begin(), balloons.end());
  // The copied pointers may be stale, so each is only compared with the list until it is found
  // there.
  for (CBalloon* balloon : snapshot) {
    if (std::find(balloons.begin(), balloons.end(), balloon) == balloons.end()) continue;
    if ((balloon->flags & (kBalloonDrawn | kBalloonHidden)) != 0) continue;
    CBalloon::Draw(balloon);
  }
}

// Has to run between frames: Draw sets the bit, and a balloon that keeps it is skipped by
// DrawListedBalloons.
void ClearBalloonDrawnBits() {
  for (CBalloon* balloon : balloons) balloon->flags &= ~kBalloonDrawn;
}

// Balloons created after this call are neither hidden nor recorded. A second call before the
// restore records every listed balloon as hidden, so nested uses must be undone in reverse order.
BalloonHiddenBits HideAllBalloons() {
  BalloonHiddenBits before;
  for (CBalloon* balloon : balloons) {
    before.emplace_back(balloon, (balloon->flags & kBalloonHidden) != 0);
    balloon->flags |= kBalloonHidden;
  }
  return before;
}

void RestoreHiddenBalloons(const BalloonHiddenBits& before) {
  for (const auto& [balloon, hidden] : before) {
    if (std::find(balloons.begin(), balloons.end(), balloon) == balloons.end()) continue;
    // Only the hidden bit is put back, so drawn and tail bits changed in the meantime are kept.
    balloon->flags = hidden ? balloon->flags | kBalloonHidden : balloon->flags & ~kBalloonHidden;
  }
}

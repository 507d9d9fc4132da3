// `D3DFont` creation and life: the font list shared by key, the ASCII atlas packed at the smallest
// power-of-two size that holds it, the cell texture and its table, and the glyph library's start.
#include "media/fonts/d3d_font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "core/log.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/fonts/glyph_workers.h"
#include "platform/gdiplus/glyph_alpha.h"
#include "platform/gdiplus/startup.h"

D3DTexture* MarkupIconTexture = nullptr;

namespace {

constexpr char32_t kFirstGlyph = 0x20;
constexpr char32_t kLastGlyph = 0x7E;
constexpr size_t kGlyphCount = kLastGlyph - kFirstGlyph + 1;
// No atlas is tried beyond this side: the glyphs of any sane font fit far below it.
constexpr int32_t kLargestAtlas = 16384;

// The glyph box of one character as packing measures it: the string's bounding box when the
// character has ink, else the room its range takes (the space). `pen`, when asked for, is where the
// character's own pen stands in a string drawn from 0: the glyph library leaves room before it.
bool MeasureGlyphBox(const Gdiplus::Graphics& graphics, const Gdiplus::Font& font,
                     const Gdiplus::StringFormat& format, char character, int32_t width,
                     int32_t height, Gdiplus::Rect* box, float* pen = nullptr) {
  const Gdiplus::RectF layout{0, 0, static_cast<float>(width), static_cast<float>(height)};
  Gdiplus::Region region;
  if (graphics.MeasureCharacterRanges(&character, 1, &font, layout, &format, 1, &region) !=
      Gdiplus::Ok)
    return false;
  if (pen != nullptr) {
    Gdiplus::RectF range;
    if (region.GetBounds(&range) != Gdiplus::Ok) return false;
    *pen = range.X;
  }
  if (region.IsEmpty()) return region.GetBounds(box) == Gdiplus::Ok;
  Gdiplus::RectF bounds;
  if (graphics.MeasureString(&character, 1, &font, Gdiplus::RectF{}, &format, &bounds) !=
      Gdiplus::Ok)
    return false;
  *box = Gdiplus::Rect{static_cast<int32_t>(bounds.X), static_cast<int32_t>(bounds.Y),
                       static_cast<int32_t>(bounds.Width + 0.5f),
                       static_cast<int32_t>(bounds.Height + 0.5f)};
  return true;
}

uint32_t MaxTextureSide() {
  if (TheD3DApplication == nullptr) return 0;
  return std::min(TheD3DApplication->caps.MaxTextureWidth,
                  TheD3DApplication->caps.MaxTextureHeight);
}

// The bitmap's alpha as white texels of the texture's format in level 0 at (left, top).
HRESULT WriteTexels(D3DTexture* texture, const Gdiplus::Bitmap& bitmap, const RECT& area) {
  if (texture == nullptr || texture->texture == nullptr) return E_FAIL;
  D3DLOCKED_RECT locked{};
  HRESULT hr = texture->texture->LockRect(0, &locked, &area, 0);
  if (FAILED(hr)) return hr;
  const bool written =
      Gdiplus::WriteGlyphTexels(bitmap, 0, 0, area.right - area.left, area.bottom - area.top,
                                static_cast<uint8_t*>(locked.pBits), locked.Pitch, texture->format);
  hr = texture->texture->UnlockRect(0);
  return written ? hr : E_FAIL;
}

}  // namespace

std::vector<D3DFont*>& FontList() {
  static std::vector<D3DFont*> list;
  return list;
}

CriticalSection& FontLock() {
  static CriticalSection lock;
  return lock;
}

D3DFont::D3DFont() {
  std::lock_guard<CriticalSection> hold(FontLock());
  FontList().push_back(this);
  listed_ = true;
}

D3DFont::~D3DFont() { Destroy(); }

void D3DFont::Destroy() {
  std::lock_guard<CriticalSection> hold(FontLock());
  if (atlas != nullptr) atlas->Release();
  if (cells != nullptr) cells->Release();
  atlas = cells = nullptr;
  glyphs.clear();
  glyphPens.clear();
  cellTable.clear();
  cellCount = 0;
  face_.reset();
  cellBitmap_.reset();
  cellIndex_.clear();
  cellAges_ = CellAges();
  workerBitmaps_.clear();
  if (!listed_) return;
  auto& list = FontList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  listed_ = false;
}

int32_t D3DFont::Release() {
  const int32_t left = --count;
  if (left == 0) delete this;
  return left;
}

HRESULT D3DFont::PackGlyphs(int32_t width, int32_t height, const Gdiplus::Graphics& measuring,
                            const Gdiplus::Font& font, const Gdiplus::StringFormat& format,
                            Gdiplus::Graphics* drawing, const Gdiplus::SolidBrush* brush) {
  // Glyphs stand this far apart both ways: a glyph's ink may reach past the box its line measures
  // (a descender or underscore below the line's height, a rounded baseline), and a neighbour's ink
  // inside a glyph's box would be drawn with it.
  const int32_t gap = width / 40 + 2;
  int32_t x = 0, y = 0;
  for (char32_t c = kFirstGlyph; c <= kLastGlyph; ++c) {
    const char character = static_cast<char>(c);
    Gdiplus::Rect box;
    float pen = 0;
    if (!MeasureGlyphBox(measuring, font, format, character, width, height, &box, &pen))
      return E_FAIL;
    lineHeight = std::max<uint32_t>(lineHeight, static_cast<uint32_t>(std::max(box.Height, 0)));
    int32_t next = x + box.Width + gap;
    if (next > width) {
      y += static_cast<int32_t>(lineHeight) + gap;
      x = 0;
      next = box.Width + gap;
    }
    if (y + static_cast<int32_t>(lineHeight) > height) return D3DERR_MOREDATA;
    if (drawing != nullptr && brush != nullptr) {
      const Gdiplus::PointF at{static_cast<float>(std::max(0, x - box.X + 1)),
                               static_cast<float>(std::max(0, y - box.Y))};
      if (drawing->DrawString(&character, 1, &font, at, brush) != Gdiplus::Ok) return E_FAIL;
      RECT& entry = glyphs[c - kFirstGlyph];
      entry.left = x + std::max(0, box.X - x - 1);
      entry.top = y + std::max(0, box.Y - y);
      entry.right = entry.left + box.Width;
      entry.bottom = entry.top + box.Height;
      glyphPens[c - kFirstGlyph] =
          static_cast<int32_t>(std::floor(at.X + pen + 0.5f)) - static_cast<int32_t>(entry.left);
      y = entry.top;
    }
    x = next;
  }
  return D3D_OK;
}

HRESULT D3DFont::BuildAtlas(uint32_t size, const Gdiplus::Graphics& measuring,
                            const Gdiplus::Font& font, const Gdiplus::StringFormat& format) {
  HRESULT hr = D3D_CreateTexture(&atlas, size, size, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED);
  if (FAILED(hr)) {
    atlas = nullptr;
    return hr;
  }
  char name[96];
  std::snprintf(name, sizeof(name), "ANSI:%s(%d)", key.lfFaceName, key.lfHeight);
  atlas->name = name;
  Gdiplus::Bitmap bitmap(static_cast<int32_t>(size), static_cast<int32_t>(size));
  Gdiplus::Graphics graphics(&bitmap);
  graphics.SetTextRenderingHint(renderingHint);
  const Gdiplus::SolidBrush white{Gdiplus::Color(Gdiplus::Color::White)};
  // Packing again from the top: the line height met so far stays, as measuring left it.
  hr = PackGlyphs(static_cast<int32_t>(size), static_cast<int32_t>(size), measuring, font, format,
                  &graphics, &white);
  if (SUCCEEDED(hr))
    hr = WriteTexels(atlas, bitmap, RECT{0, 0, static_cast<LONG>(size), static_cast<LONG>(size)});
  if (FAILED(hr)) {
    atlas->Release();
    atlas = nullptr;
  }
  return hr;
}

void D3DFont::MeasureGlyphsWithoutAtlas(const Gdiplus::Graphics& measuring,
                                        const Gdiplus::Font& font,
                                        const Gdiplus::StringFormat& format, int32_t* tallest) {
  for (char32_t c = kFirstGlyph; c <= kLastGlyph; ++c) {
    Gdiplus::Rect box;
    if (!MeasureGlyphBox(measuring, font, format, static_cast<char>(c), 1, 1, &box)) continue;
    glyphs[c - kFirstGlyph] = RECT{0, 0, box.X + box.Width, box.Y + box.Height};
    *tallest = std::max(*tallest, box.Y + box.Height);
  }
}

HRESULT D3DFont::Create(const LOGFONTA& font, uint32_t cellTextureSize, uint32_t options) {
  renderingHint = font.lfQuality == NONANTIALIASED_QUALITY
                      ? Gdiplus::TextRenderingHintSingleBitPerPixelGridFit
                      : Gdiplus::TextRenderingHintAntiAlias;
  requestedKey = font;
  key = font;
  key.lfFaceName[LF_FACESIZE - 1] = '\0';
  // A negative height is the character height: its size is the magnitude, not a negative box.
  const int32_t height = std::abs(font.lfHeight);
  if (key.lfWidth == 0) key.lfWidth = height / 2;

  face_ = std::make_unique<Gdiplus::Font>(key);
  const Gdiplus::Graphics measuring(static_cast<HWND>(nullptr));
  Gdiplus::StringFormat format(0, 0x0400);
  const Gdiplus::CharacterRange first{0, 1};
  format.SetMeasurableCharacterRanges(1, &first);
  Gdiplus::Graphics hinted(static_cast<HWND>(nullptr));
  hinted.SetTextRenderingHint(renderingHint);

  int32_t size = 128;
  HRESULT hr = D3DERR_MOREDATA;
  while ((hr = PackGlyphs(size, size, hinted, *face_, format, nullptr, nullptr)) ==
         D3DERR_MOREDATA) {
    if (size >= kLargestAtlas) break;
    size *= 2;
  }
  if (FAILED(hr)) return LogD3DFailure("D3DFont::Create", hr);
  glyphs.assign(kGlyphCount, RECT{});
  glyphPens.assign(kGlyphCount, 0);

  const bool tooLarge = static_cast<uint32_t>(size) > MaxTextureSide();
  if (!tooLarge && (options & kFontNoAtlas) == 0)
    BuildAtlas(static_cast<uint32_t>(size), hinted, *face_, format);
  int32_t tallest = 0;
  if (atlas == nullptr) MeasureGlyphsWithoutAtlas(hinted, *face_, format, &tallest);

  if (!IsShiftJis() && atlas != nullptr) return D3D_OK;
  hr = D3D_CreateTexture(&cells, cellTextureSize, cellTextureSize, 0, D3DFMT_A4R4G4B4,
                         D3DPOOL_MANAGED);
  if (FAILED(hr)) {
    cells = nullptr;
    return LogD3DFailure("D3DFont::Create", hr);
  }
  char name[112];
  std::snprintf(name, sizeof(name), "SJIS:%s( %d, %d )", key.lfFaceName, font.lfWidth,
                font.lfHeight);
  cells->name = name;
  // The texture is made on the device now: making it at the first text's draw costs that text
  // more than rendering its glyphs.
  cells->texture->PreLoad();
  cellWidth = font.lfWidth != 0 ? 2 * static_cast<uint32_t>(std::abs(font.lfWidth))
                                : static_cast<uint32_t>(height);
  if (font.lfWeight == FW_BOLD) cellWidth += 1;
  if (font.lfItalic != 0) {
    Gdiplus::RectF zero;
    if (hinted.MeasureString("0", 1, face_.get(), Gdiplus::RectF{}, &format, &zero) == Gdiplus::Ok)
      cellWidth += static_cast<uint32_t>(zero.Width * 0.25f);
  }
  cellHeight = static_cast<uint32_t>(std::max(height, tallest));
  // A cell larger than the texture (or of no size) leaves no cells: double-byte glyphs are then
  // not drawn, rather than dividing by zero or picking from an empty table.
  cellCount = cellWidth == 0 || cellHeight == 0
                  ? 0
                  : (cells->width / cellHeight) * (cells->width / cellWidth);
  cellTable.assign(cellCount, FontCell{});
  cellAges_ = CellAges(cellCount);
  lineHeight = std::max(lineHeight, cellHeight);
  if (cellCount == 0) return D3D_OK;
  cellBitmap_ = std::make_unique<Gdiplus::Bitmap>(cellWidth, cellHeight);
  // A glyph worker's face and bitmap are made when it first renders: opening a face costs as much
  // as measuring the whole atlas, and most fonts never draw a text with enough new glyphs at once
  // to call the workers.
  workerBitmaps_.resize(TheGlyphWorkers().Helpers());
  return D3D_OK;
}

HRESULT D3D_CreateFont(D3DFont** out, const LOGFONTA& font, uint32_t cellTextureSize,
                       uint32_t options) {
  std::lock_guard<CriticalSection> hold(FontLock());
  for (D3DFont* existing : FontList()) {
    if (std::memcmp(&existing->requestedKey, &font, sizeof(LOGFONTA)) != 0) continue;
    if (existing->cells != nullptr && existing->cells->width != cellTextureSize) continue;
    existing->AddRef();
    *out = existing;
    return S_OK;
  }
  *out = new (std::nothrow) D3DFont();
  if (*out == nullptr) return E_OUTOFMEMORY;
  return (*out)->Create(font, cellTextureSize, options);
}

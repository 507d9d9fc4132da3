// `D3DFont`: text drawn with the device from rendered glyphs: the printable ASCII characters packed
// once into an atlas texture, double-byte characters rendered on demand into a cache of cells.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "media/fonts/cell_ages.h"
#include "platform/d3d9/d3d9.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/logfont.h"
#include "platform/win32/sync.h"
#include "platform/win32/types.h"

class D3DTexture;

// One double-byte cell: the character's two bytes as a little-endian 16-bit value (0: free), and its
// rectangle in the cell texture. Its age is kept by the font's `CellAges`.
struct FontCell {
  uint32_t code = 0;
  RECT rect{};
};

inline constexpr uint32_t kFontNoAtlas = 1;  // option bit of D3D_CreateFont and D3DFont::Create

class D3DFont {
 public:
  // Count 1, colour white; appended to the font list.
  D3DFont();
  ~D3DFont();
  D3DFont(const D3DFont&) = delete;
  D3DFont& operator=(const D3DFont&) = delete;

  HRESULT Create(const LOGFONTA& font, uint32_t cellTextureSize, uint32_t options);
  // Releases the textures and tables and leaves the list; the caller frees the record.
  void Destroy();
  int32_t AddRef() { return ++count; }
  // Drops one count; at 0 destroys and frees the record. Returns the new count.
  int32_t Release();

  // Draws CP932 text with its top-left at (x, y), with colour and icon markup.
  HRESULT Draw(const char* text, int32_t x, int32_t y, bool colourMarkup);
  void GetTextExtent(const char* text, int32_t* width, int32_t* height) const;

  // Measures (no brush) or draws (with a bitmap graphics and brush) the ASCII glyphs into a W x H
  // atlas; D3DERR_MOREDATA when they do not fit.
  HRESULT PackGlyphs(int32_t width, int32_t height, const Gdiplus::Graphics& measuring,
                     const Gdiplus::Font& font, const Gdiplus::StringFormat& format,
                     Gdiplus::Graphics* drawing, const Gdiplus::SolidBrush* brush);

  int32_t count = 1;
  D3DTexture* atlas = nullptr;
  D3DTexture* cells = nullptr;
  LOGFONTA key{};
  // The font as it was asked for, before a width of 0 became half the height: fonts are shared by
  // it, so that asking again with the same record finds this one.
  LOGFONTA requestedKey{};
  D3DCOLOR colour = 0xFFFFFFFF;
  uint32_t lineHeight = 0;
  Gdiplus::TextRenderingHint renderingHint = Gdiplus::TextRenderingHintSystemDefault;
  std::vector<RECT> glyphs;  // 95 entries for 0x20..0x7E once made
  // For each atlas entry, how far right of its left edge the glyph's pen stood when it was drawn
  // there: the glyph library leaves room before a character, which drawing takes back so that a
  // glyph starts at the pen as the extent counts it.
  std::vector<int32_t> glyphPens;
  uint32_t cellWidth = 0, cellHeight = 0;
  uint32_t cellCount = 0;
  std::vector<FontCell> cellTable;

 private:
  struct Pen;
  HRESULT BuildAtlas(uint32_t size, const Gdiplus::Graphics& measuring, const Gdiplus::Font& font,
                     const Gdiplus::StringFormat& format);
  void MeasureGlyphsWithoutAtlas(const Gdiplus::Graphics& measuring, const Gdiplus::Font& font,
                                 const Gdiplus::StringFormat& format, int32_t* tallest);
  HRESULT DrawAtlasGlyph(unsigned char character, Pen& pen);
  HRESULT DrawCellGlyph(uint32_t code, Pen& pen);
  HRESULT DrawIcon(uint32_t index, Pen& pen);
  FontCell* RenderCell(uint32_t code);
  // The cell cache's bookkeeping of a new glyph (ageing, the oldest cell taken and placed), and its
  // undoing when the texels could not be written.
  size_t TakeCell(uint32_t code);
  void ForgetCell(size_t index);
  // The code a character is drawn with from the cells, 0 when it is drawn otherwise.
  uint32_t CellCode(const char* character, const char* next) const;
  // Takes cells for the text's glyphs not yet cached, in drawing order, and renders them together
  // (on the glyph workers when there are several) before any of the text's quads is issued.
  void PrepareCells(const char* text);
  void RenderCells(const std::vector<size_t>& taken);
  // The glyph worker's face, and its bitmap for this font made on its first run (each worker only
  // its own); null when its face cannot be opened.
  const Gdiplus::Font* WorkerFace(size_t thread);
  void RasterizeCell(const Gdiplus::Font& face, Gdiplus::Bitmap& bitmap, uint32_t code,
                     uint8_t* texels, int32_t pitch) const;
  bool RasterizeCellDirectly(const Gdiplus::Font& face, uint32_t code, uint8_t* texels,
                             int32_t pitch) const;
  // Draws the texture's area with the point `penInArea` right of its left edge at the pen.
  HRESULT DrawClipped(D3DTexture* texture, const RECT& source, const Pen& pen, float penInArea = 0);
  int32_t SpaceHeight() const;
  bool IsShiftJis() const { return key.lfCharSet == SHIFTJIS_CHARSET; }

  bool listed_ = false;
  bool cellsUnusableLogged_ = false;
  // The face the cells are rendered with, and the one-cell bitmap they are drawn on.
  std::unique_ptr<Gdiplus::Font> face_;
  std::unique_ptr<Gdiplus::Bitmap> cellBitmap_;
  // Where each cached code lives in the cell table, and which cell the next new glyph takes.
  std::unordered_map<uint32_t, size_t> cellIndex_;
  CellAges cellAges_;
  // One bitmap for each glyph worker (null until it first renders this font's glyphs).
  std::vector<std::unique_ptr<Gdiplus::Bitmap>> workerBitmaps_;
};

// Shares a font of the same key (and cell texture width) or makes a new one; the new font stays in
// `out` and in the list even when its creation failed.
HRESULT D3D_CreateFont(D3DFont** out, const LOGFONTA& font, uint32_t cellTextureSize,
                       uint32_t options);

// Clips a glyph quad to the clip rectangle (left, top, right, bottom each), moving the source by
// the same amounts; false when the destination lies wholly outside.
bool ClipGlyphQuad(float* destination, float* source, const float* clip);

// The name of a glyph-library status ("Ok", "Font Family Not Found", ... "Unknown Status").
const char* GdiplusStatusName(int32_t status);

// The icon sheet of the curly-bracket markup: 16 x 16 icons; nothing in the engine sets it.
extern D3DTexture* MarkupIconTexture;

// The font list in creation order. Only under `FontLock`.
std::vector<D3DFont*>& FontList();
CriticalSection& FontLock();

namespace GDIPLUS {
// Starts the glyph library when it is not running; true only when it started now.
bool Initialize();
}  // namespace GDIPLUS

// `D3DFont` text: the pen walk over CP932 text with line breaks, colour and icon markup and the
// backslash escape; atlas and cell glyphs clipped to the target; the cell cache; the text extent.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "core/canvas.h"
#include "core/log.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/fonts/d3d_font.h"
#include "media/fonts/glyph_workers.h"
#include "platform/gdiplus/glyph_alpha.h"
#include "platform/text/cp932.h"

namespace {

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// A markup span after its opening bracket: hexadecimal digits (any letter counts, a = 10) up to the
// first character that is no digit or letter, which is consumed with the span. Returns the text
// after the span.
const char* ReadSpan(const char* text, uint32_t* value) {
  *value = 0;
  while (*text != '\0') {
    const auto c = static_cast<unsigned char>(*text);
    if (IsDigit(c)) {
      *value = *value * 16 + (c - '0');
    } else if (IsLetter(c)) {
      *value = *value * 16 + (static_cast<unsigned char>(c | 0x20) - 'a' + 10);
    } else {
      return CharNextA(text);
    }
    ++text;
  }
  return text;
}

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// Past a line break: CR LF counts as one.
const char* SkipBreak(const char* text) {
  if (text[0] == '\r' && text[1] == '\n') return text + 2;
  return text + 1;
}

// One piece of marked-up text: a line break, a colour span "[...]" or icon span "{...}" with its
// value, or a character (one after a backslash is taken as it is) from `at` up to `next`.
struct TextToken {
  enum Kind { End, Break, Colour, Icon, Character } kind;
  const char* at;
  const char* next;
  uint32_t value;
};

TextToken ReadToken(const char* p) {
  TextToken token{TextToken::End, p, p, 0};
  if (*p == '\0') return token;
  if (IsBreak(*p)) {
    token.kind = TextToken::Break;
    token.next = SkipBreak(p);
    return token;
  }
  if (*p == '[' || *p == '{') {
    token.kind = *p == '[' ? TextToken::Colour : TextToken::Icon;
    token.next = ReadSpan(p + 1, &token.value);
    return token;
  }
  if (*p == '\\' && *++p == '\0') return token;
  token.kind = TextToken::Character;
  token.at = p;
  token.next = CharNextA(p);
  return token;
}

// Fewer new glyphs than this are rendered on the drawing thread alone: waking the helpers costs more.
constexpr size_t kFewestSharedGlyphs = 8;

}  // namespace

struct D3DFont::Pen {
  float x = 0, y = 0;
  D3DCOLOR colour = 0;
  float clip[4] = {0, 0, 0, 0};
};

bool ClipGlyphQuad(float* destination, float* source, const float* clip) {
  if (destination[2] <= clip[0] || destination[0] >= clip[2] || destination[3] <= clip[1] ||
      destination[1] >= clip[3]) {
    return false;
  }
  for (int edge = 0; edge < 2; ++edge) {
    const float low = clip[edge] - destination[edge];
    if (low > 0) {
      destination[edge] += low;
      source[edge] += low;
    }
    const float high = destination[edge + 2] - clip[edge + 2];
    if (high > 0) {
      destination[edge + 2] -= high;
      source[edge + 2] -= high;
    }
  }
  for (int i = 0; i < 4; ++i) destination[i] = std::trunc(destination[i]);
  return true;
}

int32_t D3DFont::SpaceHeight() const {
  if (glyphs.empty()) return 0;
  return glyphs[0].bottom - glyphs[0].top;
}

HRESULT D3DFont::DrawClipped(D3DTexture* texture, const RECT& area, const Pen& pen,
                             float penInArea) {
  float source[4] = {static_cast<float>(area.left), static_cast<float>(area.top),
                     static_cast<float>(area.right), static_cast<float>(area.bottom)};
  const float left = pen.x - penInArea;
  float destination[4] = {left, pen.y, left + (source[2] - source[0]),
                          pen.y + (source[3] - source[1])};
  if (!ClipGlyphQuad(destination, source, pen.clip)) return S_OK;
  return D3DTexture::DrawQuad(pen.colour, source, texture, destination);
}

HRESULT D3DFont::DrawAtlasGlyph(unsigned char character, Pen& pen) {
  const size_t index = character - 0x20;
  return DrawClipped(atlas, glyphs[index], pen, static_cast<float>(glyphPens[index]));
}

size_t D3DFont::TakeCell(uint32_t code) {
  const size_t index = cellAges_.Take();
  FontCell& cell = cellTable[index];
  const uint32_t columns = cells->width / cellWidth;
  cell.rect.left = static_cast<LONG>(cellWidth * (index % columns));
  cell.rect.top = static_cast<LONG>(cellHeight * (index / columns));
  cell.rect.right = cell.rect.left + static_cast<LONG>(cellWidth);
  cell.rect.bottom = cell.rect.top + static_cast<LONG>(cellHeight);
  if (cell.code != 0) cellIndex_.erase(cell.code);
  cell.code = code;
  cellIndex_[code] = index;
  return index;
}

void D3DFont::ForgetCell(size_t index) {
  FontCell& cell = cellTable[index];
  cellIndex_.erase(cell.code);
  cellAges_.Free(index);
  cell.code = 0;
}

void D3DFont::RasterizeCell(const Gdiplus::Font& face, Gdiplus::Bitmap& bitmap, uint32_t code,
                            uint8_t* texels, int32_t pitch) const {
  if (RasterizeCellDirectly(face, code, texels, pitch)) return;
  bitmap.Clear();
  Gdiplus::Graphics graphics(&bitmap);
  graphics.SetTextRenderingHint(renderingHint);
  const Gdiplus::SolidBrush white{Gdiplus::Color(Gdiplus::Color::White)};
  const char bytes[2] = {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
  const Gdiplus::PointF at{static_cast<float>(-std::abs(key.lfHeight) / 6.0), 0};
  graphics.DrawString(bytes, code > 0xFF ? 2 : 1, &face, at, &white);
  Gdiplus::WriteGlyphTexels(bitmap, 0, 0, static_cast<int32_t>(cellWidth),
                            static_cast<int32_t>(cellHeight), texels, pitch, cells->format);
}

// A lone character without underline or strikeout: its coverage goes straight into the cell's
// texels, placed as drawing it on the cell bitmap would place it, with no bitmap in between.
bool D3DFont::RasterizeCellDirectly(const Gdiplus::Font& face, uint32_t code, uint8_t* texels,
                                    int32_t pitch) const {
  if ((face.GetStyle() & (Gdiplus::FontStyleUnderline | Gdiplus::FontStyleStrikeout)) != 0)
    return false;
  const char bytes[2] = {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
  const std::u32string character = Cp932ToUtf32(std::string_view(bytes, code > 0xFF ? 2 : 1));
  if (character.size() != 1) return false;
  const bool oneBit = renderingHint == Gdiplus::TextRenderingHintSingleBitPerPixelGridFit;
  Gdiplus::GlyphRaster glyph;
  // Antialiased cells take the outline unhinted: fitting it is most of the cost of a new glyph,
  // and its coverage already smooths the edges it would sharpen.
  if (!face.LoadGlyph(character[0], oneBit, true, &glyph, oneBit)) return false;
  // The pen of text drawn from the cell's left edge less the text's margin, as the bitmap path does.
  const float at = static_cast<float>(-std::abs(key.lfHeight) / 6.0);
  const double pen = std::floor(
      (static_cast<double>(std::llround((at + face.GetSize() / 6.0f) * 64.0)) + 32) / 64.0);
  return Gdiplus::WriteGlyphBlock(glyph, static_cast<int32_t>(pen), face.Ascent(),
                                  static_cast<int32_t>(cellWidth), static_cast<int32_t>(cellHeight),
                                  texels, pitch, cells->format);
}

FontCell* D3DFont::RenderCell(uint32_t code) {
  const size_t index = TakeCell(code);
  FontCell& cell = cellTable[index];
  D3DLOCKED_RECT locked{};
  if (FAILED(cells->texture->LockRect(0, &locked, &cell.rect, 0))) {
    ForgetCell(index);
    return nullptr;
  }
  RasterizeCell(*face_, *cellBitmap_, code, static_cast<uint8_t*>(locked.pBits), locked.Pitch);
  cells->texture->UnlockRect(0);
  return &cell;
}

uint32_t D3DFont::CellCode(const char* character, const char* next) const {
  const auto lead = static_cast<unsigned char>(*character);
  if (next - character == 2) {
    return IsShiftJis()
               ? lead | static_cast<uint32_t>(static_cast<unsigned char>(character[1])) << 8
               : 0;
  }
  const bool inAtlas = atlas != nullptr && lead >= 0x20 && lead <= 0x7E;
  if (IsShiftJis()) return inAtlas ? 0 : lead;
  return lead >= 0x20 && lead <= 0x7E && !inAtlas ? lead : 0;
}

void D3DFont::PrepareCells(const char* text) {
  if (cells == nullptr || cells->texture == nullptr || cellBitmap_ == nullptr || cellTable.empty())
    return;
  // Fewer new glyphs than cells: none of them can take the cell of another one of this text.
  std::vector<size_t> taken;
  for (TextToken token = ReadToken(text);
       token.kind != TextToken::End && taken.size() + 1 < cellTable.size();
       token = ReadToken(token.next)) {
    if (token.kind != TextToken::Character) continue;
    const uint32_t code = CellCode(token.at, token.next);
    if (code != 0 && cellIndex_.find(code) == cellIndex_.end()) taken.push_back(TakeCell(code));
  }
  if (!taken.empty()) RenderCells(taken);
}

const Gdiplus::Font* D3DFont::WorkerFace(size_t thread) {
  const Gdiplus::Font* face = TheGlyphWorkers().HelperFace(thread, key);
  if (face != nullptr && workerBitmaps_[thread] == nullptr)
    workerBitmaps_[thread] = std::make_unique<Gdiplus::Bitmap>(cellWidth, cellHeight);
  return face;
}

void D3DFont::RenderCells(const std::vector<size_t>& taken) {
  // The glyphs are drawn into texels of their own first, then each is written into its cell by a
  // lock of that cell alone: a batch still drawing other cells is left waiting.
  const size_t texelBytes = cells->format == D3DFMT_A8R8G8B8 ? 4 : 2;
  const auto pitch = static_cast<int32_t>(cellWidth * texelBytes);
  const size_t cellBytes = static_cast<size_t>(pitch) * cellHeight;
  std::vector<uint8_t> texels(cellBytes * taken.size());
  std::atomic<size_t> next{0};
  const auto render = [&](size_t thread) {
    const bool helper = thread < workerBitmaps_.size();
    const Gdiplus::Font* face = helper ? WorkerFace(thread) : face_.get();
    if (face == nullptr) return;  // the other threads take its glyphs
    Gdiplus::Bitmap& bitmap = helper ? *workerBitmaps_[thread] : *cellBitmap_;
    for (size_t job = next++; job < taken.size(); job = next++)
      RasterizeCell(*face, bitmap, cellTable[taken[job]].code, texels.data() + job * cellBytes,
                    pitch);
  };
  if (taken.size() >= kFewestSharedGlyphs && !workerBitmaps_.empty() &&
      workerBitmaps_.size() == TheGlyphWorkers().Helpers()) {
    TheGlyphWorkers().Run(render);
  } else {
    render(workerBitmaps_.size());
  }
  for (size_t job = 0; job < taken.size(); ++job) {
    FontCell& cell = cellTable[taken[job]];
    D3DLOCKED_RECT locked{};
    if (FAILED(cells->texture->LockRect(0, &locked, &cell.rect, 0))) {
      // Drawing renders it again on its own, and reports the failure.
      ForgetCell(taken[job]);
      continue;
    }
    for (uint32_t row = 0; row < cellHeight; ++row) {
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(row) * locked.Pitch,
                  texels.data() + job * cellBytes + static_cast<size_t>(row) * pitch,
                  static_cast<size_t>(pitch));
    }
    cells->texture->UnlockRect(0);
  }
}

HRESULT D3DFont::DrawCellGlyph(uint32_t code, Pen& pen) {
  if (cells == nullptr || cells->texture == nullptr || cellBitmap_ == nullptr) return S_OK;
  if (cellTable.empty()) {
    if (!cellsUnusableLogged_)
      LogPrintf("%s: %s \"%s\"", "D3DFont::Draw", "no glyph cell fits the cell texture",
                cells->name.c_str());
    cellsUnusableLogged_ = true;
    return S_OK;
  }
  const auto cached = cellIndex_.find(code);
  FontCell* found = cached != cellIndex_.end() ? &cellTable[cached->second] : RenderCell(code);
  if (found == nullptr) return E_FAIL;
  return DrawClipped(cells, found->rect, pen);
}

HRESULT D3DFont::DrawIcon(uint32_t index, Pen& pen) {
  // Without an icon sheet the span is consumed and the pen stays where it is.
  D3DTexture* icons = MarkupIconTexture;
  if (index >= 256 || icons == nullptr || icons->texture == nullptr) return S_OK;
  const float cellW = static_cast<float>(icons->width) / 16.0f,
              cellH = static_cast<float>(icons->height) / 16.0f;
  const float source[4] = {
      cellW * static_cast<float>(index % 16), cellH * static_cast<float>(index / 16),
      cellW * static_cast<float>(index % 16 + 1), cellH * static_cast<float>(index / 16 + 1)};
  const float height = static_cast<float>(SpaceHeight());
  const float width = height * cellW / cellH;
  const float destination[4] = {pen.x, pen.y, pen.x + width, pen.y + height};
  const uint32_t filter = CanvasScale == 1.0 ? D3DTEXF_POINT : D3DTEXF_LINEAR;
  D3DDevice()->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
  D3DDevice()->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
  const HRESULT hr = D3DTexture::DrawQuad(0xFFFFFFFF, source, icons, destination);
  pen.x += width;
  return hr;
}

HRESULT D3DFont::Draw(const char* text, int32_t x, int32_t y, bool colourMarkup) {
  IDirect3DDevice9* device = D3DDevice();
  // A font whose creation failed has no glyphs to draw.
  if (text == nullptr || device == nullptr || glyphs.empty()) return S_OK;
  IDirect3DSurface9* target = nullptr;
  HRESULT hr = device->GetRenderTarget(0, &target);
  if (FAILED(hr)) return hr;
  D3DSURFACE_DESC desc{};
  target->GetDesc(&desc);
  target->Release();
  if (x > static_cast<int32_t>(desc.Width) || y > static_cast<int32_t>(desc.Height)) return S_OK;

  Pen pen;
  pen.x = static_cast<float>(x);
  pen.y = static_cast<float>(y);
  pen.colour = colour;
  pen.clip[2] = static_cast<float>(desc.Width);
  pen.clip[3] = static_cast<float>(desc.Height);
  PrepareCells(text);
  HRESULT result = S_OK;
  for (TextToken token = ReadToken(text); token.kind != TextToken::End;
       token = ReadToken(token.next)) {
    if (token.kind == TextToken::Break) {
      pen.x = static_cast<float>(x);
      pen.y += static_cast<float>(SpaceHeight());
      continue;
    }
    if (token.kind == TextToken::Icon) {
      result = DrawIcon(token.value, pen);
      continue;
    }
    if (token.kind == TextToken::Colour) {
      const uint32_t value = token.value;
      if (!colourMarkup || value == 0) {
        pen.colour = colour;
      } else {
        pen.colour = value >= 0xFF000000u ? value : (value & 0x00FFFFFFu) | (colour & 0xFF000000u);
      }
      continue;
    }
    const char* p = token.at;
    const char* next = token.next;
    const auto lead = static_cast<unsigned char>(*p);
    const uint32_t code = CellCode(p, next);
    if (next - p == 2) {
      if (code != 0) result = DrawCellGlyph(code, pen);
      pen.x += static_cast<float>(cellWidth);
    } else if (IsShiftJis()) {
      result = code != 0 ? DrawCellGlyph(code, pen) : DrawAtlasGlyph(lead, pen);
      pen.x += static_cast<float>(cellWidth) / 2.0f;
    } else if (lead >= 0x20 && lead <= 0x7E) {
      // Other single-byte characters have no glyph in a font of another character set.
      result = code != 0 ? DrawCellGlyph(code, pen) : DrawAtlasGlyph(lead, pen);
      pen.x += static_cast<float>(glyphs[lead - 0x20].right - glyphs[lead - 0x20].left);
    }
  }
  if (FAILED(result)) {
    LogPrintf("%s: %s", "D3DFont::Draw", D3DErrorText(result));
    return result;
  }
  return S_OK;
}

void D3DFont::GetTextExtent(const char* text, int32_t* width, int32_t* height) const {
  *width = 0;
  *height = 0;
  if (text == nullptr || glyphs.empty()) return;
  const int32_t h = SpaceHeight();
  double lineWidth = 0;
  int32_t lineHeight = 0;
  for (TextToken token = ReadToken(text); token.kind != TextToken::End;
       token = ReadToken(token.next)) {
    if (token.kind == TextToken::Break) {
      lineWidth = 0;
      lineHeight = 0;
      continue;
    }
    if (token.kind != TextToken::Character) continue;
    const auto lead = static_cast<unsigned char>(*token.at);
    if (token.next - token.at == 2) {
      lineWidth += cellWidth;
    } else if (IsShiftJis()) {
      lineWidth += cellWidth / 2.0;
    } else if (lead >= 0x20 && lead <= 0x7E) {
      lineWidth += glyphs[lead - 0x20].right - glyphs[lead - 0x20].left;
    }
    *width = std::max(*width, static_cast<int32_t>(lineWidth));
    if (lineHeight < h) {
      *height += h - lineHeight;
      lineHeight = h;
    }
  }
}

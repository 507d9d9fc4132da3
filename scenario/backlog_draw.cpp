// Drawing the backlog window: the dark back over the letterbox, the cursor's blue band, the scroll
// bar, and four pages a view, each with its speaker's name plate, its voice mark and its lines,
// sliding apart and fading as the window opens and closes.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/canvas.h"
#include "core/path_table.h"
#include "core/whole_file.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/fonts/d3d_font.h"
#include "media/planes/d3d_plane.h"
#include "scenario/backlog.h"
#include "scenario/backlog_scroll_bar.h"
#include "scenario/backlog_text.h"
#include "scenario/backlog_window.h"
#include "scenario/message_layout.h"
#include "scenario/message_metrics.h"
#include "scenario/message_page_style.h"
#include "scenario/name_plate.h"
#include "scenario/sprite_player.h"
#include "scenario/text_style_fonts.h"

namespace {

constexpr int32_t kColumns = 30;
constexpr uint32_t kHighlightColor = 0x0000A0;
constexpr uint32_t kMarkColor = 0xFFFF00;
constexpr const char* kMark = "\x81\xF4";  // the eighth note
constexpr const char* kVoiceSprite = "voice";
constexpr uint32_t kVoiceMarkFlags = 25;  // drawn, playing, looping

uint32_t Alpha(double f, int32_t full) {
  return static_cast<uint32_t>(std::clamp(static_cast<int32_t>(f * full), 0, 255));
}

// Where the slots go: the letterbox (L, T, R, Bm) in four bands of H4, h the glyph cell.
struct SlotGeometry {
  RECT box{};
  int32_t band = 0;  // H4
  int32_t h = 0;
  int32_t rowGap = 0;  // L1 = trunc(1.3 h)
  double s = 1.0;

  static SlotGeometry Now() {
    SlotGeometry g;
    g.box = LetterboxRect;
    g.band = (g.box.bottom - g.box.top) / kBacklogSlotCount;
    g.h = CurrentMessageMetrics().cellSize;
    g.rowGap = static_cast<int32_t>(1.3 * g.h);
    g.s = CanvasScale;
    return g;
  }
  int32_t X0() const { return box.left + (box.right - box.left - kColumns * h) / 2; }
  int32_t Y0(int32_t slot) const { return box.top + static_cast<int32_t>(s) + slot * band; }
  RECT Band(int32_t slot) const {
    const int32_t top = box.top + slot * band;
    return RECT{box.left, top, box.right, top + band};
  }
};

// Whether "voice" is in the sprite folder: looked for once a run.
bool VoiceSpriteExists() {
  static const bool found = [] {
    const char* path = BuildPath(PathKey::kSprite, kVoiceSprite);
    return path != nullptr && FileExists(nullptr, path, nullptr);
  }();
  return found;
}

// The default message font, made when missing.
D3DFont* MessageFont() {
  if (TheMessageState.defaultFont == nullptr) {
    D3DFont* font = GetMessageFont();
    if (font != nullptr && font != TheMessageState.defaultFont) font->Release();
  }
  return TheMessageState.defaultFont;
}

// The back, rebuilt as its alpha changes.
void DrawBack(BacklogWindow& b, double f) {
  if (!b.backPlane) b.backPlane = MakeBacklogPlane("BACK MSG BACK");
  if (!b.backPlane) return;
  if (f != b.backFactor) {
    b.backFactor = f;
    ShapeBacklogQuad(b.backPlane.get(), LetterboxRect, Alpha(f, 128) << 24);
  }
  b.backPlane->Draw(true);
}

void DrawHighlight(BacklogWindow& b, double f, const SlotGeometry& g) {
  if (b.cursor < 0) return;
  if (!b.highlightPlane) {
    b.highlightPlane = MakeBacklogPlane("BACK MSG HILIGHT");
    if (!b.highlightPlane) return;
    b.highlightPlane->sourceBlend = D3DBLEND_SRCALPHA;
    b.highlightPlane->destinationBlend = D3DBLEND_ONE;
  }
  if (f != b.highlightFactor) {
    b.highlightFactor = f;
    ShapeBacklogQuad(b.highlightPlane.get(), g.Band(b.cursor),
                     (Alpha(f, 192) << 24) | kHighlightColor);
  }
  b.highlightPlane->Draw(true);
}

// The text's slide: 4 scaled pixels when closed, none when open; while opening it only shrinks.
int32_t Slide(BacklogWindow& b, double f, double s) {
  double d = std::max(0.0, s * 4.0 * (1.0 - f));
  if (b.open) d = std::min(d, b.slide);
  b.slide = d;
  return static_cast<int32_t>(d);
}

void PrepareTextStates(IDirect3DDevice9* device) {
  D3D_SetRenderTarget(nullptr);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void DrawName(const BacklogEntry& page, int32_t x0, int32_t y0, int32_t h) {
  const NamePlate& plate = FindNamePlate(page.name.c_str());
  const std::string text = NamePlateText(plate, page.name);
  std::string line;
  size_t used = 0;
  LayoutMessageLine(x0 + h * plate.offset, y0, text, used, line, plate.color, false,
                    DrawBacklogGlyphs, MessageFont(), false);
}

void PlaceVoiceMark(ISprite* mark, int32_t x, int32_t y, double s, uint32_t alpha) {
  mark->x = static_cast<float>(x);
  mark->y = static_cast<float>(y);
  mark->z = 1.0f;
  mark->scaleX = mark->scaleY = static_cast<float>(s);
  mark->textureFilter = s == 1.0 ? D3DTEXF_POINT : D3DTEXF_LINEAR;
  mark->colour = (alpha << 24) | 0xFFFFFF;
}

// The mark of a page whose voice would be heard: the "voice" sprite, shown until the page leaves
// its slot, else a yellow note.
void DrawVoiceMark(SpriteRef& mark, const BacklogEntry& page, int32_t x0, int32_t y,
                   const SlotGeometry& g, uint32_t alpha) {
  if (!PageHasAudibleVoice(page)) {
    mark.reset();
    return;
  }
  if (!VoiceSpriteExists()) {
    DrawBacklogGlyphs(x0 - 3 * g.h, y, MessageFont(), kMarkColor, kMark);
    return;
  }
  if (!mark) {
    mark.reset(CreateSprite(kVoiceSprite));
    if (!mark) return;
    PlayAnimation(mark.get(), "VOICE", kVoiceMarkFlags, 0.0);
  }
  PlaceVoiceMark(mark.get(), x0 - g.h, y, g.s, alpha);  // the frame's sprite pass draws it
}

// The page's lines in rows below its name, in the page's own font.
void DrawLines(const BacklogEntry& page, int32_t x0, int32_t y0, const SlotGeometry& g) {
  D3DFont* font = FindCachedFont(page.font);
  if (font == nullptr) font = MessageFont();
  if (font == nullptr) return;
  const int32_t advance = std::abs(font->key.lfHeight) + g.rowGap - g.h;
  int32_t rows = 0;
  for (const std::string& line : page.lines) {
    rows += LayOutBacklogLine(line, x0 - g.h, y0 + g.rowGap + advance * rows, advance, font,
                              DrawBacklogGlyphs);
  }
}

void DrawSlot(BacklogWindow& b, int32_t slot, const SlotGeometry& g, uint32_t alpha) {
  const BacklogEntry* page = b.slots[static_cast<size_t>(slot)];
  SpriteRef& mark = b.voiceMarks[static_cast<size_t>(slot)];
  if (page == nullptr) {
    mark.reset();
    return;
  }
  const int32_t x0 = g.X0(), y0 = g.Y0(slot);
  if (!page->name.empty()) DrawName(*page, x0, y0, g.h);
  DrawVoiceMark(mark, *page, x0, y0 + g.rowGap, g, alpha);
  DrawLines(*page, x0, y0, g);
}

}  // namespace

void DrawBacklog() {
  if (!TheBacklogWindow) return;
  BacklogWindow& b = *TheBacklogWindow;
  const double f = b.Factor();
  if (!b.open && f <= 0.0) {  // the closing fade ran out
    TheBacklogWindow.reset();
    return;
  }
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return;
  D3D_SetRenderTarget(nullptr);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  DrawBack(b, f);
  const SlotGeometry g = SlotGeometry::Now();
  DrawHighlight(b, f, g);
  DrawBacklogScrollBar(b, Alpha(f, 255));
  MessageFont();
  PrepareTextStates(device);
  const uint32_t alpha = Alpha(f, 255);
  SetBacklogTextFade(alpha, Slide(b, f, g.s));
  for (int32_t slot = 0; slot < kBacklogSlotCount; ++slot) DrawSlot(b, slot, g, alpha);
}

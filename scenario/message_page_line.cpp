// The lines of a page in the message render target: where each line and the speaker's name plate
// go, their colour, indent and reveal mode, the page's start and its auto wait.
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/log.h"
#include "core/settings.h"
#include "media/fonts/d3d_font.h"
#include "platform/text/sjis_text.h"
#include "scenario/message_layout.h"
#include "scenario/message_metrics.h"
#include "scenario/message_page_reveal.h"
#include "scenario/message_window.h"
#include "scenario/message_window_state.h"
#include "scenario/name_plate.h"
#include "scenario/no_break_tables.h"
#include "scenario/pictures.h"
#include "scenario/read_page_records.h"
#include "scenario/scenario_state.h"

namespace {

constexpr int32_t kMessagePageLineFacePictureColumns = 6;
constexpr uint32_t kAlreadyReadColor = 0xFF00C0FF;

// A page's lines past the last one that fits are dropped; said once a page.
bool OverflowLogged = false;

// The text moves right by six cells to clear the face picture, 132 pixels with a cell of 22.
int32_t FaceShift(const MessageMetrics& m) {
  return FacePlane() != nullptr ? kMessagePageLineFacePictureColumns * m.cellSize : 0;
}

void StartPage() {
  ClearMessageTarget();
  StartPageAutoWait();
  ResetReveal();
  OverflowLogged = false;
}

// The plate is drawn whole at once, without the reveal and with line-end escapes left unread. Its
// byte count stays in a local, so the caller's place in the body text does not move.
bool LayoutNamePlate(std::string_view name, D3DFont* font) {
  const MessageMetrics m = CurrentMessageMetrics();
  const MessageWindowLayout& layout = TheMessageWindow.layout;
  const NamePlate& plate = FindNamePlate(std::string(name).c_str());
  const std::string text = NamePlateText(plate, name);
  int32_t x = layout.nameX + plate.offset * m.cellSize;
  // Two bytes fill one cell, so half the width is bytes x cell / 4: 8 bytes at a cell of 24 are 96
  // pixels wide and move the plate 48 left.
  if (layout.nameCentered) x -= static_cast<int32_t>(text.size()) * m.cellSize / 4;
  x += FaceShift(m);
  const int32_t y = layout.nameY - m.top;
  std::string line;
  size_t used = 0;
  const bool shown =
      LayoutMessageLine(x, y, text, used, line, plate.color, false, DrawMessageGlyphs, font, false);
  AddLineAutoWait(line.size());
  return shown;
}

// The origin of the page's next line.
void LineOrigin(const MessageMetrics& m, int32_t* x, int32_t* y) {
  const MessageState& s = TheMessageState;
  const bool drawPoint =
      s.textDrawPoint[0] != kTextDrawPointUnset && s.textDrawPoint[1] != kTextDrawPointUnset;
  if (drawPoint) {
    *x = m.Inset();
    *y = m.Inset() + m.rubySize;
  } else {
    // Starts one cell left of the text column: the indent fills that cell, and a line without an
    // indent hangs its opening bracket there.
    const MessageWindowLayout& layout = TheMessageWindow.layout;
    *x = layout.textX - m.cellSize + FaceShift(m);
    *y = m.cellSize / 2 + (layout.textY - m.top);
  }
  // Lines may differ in height with their fonts, so the offset is the sum of the recorded heights.
  for (int32_t i = 0; i < s.lineCount; ++i) *y += s.lineHeights[static_cast<size_t>(i)];
}

uint32_t BodyColor() {
  if (Settings.MsgAlreadyColor != 0 && !ReadPageState.pageIsNew) return kAlreadyReadColor;
  return TheMessageState.textColor;
}

bool LayoutBodyLine(std::string_view text, size_t& consumed, D3DFont* font,
                    bool firstLineOfString) {
  MessageState& s = TheMessageState;
  // On a full page the text counts as used up, one past its end just as after a last line, so that
  // a caller looping over it stops.
  if (s.lineCount >= kMessageMaxLines) {
    if (!OverflowLogged)
      LogPrintf("%s: %s", "LayoutPageLine", "warning. the page is full; the rest is not shown.");
    OverflowLogged = true;
    consumed = text.size() + 1;
    return true;
  }
  const MessageMetrics m = CurrentMessageMetrics();
  int32_t x = 0, y = 0;
  LineOrigin(m, &x, &y);
  // Stored before the line is counted, so the origin above sums only earlier lines. If the text
  // turns out to be used up, the count stays and the next line overwrites this entry.
  s.lineHeights[static_cast<size_t>(s.lineCount)] = std::abs(font->key.lfHeight) + m.lineGap;
  const uint32_t color = BodyColor();
  if (consumed >= text.size()) {
    consumed += 1;
    return true;
  }
  const std::string_view rest = text.substr(consumed);
  std::string line = LineIndent(rest, firstLineOfString);
  // While skipping, or with an advance queued, the line is drawn at once instead of glyph by
  // glyph.
  const bool delayed = !IsSkipHeld() && TheScenarioState.advanceQueued == 0;
  const bool shown =
      LayoutMessageLine(x, y, rest, consumed, line, color, true, DrawMessageGlyphs, font, delayed);
  s.lineCount += 1;
  // The line's bytes include its indent and any colour spans, so these lengthen the wait too.
  AddLineAutoWait(line.size());
  return shown;
}

}  // namespace

// An opening bracket hangs in the first column.
std::string LineIndent(std::string_view rest, bool firstLineOfString) {
  static const std::string_view space = SjisText("　");
  const std::string_view first = FirstCharacter(rest);
  // The indent is added and not taken from the text: a leading space in the text is still laid out
  // after it.
  if (firstLineOfString && first == space) return std::string(space);
  return IsOpeningCharacter(first) ? std::string() : std::string(space);
}

bool LayoutPageLine(bool& pageStart, std::string_view name, std::string_view text, size_t& consumed,
                    bool nameMode, D3DFont* font, bool firstLineOfString) {
  MessageState& s = TheMessageState;
  if (s.lineCount < 0) s.lineCount = 0;
  // The page must start before anything is drawn, as starting it clears the target. A name plate
  // does not raise the line count, so clearing the flag is what keeps the first body line from
  // wiping the plate.
  if (pageStart && s.lineCount == 0) StartPage();
  pageStart = false;
  if (font == nullptr) return true;
  if (nameMode) return name.empty() || LayoutNamePlate(name, font);
  return LayoutBodyLine(text, consumed, font, firstLineOfString);
}

// The speaker name, body font, window frame and text settings of the pages to come.
#include "scenario/message_page_style.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "core/canvas.h"
#include "media/fonts/d3d_font.h"
#include "scenario/backlog.h"
#include "scenario/face_picture.h"
#include "scenario/global_words.h"
#include "scenario/message_layout.h"
#include "scenario/message_state.h"
#include "scenario/message_window.h"
#include "scenario/message_window_state.h"
#include "scenario/text_style_fonts.h"
#include "script/script_value.h"

namespace {

// Keeps what a script sets for later pages: the frame names stay here, the anchor points go to
// TheMessageWindow.layout and the rest goes to TheMessageState. The frame and speaker setters also
// release what was made for the old values, and the layout code reads the new ones when it next
// builds. The font sizes are all derived from GetTextFontSizeBase, so they follow UiScale.
struct FrameNames {
  std::string sprite;
  std::string background;
};

// The names are constructed on the first call, so they do not depend on static initialisation
// order. The accessors below hand out references to these strings, whose contents change with the
// next SetMessageFrame.
FrameNames& Frame() {
  static FrameNames names;
  return names;
}

// Copies `text` into a zero-terminated field of `size` bytes, cut on a character boundary.
void CopyIntoField(char* field, size_t size, std::string_view text) {
  // One byte is held back for the terminating zero, so `size` must be at least 1.
  const std::string_view kept = CutOnCharacterBoundary(text, size - 1);
  kept.copy(field, kept.size());
  field[kept.size()] = '\0';
}

// The result may point into `word`, so the caller must keep `word` alive for as long as it uses
// the view.
std::string_view SpeakerNameFor(std::string_view name, std::string& word) {
  if (name == "*") return {};
  if (name.empty() || name.front() != '#') return name;
  size_t at = 1;
  word = GetGlobalWord(ReadGlobalWordNumber(name, at));
  return word;
}

// The height asked for, held within what the screen can show: a script's scale may be any number,
// and a font taller than the back buffer shows no whole character. What is no number keeps the
// default height (0).
int32_t MessageFontHeight(double height) {
  const double limit =
      std::max(576.0, static_cast<double>(LetterboxRect.bottom - LetterboxRect.top));
  // NaN would pass through std::clamp unchanged, so it has to be caught before the conversion to
  // an integer.
  if (std::isnan(height)) return 0;
  return script_value_t::from_double(std::clamp(height, -limit, limit)).to_int();
}

}  // namespace

void SetSpeakerName(const char* name) {
  MessageState& m = TheMessageState;
  std::string word;
  const std::string_view speaker = SpeakerNameFor(name != nullptr ? name : "", word);
  CopyIntoField(m.speakerName.data(), m.speakerName.size(), speaker);
  m.lineCount = -1;
  ClearMessageTarget();
  ReleaseFacePicture();
}

void SetMessageFont(double scale, bool bold, bool italic, bool underline, bool strikeout,
                    const char* face, int32_t r, int32_t g, int32_t b) {
  MessageState& m = TheMessageState;
  // With UiScale 20 the base is 22, so a scale of 1.5 asks for height 33.
  LOGFONTA font = MessageFontTemplate(MessageFontHeight(GetTextFontSizeBase() * scale));
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = italic ? 1 : 0;
  font.lfUnderline = underline ? 1 : 0;
  font.lfStrikeOut = strikeout ? 1 : 0;
  // The face is cut to the field, whole characters only.
  if (face != nullptr && face[0] != '\0')
    CopyIntoField(font.lfFaceName, sizeof font.lfFaceName, face);
  m.fontSpec = font;
  // Each component keeps only its low byte and cannot spill into its neighbour: 255, 128, 0 gives
  // 0xFFFF8000, and 256 counts as 0.
  m.textColor = 0xFF000000u | (static_cast<uint32_t>(r) & 0xFF) << 16 |
                (static_cast<uint32_t>(g) & 0xFF) << 8 | (static_cast<uint32_t>(b) & 0xFF);
}

void SetMessageFrame(const char* windowSprite, const char* background) {
  Frame().sprite = windowSprite != nullptr ? windowSprite : "";
  Frame().background = background != nullptr ? background : "";
  ReleaseMessageWindow();
  ReleaseFacePicture();
  MessageWindowLayout& layout = TheMessageWindow.layout;
  // Both at -1 mean no anchor, and EnsureWindowBackgroundPlane then sets the picture at the bottom
  // left of the letterbox.
  layout.backX = layout.backY = -1;
  layout.cursorX = layout.cursorY = 0;
  layout.nameX = layout.nameY = 0;
  // LayoutMessageWindow takes a `textY` of 0 as a layout not made yet, so this reset brings back
  // the defaults and the new sprite's anchor points.
  layout.textX = layout.textY = 0;
}

const std::string& MessageFrameSprite() { return Frame().sprite; }

const std::string& MessageFrameBackground() { return Frame().background; }

D3DFont* GetMessageFont() {
  MessageState& m = TheMessageState;
  // Made even when a `_font` style is in use, because the name plate is laid out with it. A failed
  // creation leaves null and is tried again on the next call, so the result can be null.
  if (m.defaultFont == nullptr &&
      D3D_CreateFont(&m.defaultFont, MessageFontTemplate(GetTextFontSizeBase()),
                     kMessageGlyphTextureSize, 0) < 0)
    m.defaultFont = nullptr;
  D3DFont* style = GetStyleFont(m.fontSpec);
  return style != nullptr ? style : m.defaultFont;
}

void SetTextDrawTime(double seconds) { TheMessageState.charDelayOverride = seconds; }

void SetTextDrawPoint(int32_t x, int32_t y) {
  constexpr int32_t kUnsetBelow = -10000;
  // Each coordinate is tested by itself, so one can be unset while the other holds; -10000 itself
  // still counts as a position.
  TheMessageState.textDrawPoint = {x < kUnsetBelow ? kTextDrawPointUnset : x,
                                   y < kUnsetBelow ? kTextDrawPointUnset : y};
}

void SetTextColumns(int32_t columns) {
  TheMessageState.textColumns = columns > 0 ? columns : kDefaultTextColumns;
}

int32_t GetTextColumns() {
  return IsBacklogOpen() ? kDefaultTextColumns : TheMessageState.textColumns;
}

int32_t GetTextFontSizeBase() { return static_cast<int32_t>(UiScale * 1.1); }

int32_t GetTextHeightBase() { return static_cast<int32_t>(1.4 * GetTextFontSizeBase()); }

int32_t GetTextFontSize() {
  const int32_t height = TheMessageState.fontSpec.lfHeight;
  return height > 0 ? height : GetTextFontSizeBase();
}

// Keeps the default font's gap between lines whatever the size: with base 22 and advance 30, a
// font of height 33 advances 41.
int32_t GetTextHeight() { return GetTextFontSize() + GetTextHeightBase() - GetTextFontSizeBase(); }

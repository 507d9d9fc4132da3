// One line of message text: its width in columns, the markup (line-end escapes, colour spans, ruby
// groups, global words), Japanese line breaking with hanging closing punctuation, and the glyphs
// placed, queued for the reveal or drawn together at the line's end.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "media/fonts/d3d_font.h"
#include "scenario/backlog.h"
#include "scenario/global_words.h"
#include "scenario/message_layout.h"
#include "scenario/message_metrics.h"
#include "scenario/message_page_reveal.h"
#include "scenario/no_break_tables.h"
#include "scenario/pictures.h"
#include "scenario/ruby_font.h"

namespace {

constexpr int32_t kBacklogColumns = 30;
constexpr int32_t kFacePictureColumns = 6;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

uint32_t HexValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
  return static_cast<uint32_t>((c | 0x20) - 'a' + 10);
}

// The bytes up to the first `stop` character, stepping by character; npos when none.
size_t FindCharacter(std::string_view text, char stop) {
  for (size_t at = 0; at < text.size(); at += CharacterBytes(text.substr(at)))
    if (text[at] == stop) return at;
  return std::string_view::npos;
}

// A single-byte character the font cannot show: control codes and half-width katakana.
bool IsUnshowable(std::string_view character) {
  if (character.size() != 1) return false;
  const auto byte = static_cast<unsigned char>(character[0]);
  return byte < 0x20 || byte > 0x7E;
}

class LineLayout {
 public:
  LineLayout(int32_t x0, int32_t y0, std::string_view text, std::string& line, uint32_t baseColor,
             bool escapes, GlyphDrawRoutine draw, D3DFont* font, bool delayed)
      : x0_(x0),
        y0_(y0),
        text_(text),
        line_(line),
        baseColor_(baseColor),
        colour_(baseColor),
        escapes_(escapes),
        draw_(draw),
        font_(font),
        delayed_(delayed && GetCharDelay() > 0.0),
        metrics_(CurrentMessageMetrics()),
        cell_(font->cellWidth != 0 ? static_cast<int32_t>(font->cellWidth) : metrics_.cellSize),
        limit_(2 * Columns()),
        len_(static_cast<int32_t>(line.size())) {}

  // Lays the line out; the bytes taken from the text.
  size_t Run() {
    SetTextCursor(font_, x0_, y0_, line_);
    while (Step()) {
    }
    if (!delayed_) draw_(x0_, y0_, font_, baseColor_, line_.c_str());
    return at_;
  }
  bool shown() const { return shown_; }

 private:
  // D: the line's width in full-width columns, the face picture's columns taken off.
  int32_t Columns() const {
    const int32_t columns = IsBacklogOpen() ? kBacklogColumns : TheMessageState.textColumns;
    int64_t width = int64_t{columns} + 2;
    if (cell_ != metrics_.cellSize) width = width * metrics_.cellSize / cell_;
    if (FacePlane() != nullptr && !IsBacklogOpen()) width -= kFacePictureColumns;
    // A script may ask for any number of columns; the line buffer is full long before this many.
    return static_cast<int32_t>(std::min<int64_t>(width, kMessageLineLimit));
  }

  std::string_view Rest() const { return text_.substr(at_); }

  // A line always takes its first character, ruby group or word, however narrow it is: a line
  // that took nothing would be laid out again forever.
  bool Full(int32_t reach) const { return placed_ && len_ >= reach; }

  // One character or markup group; false when the line ends.
  bool Step() {
    const std::string_view rest = Rest();
    if (!rest.empty() && Full(limit_)) return false;
    if (escapes_ && EndsAtEscape(rest)) return false;
    if (rest.empty() || rest[0] == '\0') {
      at_ += 1;
      return false;
    }
    if (rest[0] == '[') return ColourSpan(rest);
    if (rest[0] == '{') return RubyGroup(rest);
    if (rest[0] == '#') return GlobalWord(rest);
    return Character(rest);
  }

  // "\r\n", "\r" and "\n" written out, CR LF, or a lone CR or LF.
  bool EndsAtEscape(std::string_view rest) {
    for (const std::string_view end : {"\\r\\n", "\\r", "\\n", "\r\n", "\r", "\n"}) {
      if (rest.substr(0, end.size()) == end) {
        at_ += end.size();
        return true;
      }
    }
    return false;
  }

  // An ordinary character: breaks before it at the line's end unless it is a closing character
  // that may hang (the next one is not closing too).
  bool Character(std::string_view rest) {
    const std::string_view c = FirstCharacter(rest);
    if (Full(limit_ - 2) &&
        !(IsClosingCharacter(c) && !IsClosingCharacter(FirstCharacter(rest.substr(c.size()))))) {
      return false;
    }
    if (!Fits(c.size())) return false;
    Place(c);
    at_ += c.size();
    return true;
  }

  // "[" colour "]": not shown and not counted in the width; sets the colour of the glyphs after
  // it. An unclosed span takes the rest of the text.
  bool ColourSpan(std::string_view rest) {
    if (Full(limit_ - 2)) return false;
    const size_t close = FindCharacter(rest, ']');
    const std::string_view content =
        rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    std::string span = "[";
    uint32_t value = 0;
    for (size_t i = 0; i < content.size() && IsHexDigit(content[i]); ++i) {
      value = value * 16 + HexValue(content[i]);
      span += content[i];
    }
    span += ']';
    colour_ = SpanColour(value);
    // The span is written as the font reads it, so that a line drawn whole shows what its glyphs
    // queued one by one show.
    if (Fits(span.size())) {
      line_ += span;
      hidden_ += static_cast<int32_t>(span.size());
    }
    at_ += close == std::string_view::npos ? rest.size() : close + 1;
    return true;
  }

  // Value 0 (an empty span too) is the base colour: the font draws it so, and a glyph queued in
  // full ARGB 0 would be invisible. Values below 0xFF000000 keep the base colour's alpha.
  uint32_t SpanColour(uint32_t value) const {
    if (value == 0) return baseColor_;
    if (value >= 0xFF000000u) return value;
    return (value & 0x00FFFFFFu) | (baseColor_ & 0xFF000000u);
  }

  // "{" base "/" ruby "}": the base placed as ordinary characters, the ruby over it in the ruby
  // font. The group moves whole to the next line when its base does not fit. A group without "/"
  // shows nothing; an unclosed group takes the rest of the text.
  bool RubyGroup(std::string_view rest) {
    const std::string_view group = rest.substr(1);
    const size_t close = FindCharacter(group, '}');
    if (close == std::string_view::npos) {
      at_ += rest.size();
      return true;
    }
    const std::string_view inside = group.substr(0, close);
    const size_t slash = FindCharacter(inside, '/');
    if (slash == std::string_view::npos) {
      at_ += close + 2;
      return true;
    }
    const std::string_view base = inside.substr(0, slash);
    const std::string_view ruby = inside.substr(slash + 1);
    if (Full(limit_ - 2 - static_cast<int32_t>(base.size()) + 1)) return false;
    const int32_t lineX = (static_cast<int32_t>(line_.size()) - hidden_) * cell_ / 2;
    PlaceAll(base);
    if (Settings.MsgUseRuby != 0 && !ruby.empty()) PlaceRuby(base, ruby, lineX);
    at_ += close + 2;
    return true;
  }

  // Each ruby character centred over its share of the base, or, when the ruby is wider than the
  // base, the ruby centred over the base at its own spacing.
  void PlaceRuby(std::string_view base, std::string_view ruby, int32_t lineX) {
    D3DFont* rubyFont = RubyFont();
    if (rubyFont == nullptr) return;
    const int32_t r = metrics_.rubySize;
    const auto n = static_cast<int32_t>(ruby.size());
    const int32_t baseWidth = static_cast<int32_t>(base.size()) * cell_ / 2;
    const int32_t rubyWidth = r * n / 2;
    const int32_t y = y0_ + metrics_.Inset() - r;
    for (int32_t k = 0; k < n;) {
      const std::string_view c = FirstCharacter(ruby.substr(static_cast<size_t>(k)));
      const int32_t x = rubyWidth > baseWidth
                            ? x0_ + lineX + baseWidth / 2 - rubyWidth / 2 + r * k / 2
                            : x0_ + lineX + baseWidth * (k + 1) / n - r / 2;
      const std::string glyph = Drawn(c);
      if (delayed_)
        QueueGlyph(rubyFont, draw_, x, y, colour_, glyph, false);
      else
        draw_(x, y, rubyFont, colour_, glyph.c_str());
      k += static_cast<int32_t>(c.size());
    }
  }

  // "#" and one character: that global word, placed as ordinary characters, or moved whole to the
  // next line when it does not fit. A "#" that ends the text shows nothing.
  bool GlobalWord(std::string_view rest) {
    const std::string_view digit = FirstCharacter(rest.substr(1));
    if (digit.empty() || digit[0] == '\0') {
      at_ += 1;
      return true;
    }
    const std::string word = GetGlobalWord(static_cast<unsigned char>(digit[0]) - '0');
    if (!word.empty() && Full(limit_ - 2 - static_cast<int32_t>(word.size()))) return false;
    PlaceAll(word);
    at_ += 1 + digit.size();
    return true;
  }

  void PlaceAll(std::string_view characters) {
    for (std::string_view c; !characters.empty(); characters.remove_prefix(c.size())) {
      c = FirstCharacter(characters);
      if (Fits(c.size())) Place(c);
    }
  }

  bool Fits(size_t bytes) const { return line_.size() + bytes <= kMessageLineLimit; }

  // The character at its column: queued for the reveal, or only the cursor moved when the line
  // is drawn whole. A character the font cannot show becomes a space.
  void Place(std::string_view c) {
    if (IsUnshowable(c)) {
      shown_ = false;
      c = " ";
    }
    const int32_t x = x0_ + cell_ * (static_cast<int32_t>(line_.size()) - hidden_) / 2;
    const std::string glyph = Drawn(c);
    if (delayed_)
      QueueGlyph(font_, draw_, x, y0_, colour_, glyph, true);
    else
      SetTextCursor(font_, x, y0_, c);
    line_ += glyph;
    hidden_ += static_cast<int32_t>(glyph.size() - c.size());
    len_ += static_cast<int32_t>(c.size());
    placed_ = true;
  }

  // The font takes a backslash as an escape: a shown backslash is written twice.
  static std::string Drawn(std::string_view c) { return c == "\\" ? "\\\\" : std::string(c); }

  const int32_t x0_, y0_;
  const std::string_view text_;
  std::string& line_;
  const uint32_t baseColor_;
  uint32_t colour_;
  const bool escapes_;
  const GlyphDrawRoutine draw_;
  D3DFont* const font_;
  const bool delayed_;
  const MessageMetrics metrics_;
  const int32_t cell_;
  const int32_t limit_;
  int32_t len_;
  int32_t hidden_ = 0;  // bytes of the line buffer that take no column
  size_t at_ = 0;
  bool placed_ = false;
  bool shown_ = true;
};

}  // namespace

bool LayoutMessageLine(int32_t x0, int32_t y0, std::string_view text, size_t& consumed,
                       std::string& line, uint32_t baseColor, bool escapes, GlyphDrawRoutine draw,
                       D3DFont* font, bool delayed) {
  // Without a font nothing can be placed: the text is taken whole, so that callers move on.
  if (font == nullptr) {
    consumed += text.size() + 1;
    return true;
  }
  LineLayout layout(x0, y0, text, line, baseColor, escapes, draw, font, delayed);
  consumed += layout.Run();
  return layout.shown();
}

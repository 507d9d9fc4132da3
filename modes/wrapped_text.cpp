/*
 * Breaks a text into lines that fit a box and draws them. A single walk goes through the text one
 * character at a time, takes a whole colour tag as one step, hands its steps to the line meter in
 * text order and asks how wide the line has become. A line ends at a line break or where a step
 * passes the right edge, and the cut may shift to keep the bracket and punctuation rules.
 * Position, line start and colours live in the walk, so one walk serves one text.
 */
#include "modes/wrapped_text.h"

#include <charconv>
#include <optional>

#include "media/fonts/d3d_font.h"
#include "modes/dialog_text.h"
#include "scenario/no_break_tables.h"

namespace orvane::usual {
namespace {

// The colour a tag's text names: hexadecimal digits made opaque, the default colour for "[]",
// nothing when the text is no number.
std::optional<D3DCOLOR> tag_colour(std::string_view inside) {
  if (inside.empty()) return kOpaqueBlack;
  uint32_t value = 0;
  const auto [end, error] =
      std::from_chars(inside.data(), inside.data() + inside.size(), value, 16);
  // More digits than 32 bits can hold also end here. The walk then keeps its colour but still
  // steps over the tag as a whole.
  if (error != std::errc{}) return std::nullopt;
  return value | 0xff000000u;
}

class wrap_walk_t {
 public:
  wrap_walk_t(std::string_view text, wrap_box_t box, line_meter_t& meter)
      : text_(text), box_(box), meter_(meter), y_(box.top) {}

  std::vector<wrapped_line_t> run() {
    while (at_ < text_.size() && !full_) step();
    // Puts out what follows the last break, so a text that ends in a line break gets an empty last
    // line. Once the box is full this adds nothing.
    output(text_.size());
    return std::move(lines_);
  }

 private:
  void step() {
    const size_t bytes = CharacterBytes(text_.substr(at_));
    if (bytes == 1 && take_break()) return;
    size_t end = at_ + bytes;
    std::optional<D3DCOLOR> colour;
    if (bytes == 1 && text_[at_] == '[') {
      const size_t tag_end = colour_tag_end(text_, at_);
      if (tag_end != std::string_view::npos) {
        // tag_end lies one past the closing bracket: for "[ff0000]" at 0 it is 8, and the 6
        // characters from 1 are the digits.
        colour = tag_colour(text_.substr(at_ + 1, tag_end - at_ - 2));
        end = tag_end;
      }
    }
    place(end);
    // Set after place: a line broken just before this tag starts in the old colour, and the tag
    // follows in its text.
    if (colour) current_colour_ = *colour;
    previous_ = at_;
    at_ = end;
  }

  // A line break at the walk's position ends the line; false when there is none.
  bool take_break() {
    size_t after = at_ + 1;
    if (text_[at_] == '\r') {
      if (after < text_.size() && text_[after] == '\n') ++after;
    } else if (text_[at_] == '\\' && after < text_.size() && text_[after] == 'n') {
      ++after;
    } else if (text_[at_] != '\n') {
      return false;
    }
    output(at_);
    start_line(after);
    at_ = after;
    return true;
  }

  // Measures the line with the step [at_, end) and breaks it when the step passes the right edge.
  void place(size_t end) {
    meter_.add(at_, end);
    // A line's first step is kept however narrow the box is; cutting before it would put out an
    // empty line.
    if (line_start_ >= at_) return;
    const text_extent_t extent = meter_.line_extent(line_start_);
    if (extent.height != 0) line_height_ = extent.height;
    if (extent.width <= box_.right - box_.left) return;
    // Closing punctuation hangs over the right edge, and a later step that is not such a character
    // breaks the line.
    if (IsClosingCharacter(FirstCharacter(text_.substr(at_)))) return;
    size_t cut = at_;
    // Takes an opening bracket along to the next line, unless it is the line's first step. The
    // test against at_ shuts out the npos that start_line leaves.
    if (previous_ > line_start_ && previous_ < at_ &&
        IsOpeningCharacter(FirstCharacter(text_.substr(previous_))))
      cut = previous_;
    output(cut);
    line_start_ = cut;
  }

  void start_line(size_t start) {
    line_start_ = start;
    previous_ = std::string_view::npos;
  }

  void output(size_t end) {
    // With top 0, bottom 40 and height 16, lines go to 0 and 16; a third would end at 48, so the
    // walk stops. The sum is 64-bit because bottom may be the largest int32_t.
    full_ = full_ || int64_t{y_} + line_height_ > box_.bottom;
    if (full_) return;
    std::string line;
    if (line_colour_ != kOpaqueBlack) line = colour_tag(line_colour_);
    line.append(text_.substr(line_start_, end - line_start_));
    lines_.push_back({std::move(line), y_});
    // The line just stored used the colour at its own start; the next one takes the colour reached
    // by now.
    line_colour_ = current_colour_;
    y_ += line_height_;
  }

  std::string_view text_;
  wrap_box_t box_;
  line_meter_t& meter_;
  size_t at_ = 0;
  size_t line_start_ = 0;
  size_t previous_ = std::string_view::npos;
  D3DCOLOR current_colour_ = kOpaqueBlack;
  D3DCOLOR line_colour_ = kOpaqueBlack;
  int32_t y_;
  int32_t line_height_ = 0;
  bool full_ = false;  // a line passed the box's bottom
  std::vector<wrapped_line_t> lines_;
};

}  // namespace

std::vector<wrapped_line_t> wrap_text(std::string_view text, wrap_box_t box, line_meter_t& meter) {
  text = text.substr(0, text.find('\0'));  // the font reads no further
  if (text.empty()) return {};
  return wrap_walk_t(text, box, meter).run();
}

std::vector<wrapped_line_t> wrap_text(std::string_view text, wrap_box_t box, const D3DFont& font) {
  const measure_fn measure = [&font](const char* part) {
    text_extent_t extent;
    font.GetTextExtent(part, &extent.width, &extent.height);
    return extent;
  };
  if (step_sum_meter_t::measures_alone(text)) {
    step_sum_meter_t meter(text, measure);
    return wrap_text(text, box, meter);
  }
  prefix_meter_t meter(text, measure);
  return wrap_text(text, box, meter);
}

void draw_wrapped_text(std::string_view text, D3DFont& font, wrap_box_t box) {
  // A line that starts in black carries no tag, so it depends on this colour.
  font.colour = kOpaqueBlack;
  for (const wrapped_line_t& line : wrap_text(text, box, font))
    font.Draw(line.text.c_str(), box.left, line.y, true);
}

}  // namespace orvane::usual

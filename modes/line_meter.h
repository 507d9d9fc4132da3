// How wide the current line of a wrapped text is, as the glyph font measures it. The wrapping walk
// hands a meter each step (a character or a colour tag) and asks for the extent of the line so far.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace orvane::usual {

struct text_extent_t {
  int32_t width = 0;
  int32_t height = 0;
};

// The end (just past the "]") of the colour tag whose "[" stands at `open`, found character by
// character so that a trail byte is never taken for the bracket; npos when no "]" follows.
size_t colour_tag_end(std::string_view text, size_t open);

// The font's extent of a zero-terminated text (markup skipped).
using measure_fn = std::function<text_extent_t(const char*)>;

class line_meter_t {
 public:
  virtual ~line_meter_t() = default;
  // The next step of the text, [start, end).
  virtual void add(size_t start, size_t end) = 0;
  // The extent of the text from `line_start` to the end of the last step added.
  virtual text_extent_t line_extent(size_t line_start) = 0;
};

// Measures the whole line again for every step: right for any text, quadratic in the line.
class prefix_meter_t final : public line_meter_t {
 public:
  prefix_meter_t(std::string_view text, measure_fn measure);
  void add(size_t start, size_t end) override;
  text_extent_t line_extent(size_t line_start) override;

 private:
  std::string_view text_;
  measure_fn measure_;
  size_t end_ = 0;
  std::string line_;
};

// Measures each step once and adds the widths up. A step is measured twice over ("xx"), which
// gives twice its width exactly even where the font's width is a half pixel, so that the sum
// truncates as the font truncates a whole line.
class step_sum_meter_t final : public line_meter_t {
 public:
  step_sum_meter_t(std::string_view text, measure_fn measure);
  void add(size_t start, size_t end) override;
  text_extent_t line_extent(size_t line_start) override;

  // Whether every step of the text measures the same alone as within its line: no backslash
  // escape, no icon span, and colour tags of letters and digits only.
  static bool measures_alone(std::string_view text);

 private:
  struct step_t {
    size_t start;
    int32_t double_width;
    int32_t height;
  };
  std::string_view text_;
  measure_fn measure_;
  std::deque<step_t> line_;
  int64_t double_width_ = 0;
  std::string twice_;
};

}  // namespace orvane::usual

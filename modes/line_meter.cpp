/*
 * Measures the current line of a text being wrapped, in two interchangeable ways. One meter
 * remeasures the line from its start to the last step; the other queues the steps with their
 * doubled widths, keeps a running sum and drops steps as the line start moves on. Steps must be
 * added in text order, and for the second meter the line start must not move back, since dropped
 * steps are gone. Both only view the text, which has to outlive them.
 */
#include "modes/line_meter.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "scenario/no_break_tables.h"

namespace orvane::usual {

size_t colour_tag_end(std::string_view text, size_t open) {
  for (size_t at = open + 1; at < text.size(); at += CharacterBytes(text.substr(at))) {
    if (text[at] == ']') return at + 1;
  }
  return std::string_view::npos;
}

prefix_meter_t::prefix_meter_t(std::string_view text, measure_fn measure)
    : text_(text), measure_(std::move(measure)) {}

// Only the end matters, because line_extent cuts the line out of the text itself.
void prefix_meter_t::add(size_t, size_t end) { end_ = end; }

text_extent_t prefix_meter_t::line_extent(size_t line_start) {
  // The copy supplies the terminating zero that the measuring function needs and a view lacks.
  line_.assign(text_.substr(line_start, end_ - line_start));
  return measure_(line_.c_str());
}

step_sum_meter_t::step_sum_meter_t(std::string_view text, measure_fn measure)
    : text_(text), measure_(std::move(measure)) {}

void step_sum_meter_t::add(size_t start, size_t end) {
  const std::string_view step = text_.substr(start, end - start);
  // With characters 7.5 wide, each pair measures 15; three of them sum to 45, and half of that
  // truncates to 22, as 22.5 does. Adding three truncated 7s would give 21.
  twice_.assign(step);
  twice_.append(step);
  const text_extent_t extent = measure_(twice_.c_str());
  line_.push_back({start, extent.width, extent.height});
  double_width_ += extent.width;
}

text_extent_t step_sum_meter_t::line_extent(size_t line_start) {
  while (!line_.empty() && line_.front().start < line_start) {
    double_width_ -= line_.front().double_width;
    line_.pop_front();
  }
  int32_t height = 0;
  // Taken anew each time, since the tallest step may just have been dropped.
  for (const step_t& step : line_) height = std::max(height, step.height);
  return {static_cast<int32_t>(double_width_ / 2), height};
}

namespace {

// Looks between the brackets only, so the tag must hold both, as colour_tag_end ensures; "[]"
// passes.
bool is_plain_tag(std::string_view tag) {
  return std::all_of(tag.begin() + 1, tag.end() - 1,
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

bool step_sum_meter_t::measures_alone(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const size_t bytes = CharacterBytes(text.substr(at));
    const char c = text[at];
    // The line break "\n" is the one escape let through; a lone backslash at the end of the text
    // is refused. The byte count keeps the first byte of a longer character from being taken for
    // markup.
    if (bytes == 1 && c == '\\' && (at + 1 >= text.size() || text[at + 1] != 'n')) return false;
    if (bytes == 1 && c == '{') return false;
    if (bytes == 1 && c == '[') {
      const size_t end = colour_tag_end(text, at);
      if (end == std::string_view::npos || !is_plain_tag(text.substr(at, end - at))) return false;
      at = end;
      continue;
    }
    at += bytes;
  }
  return true;
}

}  // namespace orvane::usual

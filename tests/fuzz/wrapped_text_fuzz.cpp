// Fuzzes dialog text wrapping over any bytes at any box width (the first byte): the walk stays in
// the text, every line lies inside it but for the colour tag carried in front, and where each step
// measures alone, measuring each step once breaks exactly where measuring every prefix does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "modes/wrapped_text.h"
#include "tests/modes/measuring_font.h"

namespace {

using namespace orvane::usual;

bool SameLines(const std::vector<wrapped_line_t>& a, const std::vector<wrapped_line_t>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].text != b[i].text || a[i].y != b[i].y) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const modes_test::measuring_font_t font(21);
  const measure_fn measure = [](const char* part) {
    text_extent_t extent;
    font.GetTextExtent(part, &extent.width, &extent.height);
    return extent;
  };
  const int32_t width = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string_view text = bytes.substr(0, bytes.find('\0'));

  prefix_meter_t prefixes(text, measure);
  const std::vector<wrapped_line_t> lines = wrap_text(text, {0, 0, width}, prefixes);
  size_t total = 0;
  for (const wrapped_line_t& line : lines) total += line.text.size();
  if (total > text.size() + lines.size() * 8) std::abort();

  if (step_sum_meter_t::measures_alone(text)) {
    step_sum_meter_t steps(text, measure);
    if (!SameLines(wrap_text(text, {0, 0, width}, steps), lines)) std::abort();
  }
  return 0;
}

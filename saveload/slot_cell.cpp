#include "saveload/slot_cell.h"

#include <cstdio>
#include <vector>

#include "platform/fs/file_time.h"
#include "platform/text/cp932.h"

std::string cut_to_width(std::string text, float width, const text_width_t& measure) {
  std::vector<size_t> ends;  // where each character ends
  for (size_t at = 0; at < text.size();) {
    const bool double_byte =
        IsDBCSLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size();
    at += double_byte ? 2 : 1;
    ends.push_back(at);
  }
  while (!ends.empty() && static_cast<float>(measure(text)) > width) {
    ends.pop_back();
    text.resize(ends.empty() ? 0 : ends.back());
  }
  return text;
}

std::string slot_date_text(uint64_t file_time) {
  platform::LocalTime local;
  if (!platform::FileTimeToLocalTime(file_time, &local)) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", local.year, local.month,
                local.day, local.hour, local.minute, local.second);
  return text;
}

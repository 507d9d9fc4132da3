// Fuzzes the staff roll reader and its layout: any bytes give whole records with texts inside
// their fields, and laying them out gives times that are numbers (never NaN), whatever the
// heights, starts and durations say.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/log.h"
#include "scenario/staff_roll_layout.h"
#include "scenario/staff_roll_records.h"

namespace {

StaffRollScreen FuzzScreen() {
  StaffRollScreen screen;
  screen.musicStart = 1234;
  screen.lineHeights = {60, 48, 0, 20, 16};  // a font of no height, as a failed one may be
  screen.textWidth = [](int32_t font, const std::string& text) -> std::optional<int32_t> {
    if (font == 4) return std::nullopt;
    return static_cast<int32_t>(text.size()) * 8;
  };
  screen.loadPicture = [](const std::string& name) {
    StaffPictureImage image;
    image.loaded = !name.empty() && name[0] != 'x';
    image.width = static_cast<uint32_t>(name.size());
    image.height = 16;
    return image;
  };
  return screen;
}

void CheckTimes(double start, double end) {
  if (std::isnan(start) || std::isnan(end)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  const std::optional<std::vector<StaffRecord>> records = ReadStaffRecords(data, size);
  if (!records) return 0;
  if (records->size() * kStaffRecordSize != size) std::abort();
  for (const StaffRecord& record : *records) {
    if (record.text.size() > kStaffTextSize) std::abort();
  }
  const StaffRollLayout layout = LayOutStaffRoll(*records, FuzzScreen());
  if (std::isnan(layout.endTime)) std::abort();
  for (const StaffText& text : layout.texts) CheckTimes(text.start, text.end);
  for (const StaffPicture& picture : layout.pictures) {
    CheckTimes(picture.start, picture.end);
    if (std::isnan(static_cast<double>(StaffPictureAlpha(picture, picture.start)))) std::abort();
  }
  return 0;
}

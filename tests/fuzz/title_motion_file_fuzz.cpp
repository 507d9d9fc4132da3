// Fuzzes the reader of the title's motion files: any bytes give at most one record per whole 48
// bytes, each with a curve the title's table has, and evaluating that curve is safe.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "scenario/title_curves.h"
#include "scenario/title_item_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<TitleMotionRecord> records = ReadTitleMotionRecords(data, size, "fuzz");
  if (records.size() > size / kTitleMotionRecordSize) std::abort();
  for (const TitleMotionRecord& record : records) {
    if (!IsTitleCurveIndex(record.curve)) std::abort();
    TitleCurve(record.curve)(record.clock);
  }
  return 0;
}

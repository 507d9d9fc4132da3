// Fuzzes the title's item files as the title makes its items of them: a layout file and a motion
// file, read, then walked cell by cell into items. Any numbers give at most a screen's worth of
// items a record, each on a rectangle no scaling can overflow.
// Input: one byte n, then n layout records of 252 bytes (fewer when the input ends), then the motion
// file; a second byte picks the current page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/canvas.h"
#include "core/log.h"
#include "scenario/title_data.h"
#include "scenario/title_item_files.h"
#include "scenario/title_menu.h"

namespace {

// A cell is held within 2^24 of the origin; scaled by 2 its width reaches 2^26.
constexpr LONG kFarthest = 3 * (LONG{1} << 25) + 2048;

void CheckRect(const RECT& r) {
  for (const LONG v : {r.left, r.top, r.right, r.bottom})
    if (v > kFarthest || v < -kFarthest) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  if (size < 2) return 0;
  const size_t wanted = size_t{data[0]} * kTitleLayoutRecordSize;
  const int32_t page = static_cast<int8_t>(data[1]);
  data += 2;
  size -= 2;
  const size_t layoutSize = wanted < size ? wanted : size;
  std::vector<TitleLayoutRecord> layout = ReadTitleLayoutRecords(data, layoutSize, "fuzz");
  const std::vector<TitleMotionRecord> motions =
      ReadTitleMotionRecords(data + layoutSize, size - layoutSize, "fuzz");
  // No device here: pictures are left out (their names are checked where they are loaded).
  for (TitleLayoutRecord& record : layout) record.pictures = {"*", "*", "*"};

  CanvasScale = 2.0;
  LetterboxRect = RECT{100, 50, 2148, 1202};
  TheTitleData = TitleData{};
  TheTitleData.names.assign(64, "entry");
  TheTitleData.names[7] = "*placeholder";
  TheTitleData.flags.assign(64, 0);
  for (size_t i = 0; i < TheTitleData.flags.size(); i += 3) TheTitleData.flags[i] = 1;
  TheTitleData.currentEntry = 0;
  TheTitleData.currentPages = {page};
  TheTitleData.pageCounts = {4};

  TitleMenu menu;
  if (!AddTitleItems(menu, layout, motions)) std::abort();  // nothing to load, nothing to fail
  if (menu.items.size() > layout.size() * size_t{kMostTitleCells}) std::abort();
  for (const auto& item : menu.items) {
    CheckRect(item->screen);
    for (const RECT& source : item->source) CheckRect(source);
  }
  AdvanceTitleMotions(menu, 0.25);
  UpdateHover(menu, POINT{400, 300});
  PickItem(menu, POINT{400, 300});
  return 0;
}

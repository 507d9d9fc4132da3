// The title data block: its three data files, read at start-up, and the page bookkeeping of the
// entry the title script addresses.
#include "scenario/title_data.h"

#include <cstring>

#include "core/log.h"
#include "core/path_table.h"
#include "core/whole_file.h"
#include "scenario/title_flags.h"

// Holds the title's names, balloons, page lists and flags in one global block that the functions
// here fill and address. LoadTitleData reads the names first, because the page lists take their
// length from them and the flag file is matched against them last. The page functions then act on
// whichever entry SetTitleMode chose: the setters lengthen the lists when needed, while the getter
// and the step leave an entry beyond them alone.
TitleData TheTitleData;

namespace {

constexpr size_t kRecordSize = 64;
constexpr int32_t kGallerySave = 999;
// The page lists grow on request only this far: an entry number beyond it is a script's mistake.
constexpr int32_t kMostPageEntries = 1 << 16;

// Takes its return type from the reader. An unreadable file and one the reader finds too short
// both come back as nullopt, so callers cannot tell them apart. The reader has to copy what it
// keeps, as the file block is released on return.
template <typename Reader>
auto ReadDataFile(const char* name, Reader reader) -> decltype(reader(nullptr, 0)) {
  uint32_t size = 0;
  const FileBlock file = ReadWholeFile(0, BuildPath(PathKey::kData, name), &size);
  if (file == nullptr) return std::nullopt;
  return reader(file.get(), size);
}

bool HasCurrentEntry() {
  const TitleData& t = TheTitleData;
  return t.currentEntry >= 0 && static_cast<size_t>(t.currentEntry) < t.pageCounts.size();
}

// Both page lists reach the current entry; false without one.
bool GrowToCurrentEntry() {
  TitleData& t = TheTitleData;
  if (t.currentEntry < 0 || t.currentEntry >= kMostPageEntries) return false;
  const auto needed = static_cast<size_t>(t.currentEntry) + 1;
  // Grows but never shrinks, and marks the new places as unset: entry 5 with three counts makes
  // six, the last three being -1.
  if (t.pageCounts.size() < needed) t.pageCounts.resize(needed, -1);
  if (t.currentPages.size() < needed) t.currentPages.resize(needed, -1);
  return true;
}

}  // namespace

std::optional<std::vector<std::string>> ReadTitleRecords(const uint8_t* data, size_t size) {
  if (size < kRecordSize) return std::nullopt;
  std::vector<std::string> records;
  // A tail shorter than a record is ignored: 200 bytes give three records and leave 8 bytes
  // unread.
  for (size_t at = 0; at + kRecordSize <= size; at += kRecordSize) {
    const char* record = reinterpret_cast<const char*>(data + at);
    // The bound lets a record use all 64 bytes without a terminating zero and still stops at its
    // end.
    records.emplace_back(record, strnlen(record, kRecordSize));
  }
  return records;
}

std::optional<std::vector<int32_t>> ReadTitlePages(const uint8_t* data, size_t size) {
  if (size < 4) return std::nullopt;
  std::vector<int32_t> pages;
  for (size_t at = 0; at + 4 <= size; at += 4) {
    // Put together byte by byte, so neither the alignment of the block nor the host's byte order
    // matters: 01 02 00 00 gives 513.
    const uint32_t word =
        static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
        static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
    pages.push_back(static_cast<int32_t>(word));
  }
  return pages;
}

// A failed step does not end the loading; later steps still run and `ok` remembers the failure.
bool LoadTitleData() {
  TitleData& t = TheTitleData;
  bool ok = true;
  auto names = ReadDataFile("tiName.dat", ReadTitleRecords);
  if (!names) {
    LogPrintf("Title: LoadName error.");
    ok = false;
  }
  t.names = names.value_or(std::vector<std::string>{});
  auto balloons = ReadDataFile("tiBalloon.dat", ReadTitleRecords);
  const char* balloonPath = BuildPath(PathKey::kData, "tiBalloon.dat");
  // Balloons are optional: a missing file passes silently, and only one that exists but yields no
  // records is an error.
  if (!balloons && balloonPath != nullptr && FileExists(nullptr, balloonPath, nullptr)) {
    LogPrintf("Title: LoadBalloon error.");
    ok = false;
  }
  t.balloons = balloons.value_or(std::vector<std::string>{});
  auto pages = ReadDataFile("tiPage.dat", ReadTitlePages);
  if (!pages) {
    LogPrintf("Title: LoadPage error.");
    // Without page data the names go too, which leaves both page lists empty and makes
    // LoadTitleFlags below report failure as well.
    t.names.clear();
    ok = false;
  }
  // Every entry has a page count and a current page, whatever the length of "tiPage.dat".
  t.pageCounts = pages.value_or(std::vector<int32_t>{});
  t.pageCounts.resize(t.names.size(), -1);
  t.currentPages.assign(t.names.size(), -1);
  t.currentEntry = -1;
  if (!LoadTitleFlags(BuildPath(PathKey::kSave, kGallerySave))) {
    LogPrintf("Title: LoadFlag error.");
    ok = false;
  }
  return ok;
}

void ClearTitleData() { TheTitleData = TitleData{}; }

// Stores any value unchecked; the page functions test the range each time they use it.
void SetTitleMode(int32_t index) { TheTitleData.currentEntry = index; }

int32_t GetTitleMode() { return TheTitleData.currentEntry; }

void SetCurrentItemPageMax(int32_t count) {
  if (GrowToCurrentEntry())
    TheTitleData.pageCounts[static_cast<size_t>(TheTitleData.currentEntry)] = count;
}

void SetCurrentItemPage(int32_t page) {
  if (GrowToCurrentEntry())
    TheTitleData.currentPages[static_cast<size_t>(TheTitleData.currentEntry)] = page;
}

int32_t GetTitlePage() {
  const TitleData& t = TheTitleData;
  if (t.currentEntry < 0 || static_cast<size_t>(t.currentEntry) >= t.currentPages.size()) return -1;
  return t.currentPages[static_cast<size_t>(t.currentEntry)];
}

void StepTitlePage(int32_t step) {
  TitleData& t = TheTitleData;
  // The first test keeps a step from creating an entry that has no page count; the second call
  // then brings `currentPages` up to the same entry.
  if (!HasCurrentEntry() || !GrowToCurrentEntry()) return;
  const auto entry = static_cast<size_t>(t.currentEntry);
  const int32_t count = t.pageCounts[entry];
  if (count == -1) return;
  const int64_t page = int64_t{t.currentPages[entry]} + step;  // a script may set any page
  // With 3 pages, stepping on from 3 gives 4 and wraps to 1, and stepping back from 1 gives 0 and
  // wraps to 3.
  t.currentPages[entry] = page > 0 ? (page > count ? 1 : static_cast<int32_t>(page)) : count;
}

// Reading the title menu's layout and motion files record by record.
#include "scenario/title_item_files.h"

#include <cstring>

#include "core/log.h"
#include "scenario/title_curves.h"

namespace {

// Turns the raw bytes of layout and motion blocks into vectors of records. Each reader gives an
// empty list for a null block, logs an odd tail, then steps through the whole records, where
// RecordFields decodes fields at fixed byte offsets and ReadLayout or ReadMotion puts them
// together. Motion records must also pass a check of their curve index. The results hold their own
// copies of the texts, so the block may be freed afterwards.
constexpr size_t kNameField = 32;

// Little-endian fields of one record; every offset lies inside the record by construction.
class RecordFields {
 public:
  explicit RecordFields(const uint8_t* record) : record_(record) {}

  int32_t Int(size_t offset) const {
    uint32_t value = 0;
    // Each byte is widened to unsigned before the shift, since 0x80 or more moved up by 24 would
    // not fit a signed int. Bytes FF FF FF FF come back as -1.
    for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(record_[offset + i]) << (8 * i);
    return static_cast<int32_t>(value);
  }
  float Float(size_t offset) const {
    const auto bits = static_cast<uint32_t>(Int(offset));
    float value = 0;
    // The bits are copied, not converted: bytes 00 00 80 3F form 0x3F800000 and become 1.0.
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // The text up to its zero, or the whole field when it has none.
  std::string Name(size_t offset) const {
    const auto* begin = reinterpret_cast<const char*>(record_ + offset);
    return std::string(begin, strnlen(begin, kNameField));
  }

 private:
  const uint8_t* record_;
};

void LogTail(size_t size, size_t recordSize, const char* fileName) {
  if (size % recordSize != 0)
    LogPrintf("Title: %s: %zu bytes after the last whole record ignored.", fileName,
              size % recordSize);
}

TitleLayoutRecord ReadLayout(const RecordFields& f) {
  TitleLayoutRecord r;
  r.id = f.Int(0);
  for (int32_t s = 0; s < kTitleStateCount; ++s) {
    // Names fill bytes 4 to 99 and source pairs bytes 148 to 171: state 2 has its name at 68 and
    // its x, y at 164 and 168.
    r.pictures[s] = f.Name(4 + kNameField * s);
    r.source[s] = {f.Int(148 + 8 * s), f.Int(152 + 8 * s)};
  }
  r.layer = f.Int(100);
  r.style = f.Int(104);
  r.columns = f.Int(108);
  r.rows = f.Int(112);
  r.mostCells = f.Int(116);
  r.order = f.Int(120);
  r.width = f.Int(124);
  r.height = f.Int(128);
  r.columnStep = f.Int(132);
  r.rowStep = f.Int(136);
  r.x = f.Int(140);
  r.y = f.Int(144);
  r.script = f.Name(172);
  r.label = f.Name(204);
  r.pick = f.Int(236);
  r.rightPick = f.Int(240);
  r.galleryFilter = f.Int(244);
  r.pageFilter = f.Int(248);
  return r;
}

TitleMotionRecord ReadMotion(const RecordFields& f) {
  TitleMotionRecord r;
  r.id = f.Int(0);
  r.stateMask = f.Int(4);
  r.start = f.Float(8);
  r.duration = f.Float(12);
  r.clock = f.Float(16);
  r.kind = f.Int(20);
  r.curve = f.Int(24);
  r.reverse = f.Int(28);
  for (size_t k = 0; k < r.parameters.size(); ++k) r.parameters[k] = f.Float(32 + 4 * k);
  return r;
}

}  // namespace

std::vector<TitleLayoutRecord> ReadTitleLayoutRecords(const uint8_t* data, size_t size,
                                                      const char* fileName) {
  std::vector<TitleLayoutRecord> records;
  if (data == nullptr) return records;
  LogTail(size, kTitleLayoutRecordSize, fileName);
  // The offset never passes size, so the subtraction cannot wrap. With 600 bytes, records start at
  // 0 and 252, and the 96 bytes left at 504 end the loop.
  for (size_t at = 0; size - at >= kTitleLayoutRecordSize; at += kTitleLayoutRecordSize)
    records.push_back(ReadLayout(RecordFields(data + at)));
  return records;
}

std::vector<TitleMotionRecord> ReadTitleMotionRecords(const uint8_t* data, size_t size,
                                                      const char* fileName) {
  std::vector<TitleMotionRecord> records;
  if (data == nullptr) return records;
  LogTail(size, kTitleMotionRecordSize, fileName);
  for (size_t at = 0; size - at >= kTitleMotionRecordSize; at += kTitleMotionRecordSize) {
    TitleMotionRecord record = ReadMotion(RecordFields(data + at));
    // The curve indexes a table of 23: a record outside it would read past the table.
    if (!IsTitleCurveIndex(record.curve)) {
      // The number logged is the place in the file; skipped records leave no gap in the result.
      LogPrintf("Title: %s: motion record %zu has curve %d, outside 0..22; skipped.", fileName,
                at / kTitleMotionRecordSize, record.curve);
      continue;
    }
    records.push_back(record);
  }
  return records;
}

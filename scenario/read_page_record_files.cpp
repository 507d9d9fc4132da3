// Reading and writing the two record files. Their counts are the only framing, so every count is
// checked against the bytes left before anything is taken or allocated for it.
#include "scenario/read_page_record_files.h"

#include <cstring>

#include "core/log.h"

namespace {

// A cursor over bytes it does not own: pointers handed out by Take point into the caller's buffer.
// offset_ never passes size_, so size_ - offset_ cannot wrap, and a read that fails leaves the
// offset where it was.
class RecordReader {
 public:
  RecordReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool AtEnd() const { return offset_ == size_; }

  bool ReadWord(uint32_t* value) {
    if (size_ - offset_ < 4) return false;
    // Lowest byte first: 2C 01 00 00 reads as 300. The top byte is widened to unsigned before its
    // shift, as a value of 0x80 or more would not fit a signed int.
    const uint8_t* p = data_ + offset_;
    *value = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
    offset_ += 4;
    return true;
  }

  bool ReadKey(std::string* key) {
    // The search stops at the end of the data, so a key without its terminator is refused instead
    // of being read past the buffer.
    const void* end = std::memchr(data_ + offset_, 0, size_ - offset_);
    if (end == nullptr) return false;
    const size_t length = static_cast<const uint8_t*>(end) - (data_ + offset_);
    key->assign(reinterpret_cast<const char*>(data_ + offset_), length);
    offset_ += length + 1;
    return true;
  }

  // `count` items of `itemSize` bytes each, when that many are left.
  bool Take(uint32_t count, size_t itemSize, const uint8_t** items) {
    // Dividing avoids a product that could overflow: with 10 bytes left and 4-byte items, 2 pass
    // and 3 are refused. itemSize must not be zero.
    if (count > (size_ - offset_) / itemSize) return false;
    *items = data_ + offset_;
    offset_ += count * itemSize;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

void LogCutShort(const char* fileName, size_t kept) {
  LogPrintf("warning: %s ends inside its records; the %zu whole entries are kept", fileName, kept);
}

bool ReadPageBits(RecordReader& reader, ReadPageEntry* entry) {
  uint32_t length = 0;
  const uint8_t* bits = nullptr;
  if (!reader.ReadKey(&entry->key) || !reader.ReadWord(&length) || !reader.Take(length, 1, &bits))
    return false;
  // Copied only after Take has shown that the bytes exist, so a damaged length cannot cause a huge
  // allocation.
  entry->bits.assign(bits, bits + length);
  return true;
}

bool ReadChoiceLists(RecordReader& reader, ChosenChoiceEntry* entry) {
  uint32_t listCount = 0;
  if (!reader.ReadKey(&entry->key) || !reader.ReadWord(&listCount)) return false;
  // listCount needs no check up front: every list takes at least its own 4-byte count, so an
  // excessive number fails once the data run out.
  for (uint32_t i = 0; i < listCount; ++i) {
    uint32_t codeCount = 0;
    const uint8_t* codes = nullptr;
    if (!reader.ReadWord(&codeCount) || !reader.Take(codeCount, 4, &codes)) return false;
    // A second reader confined to this list's codes ends the loop below exactly at the last one; a
    // count of 0 leaves an empty list, which still holds its choice id's place.
    RecordReader codeReader(codes, codeCount * size_t{4});
    std::vector<int32_t>& list = entry->lists.emplace_back();
    for (uint32_t word = 0; codeReader.ReadWord(&word);) list.push_back(static_cast<int32_t>(word));
  }
  return true;
}

template <typename Entry, typename ReadEntry>
std::vector<Entry> ParseEntries(const uint8_t* data, size_t size, const char* fileName,
                                ReadEntry readEntry) {
  std::vector<Entry> entries;
  RecordReader reader(data, size);
  if (reader.AtEnd()) return entries;
  uint32_t count = 0;
  // A file of one to three bytes fails here and is logged with 0 entries kept.
  bool whole = reader.ReadWord(&count);
  for (uint32_t i = 0; whole && i < count; ++i) {
    // Built afresh on each pass and added only when whole, so a half-read entry is dropped.
    Entry entry;
    whole = readEntry(reader, &entry);
    if (whole) entries.push_back(std::move(entry));
  }
  if (!whole) LogCutShort(fileName, entries.size());
  return entries;
}

class RecordWriter {
 public:
  void Word(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
      bytes_.push_back(static_cast<uint8_t>(value >> shift));
  }
  void Key(const std::string& key) {
    // The extra byte is the terminator ReadKey looks for. A key must hold no zero byte itself, or
    // reading would stop there and take the rest for data.
    bytes_.insert(bytes_.end(), key.c_str(), key.c_str() + key.size() + 1);
  }
  void Bytes(const std::vector<uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

template <typename Entry, typename WriteData>
std::vector<uint8_t> SerializeEntries(const std::vector<Entry>& entries, WriteData writeData) {
  RecordWriter writer;
  // The count comes first even for no entries, so an empty record is written as four zero bytes.
  writer.Word(static_cast<uint32_t>(entries.size()));
  for (const Entry& entry : entries) {
    writer.Key(entry.key);
    writeData(writer, entry);
  }
  return writer.Take();
}

}  // namespace

std::vector<ReadPageEntry> ParseReadPageFile(const uint8_t* data, size_t size,
                                             const char* fileName) {
  return ParseEntries<ReadPageEntry>(data, size, fileName, ReadPageBits);
}

std::vector<ChosenChoiceEntry> ParseChosenChoiceFile(const uint8_t* data, size_t size,
                                                     const char* fileName) {
  return ParseEntries<ChosenChoiceEntry>(data, size, fileName, ReadChoiceLists);
}

std::vector<uint8_t> SerializeReadPageFile(const std::vector<ReadPageEntry>& entries) {
  return SerializeEntries(entries, [](RecordWriter& writer, const ReadPageEntry& entry) {
    // The length is in bytes, not pages: a record reaching page 9 has length 2.
    writer.Word(static_cast<uint32_t>(entry.bits.size()));
    writer.Bytes(entry.bits);
  });
}

std::vector<uint8_t> SerializeChosenChoiceFile(const std::vector<ChosenChoiceEntry>& entries) {
  return SerializeEntries(entries, [](RecordWriter& writer, const ChosenChoiceEntry& entry) {
    writer.Word(static_cast<uint32_t>(entry.lists.size()));
    for (const std::vector<int32_t>& list : entry.lists) {
      writer.Word(static_cast<uint32_t>(list.size()));
      for (const int32_t code : list) writer.Word(static_cast<uint32_t>(code));
    }
  });
}

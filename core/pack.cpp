// `_CPack`: mounting volumes (the table of contents read and checked on the caller, merged on a
// thread of its own), lookups by game path and streamed reads through `ZStream`.
#include "core/pack.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "core/log.h"
#include "core/zstream.h"
#include "platform/fs/file.h"
#include "platform/fs/file_search.h"
#include "platform/fs/paths.h"
#include "platform/fs/wildcard.h"
#include "platform/text/cp932.h"

namespace {

// Raw deflate never expands more than about 1032 to 1: a larger unpacked size cannot be real.
constexpr uint64_t kMaxInflateRatio = 1032;
// Deeper entries could never be reached through a 520-byte path, so such a table is refused.
constexpr size_t kMaxTocDepth = kPackNameBufferSize / 2;

uint16_t ReadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t ReadU64(const unsigned char* p) {
  return static_cast<uint64_t>(ReadU32(p)) | (static_cast<uint64_t>(ReadU32(p + 4)) << 32);
}

// Steps through the entries of an unpacked table of contents, never past its end.
class TocReader {
 public:
  TocReader(const unsigned char* data, size_t size) : data_(data), size_(size) {}

  // False when the record or its zero-terminated name runs past the table, or the name does
  // not fit the name buffer.
  bool Next(PackEntryRecord* record, std::string_view* name) {
    if (Left() < kPackEntryRecordSize) return false;
    const unsigned char* p = data_ + position_;
    record->data_offset = ReadU64(p);
    record->size = ReadU64(p + 8);
    record->packed_size = ReadU64(p + 16);
    record->attributes = ReadU32(p + 24);
    record->creation_time = ReadU64(p + 28);
    record->last_access_time = ReadU64(p + 36);
    record->last_write_time = ReadU64(p + 44);
    const char* text = reinterpret_cast<const char*>(p + kPackEntryRecordSize);
    const size_t room = std::min(Left() - kPackEntryRecordSize, kPackNameBufferSize);
    const void* end = std::memchr(text, 0, room);
    if (!end) return false;
    *name = std::string_view(text, static_cast<const char*>(end) - text);
    position_ += kPackEntryRecordSize + name->size() + 1;
    return true;
  }

  size_t Left() const { return size_ - position_; }
  // The most entries the bytes left can still hold (a record and a zero byte each).
  size_t MostEntriesLeft() const { return Left() / (kPackEntryRecordSize + 1); }

 private:
  const unsigned char* data_;
  size_t size_;
  size_t position_ = 0;
};

// Walks a whole table without storing anything: every record, name and child count must fit
// the bytes, and the nesting must stay reachable.
bool CheckToc(const unsigned char* toc, uint32_t size, uint32_t rootCount) {
  TocReader reader(toc, size);
  if (rootCount > reader.MostEntriesLeft()) return false;
  std::vector<uint32_t> pending{rootCount};
  PackEntryRecord record;
  std::string_view name;
  while (!pending.empty()) {
    if (pending.back() == 0) {
      pending.pop_back();
      continue;
    }
    --pending.back();
    if (!reader.Next(&record, &name)) return false;
    if (!record.IsDirectory()) continue;
    const uint32_t children = static_cast<uint32_t>(record.size);
    if (children > reader.MostEntriesLeft() || pending.size() >= kMaxTocDepth) return false;
    pending.push_back(children);
  }
  return true;
}

// The raw deflate stream of a table of contents, which must end exactly at the unpacked size.
bool InflateToc(const unsigned char* packed, uint32_t packedSize, unsigned char* out,
                uint32_t size) {
  z_stream stream{};
  if (inflateInit2(&stream, -15) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(packed);
  stream.avail_in = packedSize;
  stream.next_out = out;
  stream.avail_out = size;
  const int code = inflate(&stream, Z_FINISH);
  const bool whole = code == Z_STREAM_END && stream.total_out == size;
  inflateEnd(&stream);
  return whole;
}

// The program folder, lowered, with its trailing backslash: paths under it are looked up
// without it.
const std::string& ProgramPrefix() {
  static const std::string prefix = LowerPackName(platform::GetProgramFolder()).value_or("");
  return prefix;
}

// Where the next separator of a lowered path is, stepping over double-byte characters so that a
// backslash trail byte never splits a name.
const char* NextSeparator(const char* text) {
  while (*text && *text != '\\') text = CharNextA(text);
  return text;
}

bool HasWildcard(std::string_view name) {
  return name.find_first_of("?*") != std::string_view::npos;
}

void FillInfo(FileInfo* info, const PackEntry& entry) {
  info->name = entry.name;
  info->size = entry.record.size;
  info->attributes = entry.record.attributes;
  info->creation_time = entry.record.creation_time;
  info->last_access_time = entry.record.last_access_time;
  info->last_write_time = entry.record.last_write_time;
}

// The error of the last pack call on this thread: a lookup on one thread must not change what a
// read on another reports.
uint32_t& LastErrorOfThisThread() {
  thread_local uint32_t error = 0;
  return error;
}

}  // namespace

uint32_t _CPack::LastError() const { return LastErrorOfThisThread(); }

struct _CPack::Volume {
  unsigned char header[kPackHeaderSize] = {};
  unsigned char toc_header[kPackTocHeaderSize] = {};
  uint64_t data_start = 0;  // D = H + T + P
  uint64_t file_size = 0;
  _CFile file;
};

// Where a read puts its bytes and what it learned about the stream's end.
struct _CPack::ReadTarget {
  unsigned char* destination = nullptr;
  uint32_t wanted = 0;  // min(size, limit)
  uint32_t produced = 0;
  bool check_end = false;
  bool ended = false;   // the codec reported the stream's end
  bool longer = false;  // the stream yields more than the stated size
};

std::optional<std::string> LowerPackName(std::string_view name) {
  if (name.size() >= kPackNameBufferSize) return std::nullopt;
  return LowerCp932(name);
}

// The pack's search steps by byte and folds ASCII letters, unlike a search of the disk.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  return platform::WildcardMatch(pattern, name, platform::WildcardUnit::kByteFoldingAscii);
}

PackDirectory::PackDirectory() {
  index.max_load_factor(1.0f);
  index.reserve(8);
}

PackEntry* PackDirectory::Lookup(std::string_view loweredName) {
  const auto it = index.find(loweredName);
  return it == index.end() ? nullptr : &entries[it->second];
}

const PackEntry* PackDirectory::Lookup(std::string_view loweredName) const {
  const auto it = index.find(loweredName);
  return it == index.end() ? nullptr : &entries[it->second];
}

PackEntry& PackDirectory::Add(PackEntry entry) {
  PackEntry& added = entries.emplace_back(std::move(entry));
  index.emplace(added.name, entries.size() - 1);
  return added;
}

_CPack::_CPack() : read_buffer_(new unsigned char[kPackReadBufferSize]) {}

_CPack::~_CPack() { UnmountAll(); }

void _CPack::JoinMergeThreads() {
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> guard(threads_lock_);
    threads.swap(merge_threads_);
  }
  for (std::thread& thread : threads) thread.join();
}

void _CPack::UnmountAll() {
  // A merge still running would write into the tree being emptied.
  JoinMergeThreads();
  std::lock_guard<std::shared_mutex> tree(tree_lock_);
  std::lock_guard<CriticalSection> volumes(volume_lock_);
  root_.index.clear();
  root_.entries.clear();
  file_count_ = 0;
  total_size_ = 0;
  while (!volumes_.empty()) volumes_.pop_back();
}

bool _CPack::MountFail(ManualResetEvent* event, uint32_t error) {
  LastErrorOfThisThread() = error;
  if (event) event->Set();
  return false;
}

// Reads the headers and the packed table of the open volume and inflates the table. 0, or the
// error that refuses the volume.
uint32_t _CPack::LoadToc(Volume& volume, LoadedToc* loaded) {
  _CFile& file = volume.file;
  uint32_t got = 0;
  if (!file.Read(volume.header, kPackHeaderSize, &got)) return file.LastError();
  if (got != kPackHeaderSize || std::memcmp(volume.header, "PAK", 4) != 0 ||
      ReadU16(volume.header + 10) != 0) {
    return platform::kErrorBadFormat;
  }
  const uint32_t headerSize = ReadU16(volume.header + 4);
  if (!file.Seek(headerSize, _CFile::From::Begin, nullptr)) return file.LastError();
  if (!file.Read(volume.toc_header, kPackTocHeaderSize, &got)) return file.LastError();
  if (got != kPackTocHeaderSize) return platform::kErrorBadFormat;

  const uint32_t tocHeaderSize = ReadU32(volume.toc_header);
  loaded->root_count = ReadU32(volume.toc_header + 8);
  loaded->size = ReadU32(volume.toc_header + 12);
  const uint32_t packedSize = ReadU32(volume.toc_header + 16);
  const uint64_t packedStart = static_cast<uint64_t>(headerSize) + tocHeaderSize;
  uint32_t sizeHigh = 0;
  const uint32_t sizeLow = file.GetSize(&sizeHigh);
  const uint64_t fileSize = (static_cast<uint64_t>(sizeHigh) << 32) | sizeLow;
  // Sizes the file cannot hold are refused before anything is allocated for them.
  if (packedStart + packedSize > fileSize || loaded->size > packedSize * kMaxInflateRatio + 64) {
    return platform::kErrorBadFormat;
  }

  loaded->toc.reset(new (std::nothrow) unsigned char[loaded->size ? loaded->size : 1]);
  std::unique_ptr<unsigned char[]> packed(
      new (std::nothrow) unsigned char[packedSize ? packedSize : 1]);
  if (!loaded->toc || !packed) return platform::kErrorOutOfMemory;
  const int32_t startHigh = static_cast<int32_t>(packedStart >> 32);
  if (!file.Seek(static_cast<uint32_t>(packedStart), _CFile::From::Begin, &startHigh))
    return file.LastError();
  if (!file.Read(packed.get(), packedSize, &got)) return file.LastError();
  if (got != packedSize || !InflateToc(packed.get(), packedSize, loaded->toc.get(), loaded->size) ||
      !CheckToc(loaded->toc.get(), loaded->size, loaded->root_count)) {
    return platform::kErrorBadFormat;
  }
  volume.data_start = packedStart + packedSize;
  volume.file_size = fileSize;
  return 0;
}

bool _CPack::Mount(const char* path, ManualResetEvent* event) {
  LastErrorOfThisThread() = 0;
  auto volume = std::make_unique<Volume>();
  if (!volume->file.Open(path, _CFile::Access::Read, 1, _CFile::Disposition::OpenExisting,
                         _CFile::Hint::RandomAccess)) {
    return MountFail(event, volume->file.LastError());
  }
  LoadedToc loaded;
  if (const uint32_t error = LoadToc(*volume, &loaded)) {
    if (error == platform::kErrorBadFormat) {
      LogPrintf("_CPack::Mount: damaged \"%s\": bad header or table of contents", path);
    }
    return MountFail(event, error);
  }

  uint16_t index = 0;
  {
    std::lock_guard<CriticalSection> guard(volume_lock_);
    // Entries carry their volume as a 16-bit number.
    if (volumes_.size() > 0xFFFF) return MountFail(event, platform::kErrorTooManyOpenFiles);
    volumes_.push_back(std::move(volume));
    index = static_cast<uint16_t>(volumes_.size() - 1);
  }
  {
    std::lock_guard<std::mutex> merges(merges_lock_);
    ++pending_merges_;
  }
  std::unique_lock<std::mutex> guard(threads_lock_);
  try {
    // The thread owns the table from its start; until then it is still ours to free.
    unsigned char* table = loaded.toc.get();
    merge_threads_.emplace_back(
        [this, table, size = loaded.size, count = loaded.root_count, index, event] {
          Merge(std::unique_ptr<unsigned char[]>(table), size, count, index, event);
        });
    loaded.toc.release();
  } catch (const std::system_error&) {
    // No thread to be had: the volume is merged here instead (the table stays ours on failure).
    guard.unlock();
    Merge(std::move(loaded.toc), loaded.size, loaded.root_count, index, event);
  }
  return true;
}

// The table was checked by Mount; the walk is bounded all the same.
void _CPack::Merge(std::unique_ptr<unsigned char[]> toc, uint32_t tocSize, uint32_t rootCount,
                   uint16_t volume, ManualResetEvent* event) {
  {
    std::lock_guard<std::shared_mutex> guard(tree_lock_);
    TocReader reader(toc.get(), tocSize);
    // Each level: the directory merged into (null while a subtree is skipped) and entries left.
    std::vector<std::pair<PackDirectory*, uint32_t>> levels{{&root_, rootCount}};
    PackEntryRecord record;
    std::string_view name;
    while (!levels.empty()) {
      auto& [directory, left] = levels.back();
      if (left == 0) {
        levels.pop_back();
        continue;
      }
      --left;
      if (!reader.Next(&record, &name)) break;
      PackDirectory* target = directory;
      std::string lowered = LowerPackName(name).value_or(std::string());
      if (record.IsDirectory()) {
        PackDirectory* children =
            target ? MergeDirectory(*target, record, std::move(lowered), volume) : nullptr;
        levels.emplace_back(children, static_cast<uint32_t>(record.size));
      } else if (target) {
        MergeFile(*target, record, std::move(lowered), volume);
      }
    }
  }
  // The event first: a lookup that waited finds the mount complete by every measure.
  if (event) event->Set();
  {
    std::lock_guard<std::mutex> merges(merges_lock_);
    --pending_merges_;
  }
  merges_done_.notify_all();
}

// A directory already present keeps its record and takes the new children. A file already
// holding the name stays, and the directory's subtree is passed over (it has nowhere to go).
PackDirectory* _CPack::MergeDirectory(PackDirectory& directory, const PackEntryRecord& record,
                                      std::string name, uint16_t volume) {
  if (PackEntry* existing = directory.Lookup(name)) return existing->children.get();
  PackEntry entry;
  entry.record = record;
  entry.volume = volume;
  entry.name = std::move(name);
  entry.children = std::make_unique<PackDirectory>();
  return directory.Add(std::move(entry)).children.get();
}

void _CPack::MergeFile(PackDirectory& directory, const PackEntryRecord& record, std::string name,
                       uint16_t volume) {
  PackEntry* existing = directory.Lookup(name);
  if (existing && existing->record.last_write_time >= record.last_write_time) return;
  if (existing) {
    // Replaced in place: the index keeps pointing at the same slot and name.
    Uncount(*existing);
    existing->record = record;
    existing->volume = volume;
    existing->children.reset();
  } else {
    PackEntry entry;
    entry.record = record;
    entry.volume = volume;
    entry.name = std::move(name);
    existing = &directory.Add(std::move(entry));
  }
  ++file_count_;
  total_size_ += record.size;
}

// Takes an entry out of the counters: a file itself, a directory every file below it.
void _CPack::Uncount(const PackEntry& entry) {
  if (!entry.children) {
    --file_count_;
    total_size_ -= entry.record.size;
    return;
  }
  for (const PackEntry& child : entry.children->entries) Uncount(child);
}

// A merge holds the tree only while it is counted, so once none is pending nobody holds it but
// UnmountAll; a mount starting meanwhile counts its merge first and waits for this lookup.
std::shared_lock<std::shared_mutex> _CPack::LockForLookup() {
  std::unique_lock<std::mutex> merges(merges_lock_);
  merges_done_.wait(merges, [this] { return pending_merges_ == 0; });
  return std::shared_lock<std::shared_mutex>(tree_lock_);
}

const PackEntry* _CPack::FindEntry(FileInfo* info, const char* path) {
  LastErrorOfThisThread() = platform::kErrorFileNotFound;
  if (!path) {
    const PackDirectory* directory = info->search_directory;
    if (!directory) return nullptr;
    for (size_t i = info->search_position; i < directory->entries.size(); ++i) {
      const PackEntry& entry = directory->entries[i];
      const bool matches = entry.name.find('.') == std::string::npos
                               ? WildcardMatch(info->pattern, entry.name + ".")
                               : WildcardMatch(info->pattern, entry.name);
      if (!matches) continue;
      info->search_position = i + 1;
      LastErrorOfThisThread() = 0;
      return &entry;
    }
    info->search_position = directory->entries.size();
    return nullptr;
  }

  const std::optional<std::string> lowered = LowerPackName(path);
  if (!lowered) return nullptr;
  const std::string& prefix = ProgramPrefix();
  const char* component = lowered->c_str();
  if (!prefix.empty() && lowered->starts_with(prefix)) component += prefix.size();

  const PackDirectory* directory = &root_;
  for (const char* end = NextSeparator(component); *end; end = NextSeparator(component)) {
    const PackEntry* folder = directory->Lookup(std::string_view(component, end - component));
    if (!folder || !folder->children) return nullptr;
    directory = folder->children.get();
    component = end + 1;
  }

  if (HasWildcard(component)) {
    info->pattern = component;
    info->search_directory = directory;
    info->search_position = 0;
    return FindEntry(info, nullptr);
  }
  info->search_directory = nullptr;
  const PackEntry* entry = directory->Lookup(component);
  if (entry) LastErrorOfThisThread() = 0;
  return entry;
}

bool _CPack::Find(FileInfo* info, const char* path) {
  const auto lock = LockForLookup();
  const PackEntry* entry = FindEntry(info, path);
  info->pack_entry = entry;
  if (!entry) return false;
  FillInfo(info, *entry);
  return true;
}

bool _CPack::Read(const char* path, void* destination, uint32_t limit, uint32_t* count,
                  bool* endsAtSize) {
  const auto lock = LockForLookup();
  FileInfo info;
  return ReadEntry(FindEntry(&info, path), destination, limit, count, endsAtSize);
}

bool _CPack::ReadFound(const FileInfo& found, void* destination, uint32_t limit, uint32_t* count,
                       bool* endsAtSize) {
  const auto lock = LockForLookup();
  return ReadEntry(found.pack_entry, destination, limit, count, endsAtSize);
}

bool _CPack::ReadEntry(const PackEntry* entry, void* destination, uint32_t limit, uint32_t* count,
                       bool* endsAtSize) {
  if (endsAtSize) *endsAtSize = false;
  if (!entry) {
    LastErrorOfThisThread() = platform::kErrorFileNotFound;
    return false;
  }
  ReadTarget target;
  target.destination = static_cast<unsigned char*>(destination);
  target.wanted = static_cast<uint32_t>(std::min<uint64_t>(entry->record.size, limit));
  target.check_end = endsAtSize != nullptr;
  if (count) *count = target.wanted;

  std::lock_guard<CriticalSection> guard(volume_lock_);
  if (entry->volume >= volumes_.size()) {
    LastErrorOfThisThread() = platform::kErrorInvalidHandle;
    return false;
  }
  Volume& volume = *volumes_[entry->volume];
  // A whole file is decoded at once; whatever that refuses goes through the stream, which tells
  // a stream cut short from one that runs on.
  if (target.wanted == entry->record.size &&
      InflateWhole(volume, entry->record, target.destination)) {
    if (endsAtSize) *endsAtSize = true;
    LastErrorOfThisThread() = 0;
    return true;
  }
  if (!Inflate(volume, entry->record, target)) {
    const bool cut = LastErrorOfThisThread() == platform::kErrorHandleEof;
    LogPrintf("_CPack::Read: damaged \"%s\": its volume %s (error %u)", entry->name.c_str(),
              cut ? "ends before its data" : "cannot be read", LastErrorOfThisThread());
    return false;
  }
  // Fewer bytes than reported would hand the caller stale memory as file contents.
  if (target.produced < target.wanted) {
    LogPrintf("_CPack::Read: bad data \"%s\"", entry->name.c_str());
    LastErrorOfThisThread() = platform::kErrorBadFormat;
    return false;
  }
  if (endsAtSize)
    *endsAtSize = target.ended && !target.longer && target.wanted == entry->record.size;
  LastErrorOfThisThread() = 0;
  return true;
}

// The seek happens under the volume lock with the reads, since the volume's file position is shared.
bool _CPack::SeekToStream(Volume& volume, const PackEntryRecord& record) {
  const uint64_t offset = volume.data_start + record.data_offset;
  if (offset < volume.data_start || offset > static_cast<uint64_t>(INT64_MAX)) {
    LastErrorOfThisThread() = platform::kErrorNegativeSeek;
    return false;
  }
  const int32_t high = static_cast<int32_t>(offset >> 32);
  if (!volume.file.Seek(static_cast<uint32_t>(offset), _CFile::From::Begin, &high)) {
    LastErrorOfThisThread() = volume.file.LastError();
    return false;
  }
  return true;
}

// The packed stream read whole and decoded in one call into the stated size.
bool _CPack::InflateWhole(Volume& volume, const PackEntryRecord& record,
                          unsigned char* destination) {
  const uint64_t offset = volume.data_start + record.data_offset;
  const uint32_t packedSize = static_cast<uint32_t>(record.packed_size);
  // A stream the volume cannot hold is left to the stream reader, which reports the short read.
  if (offset < volume.data_start || offset > volume.file_size ||
      packedSize > volume.file_size - offset)
    return false;
  if (!SeekToStream(volume, record)) return false;
  try {
    if (packed_buffer_.size() < packedSize) packed_buffer_.resize(packedSize);
  } catch (const std::bad_alloc&) {
    return false;
  }
  uint32_t got = 0;
  if (!volume.file.Read(packed_buffer_.data(), packedSize, &got) || got != packedSize) return false;
  return inflater_.InflateExact(packed_buffer_.data(), packedSize, destination, record.size);
}

// Streams the entry's packed bytes through the read buffer into the inflater.
bool _CPack::Inflate(Volume& volume, const PackEntryRecord& record, ReadTarget& target) {
  if (!SeekToStream(volume, record)) return false;

  ZStream stream;
  stream.Init(kPackReadBufferSize);
  stream.StartInflate();
  unsigned char spill[256];
  auto drain = [&] {
    while (target.produced < target.wanted) {
      const uint32_t got =
          stream.ReadOut(target.destination + target.produced, target.wanted - target.produced);
      if (got == 0 || got > target.wanted - target.produced) return;
      target.produced += got;
    }
    // Output beyond the stated size is dropped; for the end check one byte of it is enough.
    if (target.check_end && !target.longer) {
      const uint32_t more = stream.ReadOut(spill, sizeof spill);
      target.longer = more != 0 && more <= sizeof spill;
    }
  };
  auto done = [&] {
    return target.longer || (!target.check_end && target.produced == target.wanted);
  };

  uint32_t remaining = static_cast<uint32_t>(record.packed_size);
  while (remaining > 0 && !done()) {
    const uint32_t piece = std::min(remaining, kPackReadBufferSize);
    uint32_t got = 0;
    if (!volume.file.Read(read_buffer_.get(), piece, &got) || got != piece) {
      LastErrorOfThisThread() =
          volume.file.LastError() ? volume.file.LastError() : platform::kErrorHandleEof;
      return false;
    }
    remaining -= piece;
    const int code = stream.Feed(read_buffer_.get(), piece);
    drain();
    if (code == Z_STREAM_END) target.ended = true;
    // A broken stream yields nothing more; feeding it the rest would only pile up input.
    if (code == Z_STREAM_END || code == Z_DATA_ERROR || code == Z_MEM_ERROR || code == Z_NEED_DICT)
      break;
  }
  if (done()) return true;
  if (stream.Finish() == Z_STREAM_END) target.ended = true;
  drain();
  if (!target.ended && stream.Finish() == Z_STREAM_END) target.ended = true;
  drain();
  return true;
}

uint32_t _CPack::GetFileCount() {
  std::shared_lock<std::shared_mutex> tree(tree_lock_);
  return file_count_;
}

uint64_t _CPack::GetTotalSize() {
  std::shared_lock<std::shared_mutex> tree(tree_lock_);
  return total_size_;
}

_CPack& ThePack() {
  static _CPack pack;
  return pack;
}

namespace {

std::vector<std::unique_ptr<ManualResetEvent>>& MountEvents() {
  static std::vector<std::unique_ptr<ManualResetEvent>> events;
  return events;
}

}  // namespace

int MountPacks(const char* pattern) {
  platform::FileSearch search;
  platform::FoundFile found;
  if (!search.First(pattern, &found)) return -1;
  const std::string folder(platform::FolderOf(pattern));
  int result = 1;
  do {
    auto& event = MountEvents().emplace_back(std::make_unique<ManualResetEvent>(false));
    const std::string path = folder.empty() ? found.name : folder + "\\" + found.name;
    // One bad volume must not hide the others: it is logged and the search goes on.
    if (!ThePack().Mount(path.c_str(), event.get())) {
      LogPrintf("MountPacks: skipped \"%s\" (error %u)", path.c_str(), ThePack().LastError());
      result = 0;
    }
  } while (search.Next(&found));
  return result;
}

bool ArePacksMounted() {
  std::vector<ManualResetEvent*> events;
  for (const auto& event : MountEvents()) events.push_back(event.get());
  return events.empty() || WaitForAllEvents(events, 0);
}

void CloseMountEvents() {
  // A merge sets its event as its last act; none may still be running when the events go.
  ThePack().JoinMergeThreads();
  MountEvents().clear();
}

// The pack archive: "*.pak" volumes beside the program merged into one directory tree (the copy
// with the later last-write time wins) and files read from it by game path.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/file_info.h"
#include "core/pack_file.h"
#include "core/pack_inflater.h"
#include "platform/win32/sync.h"

// Pack names and lookup paths are lowered through a buffer of this many bytes (with its zero).
inline constexpr size_t kPackNameBufferSize = 520;
inline constexpr size_t kPackHeaderSize = 16;
inline constexpr size_t kPackTocHeaderSize = 24;
inline constexpr size_t kPackEntryRecordSize = 52;
inline constexpr uint32_t kPackReadBufferSize = 65536;

// One entry record of a table of contents as stored (52 bytes, little-endian).
struct PackEntryRecord {
  uint64_t data_offset = 0;  // relative to the volume's data area
  uint64_t size = 0;         // a directory: its number of children (low 32 bits)
  uint64_t packed_size = 0;  // low 32 bits used
  uint32_t attributes = 0;
  uint64_t creation_time = 0;
  uint64_t last_access_time = 0;
  uint64_t last_write_time = 0;

  bool IsDirectory() const { return (attributes & 0x10) != 0; }
};

struct PackEntry;

// A directory of the merged tree: entries in the order they were added, found by lowered name.
struct PackDirectory {
  PackDirectory();
  PackEntry* Lookup(std::string_view loweredName);
  const PackEntry* Lookup(std::string_view loweredName) const;
  PackEntry& Add(PackEntry entry);

  std::deque<PackEntry> entries;  // a deque keeps the names the index points into in place
  std::unordered_map<std::string_view, size_t> index;
};

struct PackEntry {
  PackEntryRecord record;
  uint16_t volume = 0;
  std::string name;                         // lowered
  std::unique_ptr<PackDirectory> children;  // directories only
};

// The lowered form of a name or path (see LowerCp932), or nothing when it does not fit the
// 520-byte name buffer.
std::optional<std::string> LowerPackName(std::string_view name);

// "*" and "?" against a name, letters compared in lower case (single bytes, C locale).
bool WildcardMatch(std::string_view pattern, std::string_view name);

class _CPack {
 public:
  _CPack();
  virtual ~_CPack();
  _CPack(const _CPack&) = delete;
  _CPack& operator=(const _CPack&) = delete;

  // Waits for the merges still running, then empties the tree and closes every volume, last first.
  virtual void UnmountAll();
  // Reads and checks the volume's table of contents, then merges it on a thread of its own, which
  // sets the event when done. On failure the event is set at once and LastError() says why.
  virtual bool Mount(const char* path, ManualResetEvent* event);
  // The entry a path names, or with a null path the next match of the search held in `info`.
  // Lookups wait until no merge is pending, so they never see a tree half built.
  virtual bool Find(FileInfo* info, const char* path);
  // Inflates the file into the destination, at most `limit` bytes; `count` gets
  // min(size, limit). Fails when the stream yields fewer than that many bytes. `endsAtSize`, when
  // given, tells whether the stream ended exactly at the stated size (neither short nor long).
  virtual bool Read(const char* path, void* destination, uint32_t limit, uint32_t* count,
                    bool* endsAtSize = nullptr);
  // Read of the entry the last successful Find put in `found`, without walking the tree again.
  bool ReadFound(const FileInfo& found, void* destination, uint32_t limit, uint32_t* count,
                 bool* endsAtSize = nullptr);
  virtual uint32_t GetFileCount();
  virtual uint64_t GetTotalSize();

  // Why the last call of this thread failed, 0 after a success. Lookups and reads run on several
  // threads at once, so each thread keeps its own.
  uint32_t LastError() const;
  // Blocks until every merge thread started so far has finished.
  void JoinMergeThreads();

 private:
  struct Volume;
  struct ReadTarget;
  struct LoadedToc {
    std::unique_ptr<unsigned char[]> toc;
    uint32_t size = 0;
    uint32_t root_count = 0;
  };

  static uint32_t LoadToc(Volume& volume, LoadedToc* loaded);

  bool MountFail(ManualResetEvent* event, uint32_t error);
  void Merge(std::unique_ptr<unsigned char[]> toc, uint32_t tocSize, uint32_t rootCount,
             uint16_t volume, ManualResetEvent* event);
  void MergeFile(PackDirectory& directory, const PackEntryRecord& record, std::string name,
                 uint16_t volume);
  PackDirectory* MergeDirectory(PackDirectory& directory, const PackEntryRecord& record,
                                std::string name, uint16_t volume);
  void Uncount(const PackEntry& entry);
  std::shared_lock<std::shared_mutex> LockForLookup();
  const PackEntry* FindEntry(FileInfo* info, const char* path);
  bool ReadEntry(const PackEntry* entry, void* destination, uint32_t limit, uint32_t* count,
                 bool* endsAtSize);
  bool SeekToStream(Volume& volume, const PackEntryRecord& record);
  bool InflateWhole(Volume& volume, const PackEntryRecord& record, unsigned char* destination);
  bool Inflate(Volume& volume, const PackEntryRecord& record, ReadTarget& target);

  uint32_t file_count_ = 0;
  uint64_t total_size_ = 0;
  // Merges hold the tree alone; lookups share it.
  std::shared_mutex tree_lock_;
  CriticalSection volume_lock_;
  PackDirectory root_;
  std::vector<std::unique_ptr<Volume>> volumes_;
  std::unique_ptr<unsigned char[]> read_buffer_;
  // Whole reads: the packed stream read at once, and the decoder it goes through.
  std::vector<unsigned char> packed_buffer_;
  PackInflater inflater_;
  // Merges counted from the mount that starts them to their end: lookups wait for none pending.
  std::mutex merges_lock_;
  std::condition_variable merges_done_;
  uint32_t pending_merges_ = 0;
  std::mutex threads_lock_;
  std::vector<std::thread> merge_threads_;
};

// The program's one pack.
_CPack& ThePack();

// Mounts every volume the pattern finds (the program folder's "*.pak"), each with a mount event.
// A volume that fails is logged and skipped; the others still mount. 0 when one failed, -1 when
// nothing matched, else 1.
int MountPacks(const char* pattern);
// True when every mount event is set (or there are none).
bool ArePacksMounted();
// Closes every mount event (at exit), after the merges that set them have ended.
void CloseMountEvents();

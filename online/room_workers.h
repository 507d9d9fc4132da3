// The room browser's background work: jobs for pages of rooms (sheets), room thumbnails (cells)
// and favourite changes; four worker threads with their queues, run in the order of the page the
// player looks at; the process-wide room-list cache and thumbnail cache. The screen never waits for
// the network: it queues jobs and picks up what they left under the worker lock.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "media/graphic/texture_family.h"
#include "online/room_requests.h"

namespace online {

inline constexpr int32_t kRoomsPerPage = 16;
inline constexpr int32_t kNoPage = std::numeric_limits<int32_t>::min();
inline constexpr int32_t kSortModeCount = 6;
inline constexpr int32_t kNoSortMode = 6;  // what the room-list cache holds before any query
// What the server may report as the number of rooms.
inline constexpr int32_t kMaxRoomTotal = 1000000;
// Thumbnails beyond these are refused before decoding.
inline constexpr uint32_t kThumbnailSizeLimit = 2 * 1024 * 1024;
inline constexpr uint32_t kThumbnailSideLimit = 4096;
inline constexpr size_t kThumbnailCacheEntries = 12800;

enum : int32_t { kFavoriteJob = 0, kSheetJob = 1, kCellJob = 2 };
enum : int32_t { kNetworkThread = 0, kUploadThread = 1, kIndexThread = 2, kThumbnailThread = 3 };
inline constexpr int32_t kWorkerThreads = 4;

// Lower runs first: the sheet of the page shown (and favourite changes), the next and the previous
// page's sheets, the shown page's thumbnails, then outwards by distance.
int32_t JobPriority(int32_t kind, int32_t page, int32_t current);
// 0 for a mode outside 0 to 5.
int32_t SortModeOf(int32_t mode);
// The "sort" value of the room-list query: "newcomer", "weekly", "owner", "favorite", "popular",
// "crowded".
const char* SortQueryValue(int32_t mode);
// Pages for a total of rooms: 16 a page, at least 1.
int32_t PageCountOf(int32_t total);

// The one lock of the room browser's shared state: the queues, the hand-over to the screen, the
// room-list cache and the thumbnail cache's list. Never held during a request.
std::mutex& WorkerLock();

// Pages of rooms of one sort order, as the server last reported them.
class RoomListCache {
 public:
  // A different mode is taken and, when enabled, empties the cache. Takes the lock.
  void SetSort(int32_t mode);
  // The page's rooms and the total, when the page is there. Takes the lock.
  bool Read(int32_t mode, int32_t page, std::vector<RoomRecord>* rooms, int32_t* total);
  // Asks the server for the page (without the lock) and stores what came back under the lock: a
  // different total empties the cache first. False, with no rooms and a total of 0, when the query
  // failed, the cache is disabled or the sort changed meanwhile.
  bool Query(int32_t mode, int32_t page, std::vector<RoomRecord>* rooms, int32_t* total,
             const std::atomic<bool>* stop);
  // Total 0 and no pages; the enabled flag stays. Takes the lock.
  void Clear();
  // At exit: cleared and disabled. Takes the lock.
  void Shut();

  int32_t sort = kNoSortMode;
  int32_t total = 0;
  bool enabled = true;
  std::map<int32_t, std::vector<RoomRecord>> pages;
};
RoomListCache& TheRoomListCache();

// A decoded thumbnail: its texture, made at a reduced size near its box, and the scale that fits it
// into the box keeping its aspect.
struct RoomPicture {
  std::shared_ptr<orvane::graphic::texture_t> texture;
  float width = 0.0f, height = 0.0f;  // of the image the texture was made from
  float scale = 1.0f;
  bool empty() const { return !texture; }
};

// The largest of 16 down to 2 at which the image still covers 95 % of the box on both sides; 1.
uint32_t ThumbnailDivisor(uint32_t width, uint32_t height, float boxWidth, float boxHeight);
// Decodes through the hardened image decoders, at that divisor, under the graphics lock. Refused
// (false, no picture): more than 2 MiB, a side above 4096 or of 0, an image that does not decode,
// no device.
bool MakeThumbnailPicture(std::span<const uint8_t> bytes, const std::string& name, float boxWidth,
                          float boxHeight, RoomPicture* picture);

// Thumbnail files of this run in a folder of the private temporary folder, named by a hash of
// the screenshot name, most recently used first.
class ThumbnailCache {
 public:
  struct Entry {
    std::string name;
    uint64_t size = 0;
    uint64_t time = 0;
  };

  // The folder (made on first use, ending in a backslash); empty when there is no safe one.
  std::string Folder();
  // The file of a name: the folder and 16 hexadecimal digits.
  std::string PathOf(const std::string& name);
  // Under the lock: a hit moves to the front and gives the size and time it was written with.
  bool Find(const std::string& name, Entry* entry);
  // Writes the file, puts its entry in front and deletes the files of the entries beyond the
  // limit. False when disabled or when the file could not be written.
  bool Store(const std::string& name, std::span<const uint8_t> bytes);
  // The file of a listed name, read whole when its size and time are still those it was written
  // with.
  bool ReadListed(const std::string& name, std::vector<uint8_t>* bytes);
  // At exit: deletes every listed regular file (never through a link) and disables the cache.
  void Shut();
  size_t Count();

  size_t limit = kThumbnailCacheEntries;
  bool enabled = true;

 private:
  std::string folder_;
  std::list<Entry> entries_;
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};
ThumbnailCache& TheThumbnailCache();

bool LoadCachedThumbnail(const std::string& name, float boxWidth, float boxHeight,
                         RoomPicture* picture);
// Fetched through the room download (which reports a visit), decoded, and kept in the cache.
bool DownloadThumbnail(const std::string& name, float boxWidth, float boxHeight,
                       RoomPicture* picture, const std::atomic<bool>* stop);

// The exit clean-up of both caches.
void ShutRoomCaches();

class RoomWorkers;

// A job. Its owners hold it by shared references; the queues only by weak ones, so a job its
// owners dropped is never run.
class worker_t {
 public:
  worker_t(int32_t kind, int32_t page, RoomWorkers* owner) : kind(kind), page(page), owner(owner) {}
  virtual ~worker_t() = default;
  worker_t(const worker_t&) = delete;
  worker_t& operator=(const worker_t&) = delete;
  virtual void run(int32_t thread) = 0;

  const int32_t kind;
  const int32_t page;
  RoomWorkers* const owner;
  int64_t sequence = -1;  // under the lock
  std::weak_ptr<worker_t> self;
};

template <class Job, class... Args>
std::shared_ptr<Job> MakeJob(Args&&... args) {
  auto job = std::make_shared<Job>(std::forward<Args>(args)...);
  job->self = job;
  return job;
}

// What a room cell shows, read from its record; texts cleaned, missing fields 0 or empty.
struct RoomCellData {
  int32_t id = 0;
  int32_t visitors = 0;
  int32_t favorites = 0;
  int32_t total_visitors = 0;
  bool marked = false;
  int32_t player = 0;
  std::string user, nickname, title, comment, screenshot;
};
RoomCellData RoomCellOf(const RoomRecord& room);

// A room cell and its thumbnail job.
class room_item_t : public worker_t {
 public:
  room_item_t(int32_t page, RoomWorkers* owner, RoomCellData room)
      : worker_t(kCellJob, page, owner), room(std::move(room)) {}
  void run(int32_t thread) override;

  RoomCellData room;
  // Under the lock: the picture the job left and whether it is new to the screen.
  RoomPicture picture;
  bool arrived = false;
  bool loaded = false;
};

// A page of rooms of one sort order and its list job.
class room_sheet_t : public worker_t {
 public:
  room_sheet_t(int32_t page, RoomWorkers* owner, int32_t sort)
      : worker_t(kSheetJob, page, owner), sort(sort) {}
  void run(int32_t thread) override;

  const int32_t sort;
  // Under the lock: the cells the job made, and the flag that they wait for the screen.
  std::vector<std::shared_ptr<room_item_t>> fresh;
  bool loaded = false;
  // The screen's own.
  std::vector<std::shared_ptr<room_item_t>> cells;
  bool has_rooms = false;
};

// A favourite change; passed on to the network thread.
class set_favorite_t : public worker_t {
 public:
  set_favorite_t(RoomWorkers* owner, int32_t room, bool favorite)
      : worker_t(kFavoriteJob, kNoPage, owner), room(room), favorite(favorite) {}
  void run(int32_t thread) override;

  const int32_t room;
  const bool favorite;
  std::atomic<bool> done{false};
};

// The four threads, started by the constructor (which returns once all four run) and joined by
// the destructor. A stop ends a request in progress, so no thread is ever left behind.
class RoomWorkers {
 public:
  RoomWorkers(float boxWidth, float boxHeight);
  ~RoomWorkers();
  RoomWorkers(const RoomWorkers&) = delete;
  RoomWorkers& operator=(const RoomWorkers&) = delete;

  // Takes the lock.
  void queue(const std::shared_ptr<worker_t>& job, int32_t index);
  // With the lock held.
  void queue_locked(const std::shared_ptr<worker_t>& job, int32_t index);
  // Empties the queues, raises the stop and joins every thread.
  void stop();
  const std::atomic<bool>* stop_flag() const { return &stopping_; }
  // Under the lock: the jobs waiting in a queue (dead ones included).
  size_t waiting(int32_t index) const { return queues_[index].size(); }
  // The server messages the workers met, for the main thread to show; takes the lock.
  std::vector<std::string> take_messages();

  const float box_width, box_height;
  // Under the lock: the page the screen shows, its sort mode, and the pages the server reported
  // for that mode.
  int32_t current_page = 0;
  int32_t sort_mode = 0;
  int32_t page_count = 1;
  // Test hook: runs on the worker thread before each job, without the lock.
  std::function<void(int32_t thread, const worker_t& job)> before_run;

 private:
  void loop(int32_t index);
  std::shared_ptr<worker_t> next_locked(int32_t index);

  std::array<std::thread, kWorkerThreads> threads_;
  std::array<std::deque<std::weak_ptr<worker_t>>, kWorkerThreads> queues_;
  std::array<bool, kWorkerThreads> wake_{};
  std::array<std::condition_variable, kWorkerThreads> wakers_;
  std::condition_variable started_changed_;
  int32_t started_ = 0;
  std::atomic<bool> stopping_{false};
  bool stopped_ = false;
  std::vector<std::string> messages_;
};

}  // namespace online

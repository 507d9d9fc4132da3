// The room browser's jobs, worker threads and caches.
#include "online/room_workers.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/held_number.h"
#include "core/log.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "online/server_reply.h"
#include "online/server_text.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/d3dx/d3dx_tex.h"
#include "platform/fs/file.h"
#include "platform/fs/paths.h"
#include "platform/fs/regular_file.h"

namespace online {

namespace {

// The sort mode is the index, so the order of these words matters: mode 3 asks for "favorite".
constexpr const char* kSortValues[kSortModeCount] = {"newcomer", "weekly",  "owner",
                                                     "favorite", "popular", "crowded"};

// Shared by all jobs, so the numbers follow the order of first queueing and settle ties between
// equal priorities.
std::atomic<int64_t> nextSequence{0};

// FNV-1a over the name's bytes.
uint64_t NameHash(const std::string& name) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : name) {
    // The cast keeps bytes above 127 from being sign-extended, which would flip the upper bits of
    // the hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

bool ReadWhole(const std::string& path, uint64_t size, std::vector<uint8_t>* bytes) {
  // The limit is tested before the buffer is allocated. A read that brings fewer bytes than
  // expected counts as a failure.
  if (size > kThumbnailSizeLimit) return false;
  platform::File file;
  if (!file.Open(path, platform::File::Access::Read, platform::File::Disposition::OpenExisting))
    return false;
  bytes->assign(static_cast<size_t>(size), 0);
  uint32_t got = 0;
  return file.Read(bytes->data(), static_cast<uint32_t>(size), &got) && got == size;
}

bool WriteWhole(const std::string& path, std::span<const uint8_t> bytes) {
  platform::File file;
  if (!file.Open(path, platform::File::Access::Write, platform::File::Disposition::CreateAlways))
    return false;
  uint32_t written = 0;
  return file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written) &&
         written == bytes.size();
}

// The reduced picture as JPEG, to keep the cache small; empty when it cannot be saved.
std::vector<uint8_t> PictureAsJpeg(const RoomPicture& picture) {
  const auto& engine = picture.texture ? picture.texture->engine_texture() : nullptr;
  if (!engine || !engine->texture) return {};
  std::lock_guard graphics(GraphicsLock());
  ID3DXBuffer* buffer = nullptr;
  if (FAILED(D3DXSaveTextureToFileInMemory(&buffer, D3DXIFF_JPG, engine->texture, nullptr)) ||
      !buffer)
    return {};
  const auto* data = static_cast<const uint8_t*>(buffer->GetBufferPointer());
  // The bytes are copied out because the buffer's memory goes with its release.
  std::vector<uint8_t> bytes(data, data + buffer->GetBufferSize());
  buffer->Release();
  return bytes;
}

int32_t IntField(const RoomRecord& room, const char* field) { return DecimalOf(room.Get(field)); }

// A count the cell shows and the player's own favourite toggle counts on by one.
constexpr int32_t kMostRoomCount = 999999999;

int32_t CountField(const RoomRecord& room, const char* field) {
  // The upper bound lies well below the int32 limit of 2147483647, so a count can still go up by
  // one without overflowing.
  const orvane::usual::number_range_t counts{0, kMostRoomCount, 0};
  return static_cast<int32_t>(
      orvane::usual::held_number(IntField(room, field), counts, "room list", field));
}

}  // namespace

// The lower value runs first. Sheets get even values except for the next page, and cells get odd
// ones from 3. With page 5 shown, the sheets of pages 5, 6 and 4 get 0, 1 and 2, the cells of page
// 5 get 3, the sheet of page 7 gets 4, the cells of page 6 get 5, the sheet of page 3 gets 6 and
// the cells of page 4 get 7. Jobs without a page rank with the current sheet.
int32_t JobPriority(int32_t kind, int32_t page, int32_t current) {
  if (page == kNoPage) return 0;
  // In 64 bits neither the difference nor four times it can overflow; the result is capped when it
  // is narrowed again.
  const int64_t d = static_cast<int64_t>(page) - current;
  // A job of another kind that has a page keeps this value and so runs last.
  int64_t priority = std::numeric_limits<int32_t>::max();
  if (kind == kSheetJob) {
    if (d == 0)
      priority = 0;
    else if (d == 1)
      priority = 1;
    else if (d == -1)
      priority = 2;
    else if (d >= 2)
      priority = 4 * d - 4;
    else
      priority = -4 * d - 2;
  } else if (kind == kCellJob) {
    if (d == 0)
      priority = 3;
    else if (d >= 1)
      priority = 4 * d + 1;
    else
      priority = 3 - 4 * d;
  }
  return static_cast<int32_t>(std::min<int64_t>(priority, std::numeric_limits<int32_t>::max()));
}

int32_t SortModeOf(int32_t mode) { return mode >= 0 && mode < kSortModeCount ? mode : 0; }

const char* SortQueryValue(int32_t mode) { return kSortValues[SortModeOf(mode)]; }

int32_t PageCountOf(int32_t total) {
  if (total <= 0) return 1;
  // With 16 rooms to a page, 32 rooms give 2 pages and 33 give 3. Dividing first avoids the
  // overflow that rounding up by addition could cause near the int32 limit.
  return total / kRoomsPerPage + (total % kRoomsPerPage ? 1 : 0);
}

// One lock guards both caches, the queues and the results the jobs hand over. It is not recursive,
// so code that holds it must not call a method that takes it, such as queue or PathOf.
std::mutex& WorkerLock() {
  static std::mutex lock;
  return lock;
}

// Room-list cache.

void RoomListCache::SetSort(int32_t mode) {
  std::lock_guard hold(WorkerLock());
  if (mode == sort) return;
  sort = mode;
  if (!enabled) return;
  // Pages are keyed by number alone, so those of the old order would pass for pages of the new
  // one.
  total = 0;
  pages.clear();
}

bool RoomListCache::Read(int32_t mode, int32_t page, std::vector<RoomRecord>* rooms,
                         int32_t* total_out) {
  // SetSort takes the lock itself and therefore has to run before it is taken here. A change of
  // order empties the cache, so this read then misses.
  SetSort(mode);
  std::lock_guard hold(WorkerLock());
  if (!enabled) return false;
  auto found = pages.find(page);
  if (found == pages.end()) return false;
  *rooms = found->second;
  *total_out = total;
  return true;
}

bool RoomListCache::Query(int32_t mode, int32_t page, std::vector<RoomRecord>* rooms,
                          int32_t* total_out, const std::atomic<bool>* stop) {
  // The outputs are cleared first, so every failure below leaves no rooms and a total of 0.
  rooms->clear();
  *total_out = 0;
  SetSort(mode);
  {
    // The lock is held just for this test and not during the request, so a slow server does not
    // block the other threads.
    std::lock_guard hold(WorkerLock());
    if (!enabled) return false;
  }
  char query[96];
  // The start is a room offset, not a page number: page 2 asks for start=32 and num=16.
  std::snprintf(query, sizeof(query), "sort=%s&start=%d&num=%d", SortQueryValue(mode),
                page * kRoomsPerPage, kRoomsPerPage);
  std::vector<RoomRecord> read;
  int32_t reported = 0;
  if (!QueryRooms(query, read, &reported, stop)) return false;
  // Only the rooms asked for, and a total the server can mean.
  if (read.size() > static_cast<size_t>(kRoomsPerPage)) read.resize(kRoomsPerPage);
  reported = std::clamp(reported, 0, kMaxRoomTotal);
  std::lock_guard hold(WorkerLock());
  // Rooms of an order the player has left would fill the new order's pages.
  if (!enabled || sort != mode) return false;
  // A new total means that rooms came or went, which shifts the borders between pages, so the
  // stored pages no longer fit together.
  if (reported != total) {
    total = reported;
    pages.clear();
  }
  // The cache gets a copy before the rooms are moved to the caller; the other way round it would
  // store an emptied list.
  pages[page] = read;
  *rooms = std::move(read);
  *total_out = reported;
  return true;
}

void RoomListCache::Clear() {
  std::lock_guard hold(WorkerLock());
  total = 0;
  pages.clear();
}

void RoomListCache::Shut() {
  std::lock_guard hold(WorkerLock());
  total = 0;
  pages.clear();
  // A query still under way finds this at its second test and stores nothing.
  enabled = false;
}

RoomListCache& TheRoomListCache() {
  static RoomListCache cache;
  return cache;
}

// Pictures.

uint32_t ThumbnailDivisor(uint32_t width, uint32_t height, float boxWidth, float boxHeight) {
  // Finds the largest reduction that still leaves at least 95 percent of the box in both
  // directions. For a box of 160 x 120 and a picture of 1280 x 960, 9 would need a width of 1368,
  // while 8 needs 1216 x 912, so the result is 8. A picture too small even for 2 stays whole.
  for (uint32_t n = 16; n >= 2; --n) {
    if (width >= boxWidth * n * 95 / 100 && height >= boxHeight * n * 95 / 100) return n;
  }
  return 1;
}

bool MakeThumbnailPicture(std::span<const uint8_t> bytes, const std::string& name, float boxWidth,
                          float boxHeight, RoomPicture* picture) {
  *picture = RoomPicture{};
  if (bytes.empty() || bytes.size() > kThumbnailSizeLimit) return false;
  ImageFileInfo info;
  {
    // The sizes are read from the image's header, so an oversized picture is refused before a
    // texture is made of it.
    std::lock_guard graphics(GraphicsLock());
    if (!ReadImageFileInfo(bytes, &info)) return false;
  }
  // A side of 0 is no picture: the box fit divides by it.
  if (info.width == 0 || info.height == 0 || info.width > kThumbnailSideLimit ||
      info.height > kThumbnailSideLimit)
    return false;
  const uint32_t divisor = ThumbnailDivisor(info.width, info.height, boxWidth, boxHeight);
  std::shared_ptr<orvane::graphic::memory_texture_t> texture;
  {
    // The divisor is this thread's own; the lock keeps the texture's making whole.
    std::lock_guard graphics(GraphicsLock());
    const uint32_t resting = TextureReduction;
    TextureReduction = divisor;
    texture = std::make_shared<orvane::graphic::memory_texture_t>(bytes.data(), bytes.size(),
                                                                  name.c_str());
    // Putting the old divisor back keeps the reduction from reaching other textures made later on
    // this thread.
    TextureReduction = resting;
  }
  const auto& engine = texture->engine_texture();
  // Quads measure a texture in the pixels of the image it was made from, whatever the reduction.
  if (!engine || engine->sourceWidth == 0 || engine->sourceHeight == 0) return false;
  picture->texture = texture;
  picture->width = static_cast<float>(engine->sourceWidth);
  picture->height = static_cast<float>(engine->sourceHeight);
  // The smaller ratio fits the whole picture into the box with its proportions kept: 1280 x 960 in
  // 160 x 160 gives 0.125, not 0.167.
  picture->scale = std::min(boxWidth / picture->width, boxHeight / picture->height);
  return true;
}

// Thumbnail cache.

std::string ThumbnailCache::Folder() {
  std::lock_guard hold(WorkerLock());
  // The folder is remembered only once it exists, so after a failure the next call tries again.
  if (!folder_.empty()) return folder_;
  const std::string temp = platform::GetTempFolder();
  if (temp.empty()) return {};
  const std::string folder = temp + "corvalis_plus\\snapshot";
  if (!platform::CreateFolders(folder)) return {};
  folder_ = folder + "\\";
  return folder_;
}

std::string ThumbnailCache::PathOf(const std::string& name) {
  const std::string folder = Folder();
  if (folder.empty()) return {};
  // Sixteen hex digits and the terminator. The fixed form gives a valid file name whatever
  // characters the server's name has.
  char hex[17];
  std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(NameHash(name)));
  return folder + hex;
}

bool ThumbnailCache::Find(const std::string& name, Entry* entry) {
  std::lock_guard hold(WorkerLock());
  if (!enabled) return false;
  auto found = index_.find(name);
  if (found == index_.end()) return false;
  // Moving the node to the front keeps the list in order of last use and leaves the iterators in
  // the index valid.
  entries_.splice(entries_.begin(), entries_, found->second);
  *entry = *found->second;
  return true;
}

bool ThumbnailCache::Store(const std::string& name, std::span<const uint8_t> bytes) {
  {
    std::lock_guard hold(WorkerLock());
    if (!enabled) return false;
  }
  const std::string path = PathOf(name);
  if (path.empty() || !WriteWhole(path, bytes)) return false;
  // Size and time are read back from the written file because ReadListed later compares the file
  // with exactly these values.
  platform::FileFacts facts;
  if (!platform::GetFileFacts(path, &facts)) return false;
  std::vector<std::string> evicted;
  {
    std::lock_guard hold(WorkerLock());
    if (!enabled) return false;
    auto found = index_.find(name);
    // A name stored again loses its old node first; otherwise the list would hold it twice and
    // count it twice against the limit.
    if (found != index_.end()) entries_.erase(found->second);
    entries_.push_front({name, facts.size, facts.last_write_time});
    index_[name] = entries_.begin();
    while (entries_.size() > limit) {
      const Entry& last = entries_.back();
      evicted.push_back(last.name);
      // The index entry goes before the node, since the name used as its key lives in that node.
      index_.erase(last.name);
      entries_.pop_back();
    }
  }
  // Files are deleted after the lock is released, because PathOf takes it through Folder.
  for (const std::string& gone : evicted) platform::DeleteRegularFile(PathOf(gone));
  return true;
}

bool ThumbnailCache::ReadListed(const std::string& name, std::vector<uint8_t>* bytes) {
  Entry entry;
  if (Folder().empty() || !Find(name, &entry)) return false;
  const std::string path = PathOf(name);
  platform::FileFacts facts;
  // A file changed or removed behind the cache's back is not used.
  if (!platform::GetFileFacts(path, &facts) || facts.size != entry.size ||
      facts.last_write_time != entry.time)
    return false;
  return ReadWhole(path, facts.size, bytes);
}

void ThumbnailCache::Shut() {
  std::lock_guard hold(WorkerLock());
  for (const Entry& entry : entries_) {
    char hex[17];
    // The file name is built here again because PathOf would take the lock this method already
    // holds.
    std::snprintf(hex, sizeof(hex), "%016llx",
                  static_cast<unsigned long long>(NameHash(entry.name)));
    if (!folder_.empty()) platform::DeleteRegularFile(folder_ + hex);
  }
  entries_.clear();
  index_.clear();
  enabled = false;
}

size_t ThumbnailCache::Count() {
  std::lock_guard hold(WorkerLock());
  return entries_.size();
}

ThumbnailCache& TheThumbnailCache() {
  static ThumbnailCache cache;
  return cache;
}

bool LoadCachedThumbnail(const std::string& name, float boxWidth, float boxHeight,
                         RoomPicture* picture) {
  std::vector<uint8_t> bytes;
  if (!TheThumbnailCache().ReadListed(name, &bytes)) return false;
  MakeThumbnailPicture(bytes, name, boxWidth, boxHeight, picture);
  // True means that the file was read, not that it could be decoded. A broken image thus ends as
  // an empty picture and is not downloaded again.
  return true;
}

bool DownloadThumbnail(const std::string& name, float boxWidth, float boxHeight,
                       RoomPicture* picture, const std::atomic<bool>* stop) {
  *picture = RoomPicture{};
  ThumbnailCache& cache = TheThumbnailCache();
  if (cache.Folder().empty()) return false;
  {
    std::lock_guard hold(WorkerLock());
    if (!cache.enabled) return false;
  }
  uint32_t size = 0;
  FileBlock block = DownloadRoom(name.c_str(), &size, kThumbnailSizeLimit, stop);
  // Nothing is kept for a download that brought no bytes.
  if (!block || size == 0) return false;
  const std::span<const uint8_t> bytes(block.get(), size);
  MakeThumbnailPicture(bytes, name, boxWidth, boxHeight, picture);
  std::vector<uint8_t> jpeg = PictureAsJpeg(*picture);
  // If no JPEG could be made, the downloaded bytes are stored as they came. A failed store is
  // ignored, so the picture can still be shown.
  cache.Store(name, jpeg.empty() ? bytes : std::span<const uint8_t>(jpeg));
  return !picture->empty();
}

void ShutRoomCaches() {
  TheRoomListCache().Shut();
  TheThumbnailCache().Shut();
}

// Jobs.

RoomCellData RoomCellOf(const RoomRecord& room) {
  RoomCellData cell;
  cell.id = IntField(room, "id");
  cell.visitors = CountField(room, "visitor");
  cell.favorites = CountField(room, "favorite");
  cell.total_visitors = CountField(room, "total_visitor");
  cell.marked = IntField(room, "mark") != 0;
  cell.player = IntField(room, "player");
  cell.user = CleanServerText(room.Get("user"), kServerNameLimit);
  cell.nickname = CleanServerText(room.Get("nickname"), kServerNameLimit);
  cell.title = CleanServerText(room.Get("title"), kServerNameLimit);
  cell.comment = CleanServerText(room.Get("comment"), kServerCommentLimit);
  // The name is only ever a key and a page name, never shown or a path.
  cell.screenshot = room.Get("ss");
  return cell;
}

void room_sheet_t::run(int32_t thread) {
  std::vector<RoomRecord> rooms;
  int32_t total = 0;
  if (thread == kIndexThread) {
    if (!TheRoomListCache().Read(sort, page, &rooms, &total)) {
      // The index thread answers from the cache only. On a miss the sheet passes itself on to the
      // network thread and stays unloaded until it has run there.
      owner->queue(self.lock(), kNetworkThread);
      return;
    }
  } else {
    // A failed query leaves the rooms empty: the sheet still ends as loaded, but brings no fresh
    // cells and leaves the page count alone.
    TheRoomListCache().Query(sort, page, &rooms, &total, owner->stop_flag());
  }
  std::vector<std::shared_ptr<room_item_t>> made;
  for (const RoomRecord& room : rooms) {
    made.push_back(MakeJob<room_item_t>(page, owner, RoomCellOf(room)));
  }
  std::lock_guard hold(WorkerLock());
  // The player may have changed the order during the request, and the old order's total must not
  // set the new page count.
  if (!rooms.empty() && sort == owner->sort_mode) owner->page_count = PageCountOf(total);
  if (!rooms.empty()) {
    fresh = std::move(made);
    for (const auto& cell : fresh) {
      // The lock is already held here, so the locked form is needed; queue would take it a second
      // time.
      if (!cell->loaded) owner->queue_locked(cell, kThumbnailThread);
    }
  }
  loaded = true;
}

void room_item_t::run(int32_t thread) {
  {
    std::lock_guard hold(WorkerLock());
    // A cell can be queued more than once; a later run ends here instead of fetching the picture
    // again.
    if (loaded) return;
  }
  RoomPicture found;
  if (room.screenshot.empty()) {
    // Nothing to fetch: the cell stays without a picture.
  } else if (thread == kThumbnailThread) {
    if (!LoadCachedThumbnail(room.screenshot, owner->box_width, owner->box_height, &found)) {
      owner->queue(self.lock(), kNetworkThread);
      return;
    }
  } else {
    // The result is not tested: after a failed download the cell is loaded with an empty picture
    // and is not fetched again.
    DownloadThumbnail(room.screenshot, owner->box_width, owner->box_height, &found,
                      owner->stop_flag());
  }
  std::lock_guard hold(WorkerLock());
  // Picture and flags change under one lock, so a reader holding it never sees a cell marked as
  // arrived without its result.
  picture = std::move(found);
  arrived = true;
  loaded = true;
}

void set_favorite_t::run(int32_t thread) {
  if (thread != kNetworkThread) {
    owner->queue(self.lock(), kNetworkThread);
    return;
  }
  SetRoomFavorite(room, favorite, owner->stop_flag());
  // This says that the request is over, not that the server accepted the change.
  done = true;
}

// Threads.

RoomWorkers::RoomWorkers(float boxWidth, float boxHeight)
    : box_width(boxWidth), box_height(boxHeight) {
  for (int32_t i = 0; i < kWorkerThreads; ++i) {
    threads_[i] = std::thread([this, i] { loop(i); });
  }
  std::unique_lock hold(WorkerLock());
  // Waiting releases the lock, which lets the threads count themselves in. The constructor returns
  // once all of them have done so.
  started_changed_.wait(hold, [this] { return started_ == kWorkerThreads; });
}

RoomWorkers::~RoomWorkers() { stop(); }

void RoomWorkers::queue(const std::shared_ptr<worker_t>& job, int32_t index) {
  std::lock_guard hold(WorkerLock());
  queue_locked(job, index);
}

void RoomWorkers::queue_locked(const std::shared_ptr<worker_t>& job, int32_t index) {
  if (!job || stopping_) return;
  // A job passed from one thread to another keeps its first number and with it its place among
  // jobs of equal priority.
  if (job->sequence < 0) job->sequence = nextSequence++;
  // The queue holds a weak reference, so a job whose owners let go of it is cancelled without
  // being searched for here.
  queues_[index].push_back(job);
  // The flag is set under the lock, so a wake-up sent while the thread is busy is not lost: the
  // thread tests the flag before it sleeps.
  wake_[index] = true;
  wakers_[index].notify_one();
}

std::vector<std::string> RoomWorkers::take_messages() {
  std::lock_guard hold(WorkerLock());
  return std::exchange(messages_, {});
}

// Live jobs first, then by priority for the page shown, then in queue order; dead ones are dropped
// on the way to the first live one.
std::shared_ptr<worker_t> RoomWorkers::next_locked(int32_t index) {
  auto& queue = queues_[index];
  struct Keyed {
    std::shared_ptr<worker_t> job;
    int32_t priority;
    int64_t sequence;
  };
  std::vector<Keyed> live;
  for (const auto& weak : queue) {
    if (auto job = weak.lock()) {
      // Priorities are worked out anew for each pick, because the page shown may have changed
      // since the job was queued.
      live.push_back({job, JobPriority(job->kind, job->page, current_page), job->sequence});
    }
  }
  std::stable_sort(live.begin(), live.end(), [](const Keyed& a, const Keyed& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.sequence < b.sequence;
  });
  queue.clear();
  if (live.empty()) return nullptr;
  // The rest goes back without the first job. Only this local list kept the jobs alive during the
  // sort; the queue holds them weakly again.
  for (size_t i = 1; i < live.size(); ++i) queue.push_back(live[i].job);
  return live.front().job;
}

void RoomWorkers::loop(int32_t index) {
  // Server messages met here are shown by the main thread.
  SetThreadServerMessageSink([this](const std::string& message) {
    std::lock_guard hold(WorkerLock());
    messages_.push_back(message);
  });
  std::unique_lock hold(WorkerLock());
  ++started_;
  started_changed_.notify_all();
  while (!stopping_) {
    std::shared_ptr<worker_t> job = next_locked(index);
    if (job) {
      // Jobs take the lock themselves and may wait for the network, so they must run without it.
      hold.unlock();
      if (before_run) before_run(index, *job);
      // Stopping may have begun after the lock was released, so the flag is tested once more
      // before the job starts.
      if (!stopping_) job->run(index);
      // A job its owners dropped meanwhile ends here, outside the lock.
      job.reset();
      hold.lock();
      continue;
    }
    // Reached only with an empty queue and the lock held, so no job can slip in between this reset
    // and the wait.
    wake_[index] = false;
    wakers_[index].wait(hold, [this, index] { return wake_[index] || stopping_.load(); });
  }
  hold.unlock();
  // The sink holds a pointer to this object and is removed before the thread ends.
  SetThreadServerMessageSink(nullptr);
}

void RoomWorkers::stop() {
  {
    std::lock_guard hold(WorkerLock());
    // The destructor calls this too, so a second call has to do nothing.
    if (stopped_) return;
    stopped_ = true;
    for (auto& queue : queues_) queue.clear();
    stopping_ = true;
    for (int32_t i = 0; i < kWorkerThreads; ++i) {
      wake_[i] = true;
      wakers_[i].notify_all();
    }
  }
  // Joining happens outside the lock, because each thread needs it once more to see the flag and
  // leave its loop. A job already running is waited for.
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

}  // namespace online

// The room browser's workers and caches against a loopback room server: the order jobs run in,
// sheets and thumbnails fetched and cached, what changes between queries, the bounds on what the
// server sends, the stop while a request hangs, and the exit clean-up.
#include "online/room_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/graphic/texture_family.h"
#include "menu2/full_size_textures.h"
#include "platform/fs/file.h"
#include "platform/fs/paths.h"
#include "platform/win32/dialog_hooks.h"
#include "tests/media/test_device.h"
#include "tests/online/room_server.h"

namespace {

using namespace std::chrono_literals;
using online::RoomWorkers;

// The tests queue jobs on the threads of a RoomWorkers object and watch the results from the test
// thread through Eventually(), which reads them under the worker lock. A sheet job asks the server
// or the list cache for one page and fills `fresh` with its cells, whose thumbnails then arrive
// through the disk cache or a download. Both caches are shared by the process, so SetUp() empties
// them. The caller has to keep the pointer to a job, because a queue drops jobs that nobody holds.
// Tests that need textures are skipped when no device could be made.
constexpr float kBoxWidth = 156.0f, kBoxHeight = 88.0f;

// Waits up to 30 seconds (each thumbnail is three https requests) for the condition, checked
// under the worker lock.
template <class Condition>
bool Eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < deadline) {
    {
      // The inner scope frees the lock before the sleep; held through it, the lock would keep the
      // workers from storing the very result awaited.
      std::lock_guard hold(online::WorkerLock());
      if (condition()) return true;
    }
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

std::string DiskPathOf(const std::string& gamePath) { return platform::ToDiskPath(gamePath); }

class RoomWorkersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rooms.Arrange();
    have_device = SUCCEEDED(media_test::CreateTestDevice(64, 64));
    online::TheRoomListCache().enabled = true;
    // A page left by an earlier test would be answered without a query and upset the counts.
    online::TheRoomListCache().Clear();
    // Every test starts from an empty thumbnail cache.
    online::TheThumbnailCache().Shut();
    // A cache that was shut refuses to store, so it has to be switched on again.
    online::TheThumbnailCache().enabled = true;
    // Boxes are recorded instead of shown; several tests expect the list to stay empty because
    // workers leave their messages for the main thread.
    SetMessageBoxHook([this](const char* text, const char*, UINT) {
      boxes.push_back(text);
      return 1;
    });
  }
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    rooms.Release();
    D3D_DestroyApplication();
  }

  // A sheet of the page run to its end; its cells are its fresh list.
  std::shared_ptr<online::room_sheet_t> LoadSheet(RoomWorkers& workers, int page, int sort = 0) {
    // `sheet` keeps the job alive while it waits in the queue. A timeout is recorded as a failure
    // but the sheet is still returned, so callers check the size of `fresh` before they index it.
    auto sheet = online::MakeJob<online::room_sheet_t>(page, &workers, sort);
    workers.queue(sheet, online::kIndexThread);
    EXPECT_TRUE(Eventually([&] { return sheet->loaded; })) << "page " << page;
    return sheet;
  }

  room_test::RoomServer rooms;
  bool have_device = false;
  std::vector<std::string> boxes;
};

// A lower number runs sooner. The page shown and its two neighbours get their sheets first (0, 1,
// 2), then come the cells of the page shown (3). Further out, a sheet goes just before the cells
// one page nearer, and the page ahead before the page behind: sheet +2 is 4, cells +1 are 5, sheet
// -2 is 6, cells -1 are 7.
TEST(RoomJobOrder, PriorityFollowsTheDistanceFromThePageShown) {
  using online::JobPriority;
  struct Case {
    int kind, page, current, priority;
  } cases[] = {
      {online::kFavoriteJob, online::kNoPage, 5, 0},
      {online::kSheetJob, 5, 5, 0},
      {online::kSheetJob, 6, 5, 1},
      {online::kSheetJob, 4, 5, 2},
      {online::kCellJob, 5, 5, 3},
      {online::kSheetJob, 7, 5, 4},
      {online::kCellJob, 6, 5, 5},
      {online::kSheetJob, 3, 5, 6},
      {online::kCellJob, 4, 5, 7},
      {online::kSheetJob, 8, 5, 8},
      {online::kCellJob, 7, 5, 9},
      {online::kSheetJob, 2, 5, 10},
      {online::kCellJob, 3, 5, 11},
      {7, 5, 5, std::numeric_limits<int32_t>::max()},
      {online::kCellJob, std::numeric_limits<int32_t>::max(), -1000,
       std::numeric_limits<int32_t>::max()},
  };
  // In the last row the distance, 2147483647 + 1000, does not fit in 32 bits; it has to end as the
  // lowest urgency and not wrap round to a high one. The unknown kind 7 ends there too.
  for (const Case& c : cases) {
    EXPECT_EQ(JobPriority(c.kind, c.page, c.current), c.priority)
        << "kind " << c.kind << " page " << c.page << " current " << c.current;
  }
  EXPECT_STREQ(online::SortQueryValue(9), "newcomer");
  EXPECT_STREQ(online::SortQueryValue(5), "crowded");
  // A page holds 16 rooms, and an empty list still counts as one page.
  EXPECT_EQ(online::PageCountOf(0), 1);
  EXPECT_EQ(online::PageCountOf(16), 1);
  EXPECT_EQ(online::PageCountOf(17), 2);
}

// A job that notes when it ran.
class NoteJob : public online::worker_t {
 public:
  NoteJob(int kind, int page, RoomWorkers* owner, std::vector<std::string>* notes, std::string name)
      : worker_t(kind, page, owner), notes(notes), name(std::move(name)) {}
  // The test reads `notes` under the same lock in Eventually().
  void run(int32_t) override {
    std::lock_guard hold(online::WorkerLock());
    notes->push_back(name);
  }
  std::vector<std::string>* notes;
  std::string name;
};

TEST(RoomJobOrder, AQueueRunsLiveJobsByPriorityThenInOrderAndDropsDeadOnes) {
  RoomWorkers workers(kBoxWidth, kBoxHeight);
  std::vector<std::string> notes;
  // The first job holds the thread until everything else is queued.
  std::mutex gate;
  std::unique_lock closed(gate);
  // The hook is set before the first job is queued. It blocks on the mutex the test holds, so the
  // thread stays inside "gate" until `closed` is unlocked. The cast holds because every job in
  // this test is a NoteJob.
  workers.before_run = [&](int32_t, const online::worker_t& job) {
    if (static_cast<const NoteJob&>(job).name == "gate") std::lock_guard wait(gate);
  };
  auto first = online::MakeJob<NoteJob>(online::kSheetJob, 0, &workers, &notes, "gate");
  workers.queue(first, online::kIndexThread);
  // An empty queue means the thread has taken "gate". Without this wait a more urgent job queued
  // below could be picked first.
  ASSERT_TRUE(Eventually([&] { return workers.waiting(online::kIndexThread) == 0; }));
  {
    std::lock_guard hold(online::WorkerLock());
    // Priorities are measured from page 2, which gives the jobs below 5, 2, 4, 3, 0, 0 and 1 in
    // the order they are added.
    workers.current_page = 2;
  }
  std::vector<std::shared_ptr<NoteJob>> held;
  auto add = [&](int kind, int page, const char* name) {
    held.push_back(online::MakeJob<NoteJob>(kind, page, &workers, &notes, name));
    workers.queue(held.back(), online::kIndexThread);
  };
  add(online::kCellJob, 3, "cell+1");
  add(online::kSheetJob, 1, "sheet-1");
  add(online::kSheetJob, 4, "sheet+2 (dropped)");
  add(online::kCellJob, 2, "cell 0");
  add(online::kSheetJob, 2, "sheet 0");
  add(online::kFavoriteJob, online::kNoPage, "favorite");
  add(online::kSheetJob, 3, "sheet+1");
  // Index 2 is "sheet+2", and `held` was its only owner.
  held[2].reset();  // its owner dropped it: a sort change
  closed.unlock();
  // "gate" and six of the seven jobs added later.
  ASSERT_TRUE(Eventually([&] { return notes.size() == 7; }));
  // "sheet 0" and "favorite" both have priority 0, so the one queued first runs first.
  EXPECT_EQ(notes, (std::vector<std::string>{"gate", "sheet 0", "favorite", "sheet+1", "sheet-1",
                                             "cell 0", "cell+1"}));
}

TEST_F(RoomWorkersTest, SheetsComeFromTheServerOnceAndThenFromTheCache) {
  rooms.AddRooms(20);
  RoomWorkers workers(kBoxWidth, kBoxHeight);
  // 20 rooms make a page of 16 and a page of 4, each fetched with one query.
  auto first = LoadSheet(workers, 0);
  ASSERT_EQ(first->fresh.size(), 16u);
  // Newest first.
  EXPECT_EQ(first->fresh[0]->room.id, 20);
  EXPECT_EQ(first->fresh[0]->room.nickname, "nick20");
  // The server gives each room three visitors per id, so room 20 has 60.
  EXPECT_EQ(first->fresh[0]->room.visitors, 60);
  auto second = LoadSheet(workers, 1);
  ASSERT_EQ(second->fresh.size(), 4u);
  EXPECT_EQ(second->fresh[3]->room.id, 1);
  EXPECT_EQ(rooms.QueryCount(), 2);
  {
    std::lock_guard hold(online::WorkerLock());
    EXPECT_EQ(workers.page_count, 2);
  }

  // Every cell's thumbnail arrives, downloaded once, each a visit.
  if (!have_device) GTEST_SKIP() << "no GL device for the thumbnails";
  // The test queues no cells itself: loading the sheet sets its thumbnails going. `loaded` alone
  // would not do, as it also becomes true for a cell whose thumbnail failed.
  ASSERT_TRUE(Eventually([&] {
    return std::all_of(first->fresh.begin(), first->fresh.end(),
                       [](auto& cell) { return cell->loaded && cell->arrived; });
  }));
  auto again = LoadSheet(workers, 0);
  EXPECT_EQ(again->fresh.size(), 16u);
  // Still two queries, so page 0 came from the list cache.
  EXPECT_EQ(rooms.QueryCount(), 2);
  // Another order is asked for afresh; its thumbnails come from the cache.
  auto popular = LoadSheet(workers, 0, 4);
  // Visitors grow with the id, so this order also starts with room 20; that another order was
  // really asked for shows in the query count and in `sorts`.
  EXPECT_EQ(popular->fresh[0]->room.id, 20);
  EXPECT_EQ(rooms.QueryCount(), 3);
  EXPECT_EQ(rooms.sorts.back(), "popular");
  for (const auto& cell : first->fresh) {
    EXPECT_FALSE(cell->picture.empty()) << cell->room.screenshot;
    // 320 x 180 into a box of 156 x 88 is made at half the size (divisor 2), measured as the
    // image it came from.
    ASSERT_NE(cell->picture.texture->engine_texture(), nullptr);
    EXPECT_EQ(cell->picture.texture->engine_texture()->width, 160u);
    EXPECT_EQ(cell->picture.width, 320.0f);
    // The smaller ratio wins: 156 / 320 = 0.4875 against 88 / 180 = 0.489, so the whole picture
    // fits in the box.
    EXPECT_FLOAT_EQ(cell->picture.scale, std::min(kBoxWidth / 320.0f, kBoxHeight / 180.0f));
  }
  ASSERT_TRUE(Eventually([&] {
    return std::all_of(popular->fresh.begin(), popular->fresh.end(),
                       [](auto& cell) { return cell->loaded; });
  }));
  // Two sheets hold a cell for this room, yet it was downloaded and counted as a visit once.
  EXPECT_EQ(rooms.Downloads("ss20"), 1);
  EXPECT_EQ(rooms.Visits("ss20"), 1);
}

TEST_F(RoomWorkersTest, ATotalThatChangesDropsTheCachedPages) {
  rooms.AddRooms(40);
  RoomWorkers workers(kBoxWidth, kBoxHeight);
  LoadSheet(workers, 0);
  LoadSheet(workers, 1);
  EXPECT_EQ(rooms.QueryCount(), 2);
  rooms.AddRooms(1);
  // This reply reports 41 rooms where the cached pages were fetched under a total of 40.
  LoadSheet(workers, 2);
  EXPECT_EQ(rooms.QueryCount(), 3);
  // Page 0 was dropped with the old total.
  auto first = LoadSheet(workers, 0);
  EXPECT_EQ(rooms.QueryCount(), 4);
  EXPECT_EQ(first->fresh[0]->room.id, 41);
  std::lock_guard hold(online::WorkerLock());
  // 40 and 41 rooms both make 3 pages, so it is the change in the total that drops the cache, not
  // a change in the number of pages.
  EXPECT_EQ(workers.page_count, 3);
}

TEST_F(RoomWorkersTest, CountsAndTotalsAreHeldToTheirBounds) {
  struct Case {
    const char* what;
    std::string reply;
    size_t cells;
    int pages;
  } cases[] = {
      {"count past the page",
       [] {
         // The reply claims 999999 rooms and describes 30; the sheet must stop at the 16 of a
         // page.
         std::string r = "100 OK\ncount=999999\nmax=40\n";
         for (int i = 0; i < 30; ++i) r += std::to_string(i) + ":id=" + std::to_string(i) + "\n";
         return r;
       }(),
       16, 3},
      {"negative total", "100 OK\ncount=1\nmax=-5\n0:id=1\n", 1, 1},
      {"total past the bound", "100 OK\ncount=1\nmax=99999999999\n0:id=1\n", 1, 62500},
      {"refused", "500 busy\nmessage=try later\n", 0, 1},
  };
  for (const Case& c : cases) {
    // Every case loads page 0 in the same order, so a cached page would hide the next reply.
    online::TheRoomListCache().Clear();
    rooms.list_reply = c.reply;
    RoomWorkers workers(kBoxWidth, kBoxHeight);
    auto sheet = LoadSheet(workers, 0);
    EXPECT_EQ(sheet->fresh.size(), c.cells) << c.what;
    std::lock_guard hold(online::WorkerLock());
    // 62500 pages of 16 are 1,000,000 rooms, where the total is held. The negative total and the
    // refusal both leave one page.
    EXPECT_EQ(workers.page_count, c.pages) << c.what;
  }
  // The refusal's message waits for the main thread; no box was shown by a worker.
  EXPECT_TRUE(boxes.empty());
}

// The ceiling of 999999999 leaves room below 2147483647, so adding one for a new favourite cannot
// overflow. Negative counts become 0.
TEST(RoomCells, CountsOfTheListAreHeldSoThatAToggleCanCountOn) {
  struct Case {
    const char* text;
    int32_t held;
  } cases[] = {{"7", 7}, {"999999999", 999999999}, {"2147483647", 999999999}, {"-4", 0}};
  for (const Case& c : cases) {
    online::RoomRecord room;
    for (const char* field : {"favorite", "visitor", "total_visitor"})
      room.fields.emplace(field, c.text);
    const online::RoomCellData cell = online::RoomCellOf(room);
    EXPECT_EQ(cell.favorites, c.held) << c.text;
    EXPECT_EQ(cell.visitors, c.held) << c.text;
    EXPECT_EQ(cell.total_visitors, c.held) << c.text;
  }
}

TEST_F(RoomWorkersTest, ServerTextsAreShownPlain) {
  rooms.AddRooms(1);
  // 0x01 and 0x7f are control characters, and 0x82 is the first byte of a Shift-JIS pair whose
  // second byte is absent.
  rooms.rooms[0].nickname = std::string("*@\x01nick\x7f") + "\x82";
  rooms.rooms[0].title = std::string(100, 'T');
  rooms.rooms[0].comment = "a\tb[ff0000]c/d";
  RoomWorkers workers(kBoxWidth, kBoxHeight);
  auto sheet = LoadSheet(workers, 0);
  ASSERT_EQ(sheet->fresh.size(), 1u);
  // The control characters and the half pair are gone, and a space now stands before the leading
  // "*".
  EXPECT_EQ(sheet->fresh[0]->room.nickname, " *@nick");
  EXPECT_EQ(sheet->fresh[0]->room.title, std::string(64, 'T'));
  // The tab is dropped while the bracketed text stays as the server sent it.
  EXPECT_EQ(sheet->fresh[0]->room.comment, "ab[ff0000]c/d");
}

TEST_F(RoomWorkersTest, BadThumbnailsLeaveTheCellWithoutAPicture) {
  if (!have_device) GTEST_SKIP() << "no GL device for the thumbnails";
  rooms.AddRooms(5);
  std::vector<uint8_t> big = room_test::Jpeg(16, 16);
  // A valid JPEG padded to 3 MiB: the size in its description is what rules it out, before any
  // download.
  big.resize(3 * 1024 * 1024);
  rooms.files["ss1"] = big;
  // The file is small in bytes, but the picture is 8192 pixels wide.
  rooms.files["ss2"] = room_test::Jpeg(8192, 8);
  // Starts like a JPEG and breaks off inside its header, so it gets as far as the decoder.
  rooms.files["ss3"] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 2, 3};
  // A path that starts with "//" names a host of its own, here another one than the server's.
  rooms.descriptions["ss4"] = "100 OK\nsize=100\npath=//127.0.0.2/files/ss4\n";
  RoomWorkers workers(kBoxWidth, kBoxHeight);
  auto sheet = LoadSheet(workers, 0);
  ASSERT_EQ(sheet->fresh.size(), 5u);
  // `loaded` means that the attempt is over, so it becomes true for the failures as well.
  ASSERT_TRUE(Eventually([&] {
    return std::all_of(sheet->fresh.begin(), sheet->fresh.end(),
                       [](auto& cell) { return cell->loaded; });
  }));
  std::map<std::string, bool> pictured;
  for (const auto& cell : sheet->fresh) pictured[cell->room.screenshot] = !cell->picture.empty();
  EXPECT_EQ(pictured,
            (std::map<std::string, bool>{
                {"ss1", false}, {"ss2", false}, {"ss3", false}, {"ss4", false}, {"ss5", true}}));
  // The file of 3 MiB and the one on another host were never fetched.
  EXPECT_EQ(rooms.Downloads("ss1"), 0);
  EXPECT_EQ(rooms.Downloads("ss4"), 0);
  // A picture without a size gets 1, a divisor that can still be divided by.
  EXPECT_EQ(online::ThumbnailDivisor(0, 0, kBoxWidth, kBoxHeight), 1u);
}

// A thumbnail's divisor is its worker's own: pictures the main thread makes meanwhile, with the
// balloons' full-size setting kept and put back between them, come out at their full size.
TEST_F(RoomWorkersTest, PicturesMadeWhileThumbnailsDecodeKeepTheirSize) {
  if (!have_device) GTEST_SKIP() << "no GL device for the thumbnails";
  const std::vector<uint8_t> screenshot = room_test::Jpeg(1024, 576);
  const std::vector<uint8_t> picture = room_test::Jpeg(256, 128);
  // 1024 / 156 is 6.56 and 576 / 88 is 6.55, rounded down to 6.
  ASSERT_EQ(online::ThumbnailDivisor(1024, 576, kBoxWidth, kBoxHeight), 6u);
  std::atomic<bool> decoding{true};
  std::thread worker([&] {
    for (int i = 0; i < 60; ++i) {
      online::RoomPicture thumbnail;
      EXPECT_TRUE(
          online::MakeThumbnailPicture(screenshot, "ss", kBoxWidth, kBoxHeight, &thumbnail));
    }
    decoding = false;
  });
  int made = 0;
  // At least 20 pictures are made even if the worker finishes early; as long as it decodes, the
  // two threads overlap.
  while (decoding || made < 20) {
    { const FullSizeTextures fullSize; }
    const orvane::graphic::memory_texture_t texture(picture.data(), picture.size(), "picture");
    if (texture.engine_texture() == nullptr) {
      // A break and not a fatal assertion: returning with `worker` not joined would terminate the
      // program.
      ADD_FAILURE() << "no picture";
      break;
    }
    // With the worker's divisor of 6 leaking into this thread, the width would be about a sixth of
    // 256.
    EXPECT_EQ(texture.engine_texture()->width, 256u) << "picture " << made;
    ++made;
  }
  worker.join();
  EXPECT_EQ(TextureReduction, 1u);
}

TEST_F(RoomWorkersTest, AThumbnailFileDeletedByHandIsFetchedAgain) {
  if (!have_device) GTEST_SKIP() << "no GL device for the thumbnails";
  rooms.AddRooms(1);
  online::RoomPicture picture;
  // The download also stores the file in the cache, which the next line reads back.
  ASSERT_TRUE(online::DownloadThumbnail("ss1", kBoxWidth, kBoxHeight, &picture, nullptr));
  ASSERT_TRUE(online::LoadCachedThumbnail("ss1", kBoxWidth, kBoxHeight, &picture));
  EXPECT_FALSE(picture.empty());
  const std::string path = online::TheThumbnailCache().PathOf("ss1");
  // Named by a hash, inside the private folder.
  EXPECT_EQ(path.find("ss1"), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix.
  EXPECT_EQ(path.rfind(platform::GetTempFolder() + "corvalis_plus\\snapshot\\", 0), 0u);
  ASSERT_TRUE(platform::DeleteFile(path));
  // The cache still lists the name, but the absent file makes it a miss.
  EXPECT_FALSE(online::LoadCachedThumbnail("ss1", kBoxWidth, kBoxHeight, &picture));

  RoomWorkers workers(kBoxWidth, kBoxHeight);
  // The cell is made without a sheet. Its screenshot name is set before it is queued, while no
  // worker can see it yet.
  auto cell = online::MakeJob<online::room_item_t>(0, &workers, online::RoomCellData{});
  cell->room.screenshot = "ss1";
  workers.queue(cell, online::kThumbnailThread);
  ASSERT_TRUE(Eventually([&] { return cell->loaded; }));
  EXPECT_FALSE(cell->picture.empty());
  // One download made directly above and one by the worker after the miss.
  EXPECT_EQ(rooms.Downloads("ss1"), 2);
}

TEST_F(RoomWorkersTest, TheThumbnailBeyondTheLimitEvictsTheLeastRecentlyUsed) {
  online::ThumbnailCache cache;
  EXPECT_EQ(cache.limit, 12800u);
  // The limit is the eviction loop's only bound, so a smaller one takes the same path: 12,800 files
  // take over half an hour here, each new file making the file layer read the folder anew.
  cache.limit = 100;
  const std::vector<uint8_t> bytes = {1, 2, 3};
  for (size_t i = 0; i < cache.limit; ++i) {
    ASSERT_TRUE(cache.Store("n" + std::to_string(i), bytes));
  }
  // Using the oldest makes the second oldest the least recently used.
  std::vector<uint8_t> read;
  // The reading moves "n0" to the recent end, so storing "last" as the 101st file pushes out "n1".
  ASSERT_TRUE(cache.ReadListed("n0", &read));
  EXPECT_EQ(read, bytes);
  ASSERT_TRUE(cache.Store("last", bytes));
  EXPECT_EQ(cache.Count(), 100u);
  platform::FileFacts facts;
  // Eviction removes the file on disk as well as the entry in the list.
  EXPECT_FALSE(platform::GetFileFacts(cache.PathOf("n1"), &facts));
  EXPECT_FALSE(cache.ReadListed("n1", &read));
  EXPECT_TRUE(cache.ReadListed("n0", &read));
  EXPECT_TRUE(cache.ReadListed("last", &read));
  cache.Shut();
  EXPECT_FALSE(platform::GetFileFacts(cache.PathOf("n0"), &facts));
}

TEST_F(RoomWorkersTest, TheExitCleanUpDeletesOnlyListedRegularFiles) {
  online::ThumbnailCache cache;
  const std::vector<uint8_t> bytes = {1, 2, 3};
  ASSERT_TRUE(cache.Store("kept", bytes));
  ASSERT_TRUE(cache.Store("linked", bytes));
  // A link put in place of a listed file, and a file the cache never wrote.
  const std::string outside = std::string(std::getenv("TMPDIR")) + "/outside.txt";
  std::ofstream(outside) << "x";
  const std::string linked = DiskPathOf(cache.PathOf("linked"));
  // A link cannot be created over an existing name, so the cached file has to go first.
  std::filesystem::remove(linked);
  std::filesystem::create_symlink(outside, linked);
  const std::string stranger = DiskPathOf(cache.Folder()) + "stranger";
  std::ofstream(stranger) << "x";
  cache.Shut();
  EXPECT_FALSE(std::filesystem::exists(DiskPathOf(cache.PathOf("kept"))));
  // Asks about the link itself; exists() would follow it to the file outside.
  EXPECT_TRUE(std::filesystem::is_symlink(linked));
  EXPECT_TRUE(std::filesystem::exists(outside));
  EXPECT_TRUE(std::filesystem::exists(stranger));
  // A store after the clean-up is refused, so it leaves no file behind.
  EXPECT_FALSE(cache.Store("after", bytes));
  std::filesystem::remove(linked);
  std::filesystem::remove(stranger);
}

TEST_F(RoomWorkersTest, AFavouriteRefusalReachesTheMainThreadAsAMessage) {
  rooms.refused_favorite = 7;
  RoomWorkers workers(kBoxWidth, kBoxHeight);
  auto yes = online::MakeJob<online::set_favorite_t>(&workers, 6, true);
  auto refused = online::MakeJob<online::set_favorite_t>(&workers, 7, true);
  workers.queue(yes, online::kUploadThread);
  workers.queue(refused, online::kUploadThread);
  // `done` is set for the refused job too; it tells that the answer came, not that it was good.
  ASSERT_TRUE(Eventually([&] { return yes->done && refused->done; }));
  // The server notes a request before it refuses it, so both appear, in the order they were
  // queued.
  EXPECT_EQ(rooms.favorites, (std::vector<std::pair<int, bool>>{{6, true}, {7, true}}));
  EXPECT_EQ(workers.take_messages(), std::vector<std::string>{"no more favourites"});
  EXPECT_TRUE(boxes.empty());
}

TEST_F(RoomWorkersTest, ClosingWhileARequestHangsOrTricklesEndsItAndJoinsEveryThread) {
  // The description sends the download to a route that answers only when released or after 20
  // seconds. The trickling route sends one byte every 100 ms, so data keeps coming and waiting for
  // silence would not end it.
  rooms.descriptions["hang"] = "100 OK\nsize=1000\npath=files_hang/hang\n";
  rooms.descriptions["trickle"] = "100 OK\nsize=1000\npath=files_trickle/trickle\n";
  int hangs = 0;
  for (const char* name : {"hang", "trickle"}) {
    auto workers = std::make_unique<RoomWorkers>(kBoxWidth, kBoxHeight);
    auto cell = online::MakeJob<online::room_item_t>(0, workers.get(), online::RoomCellData{});
    cell->room.screenshot = name;
    workers->queue(cell, online::kThumbnailThread);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The close must meet a request that has reached the server; closing earlier would test an
    // idle worker.
    while (rooms.Hangs() == hangs && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(5ms);
    ASSERT_EQ(rooms.Hangs(), ++hangs) << name;
    const auto start = std::chrono::steady_clock::now();
    // The destructor has to break off the request and join the threads. The server is not released
    // until TearDown(), and either route would go on for about 20 seconds, so finishing within 2
    // shows that the close itself ended it.
    workers.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << name;
    // `cell` is still held here, so it can be read after its workers are gone.
    EXPECT_TRUE(cell->picture.empty()) << name;
  }
}

}  // namespace

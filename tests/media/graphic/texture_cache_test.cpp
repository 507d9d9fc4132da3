// The texture cache and the lazy textures on it: key hashing and case folding, the purge rules with
// their 45-second expiry, sharing by name, reloading after a flush, failed and in-memory textures.
#include "media/graphic/texture_family.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "core/cache_registry.h"
#include "graphic_device_fixture.h"
#include "platform/fs/paths.h"

namespace {

using namespace orvane::graphic;
using graphic_test::GraphicDevice;
using key_t = file_texture_t::key_t;

// A 4 x 4 24-bit bitmap file of one colour (0xRRGGBB).
std::vector<uint8_t> SolidBmp(uint32_t rgb) {
  // Four pixels of three bytes make a 12-byte row, already a multiple of four, so no row needs
  // padding. The whole file comes to 54 + 48 = 102 bytes.
  const uint32_t rowBytes = 12, pixelBytes = rowBytes * 4, fileSize = 54 + pixelBytes;
  std::vector<uint8_t> bytes(fileSize, 0);
  const auto put32 = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, fileSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, 4);
  put32(22, 4);
  bytes[26] = 1;
  bytes[28] = 24;
  put32(34, pixelBytes);
  for (uint32_t i = 0; i < 16; ++i) {
    bytes[54 + i * 3] = static_cast<uint8_t>(rgb);
    bytes[54 + i * 3 + 1] = static_cast<uint8_t>(rgb >> 8);
    bytes[54 + i * 3 + 2] = static_cast<uint8_t>(rgb >> 16);
  }
  return bytes;
}

TEST(TextureKeys, HashFoldingAndEquality) {
  EXPECT_EQ(key_t{"abc"}.hash(), 0x439C2F4Bu);
  key_t high{"\xE9"};  // bytes from 0x80 count as negative chars
  // The hash multiplies before it XORs, and the sign-extended char flips the upper 24 bits too;
  // hashing unsigned bytes would give another value.
  EXPECT_EQ(high.hash(), (0x811C9DC5u * 0x01000193u) ^ 0xFFFFFFE9u);
  key_t pooled = key_t::of_file("abc");
  // The pool is mixed in by XOR. D3DPOOL_MANAGED is 1, so the last two terms cancel and the result
  // equals the hash of plain "abc".
  EXPECT_EQ(pooled.hash(), 0x439C2F4Bu ^ D3DPOOL_MANAGED ^ 1u);

  struct Case {
    const char* name;
    const char* lowered;
  };
  // Folding goes by double-byte characters: after a lead byte such as 0x83 the next byte belongs
  // to the same character, so 0x41 stays although alone it is an 'A'. Lowering it would name
  // another file.
  for (const Case& c :
       {Case{"Data\\Pic.PNG", "data\\pic.png"},
        Case{"\x83\x41Z", "\x83\x41z"},             // the trail byte 'A' stays
        Case{"\x82\x60X.bmp", "\x82\x60x.bmp"}}) {  // a full-width capital stays too
    EXPECT_EQ(key_t::of_file(c.name).name, c.lowered) << c.name;
  }
  EXPECT_EQ(key_t::of_file("A.BMP"), key_t::of_file("a.bmp"));
  key_t other = key_t::of_file("a.bmp");
  // The colour key belongs to a key's identity; without it, one file wanted with two colour keys
  // would share one texture.
  other.colour_key = 0xFF00FF00;
  EXPECT_FALSE(other == key_t::of_file("a.bmp"));
}

using int_cache_t = orvane::caches_t<key_t, int>;

// Purges with the lock held, as if the time were `now`, so tests needn't wait. The second argument
// is the new expiry of entries that somebody else still holds.
void TimedPurge(int_cache_t& cache, uint32_t now) {
  std::lock_guard<CriticalSection> hold(cache.lock());
  const orvane::dropped_entries_t dropped = cache.Purge(now, now + 45000);
}

// The cache alone owns 'old'; the test also owns 'held'. At 40 s neither is due. At 46 s 'old' is
// past its 45 s and goes, while 'held' stays for its other owner. The spare second covers ticks
// passing between reading `start` and inserting.
TEST(TextureCacheRules, TimedPurgeKeepsHeldAndRecentEntries) {
  int_cache_t cache;
  const uint32_t start = GetTickCount();
  auto held = std::make_shared<int>(1);
  cache.insert(key_t{"old"}, std::make_shared<int>(2));
  cache.insert(key_t{"held"}, held);
  TimedPurge(cache, start + 40000);
  EXPECT_EQ(cache.size(), 2u);
  TimedPurge(cache, start + 46000);
  EXPECT_EQ(cache.size(), 1u);
  std::shared_ptr<int> found;
  EXPECT_FALSE(cache.find(key_t{"old"}, found));
  EXPECT_EQ(found, nullptr);
  ASSERT_TRUE(cache.find(key_t{"held"}, found));
  EXPECT_EQ(found, held);
}

TEST(TextureCacheRules, AHitRenewsTheExpiryAndTicksWrap) {
  int_cache_t cache;
  auto held = std::make_shared<int>(1);
  cache.insert(key_t{"a"}, held);
  TimedPurge(cache, 0xFFFFFFF0u - 45000);  // held: expiry := 0xFFFFFFF0
  held.reset();
  TimedPurge(cache, 0xFFFFFFE0u);  // 16 ms before the wrapped expiry
  EXPECT_EQ(cache.size(), 1u);
  // Ticks must be compared by difference: 0x10 - 0xFFFFFFF0 wraps to 0x20, so the expiry is 32 ms
  // past. A plain `now > expiry` would keep the entry.
  TimedPurge(cache, 0x00000010u);  // 32 ms after it, across the wrap
  EXPECT_EQ(cache.size(), 0u);

  auto again = std::make_shared<int>(2);
  cache.insert(key_t{"b"}, again);
  const uint32_t start = GetTickCount();
  // Sets a near expiry on purpose: unless find() renews it, the entry is gone at the purge at
  // start + 40000.
  TimedPurge(cache, start - 44000);  // held: expiry := start + 1000
  again.reset();
  std::shared_ptr<int> hit;
  ASSERT_TRUE(cache.find(key_t{"b"}, hit));  // pushes the expiry to 45 s after now
  hit.reset();
  TimedPurge(cache, start + 40000);
  EXPECT_EQ(cache.size(), 1u);
  TimedPurge(cache, start + 46000);
  EXPECT_EQ(cache.size(), 0u);
}

TEST(TextureCacheRules, PurgeUnusedDropsEverythingNobodyHolds) {
  int_cache_t cache;
  auto held = std::make_shared<int>(1);
  cache.insert(key_t{"held"}, held);
  // Its 45 s have only begun, but PurgeUnused goes by ownership and not by expiry, so this entry
  // is the one dropped.
  cache.insert(key_t{"fresh"}, std::make_shared<int>(2));
  {
    std::lock_guard<CriticalSection> hold(cache.lock());
    EXPECT_EQ(cache.PurgeUnused(GetTickCount() + 45000).size(), 1u);
  }
  EXPECT_EQ(cache.size(), 1u);
  std::shared_ptr<int> found;
  EXPECT_TRUE(cache.find(key_t{"held"}, found));
}

// A resource leaving the cache is released once the cache is unlocked, however it leaves: a
// texture's release takes the graphics lock, which a loading thread holds while it asks the cache.
TEST(TextureCacheRules, ResourcesLeaveTheCacheOutsideItsLock) {
  struct Case {
    const char* how;
    void (*leave)(std::unique_ptr<int_cache_t>& cache);
  };
  const Case cases[] = {
      {"release_unused", [](auto& cache) { cache->release_unused(); }},
      {"insert over it", [](auto& cache) { cache->insert(key_t{"a"}, std::make_shared<int>(2)); }},
      {"the cache's end", [](auto& cache) { cache.reset(); }},
  };
  for (const Case& c : cases) {
    auto cache = std::make_unique<int_cache_t>();
    // Taken before the cache can go: when the unique_ptr is reset, it is already null while the
    // cache's destructor runs the deleter.
    CriticalSection* lock = &cache->lock();
    bool released = false, unlocked = false;
    cache->insert(key_t{"a"}, std::shared_ptr<int>(new int(1), [&](int* gone) {
                    released = true;
                    // The probe needs a second thread: a lock that its owner may re-enter would
                    // let this thread in even while the cache holds it. join() settles `unlocked`
                    // before the deleter returns.
                    std::thread([&] {
                      unlocked = lock->try_lock();
                      if (unlocked) lock->unlock();
                    }).join();
                    delete gone;
                  }));
    c.leave(cache);
    EXPECT_TRUE(released) << c.how;
    EXPECT_TRUE(unlocked) << c.how;
  }
}

class FileTextures : public GraphicDevice {
 protected:
  void SetUp() override {
    GraphicDevice::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked for here.
    if (IsSkipped() || HasFatalFailure()) return;
    const char* tmp = std::getenv("TMPDIR");
    folder_ = std::filesystem::path(tmp != nullptr ? tmp : "/tmp") / "texture_cache_test";
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // Cached records must go before the engine's teardown frees them.
    PurgeAllCaches();
    std::filesystem::remove_all(folder_);
    GraphicDevice::TearDown();
  }
  // Writes the picture and returns its game path.
  std::string Write(const char* name, uint32_t rgb) {
    const auto bytes = SolidBmp(rgb);
    // The stream is a temporary, flushed and closed at the end of this statement, so the file is
    // complete before a caller loads it.
    std::ofstream(folder_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return platform::ToGamePath((folder_ / name).string());
  }
  // Reads the first texel as 32 bits and masks the top byte off. No device texture or a failed
  // lock gives 0, the same as black, so tests compare with other colours.
  static uint32_t Texel(const texture_t& texture) {
    IDirect3DTexture9* device = texture.device_texture();
    if (device == nullptr) return 0;
    D3DLOCKED_RECT locked{};
    if (FAILED(device->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return 0;
    const uint32_t texel = *static_cast<const uint32_t*>(locked.pBits) & 0xFFFFFF;
    device->UnlockRect(0);
    return texel;
  }

  std::filesystem::path folder_;
};

TEST_F(FileTextures, NamesDifferingInCaseShareOneRecord) {
  const std::string path = Write("Pic.bmp", 0xFF0000);
  std::string upper = path;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const size_t cached = texture_cache().size();
  file_texture_t first(path.c_str());
  file_texture_t second(upper.c_str());
  EXPECT_EQ(first.state(), texture_t::not_tried);
  first.load();
  second.load();
  ASSERT_EQ(first.state(), texture_t::loaded);
  ASSERT_EQ(second.state(), texture_t::loaded);
  EXPECT_EQ(first.engine_texture(), second.engine_texture());
  EXPECT_EQ(first.device_texture(), second.device_texture());
  EXPECT_EQ(Texel(first), 0xFF0000u);
  EXPECT_EQ(texture_cache().size(), cached + 1);
}

TEST_F(FileTextures, TheCacheOutlivesItsHoldersUntilAFlush) {
  const std::string path = Write("flush.bmp", 0x0000FF);
  {
    file_texture_t texture(path.c_str());
    texture.load();
    EXPECT_EQ(Texel(texture), 0x0000FFu);
  }
  // The file turns green while the record stays cached, so a blue texel below proves that nothing
  // was read again.
  Write("flush.bmp", 0x00FF00);
  {
    file_texture_t texture(path.c_str());
    texture.load();
    EXPECT_EQ(Texel(texture), 0x0000FFu) << "decoded again although cached";
  }
  PurgeAllCaches();
  file_texture_t texture(path.c_str());
  texture.load();
  EXPECT_EQ(Texel(texture), 0x00FF00u) << "the flush left the old picture cached";

  // A texture someone holds survives every purge.
  PurgeAllCaches();
  {
    std::lock_guard<CriticalSection> hold(texture_cache().lock());
    // 100 s ahead is past the 45-second expiry, so being held is all that keeps the record.
    EXPECT_TRUE(texture_cache().Purge(GetTickCount() + 100000, GetTickCount() + 145000).empty());
  }
  Write("flush.bmp", 0xFFFFFF);
  file_texture_t later(path.c_str());
  later.load();
  EXPECT_EQ(later.engine_texture(), texture.engine_texture());
  EXPECT_EQ(Texel(later), 0x00FF00u);
}

TEST_F(FileTextures, AMissingFileFailsOnceAndForAll) {
  const std::string path = platform::ToGamePath((folder_ / "missing.bmp").string());
  file_texture_t texture(path.c_str());
  texture.load();
  EXPECT_EQ(texture.state(), texture_t::failed);
  EXPECT_EQ(texture.device_texture(), nullptr);
  Write("missing.bmp", 0x123456);
  texture.load();
  EXPECT_EQ(texture.state(), texture_t::failed);
}

TEST_F(FileTextures, MemoryTexturesAreMadeAtOnceAndNotCached) {
  const auto bytes = SolidBmp(0x336699);
  const size_t cached = texture_cache().size();
  memory_texture_t texture(bytes.data(), bytes.size(), "room.bmp");
  // The constructor has decoded the bytes already, yet the state stays not_tried until load()
  // settles it; for undecodable bytes the engine texture is null and load() gives failed.
  ASSERT_NE(texture.engine_texture(), nullptr);
  EXPECT_EQ(texture.engine_texture()->name, "room.bmp");
  EXPECT_EQ(texture.state(), texture_t::not_tried);
  texture.load();
  EXPECT_EQ(texture.state(), texture_t::loaded);
  EXPECT_EQ(Texel(texture), 0x336699u);
  EXPECT_EQ(texture_cache().size(), cached);

  const uint8_t junk[] = {1, 2, 3, 4};
  memory_texture_t broken(junk, sizeof(junk), "junk");
  broken.load();
  EXPECT_EQ(broken.state(), texture_t::failed);
  EXPECT_EQ(broken.engine_texture(), nullptr);
}

}  // namespace

// The pack archive against volumes written by the pack writer: merging by file time, CP932 names,
// wildcard searches, corrupt volumes and limited reads.
#include "core/pack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/log.h"
#include "platform/fs/paths.h"
#include "platform/win32/debug_output.h"
#include "tests/fuzz/pack_toc_input.h"
#include "tools/pak/pak_walk.h"
#include "tools/pak/pak_writer.h"

namespace fs = std::filesystem;
using pak::Entry;
using pak::MakeFile;
using pak::MakeFolder;

namespace {

// Gives each test a disk folder of its own for volumes and an empty pack to mount them in. The
// usual path is MountBytes, which writes, mounts and waits, and then ReadAll, which looks the file
// up and reads it back.
class PackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("pack_test_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Files left behind by a run that stopped halfway would otherwise be picked up, for instance
    // by the wildcard in the MountPacks test.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    pack_.UnmountAll();
    // Tests install sinks that capture their own local vectors by reference, so the sink must not
    // outlive the test that set it.
    SetDebugOutputSink({});
    fs::remove_all(folder_);
  }

  // Writes the bytes as a volume and returns its game path.
  std::string WriteVolume(const std::string& name, const std::string& bytes) {
    const fs::path path = folder_ / name;
    // EXPECT is needed here, since the ASSERT macros return without a value and so compile only in
    // functions returning void.
    EXPECT_TRUE(pak::WriteDiskFile(path.string(), bytes));
    return platform::ToGamePath(path.string());
  }

  // Mounts a volume and waits for its merge; false when the mount failed.
  bool MountBytes(const std::string& name, const std::string& bytes) {
    const std::string path = WriteVolume(name, bytes);
    // The event is a local that the merge thread sets, so returning before it is set would leave
    // that thread with a dead object. The wait also means that volumes mounted one after the other
    // are merged in that order.
    ManualResetEvent event;
    const bool mounted = pack_.Mount(path.c_str(), &event);
    EXPECT_TRUE(event.Wait(5000)) << "the event is set in every case";
    return mounted;
  }

  // Failures come back as marker texts instead of stopping the test, so one comparison in the
  // caller covers contents, a missing file and a failed read. The buffer takes the size Find
  // reports, and `whole` is passed on as it is, null meaning that the caller does not ask about
  // the stream's end.
  std::string ReadAll(const char* path, bool* whole = nullptr) {
    FileInfo info;
    if (!pack_.Find(&info, path)) return "<missing>";
    std::string out(info.size, '\0');
    uint32_t count = 0;
    if (!pack_.Read(path, out.data(), static_cast<uint32_t>(out.size()), &count, whole))
      return "<failed>";
    out.resize(count);
    return out;
  }

  fs::path folder_;
  _CPack pack_;
};

// A CP932 string from bytes (the source stays UTF-8).
std::string Sjis(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Byte offsets inside a volume the writer made: header 16 bytes, TOC header 24 bytes at 16.
void PutU32(std::string* bytes, size_t at, uint32_t v) {
  // Writes the low byte first: 6000 is 0x1770 and becomes 70 17 00 00. The four bytes must already
  // exist, as the string is not grown.
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Volumes built from this differ only in the contents and the write time of data\item.dat, so two
// of them always collide on that one path.
std::vector<Entry> ItemVolume(const std::string& contents, uint64_t lastWrite) {
  return {MakeFolder("data", {MakeFile("item.dat", contents, lastWrite)})};
}

}  // namespace

TEST_F(PackTest, LaterWriteTimeWinsWhicheverVolumeMountsFirst) {
  for (const bool newerFirst : {false, true}) {
    // The second round needs an empty pack, or the newer copy from the first round would still be
    // there to win.
    pack_.UnmountAll();
    const std::string older = pak::BuildVolume(ItemVolume("older", 100));
    const std::string newer = pak::BuildVolume(ItemVolume("newer copy", 200));
    ASSERT_TRUE(MountBytes("a.pak", newerFirst ? newer : older));
    ASSERT_TRUE(MountBytes("b.pak", newerFirst ? older : newer));
    EXPECT_EQ(ReadAll("data\\item.dat"), "newer copy") << "newer first: " << newerFirst;
    EXPECT_EQ(pack_.GetFileCount(), 1u);
    // "newer copy" has 10 bytes. The 5 bytes of "older" must not be counted, whether that copy was
    // replaced or never taken in.
    EXPECT_EQ(pack_.GetTotalSize(), 10u);
  }
}

TEST_F(PackTest, EqualTimesKeepTheFirstMergedCopy) {
  ASSERT_TRUE(MountBytes("a.pak", pak::BuildVolume(ItemVolume("first", 100))));
  // MountBytes returned only after the first merge, so "first" is certainly the copy already in
  // place. With equal times the incoming file does not replace it.
  ASSERT_TRUE(MountBytes("b.pak", pak::BuildVolume(ItemVolume("second", 100))));
  EXPECT_EQ(ReadAll("data\\item.dat"), "first");
}

// The folder is spelled "data" in one volume and "DATA" in the other. Both files are found under
// one spelling, so folder names are merged without regard to case.
TEST_F(PackTest, FolderInTwoVolumesHoldsTheUnion) {
  ASSERT_TRUE(
      MountBytes("a.pak", pak::BuildVolume({MakeFolder("data", {MakeFile("a.dat", "A")})})));
  ASSERT_TRUE(
      MountBytes("b.pak", pak::BuildVolume({MakeFolder("DATA", {MakeFile("b.dat", "B")})})));
  EXPECT_EQ(ReadAll("data\\a.dat"), "A");
  EXPECT_EQ(ReadAll("data\\b.dat"), "B");
  EXPECT_EQ(pack_.GetFileCount(), 2u);
}

// A later file replacing a folder of the same name takes the folder's files out of the counters;
// a folder meeting a file leaves the file alone.
TEST_F(PackTest, FileAndFolderOfOneName) {
  // The first volume counts two files, in.dat with 4 bytes and y with 6.
  ASSERT_TRUE(MountBytes("a.pak", pak::BuildVolume({MakeFolder("x", {MakeFile("in.dat", "1234")}),
                                                    MakeFile("y", "file y", 50)})));
  Entry laterFile = MakeFile("x", "now a file", 10);
  ASSERT_TRUE(MountBytes(
      "b.pak", pak::BuildVolume({laterFile, MakeFolder("y", {MakeFile("z.dat", "zz")})})));
  EXPECT_EQ(ReadAll("x"), "now a file");
  EXPECT_EQ(ReadAll("x\\in.dat"), "<missing>");
  EXPECT_EQ(ReadAll("y"), "file y");
  EXPECT_EQ(ReadAll("y\\z.dat"), "<missing>");
  // What remains is x as a file with 10 bytes and y with its 6, which gives 2 files and 16 bytes.
  // The 4 bytes of in.dat left with the folder, and the 2 bytes of z.dat never came in.
  EXPECT_EQ(pack_.GetFileCount(), 2u);
  EXPECT_EQ(pack_.GetTotalSize(), 16u);
}

TEST_F(PackTest, LookupIgnoresCaseAndTheProgramFolder) {
  ASSERT_TRUE(MountBytes(
      "a.pak", pak::BuildVolume({MakeFolder("Data", {MakeFile("Item.dat", "item", 7)})})));
  std::string program = platform::GetModuleFileName();
  // Keeps the final backslash, so that appending "data\\ITEM.dat" gives a full path inside the
  // program's folder. Such a path must find the same entry as the relative one.
  program.resize(program.rfind('\\') + 1);
  for (const std::string& path :
       {std::string("DATA\\Item.DAT"), std::string("data\\item.dat"), program + "data\\ITEM.dat"}) {
    FileInfo info;
    ASSERT_TRUE(pack_.Find(&info, path.c_str())) << path;
    // The volume holds "Item.dat", but the name reported is the lowered one, whatever spelling the
    // caller used.
    EXPECT_EQ(info.name, "item.dat");
    EXPECT_EQ(info.size, 4u);
    EXPECT_EQ(info.last_write_time, 7u);
  }
  FileInfo info;
  // Besides an unknown file and an unknown folder, this covers a file used as if it were a folder
  // and the empty component between two backslashes. All four report the same error as a plain
  // miss.
  for (const char* missing :
       {"data\\nothing.dat", "nothing\\item.dat", "data\\item.dat\\deeper", "data\\\\item.dat"}) {
    EXPECT_FALSE(pack_.Find(&info, missing)) << missing;
    EXPECT_EQ(pack_.LastError(), 2u) << missing;
  }
  // A path this long must be refused without overrunning anything. Only the refusal is checked
  // here, not the error value.
  const std::string tooLong(600, 'a');
  EXPECT_FALSE(pack_.Find(&info, tooLong.c_str()));
}

// 0x83 0x5C and 0x95 0x5C are double-byte characters whose trail byte is a backslash; the
// full-width capital 0x82 0x60 lowers to 0x82 0x81, and its trail byte 0x60 is no letter.
TEST_F(PackTest, Cp932NamesWithBackslashTrailBytes) {
  // The path so\hyo is the bytes 83 5C 5C 95 5C followed by ".txt". Splitting at the first 5C
  // would cut the folder's character in half, so the path has to be walked by character and only
  // the second 5C separates.
  const std::string so = Sjis({0x83, 0x5C});
  const std::string hyo = Sjis({0x95, 0x5C}) + ".txt";
  const std::string wideA = Sjis({0x82, 0x60});
  const std::string wideSmallA = Sjis({0x82, 0x81});
  ASSERT_TRUE(MountBytes(
      "a.pak",
      pak::BuildVolume({MakeFolder(so, {MakeFile(hyo, "table"), MakeFile(wideA + "B", "wide")})})));
  EXPECT_EQ(ReadAll((so + "\\" + hyo).c_str()), "table");
  // The stored name is 82 60 42. Lowering by character gives 82 81 62, which is what this path
  // spells, so folding has to cover the full-width letter as well as the plain B.
  EXPECT_EQ(ReadAll((so + "\\" + wideSmallA + "b").c_str()), "wide");
  FileInfo info;
  ASSERT_TRUE(pack_.Find(&info, (so + "\\" + wideA + "B").c_str()));
  EXPECT_EQ(info.name, wideSmallA + "b");
}

// The pack's search keeps its byte rule: letters folded, a double-byte character two bytes.
TEST(WildcardMatchTest, ThePackMatchesByByteFoldingLetters) {
  EXPECT_TRUE(WildcardMatch("ITEM.*", "item.dat"));
  // The name starts with one double-byte character, and each question mark takes one byte, so two
  // are needed here and a single one fails below.
  EXPECT_TRUE(WildcardMatch("??.txt", "\x95\x5C.txt"));
  EXPECT_FALSE(WildcardMatch("?.txt", "\x95\x5C.txt"));
}

TEST_F(PackTest, WildcardSearchContinuesWithANullPath) {
  ASSERT_TRUE(MountBytes("a.pak", pak::BuildVolume({MakeFolder(
                                      "data", {MakeFile("a.dat", "1"), MakeFile("readme", "2"),
                                               MakeFile("b.dat", "3"), MakeFile("c.txt", "4")})})));
  // Runs a whole search: the first call carries the pattern, and each later call passes null to go
  // on from the last hit. The loop ends on the first false, and the error then has to be the one
  // for nothing found, also when there was no hit at all.
  auto search = [&](const char* pattern) {
    std::vector<std::string> names;
    FileInfo info;
    for (bool found = pack_.Find(&info, pattern); found; found = pack_.Find(&info, nullptr))
      names.push_back(info.name);
    EXPECT_EQ(pack_.LastError(), 2u);
    return names;
  };
  // The names come in the order they were put into the volume, not sorted. "*.*" also takes
  // "readme", which has no dot.
  EXPECT_EQ(search("data\\*.*"), (std::vector<std::string>{"a.dat", "readme", "b.dat", "c.txt"}));
  EXPECT_EQ(search("DATA\\*.DAT"), (std::vector<std::string>{"a.dat", "b.dat"}));
  // Just one byte may stand before the dot, so "readme" drops out and the three short names stay.
  EXPECT_EQ(search("data\\?.*"), (std::vector<std::string>{"a.dat", "b.dat", "c.txt"}));
  EXPECT_TRUE(search("data\\*.png").empty());
  FileInfo info;
  // This lookup succeeds and needs no continuing, but it takes the place of any search kept from
  // before, so the null path that follows has nothing to continue.
  ASSERT_TRUE(pack_.Find(&info, "data\\a.dat"));
  EXPECT_FALSE(pack_.Find(&info, nullptr))
      << "a lookup without wildcards leaves no search to go on with";
}

TEST_F(PackTest, LimitedReadGivesTheFirstBytes) {
  std::string contents;
  // The letters step by 7 and shift by one more after every 13 bytes, so the text does not simply
  // repeat every 26 bytes. It begins a, h, o, and byte 13 is (91 + 1) % 26 = 14, again an o. Bytes
  // delivered from a wrong position would therefore show up in the comparison.
  for (int i = 0; i < 300000; ++i)
    contents.push_back(static_cast<char>('a' + (i * 7 + i / 13) % 26));
  ASSERT_TRUE(MountBytes("a.pak", pak::BuildVolume({MakeFile("big.dat", contents)}, 6)));
  // The limits cover an empty read, a few bytes, a large part, exactly the file's size and more
  // than it.
  for (const uint32_t limit : {0u, 16u, 70000u, 300000u, 400000u}) {
    std::string out(limit, '\0');
    // Both results start with values that are wrong for a limit of 0, so a Read that returned
    // early without setting them would be noticed.
    uint32_t count = 99;
    bool whole = true;
    ASSERT_TRUE(pack_.Read("big.dat", out.data(), limit, &count, &whole)) << limit;
    const uint32_t expected = std::min<uint32_t>(limit, 300000);
    EXPECT_EQ(count, expected);
    EXPECT_EQ(out.substr(0, count), contents.substr(0, expected));
    // Room for exactly 300000 bytes is enough for a whole read. With a limit of 400000 the count
    // still stops at 300000.
    EXPECT_EQ(whole, limit >= 300000) << limit;
  }
  uint32_t count = 0;
  char byte;
  EXPECT_FALSE(pack_.Read("missing.dat", &byte, 1, &count));
  EXPECT_EQ(pack_.LastError(), 2u);
}

// Streams that do not match their records: the read fails when fewer bytes come out than it
// reports, and a whole read learns whether the stream ended exactly at the stated size.
TEST_F(PackTest, StreamsThatDisagreeWithTheirRecords) {
  const std::string contents(5000, 'q');
  std::string data;
  // Names of one length, so that every record starts `record` bytes after the one before.
  std::string toc =
      pak::BuildToc({MakeFile("short.dat", contents), MakeFile("long0.dat", contents),
                     MakeFile("cut00.dat", contents), MakeFile("junk0.dat", contents)},
                    9, &data);
  // sizeof counts the closing zero, so a record is 52 + 10 = 62 bytes and the four records start
  // at 0, 62, 124 and 186. The offsets patched below rely on this, and a name of another length
  // would shift them.
  const size_t record = 52 + sizeof("short.dat");
  PutU32(&toc, 8, 6000);             // short.dat claims more than its stream holds
  PutU32(&toc, record + 8, 4000);    // long0.dat claims less
  PutU32(&toc, 2 * record + 16, 3);  // cut00.dat's packed size cut to 3 bytes
  uint32_t junkOffset = 0;
  // A record begins with the position of its stream inside `data`. The copy avoids reading a
  // number through a pointer that may not be aligned, and takes the low four bytes in the order
  // PutU32 writes them on a little-endian machine.
  memcpy(&junkOffset, &toc[3 * record], sizeof junkOffset);
  // Deflate reads bits from the low end: the first 1 marks the last block, and the next two, both
  // 1, give type 3, which the format reserves.
  data[junkOffset] = '\xFF';  // junk0.dat starts with a reserved block type
  // The mount succeeds although all four records are wrong in some way, because the table itself
  // is well formed. The damage only shows when a stream is read.
  ASSERT_TRUE(MountBytes("a.pak", pak::WrapToc(toc, 4, data)));
  std::vector<std::string> logged;
  SetDebugOutputSink([&](std::string_view text) { logged.emplace_back(text); });

  std::string out(6000, '\0');
  uint32_t count = 0;
  bool whole = true;
  // The record promises 6000 bytes and the stream ends after 5000, so the full read fails. Asking
  // for only 5000 succeeds below, but it is not whole, since the record still states more.
  EXPECT_FALSE(pack_.Read("short.dat", out.data(), 6000, &count, &whole));
  EXPECT_TRUE(pack_.Read("short.dat", out.data(), 5000, &count, &whole))
      << "the first 5000 bytes are there";
  EXPECT_FALSE(whole);
  EXPECT_TRUE(pack_.Read("long0.dat", out.data(), 4000, &count, &whole));
  EXPECT_EQ(count, 4000u);
  // All 4000 stated bytes arrived, yet the stream goes on to 5000, so it did not end where the
  // record says.
  EXPECT_FALSE(whole);
  EXPECT_TRUE(pack_.Read("long0.dat", out.data(), 4000, &count))
      << "without the end check the extra output is dropped";
  EXPECT_FALSE(pack_.Read("cut00.dat", out.data(), 5000, &count, &whole));
  // The failed reads above may have logged lines of their own. Clearing them makes the count of
  // one below belong to junk0.dat alone.
  logged.clear();
  EXPECT_FALSE(pack_.Read("junk0.dat", out.data(), 5000, &count, &whole));
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("_CPack::Read: bad data \"junk0.dat\""), std::string::npos) << logged[0];
}

TEST_F(PackTest, CorruptVolumesAreRefusedWithBadFormat) {
  // A small intact volume from which most cases are made by changing a single thing, so each
  // refusal can be traced to that change.
  const std::string good = pak::BuildVolume(ItemVolume("item", 1));
  const size_t tocHeader = 16;
  // Masking with 0xFF keeps a char of 0x80 or more from being sign-extended. Two bytes are enough
  // for the size: the folder's record takes 57 bytes and the file's 61, which makes 118.
  const uint32_t tocSize = static_cast<uint32_t>(good[tocHeader + 12] & 0xFF) |
                           (static_cast<uint32_t>(good[tocHeader + 13] & 0xFF) << 8);
  // The record's fixed part is all zeros. Appending the literal adds no closing zero, so the name
  // runs to the end of the table.
  std::string unterminated(52, '\0');
  unterminated += "name-without-end";
  const std::string longName = std::string(52, '\0') + std::string(600, 'n') + '\0';
  std::string deepFolders;
  // Each record is a folder, attribute 0x10, that claims one child, and the record after it is
  // that child. 300 levels of "d" with a separator make about 600 characters, more than the 519 a
  // name may have.
  for (int i = 0; i < 300; ++i) {
    std::string rec(52, '\0');
    PutU32(&rec, 8, 1);
    PutU32(&rec, 24, 0x10);
    deepFolders += rec + "d" + '\0';
  }
  auto withToc = [](const std::string& toc, uint32_t rootCount) {
    return pak::WrapToc(toc, rootCount, "");
  };
  // Works on a copy, so `good` stays intact for the other cases. The positions used with it are
  // fields of the table header: its own size at 0, the root count at 8, the unpacked size at 12
  // and the packed size at 16.
  auto patched = [&](size_t at, uint32_t value) {
    std::string bytes = good;
    PutU32(&bytes, at, value);
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"magic PAK and a non-zero byte",
       [&] {
         std::string b = good;
         b[3] = 1;
         return b;
       }()},
      {"u16 at 10 is 1",
       [&] {
         std::string b = good;
         b[10] = 1;
         return b;
       }()},
      {"header cut short", good.substr(0, 10)},
      {"table header past the end",
       [&] {
         std::string b = good;
         // Together with the next line this makes the position 0x7FF0, or 32752, far beyond the
         // end of so small a volume.
         b[4] = static_cast<char>(0xF0);
         b[5] = 0x7F;
         return b;
       }()},
      {"table header cut short", good.substr(0, 30)},
      {"packed table past the end", patched(tocHeader + 16, 1000000)},
      {"table header size past the end", patched(tocHeader, 0x7FFFFFF0)},
      {"unpacked size one more", patched(tocHeader + 12, tocSize + 1)},
      {"unpacked size one less", patched(tocHeader + 12, tocSize - 1)},
      {"unpacked size beyond any inflation", patched(tocHeader + 12, 0xFFFFFFF0)},
      {"more root entries than bytes", patched(tocHeader + 8, 5)},
      {"packed table not deflate",
       [&] {
         std::string b = good;
         // The packed table starts at byte 40, after the 16-byte header and the 24-byte table
         // header. A first byte of 0xFF again asks for the reserved block type.
         for (size_t i = 40; i < 48; ++i) b[i] = static_cast<char>(0xFF);
         return b;
       }()},
      {"child count beyond the table",
       [&] {
         std::string d;
         std::string t = pak::BuildToc(ItemVolume("x", 1), 9, &d);
         // Offset 8 of the first record holds the folder's child count. The table has one child,
         // so a reader trusting the 1000 would run past its end.
         PutU32(&t, 8, 1000);
         return withToc(t, 1);
       }()},
      {"name without its zero", withToc(unterminated, 1)},
      {"name longer than 519 bytes", withToc(longName, 1)},
      {"folders nested deeper than a path can reach", withToc(deepFolders, 1)},
  };
  std::vector<std::string> logged;
  SetDebugOutputSink([&](std::string_view text) { logged.emplace_back(text); });
  // All cases go through the same pack, one after the other, and reuse one file name. This way a
  // refused volume that left something behind would show in the file count after the loop.
  for (const Case& c : cases) {
    logged.clear();
    EXPECT_FALSE(MountBytes("bad.pak", c.bytes)) << c.what;
    EXPECT_EQ(pack_.LastError(), 11u) << c.what;
    ASSERT_FALSE(logged.empty()) << c.what;
    EXPECT_NE(logged[0].find("_CPack::Mount: damaged \""), std::string::npos) << logged[0];
  }
  EXPECT_EQ(pack_.GetFileCount(), 0u);
  ManualResetEvent event;
  EXPECT_FALSE(
      pack_.Mount((platform::ToGamePath(folder_.string()) + "\\absent.pak").c_str(), &event));
  // No merge ever starts for an absent file, so the failing Mount has to set the event itself. It
  // is checked without waiting, because a caller that waits on it would otherwise hang.
  EXPECT_TRUE(event.IsSet());
  EXPECT_EQ(pack_.LastError(), 2u);
}

// Lookups made while a large volume still merges wait for it: every file is found, and the walk
// never meets a directory the merge is growing.
TEST_F(PackTest, LookupsDuringAMergeWaitForIt) {
  constexpr uint32_t kFolders = 200;
  constexpr uint32_t kFilesPerFolder = 1000;
  // The table is written by hand: empty files need no streams, and 200,000 of them build quickly.
  auto record = [](uint32_t size, uint32_t attributes, const std::string& name) {
    std::string bytes(52, '\0');
    PutU32(&bytes, 8, size);
    PutU32(&bytes, 24, attributes);
    return bytes + name + '\0';
  };
  std::string toc;
  for (uint32_t f = 0; f < kFolders; ++f) {
    toc += record(kFilesPerFolder, 0x10, "d" + std::to_string(f));
    for (uint32_t i = 0; i < kFilesPerFolder; ++i)
      toc += record(0, 0x20, "f" + std::to_string(i) + ".dat");
  }
  const std::string path = WriteVolume("big.pak", pak::WrapToc(toc, kFolders, "", 1));
  ManualResetEvent event;
  // Unlike MountBytes this does not wait for the event, so the lookups below can start while the
  // merge is still running.
  ASSERT_TRUE(pack_.Mount(path.c_str(), &event));
  FileInfo info;
  // Starts at the last folder, the one furthest down the table, and visits 199, 162, 125, 88, 51
  // and 14. The first path is d199\f800.dat. The counter is signed because the loop ends by going
  // below zero.
  for (int f = kFolders - 1; f >= 0; f -= 37) {
    const std::string file =
        "d" + std::to_string(f) + "\\f" + std::to_string(kFilesPerFolder - 1 - f) + ".dat";
    EXPECT_TRUE(pack_.Find(&info, file.c_str())) << file;
  }
  EXPECT_TRUE(event.IsSet()) << "a lookup returns only after the merge";
  pack_.JoinMergeThreads();  // the event must outlive the merge that sets it
  EXPECT_EQ(pack_.GetFileCount(), kFolders * kFilesPerFolder);
}

// A picture read ahead on a worker looks files up while the main thread reads: the misses of one
// thread never become the error the other's successful reads report.
TEST_F(PackTest, EachThreadReportsTheErrorOfItsOwnCalls) {
  ASSERT_TRUE(MountBytes("a.pak", pak::BuildVolume({MakeFile("here.dat", "bytes", 1)})));
  constexpr int kRounds = 20000;
  int missesReportedAsFound = 0;
  // Runs only failing lookups on the same pack that the main thread reads from. Its counter can be
  // a plain int, since the main thread looks at it only after the join.
  std::thread misses([&] {
    FileInfo info;
    for (int i = 0; i < kRounds; ++i)
      if (!pack_.Find(&info, "absent.dat") && pack_.LastError() != 2u) ++missesReportedAsFound;
  });
  int readsReportedAsFailed = 0;
  char buffer[5];
  uint32_t count = 0;
  // The buffer holds exactly the 5 bytes of "bytes". After a successful read this thread's error
  // must be 0, even though the other thread is setting 2 all the time.
  for (int i = 0; i < kRounds; ++i)
    if (pack_.Read("here.dat", buffer, sizeof buffer, &count) && pack_.LastError() != 0u)
      ++readsReportedAsFailed;
  misses.join();
  EXPECT_EQ(missesReportedAsFound, 0);
  EXPECT_EQ(readsReportedAsFailed, 0);
}
TEST_F(PackTest, WalkSeesEveryEntry) {
  ASSERT_TRUE(MountBytes(
      "a.pak", pak::BuildVolume(
                   {MakeFolder("a", {MakeFolder("b", {MakeFile("c", "1")}), MakeFile("d.x", "22")}),
                    MakeFile("e", "333")})));
  std::vector<std::string> paths;
  pak::WalkPack(pack_, [&](const std::string& path, const FileInfo&) { paths.push_back(path); });
  // Sorting keeps the check independent of the order in which the walk visits entries. Folders are
  // reported as entries of their own, so five paths are expected for three files.
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"a", "a\\b", "a\\b\\c", "a\\d.x", "e"}));
}

// The global pack: every volume the search finds is mounted; a bad one is logged and skipped.
TEST_F(PackTest, MountPacksSkipsABadVolumeAndMountsTheRest) {
  WriteVolume("1.pak", pak::BuildVolume({MakeFile("one.dat", "1")}));
  // The magic is followed by 1 where a volume has 0, one of the forms Mount refuses as damaged.
  WriteVolume("2.pak", "PAK\1 this is no volume");
  WriteVolume("3.pak", pak::BuildVolume({MakeFile("three.dat", "3")}));
  std::vector<std::string> logged;
  SetDebugOutputSink([&](std::string_view text) { logged.emplace_back(text); });
  const std::string pattern = platform::ToGamePath(folder_.string()) + "\\*.pak";
  // The result is 0 although one volume is bad. Only a pattern that matches no file at all gives
  // -1, as checked further down.
  EXPECT_EQ(MountPacks(pattern.c_str()), 0);
  // MountPacks may return before the merges are done, so this polls for up to 500 times 10 ms,
  // about 5 seconds, and the assertion after it decides.
  for (int i = 0; i < 500 && !ArePacksMounted(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(ArePacksMounted());
  FileInfo info;
  EXPECT_TRUE(ThePack().Find(&info, "one.dat"));
  EXPECT_TRUE(ThePack().Find(&info, "three.dat"));
  bool skipped = false;
  // Both texts must stand in the same line, so that the message is known to be about 2.pak.
  for (const std::string& line : logged)
    skipped |= line.find("MountPacks: skipped \"") != std::string::npos &&
               line.find("2.pak") != std::string::npos;
  EXPECT_TRUE(skipped);
  EXPECT_EQ(MountPacks((platform::ToGamePath(folder_.string()) + "\\*.none").c_str()), -1);
  // These volumes went into the global pack, which the fixture's TearDown does not touch. They
  // have to be unmounted here, before their folder is deleted. With the events closed nothing is
  // pending any more, so the packs count as mounted.
  ThePack().UnmountAll();
  CloseMountEvents();
  EXPECT_TRUE(ArePacksMounted());
}

TEST_F(PackTest, FileObjectMakesFoldersAndSplitsPositions) {
  const std::string path = platform::ToGamePath(folder_.string()) + "\\made\\on\\open\\f.bin";
  _CFile file;
  EXPECT_FALSE(file.IsOpen());
  ASSERT_TRUE(file.Open(path.c_str(), _CFile::Access::ReadWrite, 1,
                        _CFile::Disposition::CreateAlways, _CFile::Hint::Normal));
  // The starting value shows that a write from a null pointer sets the count to 0, and it still
  // reports success.
  uint32_t written = 7;
  EXPECT_TRUE(file.Write(nullptr, 5, &written));
  EXPECT_EQ(written, 0u);
  ASSERT_TRUE(file.Write("0123456789", 10, &written));
  uint32_t high = 99;
  EXPECT_EQ(file.GetSize(&high), 10u);
  EXPECT_EQ(high, 0u);
  // A low part alone is sign-extended: 0xFFFFFFFE from the end is two bytes back.
  ASSERT_TRUE(file.Seek(0xFFFFFFFE, _CFile::From::End, nullptr));
  // The file has 10 bytes, so two back from the end is position 8.
  EXPECT_EQ(file.Tell(&high), 8u);
  // With a high part given, the two halves form one 64-bit position. A high part of 0 and a low
  // part of 3 lead to byte 3, from where four bytes read "3456".
  const int32_t zeroHigh = 0;
  ASSERT_TRUE(file.Seek(3, _CFile::From::Begin, &zeroHigh));
  char bytes[4] = {};
  uint32_t got = 0;
  ASSERT_TRUE(file.Read(bytes, 4, &got));
  EXPECT_EQ(std::string(bytes, got), "3456");
  // High -1 with low 0 is minus 4294967296, a position before the start of the file, which must be
  // refused.
  const int32_t negativeHigh = -1;
  EXPECT_FALSE(file.Seek(0, _CFile::From::Begin, &negativeHigh));
  EXPECT_NE(file.LastError(), 0u);
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Open((platform::ToGamePath(folder_.string()) + "\\absent.bin").c_str(),
                         _CFile::Access::Read, 1, _CFile::Disposition::OpenExisting,
                         _CFile::Hint::Normal));
  EXPECT_EQ(file.LastError(), 2u);
}

// Inputs the fuzzer kept (seeds and former findings) replayed under the sanitizers.
TEST_F(PackTest, KeptFuzzInputsMountOrFailCleanly) {
  const fs::path seeds = fs::path(CORVALIS_SOURCE_DIR) / "tests/fuzz/seeds/fuzz_pack_toc";
  ASSERT_TRUE(fs::is_directory(seeds)) << seeds;
  // Many of the inputs may be damaged and would each log a refusal. The switch is global, so it is
  // turned back on after the loop.
  LogEnabled = 0;
  int mounted = 0;
  for (const fs::directory_entry& seed : fs::directory_iterator(seeds)) {
    std::ifstream in(seed.path(), std::ios::binary);
    // The extra parentheses around the first iterator are needed, as without them the line would
    // declare a function instead of a string.
    const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string path = WriteVolume(
        "seed.pak",
        pack_fuzz::VolumeOf(reinterpret_cast<const uint8_t*>(input.data()), input.size()));
    mounted += pack_fuzz::Exercise(path) ? 1 : 0;
  }
  LogEnabled = 1;
  // Guards against a test that passes only because every input was refused before its contents
  // were looked at.
  EXPECT_GE(mounted, 2) << "the seed volume and the seed table both mount";
}

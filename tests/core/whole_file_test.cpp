// Whole-file access: disk before packs, limited reads, streams that do not match their stated size,
// the missing-file message and atomic writes.
#include "core/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/pack.h"
#include "core/path_table.h"
#include "platform/fs/file.h"
#include "platform/fs/paths.h"
#include "platform/win32/debug_output.h"
#include "tools/pak/pak_writer.h"

namespace {

// Byte i is (i * 7 + seed) % 251, so seed 3 gives 3, 10, 17 and so on. 251 is prime, so the run
// repeats only after 251 bytes, and a chunk lost, doubled or shifted by a power of two shows up as
// a mismatch.
std::string Pattern(size_t n, unsigned seed) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7 + seed) % 251);
  return bytes;
}

// Copies exactly `size` bytes, so zero bytes inside the data survive the comparison. The block
// must hold at least that many.
std::string AsString(const FileBlock& block, uint32_t size) {
  return std::string(reinterpret_cast<const char*>(block.get()), size);
}

// Fixture files live in "WholeFileTest" beside the program and in the documents' product folder;
// packs are mounted per test and unmounted afterwards.
class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    folder_ = platform::ToDiskPath(platform::GetProgramFolder() + "WholeFileTest");
    std::filesystem::create_directories(folder_);
    // The sink captures `this` and appends, so debug_ gathers the text of the whole test until it
    // is cleared.
    SetDebugOutputSink([this](std::string_view text) { debug_ += text; });
  }
  // The sink goes first because it points into this fixture. The packs are unmounted before the
  // folder holding their files is deleted, and the user folder is cleared too, since the write
  // test leaves files there.
  void TearDown() override {
    SetDebugOutputSink({});
    ThePack().UnmountAll();
    std::filesystem::remove_all(folder_);
    std::filesystem::remove_all(
        platform::ToDiskPath(BuildPath(PathKey::kUserFile, "WholeFileTest")));
  }

  // The stream is a temporary, closed at the end of the statement, so the bytes are on disk before
  // the next call looks for them. A folder named in `name` must already exist.
  void WriteLoose(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

  // Mounting is signalled through the event, so the wait keeps a test from reading before the
  // volume is ready. A failed ASSERT leaves only this helper; the calling test carries on and
  // fails again at its own checks.
  void MountVolume(const std::string& name, const std::string& volume) {
    ASSERT_TRUE(pak::WriteDiskFile((folder_ / name).string(), volume));
    ManualResetEvent event;
    ASSERT_TRUE(
        ThePack().Mount((platform::GetProgramFolder() + "WholeFileTest\\" + name).c_str(), &event));
    ASSERT_TRUE(event.Wait(10000));
  }

  // A volume of "WholeFileTest\<name>" files.
  void MountFiles(const std::string& volumeName, std::vector<pak::Entry> files) {
    // The folder inside the volume has the same name as the one on disk, so one relative path can
    // name both a loose and a packed file.
    MountVolume(volumeName, pak::BuildVolume({pak::MakeFolder("WholeFileTest", std::move(files))}));
  }

  std::filesystem::path folder_;
  std::string debug_;
};

TEST_F(WholeFileTest, ReadsWholeOrLimitedFromDiskAndPack) {
  const std::string contents = Pattern(1000, 3);
  WriteLoose("loose.dat", contents);
  MountFiles("a.pak",
             {pak::MakeFile("packed.dat", contents), pak::MakeFile("empty_packed.dat", "")});
  WriteLoose("empty.dat", "");

  struct Case {
    const char* name;
    uint32_t limit;
    uint32_t expected;
  };
  // A limit of 0 means no limit, and a limit past the end is cut to the file: 5000 still gives
  // 1000 bytes.
  const Case cases[] = {
      {"loose.dat", 0, 1000},  {"loose.dat", 16, 16},      {"loose.dat", 5000, 1000},
      {"packed.dat", 0, 1000}, {"packed.dat", 16, 16},     {"packed.dat", 5000, 1000},
      {"empty.dat", 0, 0},     {"empty_packed.dat", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(c.limit));
    // Starts at a value no case expects, so the empty files prove that 0 is really stored.
    uint32_t size = 12345;
    const FileBlock block =
        ReadWholeFile(c.limit, (std::string("WholeFileTest\\") + c.name).c_str(), &size);
    // An empty file still yields a block; null is kept for failure.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, c.expected);
    EXPECT_EQ(AsString(block, size), contents.substr(0, c.expected));
  }
}

TEST_F(WholeFileTest, AnOpenedFileIsReadWhole) {
  // 70000 bytes is more than 64 KiB, so a read that stopped at a 64 KiB buffer would come out
  // short.
  const std::string contents = Pattern(70000, 5);
  WriteLoose("opened.dat", contents);
  WriteLoose("empty.dat", "");
  for (const auto& [name, expected] :
       {std::pair<std::string, std::string>{"opened.dat", contents}, {"empty.dat", ""}}) {
    SCOPED_TRACE(name);
    platform::File file;
    ASSERT_TRUE(file.Open(platform::GetProgramFolder() + "WholeFileTest\\" + name,
                          platform::File::Access::Read, platform::File::Disposition::OpenExisting,
                          platform::File::Hint::Sequential));
    // The three old bytes must be replaced, not appended to; with empty.dat the vector has to end
    // up empty.
    std::vector<uint8_t> bytes{1, 2, 3};
    ASSERT_TRUE(ReadOpenedWholeFile(file, &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
  }
  platform::File unopened;
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(ReadOpenedWholeFile(unopened, &bytes));
}

TEST_F(WholeFileTest, DiskCopyWinsOverThePack) {
  // The copies differ in length as well as text: 9 bytes on disk against 13 in the pack, so the
  // size alone tells which one answered.
  WriteLoose("both.dat", "from disk");
  MountFiles("a.pak", {pak::MakeFile("both.dat", "from the pack"),
                       pak::MakeFile("Only.Dat", "packed only")});

  FileInfo info;
  // Neither 0 nor 1, so the check below shows that the flag was written.
  int inPack = -1;
  ASSERT_TRUE(FileExists(&info, "WholeFileTest\\both.dat", &inPack));
  EXPECT_EQ(inPack, 0);
  EXPECT_EQ(info.name, platform::GetProgramFolder() + "WholeFileTest\\both.dat");
  EXPECT_EQ(info.size, 9u);
  uint32_t size = 0;
  FileBlock block = ReadWholeFile(0, "WholeFileTest\\both.dat", &size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(AsString(block, size), "from disk");

  // The pack's copy, by a relative path in other letter cases and by the full path.
  for (const std::string& path : {std::string("WHOLEFILETEST\\only.dat"),
                                  platform::GetProgramFolder() + "WholeFileTest\\ONLY.dat"}) {
    ASSERT_TRUE(FileExists(&info, path.c_str(), &inPack)) << path;
    EXPECT_EQ(inPack, 1);
    EXPECT_EQ(info.size, 11u);
    block = ReadWholeFile(0, path.c_str(), &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(AsString(block, size), "packed only");
  }

  // A pattern finds its first match the same way: disk, then pack.
  ASSERT_TRUE(FileExists(&info, "WholeFileTest\\b*.dat", &inPack));
  EXPECT_EQ(inPack, 0);
  EXPECT_EQ(info.name, platform::GetProgramFolder() + "WholeFileTest\\both.dat");
  // Only the pack has a match here. It is reported by its bare name in lower case, though the
  // entry was made as "Only.Dat", while a match on disk comes back with its full path.
  ASSERT_TRUE(FileExists(&info, "WholeFileTest\\o?ly.*", &inPack));
  EXPECT_EQ(inPack, 1);
  EXPECT_EQ(info.name, "only.dat");

  // The info pointer may be null. The flag still holds 1 from the match above, so this also shows
  // that a miss sets it to 0.
  EXPECT_FALSE(FileExists(nullptr, "WholeFileTest\\none.dat", &inPack));
  EXPECT_EQ(inPack, 0);
}

TEST_F(WholeFileTest, MissingFileIsReportedToTheDebugger) {
  uint32_t size = 77;
  // The same miss three times over, as a caller asking every frame would cause: each read returns
  // null and leaves `size` alone, but the message is written once.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(ReadWholeFile(0, "WholeFileTest\\none.dat", &size), nullptr);
  }
  EXPECT_EQ(size, 77u);
  EXPECT_EQ(debug_, "WholeFileTest\\none.dat is not found.\r\n") << "once for the file";
}

TEST_F(WholeFileTest, StreamThatDoesNotEndAtTheStatedSizeIsRefused) {
  // The table states a size; the stream holds 1000 bytes. Only a matching pair reads whole, while
  // a limited read needs just its first bytes.
  const std::string contents = Pattern(1000, 5);
  struct Case {
    uint64_t statedSize;
    bool wholeReads;
    bool limitedReads;
  };
  // With 500 the stream runs past the stated size and with 2000 it ends early, yet 16 bytes can be
  // had from both. With 1 the limit of 16 covers the whole stated file, so the limited read meets
  // the same mismatch and is refused too.
  const Case cases[] = {
      {1000, true, true}, {500, false, true}, {2000, false, true}, {1, false, false}};
  int volume = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statedSize);
    std::string data;
    std::string toc = pak::BuildToc({pak::MakeFile("stated.dat", contents)}, 9, &data);
    // Changed after the contents were packed, so the stream still yields 1000 bytes and only the
    // table is wrong.
    memcpy(&toc[8], &c.statedSize, sizeof c.statedSize);  // the record's unpacked size
    // Every case uses the name stated.dat, so the previous volume must go or it could answer in
    // place of the new one.
    ThePack().UnmountAll();
    MountVolume("v" + std::to_string(volume++) + ".pak", pak::WrapToc(toc, 1, data));

    uint32_t size = 0;
    const FileBlock whole = ReadWholeFile(0, "stated.dat", &size);
    EXPECT_EQ(whole != nullptr, c.wholeReads);
    const FileBlock first = ReadWholeFile(16, "stated.dat", &size);
    EXPECT_EQ(first != nullptr, c.limitedReads);
    if (first != nullptr) {
      EXPECT_EQ(AsString(first, size), contents.substr(0, 16));
    }
  }
}

TEST_F(WholeFileTest, FallbackKeySeesThePackedFile) {
  // The volume holds se003 only as .ogg, and neither name exists loose on disk.
  MountVolume(
      "s.pak",
      pak::BuildVolume({pak::MakeFolder(
          "sound", {pak::MakeFolder("WholeFileTest", {pak::MakeFile("se003.ogg", "ogg")})})}));
  EXPECT_EQ(std::string(BuildPath(PathKey::kSound, "WholeFileTest\\se003")),
            platform::GetProgramFolder() + "sound\\WholeFileTest\\se003.ogg");
  // With no file under either extension the path keeps .wav, so a caller still gets a usable name
  // to report.
  EXPECT_EQ(std::string(BuildPath(PathKey::kSound, "WholeFileTest\\se004")),
            platform::GetProgramFolder() + "sound\\WholeFileTest\\se004.wav");
}

TEST_F(WholeFileTest, WritesReplaceTheFileAndMakeItsFolders) {
  const std::string path = BuildPath(PathKey::kUserFile, "WholeFileTest\\a\\b\\c.txt");
  ASSERT_TRUE(WriteWholeFile(path.c_str(), "first version", 13));
  // The second text is shorter on purpose: writing over the old bytes without cutting the file
  // would leave "secondversion".
  ASSERT_TRUE(WriteWholeFile(path.c_str(), "second", 6));
  uint32_t size = 0;
  FileBlock block = ReadWholeFile(0, path.c_str(), &size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(AsString(block, size), "second");

  // With a null pointer the length of 100 is ignored rather than read from.
  ASSERT_TRUE(WriteWholeFile(path.c_str(), nullptr, 100));  // no bytes: an empty file
  block = ReadWholeFile(0, path.c_str(), &size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(size, 0u);

  // A folder of the path is a file: nothing can be written there.
  EXPECT_FALSE(WriteWholeFile((path + "\\d.txt").c_str(), "x", 1));
}

// A miss is told by the folder listings: a file, and the folders on its way, that appear after it
// are found, under any case.
TEST_F(WholeFileTest, DiskFilesAppearingAfterAMissAreFound) {
  // Asked for in lower case, while the folders and the file are later made as Later, DEEPER and
  // New.dat.
  const std::string path = platform::GetProgramFolder() + "WholeFileTest\\later\\deeper\\new.dat";
  // The second call repeats the miss, so a remembered answer is in play before anything is
  // created.
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(FileExists(nullptr, path.c_str(), nullptr));
  std::filesystem::create_directories(folder_ / "Later");
  EXPECT_FALSE(FileExists(nullptr, path.c_str(), nullptr));
  // One level is added at a time, and the file must stay missing until the last one exists; a
  // listing kept from an earlier step would go wrong here.
  std::filesystem::create_directories(folder_ / "Later" / "DEEPER");
  EXPECT_FALSE(FileExists(nullptr, path.c_str(), nullptr));
  WriteLoose("Later/DEEPER/New.dat", "x");
  int inPack = 1;
  EXPECT_TRUE(FileExists(nullptr, path.c_str(), &inPack));
  EXPECT_EQ(inPack, 0);
  // The reverse also has to be noticed: a file found once is missing again after its removal.
  std::filesystem::remove(folder_ / "Later" / "DEEPER" / "New.dat");
  EXPECT_FALSE(FileExists(nullptr, path.c_str(), nullptr));
}

// A write replaces the bytes and nothing else: the file keeps its mode and owner, a link stays a
// link to the file it names, and a read-only file is refused as opening it for writing would be.
TEST_F(WholeFileTest, WritesKeepWhatTheyReplace) {
  const std::string game = platform::GetProgramFolder() + "WholeFileTest\\";
  // Reads through a plain stream, so the result does not depend on the whole-file code under test.
  auto contents = [&](const char* name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // The word `struct` is needed because `stat` is also the name of a function.
  struct stat st {};

  WriteLoose("kept.txt", "old");
  const std::string kept = (folder_ / "kept.txt").string();
  // An unusual mode, so a replacement file created with default rights would be noticed: under
  // umask 022 it would get 0644.
  ASSERT_EQ(chmod(kept.c_str(), 0604), 0);
  // Another owner can be given only with root's rights.
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(kept.c_str(), 1234, 5678), 0);
  }
  ASSERT_TRUE(WriteWholeFile((game + "kept.txt").c_str(), "new", 3));
  ASSERT_EQ(stat(kept.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  if (root) {
    EXPECT_EQ(std::make_pair(st.st_uid, st.st_gid), std::make_pair(uid_t{1234}, gid_t{5678}));
  }
  EXPECT_EQ(contents("kept.txt"), "new");

  WriteLoose("target.txt", "old");
  std::filesystem::create_symlink("target.txt", folder_ / "link.txt");
  // The targets are relative, so they resolve beside the links. absent.txt does not exist yet, and
  // writing through the link has to create it while the link itself stays.
  std::filesystem::create_symlink("absent.txt", folder_ / "dangling.txt");
  ASSERT_TRUE(WriteWholeFile((game + "link.txt").c_str(), "through", 7));
  ASSERT_TRUE(WriteWholeFile((game + "dangling.txt").c_str(), "made", 4));
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "link.txt"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "dangling.txt"));
  EXPECT_EQ(contents("target.txt"), "through");
  EXPECT_EQ(contents("absent.txt"), "made");

  WriteLoose("readonly.txt", "old");
  // There is no exception for root here, so the refusal must hold even for a user whom the system
  // would let open the file for writing.
  ASSERT_EQ(chmod((folder_ / "readonly.txt").c_str(), 0444), 0);
  // Drops earlier text, so the message found below belongs to this write.
  debug_.clear();
  EXPECT_FALSE(WriteWholeFile((game + "readonly.txt").c_str(), "new", 3));
  EXPECT_EQ(contents("readonly.txt"), "old");
  EXPECT_NE(debug_.find("WriteWholeFile: cannot write \"" + game + "readonly.txt\" (error 5)"),
            std::string::npos)
      << debug_;
}

}  // namespace

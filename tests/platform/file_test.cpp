// The file layer: error numbers, file facts and times, folders, descriptors and atomic writes.
#include "platform/fs/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/fs/file_faults.h"
#include "platform/fs/file_time.h"
#include "platform/fs/paths.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ull;

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::string(std::getenv("HOME")) + "/files";
    fs::remove_all(root_);
    fs::create_directories(root_);
    game_ = platform::ToGamePath(root_);
  }
  std::string Read(const std::string& disk) {
    std::ifstream in(disk, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string root_;
  std::string game_;
};

TEST(FileErrors, FromErrno) {
  struct Case {
    int error;
    uint32_t code;
  };
  for (const Case& c : {Case{0, 0}, Case{ENOENT, 2}, Case{ENOTDIR, 3}, Case{EACCES, 5},
                        Case{EISDIR, 5}, Case{ENOSPC, 112}, Case{EEXIST, 80}, Case{EIO, 31}}) {
    EXPECT_EQ(platform::ErrorFromErrno(c.error), c.code) << c.error;
  }
}

TEST(FileTimes, FromUnix) {
  EXPECT_EQ(platform::FileTimeFromUnix(0, 0), kUnixEpochAsFileTime);
  EXPECT_EQ(platform::FileTimeFromUnix(1, 999), kUnixEpochAsFileTime + 10'000'009);
  EXPECT_EQ(platform::FileTimeFromUnix(-11644473600, 0), 0u);
  EXPECT_EQ(platform::FileTimeFromUnix(-11644473601, 0), 0u);  // before 1601
}

TEST(FileFolders, FolderOf) {
  struct Case {
    const char* path;
    const char* folder;
  };
  for (const Case& c : {Case{"Z:\\a\\b.txt", "Z:\\a"}, Case{"b.txt", ""}, Case{"\x95\x5C.txt", ""},
                        Case{"a\\\x95\x5C", "a"}, Case{"a\\", "a"}}) {
    EXPECT_EQ(platform::FolderOf(c.path), c.folder) << c.path;
  }
}

TEST_F(FileTest, FactsOfFilesAndFolders) {
  std::ofstream(root_ + "/Five.bin") << "12345";
  const timespec times[2] = {{1000000000, 0}, {1200000000, 500}};  // access, write
  ASSERT_EQ(utimensat(AT_FDCWD, (root_ + "/Five.bin").c_str(), times, 0), 0);

  platform::FileFacts facts;
  uint32_t error = 99;
  ASSERT_TRUE(platform::GetFileFacts(game_ + "\\five.BIN", &facts, &error));
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(facts.size, 5u);
  EXPECT_EQ(facts.attributes & platform::kAttributeDirectory, 0u);
  EXPECT_EQ(facts.last_write_time, kUnixEpochAsFileTime + 1200000000ull * 10'000'000 + 5);
  EXPECT_EQ(facts.last_access_time, kUnixEpochAsFileTime + 1000000000ull * 10'000'000);
  EXPECT_LE(facts.creation_time, facts.last_write_time);  // the earliest time known

  ASSERT_TRUE(platform::GetFileFacts(game_, &facts));
  EXPECT_NE(facts.attributes & platform::kAttributeDirectory, 0u);

  EXPECT_FALSE(platform::GetFileFacts(game_ + "\\none", &facts, &error));
  EXPECT_EQ(error, platform::kErrorFileNotFound);
  EXPECT_FALSE(platform::GetFileFacts(game_ + "\\Five.bin\\x", &facts, &error));
  EXPECT_EQ(error, platform::kErrorPathNotFound);
}

TEST_F(FileTest, CreatesFolders) {
  EXPECT_TRUE(platform::CreateFolders(game_ + "\\a\\\x95\x5C\\c"));
  EXPECT_TRUE(fs::is_directory(root_ + "/a/表/c"));
  EXPECT_TRUE(platform::CreateFolders(game_ + "\\A\\"));  // exists, in another case
  std::ofstream(root_ + "/plain") << "x";
  EXPECT_FALSE(platform::CreateFolders(game_ + "\\plain\\sub"));
}

TEST_F(FileTest, ReadsWritesAndSeeks) {
  platform::File file;
  EXPECT_FALSE(file.Open(game_ + "\\missing.bin", platform::File::Access::Read,
                         platform::File::Disposition::OpenExisting));
  EXPECT_EQ(file.LastError(), platform::kErrorFileNotFound);

  ASSERT_TRUE(file.Open(game_ + "\\data.bin", platform::File::Access::ReadWrite,
                        platform::File::Disposition::CreateAlways,
                        platform::File::Hint::RandomAccess));
  uint32_t n = 0;
  ASSERT_TRUE(file.Write("abcdefgh", 8, &n));
  EXPECT_EQ(n, 8u);
  EXPECT_EQ(file.Size(), 8);
  ASSERT_TRUE(file.Seek(-3, platform::File::From::End));
  EXPECT_EQ(file.Tell(), 5);
  char buffer[16] = {};
  ASSERT_TRUE(file.Read(buffer, sizeof buffer, &n));  // a short count at the end is a success
  EXPECT_EQ(std::string(buffer, n), "fgh");
  EXPECT_FALSE(file.Seek(-1, platform::File::From::Begin));
  EXPECT_EQ(file.LastError(), platform::kErrorNegativeSeek);

  // Reopening closes the old descriptor; OpenAlways keeps the contents.
  ASSERT_TRUE(file.Open(game_ + "\\DATA.bin", platform::File::Access::Read,
                        platform::File::Disposition::OpenAlways, platform::File::Hint::Sequential));
  ASSERT_TRUE(file.Read(buffer, 3, &n));
  EXPECT_EQ(std::string(buffer, n), "abc");
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Read(buffer, 1, &n));
  EXPECT_EQ(file.LastError(), platform::kErrorInvalidHandle);

  EXPECT_FALSE(
      file.Open(game_, platform::File::Access::Read, platform::File::Disposition::OpenExisting));
  EXPECT_EQ(file.LastError(), platform::kErrorAccessDenied);
}

// A private file is its user's alone and is never written through a link or into a pipe.
TEST_F(FileTest, APrivateFileIsRegularAndOnlyItsUsers) {
  const auto open = [&](const char* name) {
    platform::File file;
    return file.Open(game_ + "\\" + name, platform::File::Access::Write,
                     platform::File::Disposition::ReplacePrivate) &&
           file.Write("new", 3, nullptr);
  };
  std::ofstream(root_ + "/open") << "old contents";
  fs::permissions(root_ + "/open", fs::perms(0644));
  std::ofstream(root_ + "/target") << "kept";
  fs::create_symlink(root_ + "/target", root_ + "/link");
  ASSERT_EQ(mkfifo((root_ + "/pipe").c_str(), 0600), 0);

  EXPECT_TRUE(open("fresh"));
  EXPECT_TRUE(open("open"));
  EXPECT_FALSE(open("link"));
  EXPECT_FALSE(open("pipe"));
  for (const char* name : {"fresh", "open"}) {
    EXPECT_EQ(Read(root_ + "/" + name), "new") << name;
    EXPECT_EQ(fs::status(root_ + "/" + name).permissions(), fs::perms(0600)) << name;
  }
  EXPECT_EQ(Read(root_ + "/target"), "kept");
}

TEST_F(FileTest, WritesThroughAndDeletes) {
  {
    platform::File file;
    ASSERT_TRUE(file.Open(game_ + "\\Marker.dat", platform::File::Access::Write,
                          platform::File::Disposition::CreateAlways,
                          platform::File::Hint::WriteThrough));
    ASSERT_TRUE(file.Write("\1\0\0\0", 4, nullptr));
  }
  EXPECT_EQ(Read(root_ + "/Marker.dat"), std::string("\1\0\0\0", 4));
  uint32_t error = 99;
  EXPECT_TRUE(platform::DeleteFile(game_ + "\\MARKER.dat", &error));  // names ignore case
  EXPECT_EQ(error, 0u);
  EXPECT_FALSE(fs::exists(root_ + "/Marker.dat"));
  EXPECT_FALSE(platform::DeleteFile(game_ + "\\Marker.dat", &error));
  EXPECT_EQ(error, platform::kErrorFileNotFound);
}

TEST_F(FileTest, WritesAtomically) {
  const std::string path = game_ + "\\save\\deep\\slot.dat";
  uint32_t error = 99;
  ASSERT_TRUE(platform::WriteFileAtomically(path, "first", 5, &error));
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(Read(root_ + "/save/deep/slot.dat"), "first");

  chmod((root_ + "/save/deep/slot.dat").c_str(), 0600);
  ASSERT_TRUE(platform::WriteFileAtomically(game_ + "\\SAVE\\deep\\SLOT.dat", "second!", 7));
  EXPECT_EQ(Read(root_ + "/save/deep/slot.dat"), "second!");  // replaced, not written beside it
  struct stat st {};
  ASSERT_EQ(stat((root_ + "/save/deep/slot.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_TRUE(platform::WriteFileAtomically(path, nullptr, 0));
  EXPECT_EQ(Read(root_ + "/save/deep/slot.dat"), "");

  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root_ + "/save/deep")) ++entries;
  EXPECT_EQ(entries, 1);  // no temporary file left behind

  std::ofstream(root_ + "/blocker") << "x";
  EXPECT_FALSE(platform::WriteFileAtomically(game_ + "\\blocker\\f.dat", "x", 1, &error));
  EXPECT_NE(error, 0u);
}

TEST_F(FileTest, AWriteFailingAtAnyStepLeavesTheOldFile) {
  const std::string path = game_ + "\\slot.dat";
  ASSERT_TRUE(platform::WriteFileAtomically(path, "old", 3));
  for (platform::FileStep failing :
       {platform::FileStep::Write, platform::FileStep::Sync, platform::FileStep::Rename}) {
    platform::SetFileFaultHook([failing](platform::FileStep step) { return step == failing; });
    uint32_t error = 0;
    EXPECT_FALSE(platform::WriteFileAtomically(path, "new", 3, &error));
    EXPECT_NE(error, 0u);
    platform::SetFileFaultHook(nullptr);
    EXPECT_EQ(Read(root_ + "/slot.dat"), "old");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root_)) ++entries;
    EXPECT_EQ(entries, 1);
  }
}

TEST_F(FileTest, CopiesKeepingTheLastWriteTime) {
  std::ofstream(root_ + "/source.dat") << "bytes";
  const struct timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (root_ + "/source.dat").c_str(), times, 0), 0);
  uint32_t error = 99;
  ASSERT_TRUE(
      platform::CopyFileAtomically(game_ + "\\source.dat", game_ + "\\copy\\c.dat", &error));
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(Read(root_ + "/copy/c.dat"), "bytes");
  platform::FileFacts facts;
  ASSERT_TRUE(platform::GetFileFacts(game_ + "\\copy\\c.dat", &facts));
  EXPECT_EQ(facts.last_write_time, platform::FileTimeFromUnix(1'000'000'000, 0));

  EXPECT_FALSE(platform::CopyFileAtomically(game_ + "\\none.dat", game_ + "\\c.dat", &error));
  EXPECT_EQ(error, platform::kErrorFileNotFound);
  EXPECT_FALSE(fs::exists(root_ + "/c.dat"));
}

TEST_F(FileTest, ReadOnlyAndNormalAttributes) {
  std::ofstream(root_ + "/a.dat") << "x";
  const std::string path = game_ + "\\a.dat";
  ASSERT_TRUE(platform::SetFileAttributes(path, platform::kAttributeReadOnly));
  platform::FileFacts facts;
  ASSERT_TRUE(platform::GetFileFacts(path, &facts));
  EXPECT_TRUE(facts.attributes & platform::kAttributeReadOnly);
  ASSERT_TRUE(platform::SetFileAttributes(path, platform::kAttributeNormal));
  ASSERT_TRUE(platform::GetFileFacts(path, &facts));
  EXPECT_FALSE(facts.attributes & platform::kAttributeReadOnly);
  uint32_t error = 0;
  EXPECT_FALSE(
      platform::SetFileAttributes(game_ + "\\none.dat", platform::kAttributeNormal, &error));
  EXPECT_EQ(error, platform::kErrorFileNotFound);
}

TEST(FileTimes, ToLocalTime) {
  setenv("TZ", "JST-9", 1);
  tzset();
  platform::LocalTime local;
  ASSERT_TRUE(platform::FileTimeToLocalTime(platform::FileTimeFromUnix(1'000'000'000, 0), &local));
  // 2001-09-09 01:46:40 UTC
  EXPECT_EQ(local.year, 2001);
  EXPECT_EQ(local.month, 9);
  EXPECT_EQ(local.day, 9);
  EXPECT_EQ(local.hour, 10);
  EXPECT_EQ(local.minute, 46);
  EXPECT_EQ(local.second, 40);
  unsetenv("TZ");
  tzset();
  const uint64_t now = platform::SystemTimeAsFileTime();
  EXPECT_GT(now, platform::FileTimeFromUnix(1'700'000'000, 0));
}

}  // namespace

// Game paths to disk paths and back, and the user's folders, in a tree under the suite's own HOME.
#include "platform/fs/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Home() { return std::getenv("HOME"); }

void Touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = Home() + "/paths";
    fs::remove_all(root_);
    Touch(root_ + "/Data/Item.DAT");
    Touch(root_ + "/表/x.txt");
    gameRoot_ = platform::ToGamePath(root_);
  }
  std::string root_;
  std::string gameRoot_;
};

TEST_F(PathsTest, MapsGamePathsCaseInsensitively) {
  struct Case {
    std::string game, disk;
  };
  const Case cases[] = {
      {"\\data\\ITEM.dat", "/Data/Item.DAT"},
      {"\\DATA\\item.dat", "/Data/Item.DAT"},
      {"\\\x95\x5C\\X.TXT", "/表/x.txt"},                     // the trail byte 0x5C is no separator
      {"\\data\\Missing\\Foo.txt", "/Data/Missing/Foo.txt"},  // missing names stay as written
      {"\\data\\", "/Data/"},
      {"/data/item.dat", "/Data/Item.DAT"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::ToDiskPath(gameRoot_ + c.game), root_ + c.disk) << c.game;
  EXPECT_EQ(platform::ToDiskPath("z:\\"), "/");
}

TEST_F(PathsTest, PrefersTheExactNameAndSeesNewFiles) {
  const std::string missing = platform::ToDiskPath(gameRoot_ + "\\data\\NEW.txt");
  EXPECT_EQ(missing, root_ + "/Data/NEW.txt");
  Touch(root_ + "/Data/New.TXT");
  EXPECT_EQ(platform::ToDiskPath(gameRoot_ + "\\data\\NEW.txt"), root_ + "/Data/New.TXT");
  Touch(root_ + "/Data/item.dat");  // two names that differ only in case
  EXPECT_EQ(platform::ToDiskPath(gameRoot_ + "\\data\\item.dat"), root_ + "/Data/item.dat");
  EXPECT_EQ(platform::ToDiskPath(gameRoot_ + "\\data\\Item.DAT"), root_ + "/Data/Item.DAT");
  fs::remove(root_ + "/Data/New.TXT");
  EXPECT_EQ(platform::ToDiskPath(gameRoot_ + "\\data\\new.txt"), root_ + "/Data/new.txt");
}

TEST(Paths, GamePathsOfDiskPaths) {
  EXPECT_EQ(platform::ToGamePath("/home/me/表.txt"), "Z:\\home\\me\\\x95\x5C.txt");
  EXPECT_EQ(platform::ToGamePath("/"), "Z:\\");
  const std::string module = platform::GetModuleFileName();
  EXPECT_EQ(module.rfind("Z:\\", 0), 0u) << module;
  EXPECT_NE(module.find("platform_tests"), std::string::npos) << module;
}

TEST(Paths, ProgramFolderEndsWithItsBackslash) {
  const std::string module = platform::GetModuleFileName();
  EXPECT_EQ(platform::GetProgramFolder() + "platform_tests", module);
}

TEST(Paths, LastComponents) {
  struct Case {
    std::string path;
    std::string last;
  };
  const Case cases[] = {
      {"Z:\\game\\data\\item.dat", "item.dat"},
      {"item.dat", "item.dat"},
      {"Z:item.dat", "item.dat"},
      {"mesh/walker.x", "walker.x"},
      {"Z:\\game\\", ""},
      {"", ""},
      {"Z:\\\x95\x5C", "\x95\x5C"},  // the trail byte is a backslash, but not a separator
      {"Z:\\\x95\x5C\\x", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::LastComponent(c.path), c.last) << c.path;
}

TEST(Paths, RelativeGamePaths) {
  struct Case {
    const char* path;
    bool relative;
  };
  for (const Case& c :
       {Case{"data\\item.dat", true}, Case{"\\data", true}, Case{"Z:\\data", false},
        Case{"\\\\server\\share", false}, Case{"a:b", false}, Case{"\x95\x5C", true}}) {
    EXPECT_EQ(platform::IsRelativeGamePath(c.path), c.relative) << c.path;
  }
}

TEST(Paths, DocumentsFolderRules) {
  const std::string home = Home();
  const std::string config = home + "/docs-config";
  fs::create_directories(config);
  ScopedEnv configHome("XDG_CONFIG_HOME", config);
  struct Case {
    std::optional<std::string> environment, userDirs;
    std::string expected;
  };
  const Case cases[] = {
      {home + "/FromEnv/", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", home + "/FromEnv"},
      {std::nullopt,
       "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n",
       home + "/Docs"},
      {std::nullopt, "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs"},
      {std::nullopt, "XDG_DOCUMENTS_DIR=\"relative\"\n", home + "/Documents"},
      {std::nullopt, std::nullopt, home + "/Documents"},
  };
  for (const Case& c : cases) {
    fs::remove(config + "/user-dirs.dirs");
    if (c.userDirs) std::ofstream(config + "/user-dirs.dirs") << *c.userDirs;
    ScopedEnv documents("XDG_DOCUMENTS_DIR", c.environment);
    EXPECT_EQ(platform::GetDocumentsFolder(), platform::ToGamePath(c.expected)) << c.expected;
  }
}

TEST(Paths, TempFolderIsPrivate) {
  const std::string base = Home() + "/tmp-check";
  fs::remove_all(base);
  fs::create_directories(base);
  ScopedEnv tmpdir("TMPDIR", base);
  const mode_t oldMask = umask(0077 | 0200);  // a strict umask must not leave the folder unusable
  const std::string made = platform::GetTempFolder();
  umask(oldMask);
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made.back(), '\\');
  const std::string disk = platform::ToDiskPath(made.substr(0, made.size() - 1));
  struct stat st {};
  ASSERT_EQ(lstat(disk.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(platform::GetTempFolder(), made);  // found again

  // Someone else's choice of mode, or a symbolic link in its place, is refused.
  chmod(disk.c_str(), 0755);
  EXPECT_EQ(platform::GetTempFolder(), "");
  fs::remove_all(disk);
  fs::create_directories(base + "/elsewhere");
  chmod((base + "/elsewhere").c_str(), 0700);
  fs::create_directory_symlink(base + "/elsewhere", disk);
  EXPECT_EQ(platform::GetTempFolder(), "");
}

}  // namespace

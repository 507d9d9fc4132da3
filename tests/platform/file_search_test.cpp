// Wildcard searches: case-insensitive, a double-byte character counting as one, name order.
#include "platform/fs/file_search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fs/paths.h"

namespace fs = std::filesystem;

namespace {

class FileSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::string(std::getenv("HOME")) + "/search";
    fs::remove_all(root_);
    fs::create_directories(root_ + "/Sub/dir");
    for (const char* name : {"b.txt", "A.TXT", "c.dat", "noext", "表.txt", "ab.txt"})
      std::ofstream(root_ + "/Sub/" + name) << name;
    game_ = platform::ToGamePath(root_);
  }
  std::vector<std::string> Names(const std::string& pattern) {
    std::vector<std::string> names;
    platform::FileSearch search;
    platform::FoundFile found;
    for (bool more = search.First(game_ + pattern, &found); more; more = search.Next(&found))
      names.push_back(found.name);
    return names;
  }
  std::string root_;
  std::string game_;
};

TEST_F(FileSearchTest, MatchesPatterns) {
  using Names_t = std::vector<std::string>;
  struct Case {
    std::string pattern;
    Names_t names;
  };
  const Case cases[] = {
      {"\\sub\\*.TXT", {"A.TXT", "ab.txt", "b.txt", "\x95\x5C.txt"}},
      {"\\SUB\\?.txt",
       {"A.TXT", "b.txt", "\x95\x5C.txt"}},  // "?" is one character, single or double byte
      {"\\sub\\*.*", {"A.TXT", "ab.txt", "b.txt", "c.dat", "dir", "noext", "\x95\x5C.txt"}},
      {"\\sub\\noext", {"noext"}},
      {"\\sub\\\x95\x5C.*", {"\x95\x5C.txt"}},
      {"\\sub\\*b*", {"ab.txt", "b.txt"}},
      {"\\sub\\*.zzz", {}},
      {"\\nowhere\\*", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(c.pattern), c.names) << c.pattern;
}

TEST_F(FileSearchTest, FillsFacts) {
  platform::FileSearch search;
  platform::FoundFile found;
  ASSERT_TRUE(search.First(game_ + "\\sub\\c.DAT", &found));
  EXPECT_EQ(found.name, "c.dat");
  EXPECT_EQ(found.facts.size, 5u);
  EXPECT_FALSE(search.Next(&found));
  ASSERT_TRUE(search.First(game_ + "\\sub\\DIR", &found));
  EXPECT_NE(found.facts.attributes & platform::kAttributeDirectory, 0u);
}

}  // namespace

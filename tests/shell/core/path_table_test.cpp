// The path table: locations, name formats, default extensions, fallbacks and refused paths.
#include "shell/core/path_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/fs/paths.h"
#include "platform/win32/debug_output.h"
#include "shell/core/log.h"

namespace {

std::string ProgramFolder() {
  const std::string program = platform::GetModuleFileName();
  return program.substr(0, program.rfind('\\') + 1);
}

class PathTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    SetDebugOutputSink([this](std::string_view text) { debug_ += text; });
  }
  void TearDown() override { SetDebugOutputSink({}); }

  std::string debug_;
};

TEST_F(PathTableTest, BuildsEachLocationWithItsFormatAndExtension) {
  const std::string program = ProgramFolder();
  const std::string product = platform::GetDocumentsFolder() + "\\BrenlowWorks\\corvalis_plus\\";
  const std::string earlier = platform::GetDocumentsFolder() + "\\BrenlowWorks\\corvalis\\";
  const std::string temp = platform::GetTempFolder();
  ASSERT_FALSE(temp.empty());
  struct Case {
    std::function<char*()> build;
    std::string expected;
  };
  const Case cases[] = {
      {[] { return BuildPath(0, "game01.pak"); }, program + "game01.pak"},
      {[] { return BuildPath(1, 3); }, program + "game03.pak"},
      {[] { return BuildPath(2, 7); }, program + "music\\bgm07a.wav"},
      {[] { return BuildPath(4, "support.txt"); }, program + "doc\\support.txt"},
      {[] { return BuildPath(4, "readme"); }, program + "doc\\readme"},  // an empty default adds nothing
      {[] { return BuildPath(5, "corvalis_plus.log"); }, product + "corvalis_plus.log"},
      {[] { return BuildPath(6, 5); }, product + "save\\save005.dat"},
      {[] { return BuildPath(7, 12); }, earlier + "save\\save012.dat"},
      {[] { return BuildPath(8, "work", "a"); }, temp + "work\\a.tmp"},
      {[] { return BuildPath(10, "item"); }, program + "data\\item.dat"},
      {[] { return BuildPath(10, "foo.bin"); }, program + "data\\foo.bin"},
      // Only the last component's extension counts.
      {[] { return BuildPath(10, "v1.2\\table"); }, program + "data\\v1.2\\table.dat"},
      {[] { return BuildPath(25, "m01"); }, program + "mesh\\map\\m01way.x"},
      {[] { return BuildPath(30, "body"); }, program + "mesh\\bmd\\body.bmd"},
  };
  for (const Case& c : cases) {
    const char* path = c.build();
    ASSERT_NE(path, nullptr) << c.expected;
    EXPECT_EQ(path, c.expected);
  }
}

TEST_F(PathTableTest, BuildPathToWritesTheCallersBuffer) {
  char buffer[kPathBufferSize];
  EXPECT_EQ(BuildPathTo(6, buffer, 1), buffer);
  const std::string first = buffer;
  EXPECT_NE(BuildPath(6, 2), nullptr);
  EXPECT_EQ(std::string(buffer), first);
}

TEST_F(PathTableTest, UnknownKeyIsRefusedWithTheWarning) {
  char buffer[kPathBufferSize] = "before";
  EXPECT_EQ(BuildPathTo(31, buffer, "x"), nullptr);
  EXPECT_EQ(BuildPathTo(-1, nullptr), nullptr);
  EXPECT_NE(debug_.find("Warning: File not found. \"before\"\r\n"), std::string::npos) << debug_;
  EXPECT_NE(debug_.find("Warning: File not found. \"(NULL)\"\r\n"), std::string::npos) << debug_;
}

TEST_F(PathTableTest, PathsBeyondTheBufferAreRefusedNotCut) {
  const size_t room = kPathBufferSize - 1 - ProgramFolder().size();  // characters left for the name
  const std::string fits(room, 'a');
  const std::string tooLong(room + 1, 'a');
  ASSERT_NE(BuildPath(0, fits.c_str()), nullptr);
  EXPECT_EQ(strlen(BuildPath(0, fits.c_str())), kPathBufferSize - 1);

  char buffer[kPathBufferSize] = "untouched";
  EXPECT_EQ(BuildPathTo(0, buffer, tooLong.c_str()), nullptr);
  EXPECT_STREQ(buffer, "untouched");
  // The name fits only without its default extension.
  EXPECT_EQ(BuildPathTo(10, buffer, std::string(room - 5, 'b').c_str()), nullptr);
  EXPECT_EQ(BuildPathTo(0, buffer, std::string(5000, 'c').c_str()), nullptr);
  EXPECT_NE(debug_.find("Warning: Path too long."), std::string::npos);
}

TEST_F(PathTableTest, FallbackKeyIsTakenOnlyWhenTheFirstFileIsMissing) {
  // The fixture lives in a folder of its own below the program's sound folder.
  const std::filesystem::path sound = platform::ToDiskPath(ProgramFolder() + "sound");
  const bool soundExisted = std::filesystem::exists(sound);
  const std::filesystem::path folder = sound / "FallbackKey";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "se001.ogg") << "ogg";

  EXPECT_EQ(std::string(BuildPath(14, "FallbackKey\\se001")), ProgramFolder() + "sound\\FallbackKey\\se001.ogg");
  EXPECT_EQ(std::string(BuildPath(14, "FallbackKey\\se002")), ProgramFolder() + "sound\\FallbackKey\\se002.wav");

  std::filesystem::remove_all(folder);
  if (!soundExisted) std::filesystem::remove(sound);
}

}  // namespace

// The path table: locations, name formats, default extensions, fallbacks and refused paths.
#include "core/path_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/log.h"
#include "platform/fs/paths.h"
#include "platform/win32/debug_output.h"

namespace {

std::string ProgramFolder() { return platform::GetProgramFolder(); }

// Sets the two document roots the path table works with and collects all debug output in one
// string, in which the tests look for warnings.
class PathTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first root receives the current user files, saves and edits, and the second is only read
    // through kEarlierSave in these tests.
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    SetDebugOutputSink([this](std::string_view text) { debug_ += text; });
  }
  // The sink holds a pointer to this fixture, which is destroyed after the test, so it has to be
  // removed first.
  void TearDown() override { SetDebugOutputSink({}); }

  std::string debug_;
};

// Numbers are padded to the width the key's format asks for: pack 3 becomes game03.pak and save 5
// becomes save005.dat. A name whose last component has no extension gets the key's default, so
// "item" becomes item.dat while "foo.bin" stays as it is.
TEST_F(PathTableTest, BuildsEachKeyWithItsLocationFormatAndExtension) {
  const std::string program = ProgramFolder();
  const std::string product = platform::GetDocumentsFolder() + "\\BrenlowWorks\\corvalis_plus\\";
  const std::string earlier = platform::GetDocumentsFolder() + "\\BrenlowWorks\\corvalis\\";
  const std::string temp = platform::GetTempFolder();
  // An empty folder would turn the expected temp path into a relative one, and the comparison
  // would prove nothing.
  ASSERT_FALSE(temp.empty());
  struct Case {
    // The path is built only when its case is checked, so the table keeps no returned pointers
    // that a later call could overwrite.
    std::function<char*()> build;
    std::string expected;
  };
  // The keys with a fallback name files that do not exist here, so they give the fallback's path.
  const Case cases[] = {
      {[] { return BuildPath(PathKey::kProgramFile, "game01.pak"); }, program + "game01.pak"},
      {[] { return BuildPath(PathKey::kPack, 3); }, program + "game03.pak"},
      {[] { return BuildPath(PathKey::kMusic, 7); }, program + "music\\bgm07a.wav"},
      {[] { return BuildPath(PathKey::kMovie, "op"); }, program + "movie\\op.avi"},
      {[] { return BuildPath(PathKey::kDocument, "support.txt"); }, program + "doc\\support.txt"},
      {[] { return BuildPath(PathKey::kDocument, "readme"); },
       program + "doc\\readme"},  // empty default
      {[] { return BuildPath(PathKey::kUserFile, "corvalis_plus.log"); },
       product + "corvalis_plus.log"},
      {[] { return BuildPath(PathKey::kSave, 5); }, product + "save\\save005.dat"},
      {[] { return BuildPath(PathKey::kEarlierSave, 12); }, earlier + "save\\save012.dat"},
      {[] { return BuildPath(PathKey::kTempFile, "work", "a"); }, temp + "work\\a.tmp"},
      {[] { return BuildPath(PathKey::kEdit, "stage"); }, product + "edit\\stage"},
      {[] { return BuildPath(PathKey::kData, "item"); }, program + "data\\item.dat"},
      {[] { return BuildPath(PathKey::kData, "foo.bin"); }, program + "data\\foo.bin"},
      // Only the last component's extension counts.
      {[] { return BuildPath(PathKey::kData, "v1.2\\table"); }, program + "data\\v1.2\\table.dat"},
      {[] { return BuildPath(PathKey::kSprite, "face"); }, program + "sprite\\face.spr"},
      {[] { return BuildPath(PathKey::kScript, "start"); }, program + "script\\start.scb"},
      {[] { return BuildPath(PathKey::kScriptSource, "start"); }, program + "script\\start.lua"},
      {[] { return BuildPath(PathKey::kSound, "PathKeyMissing"); },
       program + "sound\\PathKeyMissing.wav"},
      {[] { return BuildPath(PathKey::kSoundWave, "se"); }, program + "sound\\se.wav"},
      {[] { return BuildPath(PathKey::kVoice, "PathKeyMissing"); },
       program + "voice\\PathKeyMissing.wav"},
      {[] { return BuildPath(PathKey::kVoiceWave, "v"); }, program + "voice\\v.wav"},
      {[] { return BuildPath(PathKey::kShader, "PathKeyMissing"); },
       program + "shader\\PathKeyMissing.fx"},
      {[] { return BuildPath(PathKey::kShaderSource, "glow"); }, program + "shader\\glow.fx"},
      {[] { return BuildPath(PathKey::kBitmap, "PathKeyMissing"); },
       program + "bmp\\PathKeyMissing.jpg"},
      {[] { return BuildPath(PathKey::kBitmapJpeg, "title"); }, program + "bmp\\title.jpg"},
      {[] { return BuildPath(PathKey::kEffectBitmap, "spark"); },
       program + "bmp\\effect\\spark.png"},
      {[] { return BuildPath(PathKey::kMesh, "walker"); }, program + "mesh\\walker.x"},
      {[] { return BuildPath(PathKey::kMapMesh, "m01"); }, program + "mesh\\map\\m01.x"},
      {[] { return BuildPath(PathKey::kMapWay, "m01"); }, program + "mesh\\map\\m01way.x"},
      {[] { return BuildPath(PathKey::kMapPlane, "m01"); }, program + "mesh\\map\\m01plane.x"},
      {[] { return BuildPath(PathKey::kObjectMesh, "box"); }, program + "mesh\\obj\\box.x"},
      {[] { return BuildPath(PathKey::kEnemyMesh, "slime"); }, program + "mesh\\enemy\\slime.x"},
      {[] { return BuildPath(PathKey::kEffectMesh, "ring"); }, program + "mesh\\effect\\ring.x"},
      {[] { return BuildPath(PathKey::kBmdMesh, "body"); }, program + "mesh\\bmd\\body.bmd"},
  };
  for (const Case& c : cases) {
    const char* path = c.build();
    // The assertion must come first, because comparing a null pointer with a std::string is
    // undefined.
    ASSERT_NE(path, nullptr) << c.expected;
    // One side is a std::string, so the texts are compared. Two char pointers would be compared by
    // address.
    EXPECT_EQ(path, c.expected);
  }
}

TEST_F(PathTableTest, BuildPathToWritesTheCallersBuffer) {
  char buffer[kPathBufferSize];
  // Compares addresses on purpose: on success the function returns the very buffer it was given.
  EXPECT_EQ(BuildPathTo(PathKey::kSave, buffer, 1), buffer);
  // A copy is needed, since the buffer itself is what the BuildPath call on the next line must
  // leave alone.
  const std::string first = buffer;
  EXPECT_NE(BuildPath(PathKey::kSave, 2), nullptr);
  EXPECT_EQ(std::string(buffer), first);
}

// The buffer's text before the call is not the file's name (a caller's buffer is mostly left
// uninitialised): the warning names the key that was asked for.
TEST_F(PathTableTest, UnknownKeyIsRefusedWithTheWarning) {
  char buffer[kPathBufferSize] = "before";
  EXPECT_EQ(BuildPathTo(static_cast<PathKey>(31), buffer, "x"), nullptr);
  // A null buffer is allowed here because the key is refused before anything is written. The
  // warning for this call carries "(NULL)" in place of the key.
  EXPECT_EQ(BuildPathTo(static_cast<PathKey>(-1), nullptr), nullptr);
  EXPECT_EQ(debug_.find("before"), std::string::npos) << debug_;
  EXPECT_NE(debug_.find("Warning: File not found. \"(key 31)\"\r\n"), std::string::npos) << debug_;
  EXPECT_NE(debug_.find("Warning: File not found. \"(NULL)\"\r\n"), std::string::npos) << debug_;
}

TEST_F(PathTableTest, PathsBeyondTheBufferAreRefusedNotCut) {
  // One character of the buffer goes to the closing zero and the rest is shared between the
  // program folder and the name. A name of exactly `room` characters therefore fills the buffer
  // completely, and one more must be refused.
  const size_t room = kPathBufferSize - 1 - ProgramFolder().size();  // characters left for the name
  const std::string fits(room, 'a');
  const std::string tooLong(room + 1, 'a');
  ASSERT_NE(BuildPath(PathKey::kProgramFile, fits.c_str()), nullptr);
  EXPECT_EQ(strlen(BuildPath(PathKey::kProgramFile, fits.c_str())), kPathBufferSize - 1);

  // The text is there to show that a refused path writes nothing, not even a shortened beginning.
  // For kData the key itself adds "data\", 5 characters, so a name of room - 5 would just fit, and
  // it is the 4 characters of ".dat" that go over.
  char buffer[kPathBufferSize] = "untouched";
  EXPECT_EQ(BuildPathTo(PathKey::kProgramFile, buffer, tooLong.c_str()), nullptr);
  EXPECT_STREQ(buffer, "untouched");
  // The name fits only without its default extension.
  EXPECT_EQ(BuildPathTo(PathKey::kData, buffer, std::string(room - 5, 'b').c_str()), nullptr);
  EXPECT_EQ(BuildPathTo(PathKey::kProgramFile, buffer, std::string(5000, 'c').c_str()), nullptr);
  EXPECT_NE(debug_.find("Warning: Path too long."), std::string::npos);
}

TEST_F(PathTableTest, FallbackKeyIsTakenOnlyWhenTheFirstFileIsMissing) {
  // The fixture lives in a folder of its own below the program's sound folder.
  const std::filesystem::path sound = platform::ToDiskPath(ProgramFolder() + "sound");
  // Remembered so that the cleanup removes the sound folder only when this test made it.
  const bool soundExisted = std::filesystem::exists(sound);
  const std::filesystem::path folder = sound / "FallbackKey";
  std::filesystem::create_directories(folder);
  // The stream is a temporary that closes at the end of the statement, so the file is on disk
  // before the first lookup.
  std::ofstream(folder / "se001.ogg") << "ogg";

  // se001.ogg exists, so the key's first choice is taken. For se002 there is neither an .ogg nor a
  // .wav, and the fallback's path is returned even so.
  EXPECT_EQ(std::string(BuildPath(PathKey::kSound, "FallbackKey\\se001")),
            ProgramFolder() + "sound\\FallbackKey\\se001.ogg");
  EXPECT_EQ(std::string(BuildPath(PathKey::kSound, "FallbackKey\\se002")),
            ProgramFolder() + "sound\\FallbackKey\\se002.wav");

  std::filesystem::remove_all(folder);
  // This remove deletes a folder only when it is empty, which it is once the fixture folder is
  // gone.
  if (!soundExisted) std::filesystem::remove(sound);
}

TEST(RelativeDataName, NamesThatCouldLeaveTheirFolderAreRefused) {
  struct Case {
    const char* name;
    bool relative;
  };
  // Two dots are refused only when they make up a whole component, at the start, in the middle or
  // at the end, and with either kind of slash, so "a..b.png" passes. A colon anywhere and a
  // leading slash or backslash are refused too. The empty name counts as relative.
  const Case cases[] = {
      {"bg01", true},           {"ev\\ev01", true},  {"a..b.png", true}, {"..", false},
      {"..\\x", false},         {"a\\..\\b", false}, {"a/../b", false},  {"a\\..", false},
      {"C:x", false},           {"a:b", false},      {"\\abs", false},   {"/abs", false},
      {"\\\\server\\x", false}, {"", true}};
  for (const Case& c : cases) EXPECT_EQ(IsRelativeDataName(c.name), c.relative) << c.name;
}

}  // namespace

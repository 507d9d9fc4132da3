// The title data files and the gallery flags: unlocking alternatives, the flag file across a
// restart, the scrambling in its three modes, the page stepping and the readers' failures.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/whole_file.h"
#include "scenario/title_data.h"
#include "scenario/title_flags.h"
#include "tests/scenario/scenario_harness.h"

namespace scenario_test {
namespace {

// Each text becomes a 64-byte record: resize pads a shorter one with zeros and would cut a longer
// one.
std::string Records(const std::vector<std::string>& texts) {
  std::string bytes;
  for (const std::string& text : texts) {
    std::string record = text;
    record.resize(64, '\0');
    bytes += record;
  }
  return bytes;
}

// Four bytes a count, in the machine's own byte order; a count of -1 stands for an entry without
// pages.
std::string Pages(const std::vector<int32_t>& counts) {
  return std::string(reinterpret_cast<const char*>(counts.data()), counts.size() * 4);
}

class TitleDataTest : public ScenarioHarness {
 protected:
  void SetUp() override {
    ScenarioHarness::SetUp();
    // A fatal failure in the base SetUp returns from that function only, so it has to be asked for
    // here.
    if (HasFatalFailure()) return;
    // Flags left by an earlier run would be loaded along with the data.
    std::filesystem::remove(FlagFile());
    // Four entries. A plus sign parts the alternatives, whose places from the left give their
    // bits, so cg01a is bit 0 and cg01c bit 2; a leading asterisk marks a placeholder.
    WriteData("tiName.dat", Records({"cg01a+cg01b+cg01c", "cg02", "*locked", "scene01+scene02"}));
    WriteData("tiBalloon.dat", Records({"spring", "*", "*", "meeting"}));
    WriteData("tiPage.dat", Pages({3, -1, -1, 2}));
  }
  void TearDown() override {
    ClearTitleData();
    std::filesystem::remove(FlagFile());
    ScenarioHarness::TearDown();
  }

  void WriteData(const char* name, const std::string& bytes) {
    const std::string path = platform::ToDiskPath(BuildPath(PathKey::kData, name));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // anything loads them.
    std::ofstream(path, std::ios::binary) << bytes;
    written_.push_back(path);
  }
  static std::string FlagFile() { return platform::ToDiskPath(BuildPath(PathKey::kSave, 999)); }
  static std::string FlagFileBytes() {
    std::ifstream in(FlagFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The program ends and starts again.
  static bool Restart() {
    // Memory is emptied first, so what can be read afterwards came from the files.
    ClearTitleData();
    return LoadTitleData();
  }
};

TEST_F(TitleDataTest, SeeingAnAlternativeSetsItsBitOnceAndSurvivesARestart) {
  ASSERT_TRUE(LoadTitleData());
  EXPECT_EQ(TheTitleData.names.size(), 4u);
  EXPECT_EQ(TheTitleData.balloons[0], "spring");
  EXPECT_TRUE(SetMeFlag("cg01b", true));
  EXPECT_TRUE(SetMeFlag("cg01b", true));
  EXPECT_EQ(GetUnlockFlags(0), 0b10);
  EXPECT_TRUE(FindFlag("CG01B")) << "letter case aside";
  EXPECT_FALSE(FindFlag("cg01a"));
  // The length 6 counts the ending zero, which a plain literal would lose. A second append would
  // make it 12.
  EXPECT_EQ(TheTitleData.seenNames, std::string("cg01b\0", 6)) << "appended once";
  EXPECT_FALSE(SetMeFlag("locked", true)) << "a placeholder never matches";
  EXPECT_FALSE(SetMeFlag("*cg02", true));
  EXPECT_EQ(FlagFileBytes().find("cg01b"), std::string::npos) << "stored scrambled";

  ASSERT_TRUE(Restart());
  EXPECT_EQ(GetUnlockFlags(0), 0b10);
  EXPECT_EQ(GetUnlockFlags(-1), 0) << "outside the entries";
}

TEST_F(TitleDataTest, AStoredByteSurvivesARestartWhetherBitsAreSetOrCleared) {
  ASSERT_TRUE(LoadTitleData());
  SetMeFlag("cg01a", true);
  // Overwrites the whole byte: bit 0, set by cg01a just above, is gone, and 0b110 leaves cg01b and
  // cg01c.
  StoreUnlockFlags(0, 0b110);
  StoreUnlockFlags(3, 0b01);
  ASSERT_TRUE(Restart());
  EXPECT_EQ(GetUnlockFlags(0), 0b110);
  EXPECT_EQ(GetUnlockFlags(3), 0b01);
  StoreUnlockFlags(0, 0);
  StoreUnlockFlags(3, 0);
  ASSERT_TRUE(Restart());
  EXPECT_EQ(GetUnlockFlags(0), 0);
  EXPECT_EQ(GetUnlockFlags(3), 0);
}

TEST_F(TitleDataTest, AFlagFileNamingAGoneEntryLoadsAndIsRewrittenWithoutIt) {
  ASSERT_TRUE(LoadTitleData());
  SetMeFlag("cg02", true);
  SetMeFlag("scene02", true);
  // Entry 3 now offers scene03 alone, so the stored scene02 matches nothing.
  WriteData("tiName.dat", Records({"cg01a+cg01b+cg01c", "cg02", "*locked", "scene03"}));
  ASSERT_TRUE(Restart());
  EXPECT_EQ(TheTitleData.seenNames, std::string("cg02\0", 5));
  // The second restart reads the file as the first one rewrote it.
  ASSERT_TRUE(Restart());
  EXPECT_TRUE(FindFlag("cg02"));
  EXPECT_EQ(output_.find("LoadFlag error"), std::string::npos);
}

TEST_F(TitleDataTest, ScramblingRoundTripsInEveryModeOverLongBlocksWithAPartialWord) {
  // 300 whole 32-bit words and 3 bytes over.
  std::vector<uint8_t> plain(4 * 300 + 3);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 7 + 1);
  for (uint32_t mode : {0u, 1u, 2u}) {
    std::vector<uint8_t> block = plain;
    ScrambleTitleFlags(block.data(), block.size(), mode, 0x12345678);
    EXPECT_EQ(block == plain, mode == 0) << mode;
    EXPECT_TRUE(std::equal(block.end() - 3, block.end(), plain.end() - 3)) << "the tail stays";
    // The same call undoes itself: the same mode and the same last argument give the plain bytes
    // back.
    ScrambleTitleFlags(block.data(), block.size(), mode, 0x12345678);
    EXPECT_EQ(block, plain) << mode;
  }
}

TEST_F(TitleDataTest, FlagFilesOfUnknownModeShortOrWithAnUnendedLastName) {
  ASSERT_TRUE(LoadTitleData());
  const auto load = [](const std::string& bytes) {
    return ReadTitleFlagNames(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  };
  // Eight bytes come before the names; their first byte, 0 here and 3 or 7 in the other inputs, is
  // the mode. The lengths are given because the zeros would end a plain literal.
  const std::string plainHead("\0\0\0\0\0\0\0\0", 8);
  EXPECT_FALSE(load(std::string("\3\0\0\0\0\0\0\0ab\0", 11)).has_value());
  EXPECT_TRUE(load(plainHead + "a")->empty()) << "9 bytes: nothing loaded";
  // cg02 has its ending zero and is kept; scene0 runs to the end of the data without one.
  const auto names = load(plainHead + std::string("cg02\0scene0", 11));
  ASSERT_TRUE(names.has_value());
  EXPECT_EQ(*names, std::vector<std::string>{"cg02"});
  EXPECT_NE(output_.find("a name without its end was dropped"), std::string::npos);

  std::ofstream(FlagFile(), std::ios::binary) << std::string("\7\0\0\0\0\0\0\0cg02\0", 13);
  EXPECT_FALSE(Restart());
  EXPECT_NE(output_.find("Title: LoadFlag error."), std::string::npos);
  EXPECT_EQ(GetUnlockFlags(1), 0);
}

TEST_F(TitleDataTest, MissingOrShortDataFilesAreLoggedInOrder) {
  // One byte short of a record, so no entry is read.
  WriteData("tiName.dat", std::string(63, 'x'));
  EXPECT_FALSE(Restart());
  EXPECT_NE(output_.find("Title: LoadName error."), std::string::npos);
  EXPECT_NE(output_.find("Title: LoadFlag error."), std::string::npos) << "no entries to flag";
  WriteData("tiName.dat", Records({"a", "b"}));
  WriteData("tiPage.dat", "");
  EXPECT_FALSE(Restart());
  EXPECT_NE(output_.find("Title: LoadPage error."), std::string::npos);
  EXPECT_TRUE(TheTitleData.names.empty()) << "no pages, no entries";
}

TEST_F(TitleDataTest, PagesWrapWithinTheCountAndAShortPageFileIsPaddedWithNone) {
  WriteData("tiPage.dat", Pages({3}));
  ASSERT_TRUE(LoadTitleData());
  SetTitleMode(0);
  EXPECT_EQ(GetTitlePage(), -1);
  // From the unset -1 a step forward gives 0, below page 1, so it wraps to the last page, 3, as
  // the step back from 1 does.
  StepTitlePage(1);
  EXPECT_EQ(GetTitlePage(), 3) << "never set: the last page";
  StepTitlePage(1);
  EXPECT_EQ(GetTitlePage(), 1);
  StepTitlePage(-1);
  EXPECT_EQ(GetTitlePage(), 3);
  SetTitleMode(3);
  EXPECT_EQ(TheTitleData.pageCounts[3], -1) << "beyond tiPage.dat: no pages";
  StepTitlePage(1);
  EXPECT_EQ(GetTitlePage(), -1);
  SetCurrentItemPageMax(2);
  SetCurrentItemPage(2);
  StepTitlePage(1);
  EXPECT_EQ(GetTitlePage(), 1);
  SetTitleMode(-1);
  StepTitlePage(1);
  EXPECT_EQ(GetTitlePage(), -1);

  // Pages and counts a script set at the ends of their range.
  const struct {
    // The sum would overflow in 32 bits: INT32_MAX + 1 has to end on page 1, INT32_MIN - 1 on the
    // last page, 5.
    int32_t count, page, step, after;
  } edges[] = {{2, INT32_MAX, 1, 1}, {INT32_MAX, INT32_MAX, 1, 1}, {5, INT32_MIN, -1, 5}};
  SetTitleMode(0);
  for (const auto& e : edges) {
    SetCurrentItemPageMax(e.count);
    SetCurrentItemPage(e.page);
    StepTitlePage(e.step);
    EXPECT_EQ(GetTitlePage(), e.after) << e.count << " " << e.page << " " << e.step;
  }
}

}  // namespace
}  // namespace scenario_test

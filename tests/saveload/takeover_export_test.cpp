// Exports into the earlier game's save folder and imports from it: the marks a crossing save
// carries, its thumbnail, what the export touches there, and a failing disk at every step leaving
// the earlier game's slot as it was.
#include <algorithm>
#include <functional>
#include <optional>

#include "platform/text/sjis_text.h"
#include "saveload/save_load.h"
#include "saveload/takeover.h"
#include "saveload/thumbnail_files.h"
#include "scenario/scenario_process.h"
#include "script/script_stack.h"
#include "tests/saveload/earlier_folder_fixture.h"

namespace save_test {
namespace {

constexpr const char* kLabel = "corvalis_plus";
const std::string kTakeoverLabel = SjisText("引き継ぎデータ");

// A 2 x 2 picture of 24 bits per pixel, its rows padded to 4 bytes.
Bytes SmallBmp() {
  Bytes bmp = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
               0,   0,   0,  2, 0, 0, 0, 2, 0, 0, 0,  1, 0, 24, 0};
  bmp.resize(70, 0x7F);
  return bmp;
}

class TakeoverExport : public EarlierFolderFixture {
 protected:
  void SetUp() override {
    EarlierFolderFixture::SetUp();
    picture_ = DiskPath(BuildPath(PathKey::kBitmap, "thumbnail_veyrith.bmp"));
    WriteDisk(picture_, SmallBmp());
  }
  void TearDown() override {
    DestroyScriptManager();
    for (const std::string& file : scripts_) std::filesystem::remove(file);
    std::filesystem::remove(picture_);
    EarlierFolderFixture::TearDown();
  }

  std::vector<std::string> EarlierFiles() const {
    std::vector<std::string> names;
    if (!std::filesystem::exists(earlierFolder_)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(earlierFolder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The earlier game's slot 0 as the player left it: a save and a thumbnail of its own.
  void WriteEarlierSlot0() {
    WriteDisk(EarlierDisk(0), ReadDisk(SlotDisk(3)));
    WriteDisk(EarlierDisk(0, ".bmp"), Bytes(100, 'T'));
  }
  void WriteScript(const std::string& name, const std::string& source) {
    const std::string path = DiskPath(ScriptPathOf(name.c_str()));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << source;
    scripts_.push_back(path);
  }

  std::string picture_;
  std::vector<std::string> scripts_;
};

TEST_F(TakeoverExport, AnAutoSlotGoesToTheEarlierGamesFirstSlotMarkedForItsStart) {
  WriteSlot(105, "auto");
  WriteSlot(3, "theirs");
  for (const bool existing : {false, true}) {
    if (existing) WriteEarlierSlot0();
    ASSERT_TRUE(ExportSaveToEarlierGame(0, 105, kLabel)) << existing;
    EXPECT_EQ(EarlierFiles(), (std::vector<std::string>{"save001.bmp", "save001.dat"}))
        << "no work file stays";

    SaveData exported;
    SaveData source;
    ASSERT_TRUE(ReadSaveFile(SlotFileName(PathKey::kEarlierSave, 0), &exported));
    ASSERT_TRUE(ReadSaveFile(SlotFileName(PathKey::kSave, 105), &source));
    EXPECT_EQ(HeaderText(exported.header.label), kTakeoverLabel);
    EXPECT_EQ(HeaderText(exported.header.script), "start");
    EXPECT_EQ(HeaderText(exported.header.title), "transfer");
    EXPECT_EQ(exported.body, source.body);
    EXPECT_EQ(exported.replay, source.replay);
    std::string text;
    EXPECT_EQ(LoadThumbnail(PathKey::kEarlierSave, 0, nullptr, &text), 1);  // no device here
    EXPECT_EQ(text, kLabel) << "the thumbnail is the earlier slot's, labelled";
  }
  EXPECT_EQ(HeaderText(SlotTable()[105].header.label), "") << "our table is not touched";
}

TEST_F(TakeoverExport, WithoutThePictureTheLabelNamesTheSaveAndTheOldThumbnailGoes) {
  WriteSlot(3, "mine");
  WriteEarlierSlot0();
  std::filesystem::remove(picture_);
  ASSERT_TRUE(ExportSaveToEarlierGame(0, 3, kLabel));
  SaveData exported;
  ASSERT_TRUE(ReadSaveFile(SlotFileName(PathKey::kEarlierSave, 0), &exported));
  EXPECT_EQ(HeaderText(exported.header.label), kLabel);
  EXPECT_EQ(EarlierFiles(), (std::vector<std::string>{"save001.dat"}));

  ASSERT_TRUE(ExportSaveToEarlierGame(1, 3, ""));
  ASSERT_TRUE(ReadSaveFile(SlotFileName(PathKey::kEarlierSave, 1), &exported));
  EXPECT_EQ(HeaderText(exported.header.label), kTakeoverLabel) << "no label given";
}

TEST_F(TakeoverExport, SlotsAndSourcesThatDoNotQualifyWriteNothing) {
  WriteSlot(3, "mine");
  WriteDisk(SlotDisk(4), Bytes(40, 'x'));
  struct Case {
    const char* what;
    int32_t dst, src;
  };
  const Case cases[] = {
      {"source missing", 0, 5},
      {"source damaged", 0, 4},
      {"source beyond the slots", 0, 110},
      {"negative source", 0, -1},
      {"destination an auto slot", 100, 3},
      {"negative destination", -1, 3},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ExportSaveToEarlierGame(c.dst, c.src, kLabel)) << c.what;
    EXPECT_FALSE(std::filesystem::exists(earlierFolder_)) << c.what;
  }
}

// Every write, sync and rename of an export fails in turn, once; the earlier game's slot stays as
// it was, with or without files of its own, and no work or backup file stays.
TEST_F(TakeoverExport, AFailingDiskAtAnyStepLeavesTheEarlierSlotAsItWas) {
  WriteSlot(3, "theirs");
  WriteSlot(7, "mine");
  for (const bool existing : {true, false}) {
    for (const platform::FileStep step :
         {platform::FileStep::Write, platform::FileStep::Sync, platform::FileStep::Rename}) {
      for (int failing = 1;; ++failing) {
        std::filesystem::remove_all(earlierFolder_);
        if (existing) WriteEarlierSlot0();
        const std::vector<std::string> before = EarlierFiles();
        const Bytes save = ReadDisk(EarlierDisk(0));
        const Bytes thumbnail = ReadDisk(EarlierDisk(0, ".bmp"));
        int steps = 0;
        platform::SetFileFaultHook(
            [&](platform::FileStep s) { return s == step && ++steps == failing; });
        const bool exported = ExportSaveToEarlierGame(0, 7, kLabel);
        platform::SetFileFaultHook(nullptr);
        if (exported && steps < failing) break;  // every step of this kind has failed once
        if (exported) {
          // The work thumbnail alone may fail: the save then crosses without it.
          SaveData crossed;
          EXPECT_TRUE(ReadSaveFile(SlotFileName(PathKey::kEarlierSave, 0), &crossed));
          EXPECT_EQ(HeaderText(crossed.header.label), kLabel);
          EXPECT_FALSE(std::filesystem::exists(EarlierDisk(0, ".bmp")));
          continue;
        }
        const std::string what = (existing ? "existing, step " : "empty, step ") +
                                 std::to_string(static_cast<int>(step)) + " failing " +
                                 std::to_string(failing);
        EXPECT_EQ(EarlierFiles(), before) << what;
        EXPECT_EQ(ReadDisk(EarlierDisk(0)), save) << what;
        EXPECT_EQ(ReadDisk(EarlierDisk(0, ".bmp")), thumbnail) << what;
      }
    }
  }
  EXPECT_NE(log_.find("saveload:ExportSaveToEarlierGame: error."), std::string::npos);
}

// The disk fails from some step of an export on, so that giving the earlier slot back fails too; a
// second export in the same run is refused and leaves the backups alone, and the next start gives
// the earlier slot back.
TEST_F(TakeoverExport, BackupsKeptByAFailedRollBackOutliveASecondExport) {
  WriteSlot(3, "theirs");
  WriteSlot(7, "mine");
  int kept = 0;
  for (int failing = 1; failing < 100; ++failing) {
    std::filesystem::remove_all(earlierFolder_);
    WriteEarlierSlot0();
    const Bytes save = ReadDisk(EarlierDisk(0));
    const Bytes thumbnail = ReadDisk(EarlierDisk(0, ".bmp"));
    int steps = 0;
    platform::SetFileFaultHook([&](platform::FileStep) { return ++steps >= failing; });
    if (ExportSaveToEarlierGame(0, 7, kLabel)) break;
    const bool journal = std::filesystem::exists(EarlierDisk(111, ".export.wrk"));
    if (journal || ReadDisk(EarlierDisk(0)) != save ||
        ReadDisk(EarlierDisk(0, ".bmp")) != thumbnail) {
      EXPECT_TRUE(journal) << failing << ": the slot changed and no journal names it";
      ++kept;
      EXPECT_FALSE(ExportSaveToEarlierGame(0, 3, kLabel)) << failing;
    }
    platform::SetFileFaultHook(nullptr);
    ForgetSlotTable();
    LoadSlotHeaders();
    EXPECT_EQ(ReadDisk(EarlierDisk(0)), save) << failing;
    EXPECT_EQ(ReadDisk(EarlierDisk(0, ".bmp")), thumbnail) << failing;
    EXPECT_EQ(EarlierFiles(), (std::vector<std::string>{"save001.bmp", "save001.dat"})) << failing;
  }
  EXPECT_GT(kept, 0) << "some failures kept their backups";
}

TEST_F(TakeoverExport, AnExportedSaveImportedBackStartsAtTransferWithoutReplay) {
  WriteScript("_global", "function reload() end");
  for (const char* module : {"story", "start"}) {
    WriteScript(module, std::string("function _") + module +
                            "_exist_(label) return true end\n"
                            "function _" +
                            module +
                            "_jump_(label) end\n"
                            "function _" +
                            module + "_loop_(label) return nil end\n");
  }
  ClearScriptVars();
  SetScriptVar("GuildRank", 12);
  SaveData save = MakeSave("played");
  save.replay = {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};  // two pages after the save point
  ASSERT_TRUE(WriteSaveFile(SlotFileName(PathKey::kSave, 9), save));
  ASSERT_TRUE(ExportSaveToEarlierGame(5, 9, kLabel));

  ASSERT_EQ(LoadGameData(false, kFirstLoadCommand + 9, false), 0);
  EXPECT_NE(log_.find("LoadReplay"), std::string::npos) << "our own save is fast-forwarded";
  log_.clear();
  ClearScriptVars();
  ASSERT_EQ(LoadGameData(true, kFirstLoadCommand + 5, false), 0);
  EXPECT_EQ(log_.find("LoadReplay"), std::string::npos) << log_;
  EXPECT_STREQ(GetCurrentScriptName(), "start");
  EXPECT_STREQ(GetCurrentScriptLabel(), "transfer");
  EXPECT_EQ(GetScriptVar("GuildRank"), 12);
  EXPECT_EQ(HeaderText(CurrentSaveData().header.label), kTakeoverLabel);
}

}  // namespace
}  // namespace save_test

// Copying, exchanging and deleting slots: files, thumbnails and entries change together, and with a
// disk that fails at any write, sync or rename no save or thumbnail is lost or half written.
#include <cstring>
#include <functional>

#include "saveload/kept_work_notice.h"
#include "saveload/save_load.h"
#include "saveload/save_write.h"
#include "saveload/slot_exchange.h"
#include "saveload/slot_operations.h"
#include "saveload/takeover.h"
#include "saveload/thumbnail_files.h"
#include "saveload/work_journal.h"
#include "script/lua_scripter.h"
#include "services/save_menus.h"
#include "tests/saveload/earlier_folder_fixture.h"

namespace save_test {
namespace {

Bytes SmallBmp() {
  Bytes bmp(54 + 48, 7);
  const uint32_t pixels = 54;
  const uint32_t info = 40;
  const uint16_t bits = 24;
  std::memcpy(&bmp[10], &pixels, 4);
  std::memcpy(&bmp[14], &info, 4);
  std::memcpy(&bmp[28], &bits, 2);
  return bmp;
}

// What a slot holds on disk: its save file and its thumbnail (empty when missing).
struct SlotFiles {
  Bytes save;
  Bytes thumbnail;
  bool operator==(const SlotFiles&) const = default;
};

class SlotOperations : public EarlierFolderFixture {
 protected:
  void WriteSlotWithThumbnail(int32_t slot, const char* label, int64_t seconds) {
    WriteSlot(slot, label, seconds);
    const Bytes bmp = SmallBmp();
    ASSERT_TRUE(WriteThumbnailFile(label, SlotFileName(PathKey::kSave, slot, ".bmp"), slot,
                                   bmp.data(), bmp.size()));
  }
  static SlotFiles FilesOf(int32_t slot) {
    return {ReadDisk(SlotDisk(slot)), ReadDisk(SlotDisk(slot, ".bmp"))};
  }
  static std::string ThumbnailText(int32_t slot) {
    std::string text;
    LoadThumbnail(PathKey::kSave, slot, nullptr, &text);
    return text;
  }
  // Fails every whole-file write step from the n-th on (counting from 1), as a crash would.
  static void FailFromStep(int n) {
    static int steps = 0;
    steps = 0;
    platform::SetFileFaultHook([n](platform::FileStep) { return ++steps >= n; });
  }
  // Fails only the n-th step.
  static void FailStep(int n) {
    static int steps = 0;
    steps = 0;
    platform::SetFileFaultHook([n](platform::FileStep) { return ++steps == n; });
  }
  // The next run: the table read again after any interrupted exchange was rolled back.
  static void Restart() {
    platform::SetFileFaultHook(nullptr);
    ForgetSlotTable();
    LoadSlotHeaders();
  }
  void ExpectOnlySlotFiles(const std::vector<std::string>& names) {
    EXPECT_EQ(SaveFolderFiles(), names) << "no work or backup file remains";
  }
};

TEST_F(SlotOperations, CopyMovesFileThumbnailAndEntry) {
  WriteSlotWithThumbnail(3, "three", 1000);
  WriteSlotWithThumbnail(104, "auto", 2000);
  LoadSlotHeaders();
  EXPECT_TRUE(CopySaveSlot(3, 3));
  EXPECT_FALSE(CopySaveSlot(5, 7)) << "from an empty slot";
  EXPECT_FALSE(CopySaveSlot(100, 3)) << "onto an automatic slot";

  ASSERT_TRUE(CopySaveSlot(5, 3));
  EXPECT_EQ(FilesOf(5).save, FilesOf(3).save);
  EXPECT_EQ(ThumbnailText(5), "three") << "renumbered for its new slot";
  EXPECT_TRUE(SlotTable()[5].exists);
  EXPECT_EQ(HeaderText(SlotTable()[5].header.label), "three");
  EXPECT_EQ(SlotTable()[5].time, SlotTable()[3].time);
  ASSERT_TRUE(CopySaveSlot(3, 104));
  EXPECT_EQ(ThumbnailText(3), "auto");
  ExpectOnlySlotFiles(
      {"save004.bmp", "save004.dat", "save006.bmp", "save006.dat", "save105.bmp", "save105.dat"});
  Restart();
  EXPECT_EQ(SlotTable()[3].time, SlotTable()[104].time) << "the copy keeps the file's time";
}

TEST_F(SlotOperations, AFailedCopyLeavesTheDestinationAsItWas) {
  WriteSlotWithThumbnail(3, "three", 1000);
  WriteSlotWithThumbnail(5, "five", 2000);
  LoadSlotHeaders();
  const SlotFiles source = FilesOf(3);
  const SlotFiles before = FilesOf(5);
  for (int n = 1;; ++n) {
    FailStep(n);
    const bool copied = CopySaveSlot(5, 3);
    platform::SetFileFaultHook(nullptr);
    if (copied) {
      EXPECT_EQ(FilesOf(5).save, source.save) << n;
      // A picture whose renumbered copy cannot be written is dropped; the copy goes on without.
      const bool pictured = ThumbnailText(5) == "three";
      EXPECT_TRUE(pictured || FilesOf(5).thumbnail.empty()) << n;
      if (pictured) break;
      WriteSlotWithThumbnail(5, "five", 2000);
      Restart();
      continue;
    }
    EXPECT_EQ(FilesOf(5), before) << n;
    EXPECT_EQ(HeaderText(SlotTable()[5].header.label), "five") << n;
    ExpectOnlySlotFiles({"save004.bmp", "save004.dat", "save006.bmp", "save006.dat"});
    ASSERT_LT(n, 100);
  }
}

TEST_F(SlotOperations, ExchangeMovesASaveIntoAnEmptySlot) {
  WriteSlotWithThumbnail(2, "two", 1000);
  LoadSlotHeaders();
  EXPECT_FALSE(ExchangeSaveSlots(10, 11)) << "two empty slots";
  EXPECT_TRUE(ExchangeSaveSlots(2, 2));
  EXPECT_FALSE(ExchangeSaveSlots(2, 100));
  const SlotFiles two = FilesOf(2);
  ASSERT_TRUE(ExchangeSaveSlots(2, 8));
  EXPECT_EQ(FilesOf(8).save, two.save);
  EXPECT_EQ(ThumbnailText(8), "two");
  EXPECT_EQ(FilesOf(2), SlotFiles{});
  EXPECT_TRUE(SlotTable()[8].exists);
  EXPECT_FALSE(SlotTable()[2].exists);
  ExpectOnlySlotFiles({"save009.bmp", "save009.dat"});
}

TEST_F(SlotOperations, AnExchangeFailingAtAnyStepIsWholeOrUndoneByTheNextStart) {
  WriteSlotWithThumbnail(1, "one", 1000);
  WriteSlotWithThumbnail(4, "four", 2000);
  const SlotFiles one = FilesOf(1);
  const SlotFiles four = FilesOf(4);
  for (const bool crash : {false, true}) {
    for (int n = 1;; ++n) {
      Restart();
      crash ? FailFromStep(n) : FailStep(n);
      const bool exchanged = ExchangeSaveSlots(1, 4);
      Restart();
      if (exchanged) {
        EXPECT_EQ(FilesOf(1).save, four.save) << n;
        EXPECT_EQ(FilesOf(4).save, one.save) << n;
        // A picture whose renumbered copy cannot be written is dropped; the move goes on without.
        bool pictured = true;
        for (const auto& [slot, text] : {std::pair{1, "four"}, std::pair{4, "one"}}) {
          pictured &= ThumbnailText(slot) == text;
          EXPECT_TRUE(ThumbnailText(slot) == text || FilesOf(slot).thumbnail.empty()) << n;
        }
        if (pictured) {
          ASSERT_TRUE(ExchangeSaveSlots(1, 4));  // back for the next round
          break;
        }
        WriteSlotWithThumbnail(1, "one", 1000);
        WriteSlotWithThumbnail(4, "four", 2000);
        continue;
      }
      EXPECT_EQ(FilesOf(1), one) << n << (crash ? " crash" : "");
      EXPECT_EQ(FilesOf(4), four) << n << (crash ? " crash" : "");
      EXPECT_EQ(HeaderText(SlotTable()[1].header.label), "one");
      ExpectOnlySlotFiles({"save002.bmp", "save002.dat", "save005.bmp", "save005.dat"});
      ASSERT_LT(n, 100);
    }
  }
  EXPECT_NE(log_.find("rolled back"), std::string::npos);
}

// The disk fails from some step of a copy or an exchange on, so that giving the backups back fails
// too. Until the journal is rolled back, every other operation is refused and leaves the backups
// alone; the table shows what the slots hold; once the disk works the next operation rolls back
// first, and a restart finds every save as the player left it.
TEST_F(SlotOperations, BackupsKeptByAFailedRollBackOutliveEveryLaterOperation) {
  WriteSlotWithThumbnail(1, "one", 1000);
  WriteSlotWithThumbnail(4, "four", 2000);
  WriteSlotWithThumbnail(7, "seven", 3000);
  const SlotFiles one = FilesOf(1);
  const SlotFiles four = FilesOf(4);
  const SlotFiles seven = FilesOf(7);
  struct Case {
    const char* what;
    const char* journal;
    std::function<bool()> first;
  };
  const Case cases[] = {
      {"exchange", ".exchange.wrk", [] { return ExchangeSaveSlots(1, 4); }},
      {"copy", ".copy.wrk", [] { return CopySaveSlot(1, 4); }},
  };
  int kept = 0;
  for (const Case& c : cases) {
    for (int n = 1; n < 100; ++n) {
      Restart();
      FailFromStep(n);
      if (c.first()) {
        platform::SetFileFaultHook(nullptr);
        for (const auto& [slot, files] : {std::pair{1, one}, std::pair{4, four}}) {
          WriteDisk(SlotDisk(slot), files.save);
          WriteDisk(SlotDisk(slot, ".bmp"), files.thumbnail);
        }
        break;
      }
      const std::string what = std::string(c.what) + " failing from " + std::to_string(n);
      const bool journal = std::filesystem::exists(DiskPath(WorkFilePath(c.journal)));
      if (!journal && FilesOf(1) == one && FilesOf(4) == four) continue;
      EXPECT_TRUE(journal) << what << ": the slots changed and no journal names them";
      ++kept;
      for (const int32_t slot : {1, 4}) {
        SaveSlotInfo held;
        ReadSaveSlotInfo(SlotFileName(PathKey::kSave, slot), &held);
        EXPECT_EQ(HeaderText(SlotTable()[slot].header.label), HeaderText(held.header.label))
            << what << ": the table shows slot " << slot << " as it is";
      }
      CurrentSaveData() = MakeSave("new");
      EXPECT_FALSE(ExchangeSaveSlots(1, 4)) << what;
      EXPECT_FALSE(ExchangeSaveSlots(4, 7)) << what;
      EXPECT_FALSE(CopySaveSlot(1, 7)) << what;
      EXPECT_FALSE(CopySaveSlot(7, 4)) << what;
      EXPECT_FALSE(DeleteSaveSlot(1)) << what;
      EXPECT_EQ(SaveGameData(kFirstSaveCommand + 1, false, true), 2) << what;
      EXPECT_NE(LoadGameData(false, kFirstLoadCommand + 1, false), 0) << what;
      EXPECT_FALSE(ExportSaveToEarlierGame(0, 7, "")) << what;

      platform::SetFileFaultHook(nullptr);
      ASSERT_TRUE(CopySaveSlot(9, 1)) << what;
      EXPECT_EQ(FilesOf(9).save, one.save) << what << ": slot 1 was whole before the copy read it";
      EXPECT_EQ(HeaderText(SlotTable()[4].header.label), "four") << what;
      Restart();
      EXPECT_EQ(FilesOf(1), one) << what;
      EXPECT_EQ(FilesOf(4), four) << what;
      EXPECT_EQ(FilesOf(7), seven) << what;
      ASSERT_TRUE(DeleteSaveSlot(9));
      ExpectOnlySlotFiles({"save002.bmp", "save002.dat", "save005.bmp", "save005.dat",
                           "save008.bmp", "save008.dat"});
    }
  }
  EXPECT_GT(kept, 2) << "some failures kept their backups";
}

// Work a failing disk keeps half done (here: a slot's file that cannot be replaced) holds only the
// slots its journal names: every other slot saves, saves automatically, exchanges, copies, exports
// (each through its kind's second set of work files, the kept backups left alone), deletes and
// loads. The player is told once; once the file can be replaced, the next operation gives the slot
// back.
TEST_F(SlotOperations, KeptWorkHoldsOnlyItsOwnSlots) {
  WriteScript("_global", "function reload() end");
  WriteScript("story",
              "function _story_exist_(label) return true end\n"
              "function _story_jump_(label) end\n"
              "function _story_loop_(label) return nil end\n");
  struct Case {
    const char* what;
    std::string journal;
    std::vector<int32_t> named;
    std::string backup;   // what the held slot held
    std::string blocked;  // the held slot's file, which cannot be replaced
    bool earlier;         // the held slot is the earlier game's
  };
  const Case cases[] = {
      {"copy onto slot 1",
       DiskPath(WorkFilePath(".copy.wrk")),
       {1},
       DiskPath(WorkFilePath(".body.bak")),
       SlotDisk(1),
       false},
      {"exchange of slots 1 and 2",
       DiskPath(WorkFilePath(".exchange.wrk")),
       {1, 2},
       DiskPath(WorkFilePath(".b.body.bak")),
       SlotDisk(1),
       false},
      {"export onto the earlier game's slot 0",
       DiskPath(SlotFileName(PathKey::kEarlierSave, kWorkFileNumber, ".export.wrk")),
       {0},
       DiskPath(SlotFileName(PathKey::kEarlierSave, kWorkFileNumber, ".body.bak")),
       EarlierDisk(0),
       true},
  };
  for (const Case& c : cases) {
    Restart();
    WriteSlotWithThumbnail(1, "one", 1000);
    WriteSlotWithThumbnail(4, "four", 2000);
    WriteSlotWithThumbnail(7, "seven", 3000);
    const Bytes original = FilesOf(1).save;
    WriteDisk(c.journal, Bytes(reinterpret_cast<const uint8_t*>(c.named.data()),
                               reinterpret_cast<const uint8_t*>(c.named.data() + c.named.size())));
    WriteDisk(c.backup, original);
    std::filesystem::remove(c.blocked);
    std::filesystem::create_directories(c.blocked + "/in-the-way");
    Restart();
    boxes_.clear();
    CurrentSaveData() = MakeSave("new");

    EXPECT_EQ(SaveGameData(kFirstSaveCommand + 4, false, true), 0) << c.what;
    EXPECT_EQ(SaveGameData(kFirstSaveCommand + 100, true, false), 0) << c.what << ": automatic";
    EXPECT_TRUE(std::filesystem::exists(SlotDisk(100))) << c.what;
    EXPECT_TRUE(ExchangeSaveSlots(4, 7)) << c.what;
    EXPECT_TRUE(CopySaveSlot(9, 7)) << c.what;
    EXPECT_EQ(FilesOf(9).save, FilesOf(7).save) << c.what;
    EXPECT_TRUE(DeleteSaveSlot(9)) << c.what;
    EXPECT_TRUE(ExportSaveToEarlierGame(1, 4, "")) << c.what;
    EXPECT_EQ(LoadGameData(false, kFirstLoadCommand + 7, false), 0) << c.what;
    if (c.earlier) {
      EXPECT_FALSE(ExportSaveToEarlierGame(0, 4, "")) << c.what;
      EXPECT_EQ(LoadGameData(true, kFirstLoadCommand + 0, false), 1) << c.what;
    } else {
      EXPECT_EQ(SaveGameData(kFirstSaveCommand + 1, false, true), 2) << c.what;
      EXPECT_EQ(LoadGameData(false, kFirstLoadCommand + 1, false), 1) << c.what;
      EXPECT_FALSE(DeleteSaveSlot(1)) << c.what;
      EXPECT_FALSE(ExchangeSaveSlots(1, 4)) << c.what;
    }
    EXPECT_EQ(ReadDisk(c.backup), original) << c.what << ": the kept backup is untouched";
    ASSERT_EQ(boxes_.size(), 1u) << c.what << ": told once";
    EXPECT_NE(boxes_[0].find("save111"), std::string::npos) << boxes_[0];
    EXPECT_TRUE(std::filesystem::exists(c.journal)) << c.what;

    std::filesystem::remove_all(c.blocked);
    EXPECT_TRUE(DeleteSaveSlot(7)) << c.what << ": the disk works again";
    EXPECT_FALSE(std::filesystem::exists(c.journal)) << c.what;
    EXPECT_EQ(ReadDisk(c.blocked), original) << c.what << ": the slot is given back";
    DestroyScriptManager();
  }
}

// A journal is ours, but a disk can damage it: one naming a number that is no ordinary slot holds
// every slot of its folder rather than one it cannot name, and the notice numbers slots by the file
// numbering rule without overflowing on any number it is given.
TEST_F(SlotOperations, AJournalNamingNoSlotIsDamaged) {
  const std::string journal = WorkFilePath(".copy.wrk");
  for (const int32_t named : {-1, 100, 0x7FFFFFFF}) {
    WriteDisk(DiskPath(journal), Bytes(reinterpret_cast<const uint8_t*>(&named),
                                       reinterpret_cast<const uint8_t*>(&named + 1)));
    int32_t slots[1] = {};
    EXPECT_FALSE(ReadWorkJournal(journal, slots)) << named;
  }
  const int32_t slots[] = {4, 0x7FFFFFFF};
  TellOfKeptWork(PathKey::kSave, slots);
  ForgetToldKeptWork();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("005"), std::string::npos);
  EXPECT_NE(boxes_[0].find("2147483647"), std::string::npos);
}

TEST_F(SlotOperations, DeleteEmptiesTheSlot) {
  WriteSlotWithThumbnail(6, "six", 1000);
  LoadSlotHeaders();
  EXPECT_FALSE(DeleteSaveSlot(100));
  ASSERT_TRUE(DeleteSaveSlot(6));
  EXPECT_FALSE(SlotTable()[6].exists);
  EXPECT_FALSE(std::filesystem::exists(SlotDisk(6)));
  EXPECT_FALSE(std::filesystem::exists(SlotDisk(6, ".bmp")));
  SlotTable()[6].exists = true;
  EXPECT_TRUE(DeleteSaveSlot(6)) << "already gone";
  EXPECT_FALSE(SlotTable()[6].exists);
}

}  // namespace
}  // namespace save_test

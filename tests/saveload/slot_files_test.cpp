// Slot numbering, file names and slot command ids.
#include "saveload/slot_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SlotFiles, NamesFollowTheNumbering) {
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  struct Case {
    int32_t slot;
    const char* extension;
    const char* ending;
  };
  // File numbers are one above the slot and padded to three digits, so slot 5 with ".bmp" ends in
  // save006.bmp; a null extension gives ".dat".
  for (const Case& c :
       {Case{0, nullptr, "\\save\\save001.dat"}, Case{99, nullptr, "\\save\\save100.dat"},
        Case{109, nullptr, "\\save\\save110.dat"}, Case{5, ".bmp", "\\save\\save006.bmp"},
        Case{kWorkFileNumber, ".snap.wrk", "\\save\\save111.snap.wrk"},
        Case{kGlobalSaveNumber, nullptr, "\\save\\save980.dat"}}) {
    const std::string name = SlotFileName(PathKey::kSave, c.slot, c.extension);
    // Must stop the test here: on a shorter name the unsigned subtraction below would wrap and
    // substr would throw.
    ASSERT_GE(name.size(), std::string(c.ending).size()) << c.slot;
    EXPECT_EQ(name.substr(name.size() - std::string(c.ending).size()), c.ending) << c.slot;
    EXPECT_NE(name.find("BrenlowWorks\\corvalis_plus\\"), std::string::npos);
  }
  // The backslash right after "corvalis" keeps this from matching the corvalis_plus folder.
  EXPECT_NE(SlotFileName(PathKey::kEarlierSave, 0).find("BrenlowWorks\\corvalis\\save"),
            std::string::npos);
}

TEST(SlotFiles, CommandIdsNameSlots) {
  struct Case {
    int32_t command;
    int32_t saveSlot;
    int32_t loadSlot;
  };
  // Slot is the command minus its range's base, 40400 for saves and 40200 for loads: 40509 gives
  // 109, while 40510, one past the end, gives -1.
  for (const Case& c :
       {Case{40400, 0, -1}, Case{40509, 109, -1}, Case{40510, -1, -1}, Case{40200, -1, 0},
        Case{40309, -1, 109}, Case{40310, -1, -1}, Case{40399, -1, -1}, Case{0, -1, -1}}) {
    EXPECT_EQ(SlotOfSaveCommand(c.command), c.saveSlot) << c.command;
    EXPECT_EQ(SlotOfLoadCommand(c.command), c.loadSlot) << c.command;
  }
}

}  // namespace

// The slot table: filled once from disk, the newest slots, and the automatic-save rotation.
#include "tests/saveload/save_fixture.h"

namespace save_test {
namespace {

class SlotTableTest : public SaveFixture {};

TEST_F(SlotTableTest, FillsOnceFromTheFiles) {
  WriteSlot(0, "first", 1'600'000'000);
  WriteDisk(SlotDisk(1), Bytes(11, 'Z'));  // too short for a block
  WriteDisk(SlotDisk(2), Bytes(40, 'Z'));  // does not decompress
  WriteSlot(104, "auto");
  LoadSlotHeaders();
  const auto& table = SlotTable();
  EXPECT_TRUE(table[0].exists);
  EXPECT_EQ(HeaderText(table[0].header.label), "first");
  EXPECT_EQ(table[0].time, platform::FileTimeFromUnix(1'600'000'000, 0));
  EXPECT_FALSE(table[1].exists);
  EXPECT_FALSE(table[2].exists);
  EXPECT_EQ(table[2].header.size, 136u);
  EXPECT_TRUE(table[104].exists);
  WriteSlot(3, "later");
  LoadSlotHeaders();
  EXPECT_FALSE(table[3].exists) << "read once per run";
}

TEST_F(SlotTableTest, NewestSlotsPreferTheLowerOnEqualTimes) {
  WriteSlot(5, "a", 1000);
  WriteSlot(3, "b", 1000);
  WriteSlot(7, "c", 900);
  LoadSlotHeaders();
  EXPECT_EQ(NewestSlotIn(0, 99), 3) << "slot 0 is empty";
  EXPECT_EQ(NewestSlotIn(100, 109), -1);
}

TEST_F(SlotTableTest, TheRotationFollowsTheNewestRun) {
  struct Case {
    std::vector<std::pair<int32_t, int64_t>> saves;
    int32_t last;
  };
  const Case cases[] = {
      {{}, 109},
      {{{100, 1000}, {101, 2000}, {102, 1500}}, 101},
      {{{109, 5000}, {100, 5000}, {101, 5000}, {102, 100}, {103, 100}, {108, 100}}, 101},
      {{{109, 5000}, {100, 4000}}, 109},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(saveFolder_);
    ForgetSlotTable();
    for (const auto& [slot, time] : c.saves) WriteSlot(slot, "auto", time);
    FindNewestAutoSlot();
    EXPECT_EQ(LastAutoSlot(), c.last) << c.saves.size();
  }
}

}  // namespace
}  // namespace save_test

// Copy, move and delete on the slot screen: the command bar, the steps of each operation with
// their captions, marks, questions and sounds, the Delete key, cancelling and failed operations.
#include "saveload/slot_screen_modes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dinput/dik_codes.h"
#include "platform/fs/file_faults.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog_template.h"
#include "saveload/message_box.h"
#include "tests/saveload/slot_screen_fixture.h"
#include "tests/saveload/slot_screen_steps.h"

namespace {

using slot_screen_test::Command;
using slot_screen_test::Label;
using slot_screen_test::Sounds;
using slot_screen_test::TakeSounds;
using slot_screen_test::TopBox;

class SlotScreenModes : public slot_screen_test::SlotScreenFixture {
 protected:
  void SetUp() override {
    SlotScreenFixture::SetUp();
    WriteSaves({{1, "alpha", 0, ""}, {2, "beta", 0, ""}, {103, "auto", 0, ""}});
    Open(kSlotMenuLoad);
    sounds.clear();
  }

  static menu2::GridT CellOf(int32_t slot) { return {slot % 10 / 5, slot % 5}; }

  // Selects the slot's cell on its page, as a click or the Enter key does.
  void Choose(int32_t slot) {
    const auto grid = menu->show_page(slot / 10);
    ASSERT_NE(grid, nullptr);
    const menu2::GridT cell = CellOf(slot);
    grid->SetCursor(cell);
    grid->Select(&cell, true);
  }
  // The question's first rows of text.
  std::vector<std::string> BoxText(size_t rows) {
    std::vector<std::string> text;
    if (const auto box = TopBox())
      for (size_t row = 0; row < rows && row < box->menu->GetRowCount(); ++row)
        text.push_back(box->menu->RowAt(row).text);
    return text;
  }
  void Answer(int32_t result) {
    const auto box = TopBox();
    ASSERT_NE(box, nullptr);
    box->finish(result);
  }
  // One frame of the screen's own per-frame reading with the Delete key up or down.
  void DeleteKey(bool down) {
    TheDIApplication->keys[DIK_DELETE] = down ? 0x80 : 0;
    menu->advance(1.0 / 60);
  }
  D3DCOLOR CommandColour(int32_t id) { return menu->command_bar->RowAt(id - 1).colours[0]; }
};

constexpr D3DCOLOR kMarked = 0xFF398E90, kUnmarked = 0xFF734D44;

TEST_F(SlotScreenModes, TheCommandBarEntersAndLeavesModesWithTheirCaptionsAndMarks) {
  Command(*menu, kCommandDelete);
  EXPECT_EQ(menu->mode, kModeDelete);
  EXPECT_EQ(menu->caption, SjisText("削除するデータを選んでください"));
  EXPECT_EQ(CommandColour(kCommandDelete), kMarked);
  EXPECT_EQ(CommandColour(kCommandCopy), kUnmarked);
  Command(*menu, kCommandDelete);
  EXPECT_EQ(menu->mode, kModeNormal) << "the active command again ends it";
  EXPECT_EQ(menu->caption, "");
  EXPECT_EQ(CommandColour(kCommandDelete), kUnmarked);

  Command(*menu, kCommandCopy);
  Choose(1);
  EXPECT_EQ(menu->mode, kModeCopyDestination);
  EXPECT_EQ(menu->source_slot, 1);
  EXPECT_EQ(menu->caption, SjisText("コピー先を選んでください"));
  EXPECT_EQ(CommandColour(kCommandCopy), kMarked) << "the copy stays marked at its destination";
  Command(*menu, kCommandMove);
  EXPECT_EQ(menu->mode, kModeMoveSource) << "a move starts instead";
  EXPECT_EQ(menu->source_slot, -1);
  EXPECT_EQ(menu->caption, SjisText("移動するデータを選んでください"));
  EXPECT_EQ(CommandColour(kCommandMove), kMarked);
  EXPECT_EQ(CommandColour(kCommandCopy), kUnmarked);
  EXPECT_EQ(TakeSounds(sounds), (Sounds{"se001", "se001", "se001", "se001", "se001"}));
}

TEST_F(SlotScreenModes, CancelWalksBackOneStepAtATimeAndFinallyAsksToClose) {
  Command(*menu, kCommandCopy);
  Choose(2);
  TakeSounds(sounds);
  const int32_t expected[] = {kModeCopySource, kModeNormal, kModeNormal};
  for (const int32_t mode : expected) {
    menu->cancel();
    EXPECT_EQ(menu->mode, mode);
    EXPECT_EQ(menu->source_slot, -1);
  }
  EXPECT_EQ(menu->caption, "");
  EXPECT_EQ(menu->chosen, (std::vector<int32_t>{-1}));
  EXPECT_EQ(TakeSounds(sounds), (Sounds{"se002", "se002", "se002"}));
}

TEST_F(SlotScreenModes, AnAutomaticSaveCopiesToAnEmptySlotWithoutAQuestion) {
  Command(*menu, kCommandCopy);
  Choose(103);
  EXPECT_EQ(menu->mode, kModeCopyDestination);
  Choose(4);
  EXPECT_EQ(TopBox(), nullptr);
  EXPECT_EQ(Label(4), "auto");
  EXPECT_EQ(Label(103), "auto");
  EXPECT_EQ(menu->mode, kModeCopySource) << "ready for the next copy";
  EXPECT_EQ(TakeSounds(sounds), (Sounds{"se001", "se001", "se001"}));
}

TEST_F(SlotScreenModes, CopyingOntoTheSourceItselfAbandonsTheCopy) {
  Command(*menu, kCommandCopy);
  Choose(1);
  TakeSounds(sounds);
  Choose(1);
  EXPECT_EQ(TopBox(), nullptr);
  EXPECT_EQ(menu->mode, kModeNormal);
  EXPECT_EQ(menu->source_slot, -1);
  EXPECT_EQ(TakeSounds(sounds), (Sounds{"se001"}));
}

TEST_F(SlotScreenModes, CopyingOntoASaveAsksWithBothNumbersAndLabels) {
  Command(*menu, kCommandCopy);
  Choose(1);
  Choose(2);
  ASSERT_NE(TopBox(), nullptr);
  EXPECT_EQ(BoxText(3),
            (std::vector<std::string>{SjisText("002『alpha』を"), SjisText("003『beta』に"),
                                      SjisText("上書きコピーします。よろしいですか？")}));
  EXPECT_EQ(menu->target_slot, 2) << "drawn red while the question waits";
  TakeSounds(sounds);

  Answer(IDNO);
  EXPECT_EQ(Label(2), "beta");
  EXPECT_EQ(menu->mode, kModeCopyDestination) << "the copy waits for another destination";
  EXPECT_EQ(menu->source_slot, 1);
  EXPECT_EQ(menu->target_slot, -1);
  EXPECT_EQ(TakeSounds(sounds), (Sounds{"se002"}));

  Choose(2);
  Answer(IDYES);
  EXPECT_EQ(Label(2), "alpha");
  EXPECT_EQ(menu->mode, kModeCopySource);
  EXPECT_EQ(TakeSounds(sounds), (Sounds{"se001", "se001"}));
}

TEST_F(SlotScreenModes, MovingExchangesWithASaveOrMovesIntoAnEmptySlotWithoutAsking) {
  Command(*menu, kCommandMove);
  Choose(1);
  Choose(2);
  EXPECT_EQ(TopBox(), nullptr);
  EXPECT_EQ(Label(1), "beta");
  EXPECT_EQ(Label(2), "alpha");
  EXPECT_EQ(menu->mode, kModeMoveSource);

  Choose(2);
  Choose(7);
  EXPECT_EQ(Label(2), "(empty)");
  EXPECT_EQ(Label(7), "alpha");
  EXPECT_EQ(menu->mode, kModeMoveSource);
  EXPECT_EQ(TakeSounds(sounds), (Sounds{"se001", "se001", "se001", "se001", "se001"}));
}

TEST_F(SlotScreenModes, ADestinationWithoutASaveAtTheSourceIsRefused) {
  for (const int32_t command : {kCommandCopy, kCommandMove}) {
    Command(*menu, command);
    Choose(5);  // empty: taken as the source all the same
    TakeSounds(sounds);
    Choose(6);
    EXPECT_EQ(TakeSounds(sounds), (Sounds{"se003"})) << command;
    EXPECT_EQ(menu->source_slot, 5) << command;
    menu->cancel();
    menu->cancel();
  }
}

TEST_F(SlotScreenModes, DeletingAsksFirstAndStaysInTheDeleteStep) {
  Command(*menu, kCommandDelete);
  Choose(5);
  EXPECT_EQ(TopBox(), nullptr) << "an empty slot has nothing to delete";
  EXPECT_EQ(TakeSounds(sounds), (Sounds{"se001", "se003"}));

  Choose(1);
  EXPECT_EQ(BoxText(2), (std::vector<std::string>{SjisText("002『alpha』を"),
                                                  SjisText("削除します。よろしいですか？")}));
  EXPECT_EQ(menu->target_slot, 1);
  Answer(IDNO);
  EXPECT_EQ(Label(1), "alpha");
  EXPECT_EQ(menu->target_slot, -1);
  EXPECT_EQ(menu->mode, kModeDelete);

  Choose(1);
  Answer(IDYES);
  EXPECT_EQ(Label(1), "(empty)");
  EXPECT_EQ(menu->mode, kModeDelete);
  EXPECT_EQ(TakeSounds(sounds), (Sounds{"se001", "se002", "se001", "se001"}));
}

TEST_F(SlotScreenModes, AnAutomaticSlotIsNeverMovedDeletedOrWrittenByChoosingItsCell) {
  struct Case {
    int32_t command;
    int32_t source;  // -1: none chosen first
    int32_t step;
  };
  for (const Case c :
       {Case{kCommandMove, -1, kModeMoveSource}, Case{kCommandDelete, -1, kModeDelete},
        Case{kCommandCopy, 1, kModeCopyDestination}}) {
    Command(*menu, c.command);
    if (c.source >= 0) Choose(c.source);
    TakeSounds(sounds);
    Choose(103);
    EXPECT_EQ(TopBox(), nullptr) << c.command;
    EXPECT_EQ(menu->mode, c.step) << c.command;
    EXPECT_EQ(TakeSounds(sounds), (Sounds{"se003"})) << c.command;
    menu->set_mode(-1, kModeNormal, false);
  }
  DeleteKey(false);
  menu->show_page(10)->SetCursor(CellOf(103));
  DeleteKey(true);
  EXPECT_EQ(TopBox(), nullptr);
  EXPECT_EQ(Label(103), "auto");
  EXPECT_EQ(TakeSounds(sounds), (Sounds{"se003"}));
}

TEST_F(SlotScreenModes, TheDeleteKeyAsksForTheCellUnderTheCursorAndReturnsToTheStep) {
  Command(*menu, kCommandCopy);
  Choose(1);
  DeleteKey(false);
  menu->current_grid()->SetCursor(CellOf(2));
  TakeSounds(sounds);
  DeleteKey(true);
  ASSERT_NE(TopBox(), nullptr);
  EXPECT_EQ(BoxText(1), (std::vector<std::string>{SjisText("003『beta』を")}));
  EXPECT_EQ(menu->mode, kModeDelete);
  EXPECT_EQ(menu->caption, "");
  DeleteKey(true);
  EXPECT_EQ(open_menus().size(), 2u) << "a held key acts once";
  Answer(IDYES);
  EXPECT_EQ(Label(2), "(empty)");
  EXPECT_EQ(menu->mode, kModeCopySource) << "back to choosing what to copy";
  EXPECT_EQ(menu->source_slot, -1);
  EXPECT_EQ(TakeSounds(sounds), (Sounds{"se001", "se001"}));

  DeleteKey(false);
  DeleteKey(true);
  EXPECT_EQ(TopBox(), nullptr) << "the cell under the cursor is empty now";
  EXPECT_EQ(TakeSounds(sounds), (Sounds{"se003"}));
}

TEST_F(SlotScreenModes, AFailedOperationStaysInTheStepWhereItCanBeTriedAgain) {
  struct Case {
    int32_t command;
    int32_t stays_in;
  };
  for (const Case c :
       {Case{kCommandCopy, kModeCopyDestination}, Case{kCommandMove, kModeMoveDestination}}) {
    Command(*menu, c.command);
    Choose(1);
    platform::SetFileFaultHook([](platform::FileStep) { return true; });
    TakeSounds(sounds);
    Choose(8);
    platform::SetFileFaultHook(nullptr);
    EXPECT_EQ(Label(8), "(empty)") << c.command;
    EXPECT_EQ(menu->mode, c.stays_in) << c.command;
    EXPECT_EQ(menu->source_slot, 1) << c.command;
    EXPECT_EQ(TakeSounds(sounds), (Sounds{"se003"})) << c.command;
    menu->cancel();
    menu->cancel();
  }
}

TEST_F(SlotScreenModes, AQuestionAnsweredAfterItsMenuHasGoneDoesNothing) {
  Command(*menu, kCommandDelete);
  Choose(1);
  const auto box = TopBox();
  ASSERT_NE(box, nullptr);
  menu->close(false);
  menu.reset();
  TakeSounds(sounds);
  box->finish(IDYES);
  EXPECT_EQ(Label(1), "alpha");
  EXPECT_EQ(TakeSounds(sounds), Sounds{});
}

}  // namespace

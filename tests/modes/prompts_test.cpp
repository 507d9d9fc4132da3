// Prompts over a dialog: the message rows and their colours, the yes/no, number and notice menus,
// their answers and sounds, refused answers, abandoned builders, ids and the input reset after the
// last prompt.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/path_table.h"
#include "menu2/menu2.h"
#include "modes/dialog.h"
#include "modes/interface_sound.h"
#include "modes/prompt_message.h"
#include "platform/text/sjis_text.h"
#include "tests/modes/dialog_device.h"

namespace {

using namespace orvane::usual;

// Follows prompts from message text to answer. The message splitter is tested alone; the other
// tests open prompts on a dialog whose callback records each id and value and returns the
// fixture's accept flag. An answer arrives through the menu's Select, where true confirms and
// false cancels, or straight through resolve_prompt; an accepted one closes the prompt and a
// refused one leaves it in open_prompts. Ids count up from 1 in a new dialog, so the tests that
// spell out an id depend on the order in which they open prompts.
TEST(PromptMessage, LinesAndColourPrefixes) {
  struct Case {
    const char* message;
    std::vector<prompt_message_row_t> rows;
  };
  // Empty lines give no row. A closed bracket at the start of a line is cut off even when it holds
  // no usable colour, as in "[zz]", "[]" or nine digits, and the default colour applies; an
  // unclosed one stays as text. Short hex fills the low digits, so "[ff]" is blue, and alpha is
  // forced to full: "[80ff0000]" gives 0xffff0000.
  const Case cases[] = {
      {"", {}},
      {"one\n\nthree", {{"one", kPromptMessageColour}, {"three", kPromptMessageColour}}},
      {"last\n", {{"last", kPromptMessageColour}}},
      {"[zz]text", {{"text", kPromptMessageColour}}},
      {"[abc text", {{"[abc text", kPromptMessageColour}}},
      {"[00ff00]green", {{"green", 0xff00ff00}}},
      {"[80ff0000]red", {{"red", 0xffff0000}}},
      {"[]empty", {{"empty", kPromptMessageColour}}},
      {"[123456789]long", {{"long", kPromptMessageColour}}},
      // The close bracket is the first one; the rest of the line stays text.
      {"[ff]a]b", {{"a]b", 0xff0000ff}}},
      // A trail byte that reads as "]" closes nothing; a line feed after a lead byte is no
      // trail byte and still ends the line.
      {"[12\x81]x", {{"[12\x81]x", kPromptMessageColour}}},
      {"[12\x81]x]y", {{"y", kPromptMessageColour}}},
      {"a\x82\nb", {{"a\x82", kPromptMessageColour}, {"b", kPromptMessageColour}}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_prompt_message(c.message), c.rows) << c.message;
}

// Counts the input resets in the fixture's counter and still runs the base reset, so the dialog
// behaves as usual.
class prompt_dialog_t : public dialog_t {
 public:
  explicit prompt_dialog_t(int32_t& resets)
      : dialog_t(MENUTYPE_Status, "prompts", 16), resets_(resets) {}
  void reset_input() override {
    ++resets_;
    dialog_t::reset_input();
  }

 private:
  int32_t& resets_;
};

struct answer_t {
  int32_t id;
  int32_t value;
  bool operator==(const answer_t&) const = default;
};

class Prompts : public modes_test::DialogDevice {
 protected:
  void SetUp() override {
    DialogDevice::SetUp();
    // A skip or fatal failure in the base leaves only the base's SetUp, so it has to be checked
    // again before a dialog is made.
    if (IsSkipped() || HasFatalFailure()) return;
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    saved_sound_output_ = orvane::system::interface_sound_output;
    orvane::system::interface_sound_output = [this](const char* name) { sounds.push_back(name); };
    dialog = new prompt_dialog_t(resets);
  }
  void TearDown() override {
    DialogDevice::TearDown();
    // The recording lambda holds this fixture's address, so it must be replaced before the fixture
    // is destroyed.
    orvane::system::interface_sound_output = saved_sound_output_;
  }

  // Records every answer and accepts it unless told otherwise.
  prompt_result_fn recorder() {
    // The accept flag is read when the answer comes, not when the prompt opens, so a test may
    // change it while a prompt is waiting.
    return [this](int32_t id, int32_t value) {
      answers.push_back({id, value});
      return accept;
    };
  }

  static std::vector<std::string> texts(menu2::CMenu2& menu) {
    std::vector<std::string> all;
    for (const menu2::CMenu2Item& item : menu) all.push_back(item.text);
    return all;
  }

  // Confirms a row as a player's decision would; message and caption rows count, so the first
  // choice is not row 0 when there is text above it.
  static void confirm(menu2::CMenu2& menu, int32_t row) {
    const menu2::GridT cell{0, row};
    menu.Select(&cell, true);
  }

  prompt_dialog_t* dialog = nullptr;
  int32_t resets = 0;
  bool accept = true;
  std::vector<answer_t> answers;
  std::vector<std::string> sounds;

 private:
  std::function<void(const char*)> saved_sound_output_;
};

TEST_F(Prompts, YesNoRowsStandOverTheChoicesWithTheCursorOnTheFirst) {
  // Empty choice texts fall back to the Japanese words for yes and no.
  const auto menu = dialog->open_yes_no_prompt(recorder(), "", "", "");
  ASSERT_TRUE(menu);
  EXPECT_EQ(texts(*menu), (std::vector<std::string>{SjisText("はい"), SjisText("いいえ")}));
  EXPECT_EQ(menu->GetCursor().row, 0);

  // The blank line and the final line feed add no rows, so two message rows push the first choice,
  // and the cursor with it, to row 2.
  const auto with_message =
      dialog->open_yes_no_prompt(recorder(), "[00ff00]sure?\n\nreally\n", "ok", "no");
  EXPECT_EQ(texts(*with_message), (std::vector<std::string>{"sure?", "really", "ok", "no"}));
  EXPECT_EQ(with_message->RowAt(0).colours[0], 0xff00ff00u);
  EXPECT_EQ(with_message->RowAt(0).flags, 0x1001au);
  EXPECT_EQ(with_message->RowAt(1).colours[0], kPromptMessageColour);
  EXPECT_EQ(with_message->RowAt(2).flags, 0x10000u);
  EXPECT_EQ(with_message->GetCursor().row, 2);
}

TEST_F(Prompts, YesNoAnswersAndSounds) {
  struct Case {
    int32_t row;  // -1: no row
    bool decide;
    bool accept;
    std::vector<answer_t> answers;
    std::vector<std::string> sounds;
    bool stays_open;
  };
  // The question takes row 0, so rows 1 and 2 are the choices and answer 1 and 2. Cancelling
  // answers 2 as well, like the second choice. A confirm on the message or on no row never reaches
  // the callback: it plays "se003" and the prompt stays, as it does when the callback refuses.
  const Case cases[] = {
      {1, true, true, {{0, 1}}, {}, false},          {2, true, true, {{0, 2}}, {}, false},
      {0, true, true, {}, {"se003"}, true},  // the message row refuses a confirm
      {-1, true, true, {}, {"se003"}, true},         {-1, false, true, {{0, 2}}, {}, false},
      {-1, false, false, {{0, 2}}, {"se003"}, true},
  };
  for (const Case& c : cases) {
    answers.clear();
    sounds.clear();
    accept = c.accept;
    const auto menu = dialog->open_yes_no_prompt(recorder(), "question", "", "");
    // Each case opens a new prompt with a new id, so the id is read here and put in place of the
    // zeros in the table.
    const int32_t id = dialog->open_prompts.back().id;
    const menu2::GridT cell{0, c.row};
    menu->Select(c.row >= 0 ? &cell : nullptr, c.decide);
    std::vector<answer_t> expected = c.answers;
    for (answer_t& answer : expected) answer.id = id;
    EXPECT_EQ(answers, expected) << c.row << c.decide;
    EXPECT_EQ(sounds, c.sounds) << c.row << c.decide;
    EXPECT_EQ(!dialog->open_prompts.empty(), c.stays_open) << c.row << c.decide;
    // Cases that stay open would otherwise leave their prompt behind and upset the next case's
    // check for an empty list.
    dialog->open_prompts.clear();
  }
}

TEST_F(Prompts, NumberRowsAreReversedWithTheCursorOnTheFirstValue) {
  const std::vector<int32_t> values{1, 2, 3};
  const auto menu =
      dialog->open_number_prompt(recorder(), 3, [&](uint32_t i) { return values[i]; }, "", {});
  // Values are asked for by index and listed from the last up to the first, so the first value
  // ends at the bottom, in row 2, where the cursor starts.
  EXPECT_EQ(texts(*menu), (std::vector<std::string>{"  3  ", "  2  ", "  1  "}));
  EXPECT_EQ(menu->GetCursor().row, 2);
  EXPECT_EQ(menu->size.y, 19.0f);  // one row of 16 x 1.2 rounded

  // INT32_MIN among the values moves the starting cursor: its row, 2 below the caption at 0, wins
  // over the first value in row 3. It is still listed and formatted like the others.
  const std::vector<int32_t> marked{1, INT32_MIN, 3};
  const auto with_mark = dialog->open_number_prompt(
      recorder(), 3, [&](uint32_t i) { return marked[i]; }, "how many",
      [](int32_t v) { return "<" + std::to_string(v) + ">"; });
  EXPECT_EQ(texts(*with_mark),
            (std::vector<std::string>{"how many", "<3>", "<-2147483648>", "<1>"}));
  EXPECT_EQ(with_mark->GetCursor().row, 2);
  // A caption makes the menu two rows high instead of one, although it holds four rows.
  EXPECT_EQ(with_mark->size.y, 38.0f);

  // Row 1 is the first below the caption and holds 3; the id is 2 because this is the second
  // prompt opened.
  confirm(*with_mark, 1);
  EXPECT_EQ(answers, (std::vector<answer_t>{{2, 3}}));
}

TEST_F(Prompts, NumberRangesRunFromTheSmallerEnd) {
  // The range lies between 1 and the given number, whichever is smaller coming first: 5 gives 1 to
  // 5 and -2 gives -2 to 1. Reversed rows put that smaller end at the bottom, under the cursor.
  const auto five = dialog->open_number_range_prompt(recorder(), 5, "", {});
  EXPECT_EQ(texts(*five), (std::vector<std::string>{"  5  ", "  4  ", "  3  ", "  2  ", "  1  "}));
  EXPECT_EQ(five->GetCursor().row, 4);
  const auto negative = dialog->open_number_range_prompt(recorder(), -2, "", {});
  EXPECT_EQ(texts(*negative), (std::vector<std::string>{"  1  ", "  0  ", "  -1  ", "  -2  "}));
  EXPECT_EQ(negative->GetCursor().row, 3);
}

TEST_F(Prompts, EmptyNumberPrompts) {
  const auto bare = dialog->open_number_prompt(recorder(), 0, [](uint32_t) { return 0; }, "", {});
  EXPECT_EQ(bare->GetRowCount(), 0u);
  // Cancelling a number prompt answers INT32_MIN, which works even without rows and makes no sound
  // when accepted.
  bare->Select(nullptr, false);
  EXPECT_EQ(answers, (std::vector<answer_t>{{1, INT32_MIN}}));
  EXPECT_TRUE(sounds.empty());

  const auto captioned =
      dialog->open_number_prompt(recorder(), 0, [](uint32_t) { return 0; }, "none", {});
  EXPECT_EQ(texts(*captioned), std::vector<std::string>{"none"});
  // A caption is no value, so confirming it is refused and this prompt stays open; the bare one
  // has already closed.
  confirm(*captioned, 0);
  EXPECT_EQ(sounds, std::vector<std::string>{"se003"});
  EXPECT_EQ(dialog->open_prompts.size(), 1u);
}

TEST_F(Prompts, NoticeAnswersOneWithItsSound) {
  const auto menu = dialog->add_text_menu(recorder(), "done");
  EXPECT_EQ(menu->RowAt(0).colours[0], 0xff000000u);
  EXPECT_EQ(menu->cursorSwitch, 0);
  // A notice has no row to pick, so a confirm must count without a cell; the two calls below pass
  // null for that reason.
  EXPECT_EQ(menu->decideWithoutCell, 1);
  EXPECT_EQ(menu->pointerRequest, menu2::kPointerNone);
  menu->Select(nullptr, true);
  const auto second = dialog->add_text_menu(recorder(), "again");
  // Cancelling a notice answers 1 just as confirming does; only the sound differs, "se002" instead
  // of "se001".
  second->Select(nullptr, false);
  EXPECT_EQ(answers, (std::vector<answer_t>{{1, 1}, {2, 1}}));
  EXPECT_EQ(sounds, (std::vector<std::string>{"se001", "se002"}));
}

TEST_F(Prompts, BuildersFillOrAbandonTheirMenu) {
  int32_t built_id = 0;
  const auto menu = dialog->open_prompt(recorder(), [&](int32_t id, auto& built) {
    built_id = id;
    built->AddItem(menu2::CMenu2Item::Construct("row"));
    return true;
  });
  EXPECT_EQ(built_id, 1);  // the first prompt of a new dialog
  ASSERT_TRUE(menu);
  // A builder that returns false leaves no menu and no open prompt, but the callback is still
  // told, with id 0 and value 1, so its owner is not left waiting.
  const auto refused = dialog->open_prompt(recorder(), [](int32_t, auto&) { return false; });
  EXPECT_FALSE(refused);
  EXPECT_EQ(answers, (std::vector<answer_t>{{0, 1}}));
  EXPECT_EQ(dialog->open_prompts.size(), 1u);
  confirm(*menu, 0);
  EXPECT_EQ(sounds, std::vector<std::string>{"se001"});
}

TEST_F(Prompts, ResolvingKeepsRefusedPromptsAndResetsInputAfterTheLast) {
  const auto first = dialog->add_text_menu(recorder(), "first");
  const auto second = dialog->add_text_menu(recorder(), "second");
  // No open prompt has id 7, so nothing is answered and the callback is not needed.
  EXPECT_FALSE(dialog->resolve_prompt(7, 1));
  accept = false;
  EXPECT_FALSE(dialog->resolve_prompt(1, 1));
  EXPECT_EQ(dialog->open_prompts.size(), 2u);
  accept = true;
  const int32_t resets_before = resets;
  EXPECT_TRUE(dialog->resolve_prompt(1, 1));
  // One prompt is still open, so the input state must be left alone; the reset comes only when the
  // second closes.
  EXPECT_EQ(resets, resets_before);
  EXPECT_TRUE(dialog->resolve_prompt(2, 1));
  EXPECT_EQ(resets, resets_before + 1);
  EXPECT_TRUE(dialog->open_prompts.empty());
}

TEST_F(Prompts, IdsSkipZeroWhenTheCounterWraps) {
  // Stepping from -1 would give 0, the id reported for an abandoned builder, so the counter moves
  // on to 1.
  dialog->prompt_id_counter = -1;
  dialog->add_text_menu(recorder(), "wrapped");
  EXPECT_EQ(dialog->open_prompts.back().id, 1);
}

}  // namespace

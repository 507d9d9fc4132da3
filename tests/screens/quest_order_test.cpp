// The quest board over the sample's quests and battle stage on the headless device: its pages and
// the first one shown, greyed and free rows, taking on and handing in through the confirmation,
// the shortage notice, the deliver button, the back command's gate, the reward preview and the
// shared random generator, the remembered list state, and its picture with long texts kept in their
// boxes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/random.h"
#include "gamedata/quest_title_tables.h"
#include "platform/text/cp932.h"
#include "screens/quest_order.h"
#include "script/script_vars.h"
#include "tests/screens/shop_fixture.h"

namespace screens_test {
namespace {

using orvane::usual::quest_negotiate_t;
using orvane::usual::quest_order_phase_t;
using orvane::usual::quest_order_t;
using orvane::usual::quest_row_t;

// The board's picture is filled with this one colour, so a single pixel tells whether the board
// was drawn at a place.
constexpr D3DCOLOR kBoardColour = 0xff806040;
// The sample's quests: a delivery of three copper ingots (rank 1), the stages' slime quests
// (2: rank 2, 3: rank 5, free), an odd kind (rank 10), the battle quest on its own stage (rank 2)
// and its free repeat.
constexpr int32_t kDelivery = 1, kSlimes = 2, kNest = 3, kOdd = 4, kBattle = 5, kRepeat = 10005;
// Both share the id 11 and differ in the second part, the style; a delivery of copper ingots
// accepts either.
constexpr item_id kCopperIngot{11, 0, 0}, kRareIngot{11, 1, 0};

// Opens the board for the player of the shop fixture and drives its pages by direct calls. What a
// closed board returned is read from the player, not from the board.
class QuestOrderTest : public ShopDevice {
 protected:
  void SetUp() override {
    ShopDevice::SetUp();
    // The base may have skipped or failed without a device; going on would then work on tables and
    // a player that were not set up.
    if (IsSkipped() || HasFatalFailure()) return;
    using modes_test::ImageRecord;
    auto& table = images();
    table.push_back(ImageRecord(800, 800, 440, "quest_test_board.png"));
    for (uint32_t id = 801; id <= 822; ++id) {
      if (id == 809) continue;
      table.push_back(ImageRecord(id, 24, 24, "shop_test_part.png", 0, -12));
    }
    // The new records were appended at the end, so the table is put back in order of image id.
    std::sort(table.begin(), table.end(),
              [](const auto& a, const auto& b) { return a.image_id < b.image_id; });
    WriteSolidPicture("quest_test_board.png", 800, 440, kBoardColour);
    // The rank takes part in choosing the first page, so a value left by another test must not
    // leak in.
    SetScriptVar("GuildRank", 0);
  }
  void Post(const std::vector<int32_t>& ids) {
    for (int32_t id : ids) user->set_quest_on_board(id, true);
  }
  // The argument comes back as latest_battle_race after a hand-in. The pointer is only borrowed:
  // it must not be used once the board has closed or ReleaseAllProcesses has run.
  quest_order_t* Open(int32_t argument = 0) {
    board_ = new quest_order_t(argument);  // the process stack holds it
    return board_;
  }
  // Null when the board made no page for the tab, which happens to tab 2 when no posted quest is
  // below rank 4.
  quest_order_phase_t* Page(int32_t tab) const {
    for (const auto& page : board_->all_pages())
      if (page->tab == tab) return dynamic_cast<quest_order_phase_t*>(page.get());
    return nullptr;
  }
  // The cast is to a reference, so a page of another type throws instead of giving null.
  quest_order_phase_t& Shown() const {
    return dynamic_cast<quest_order_phase_t&>(*board_->current_page());
  }
  // The quest ids of a page's rows in list order.
  static std::vector<int32_t> Ids(const quest_order_phase_t& page) {
    std::vector<int32_t> ids;
    for (size_t row = 0; row < page.list->GetRowCount(); ++row)
      ids.push_back(page.row_of(*page.list, static_cast<int32_t>(row))->id);
    return ids;
  }
  // Gives -1 for a quest that is not on the page; callers that use the row as an index must pass a
  // listed id.
  static int32_t RowOf(const quest_order_phase_t& page, int32_t id) {
    const std::vector<int32_t> ids = Ids(page);
    const auto at = std::find(ids.begin(), ids.end(), id);
    return at == ids.end() ? -1 : static_cast<int32_t>(at - ids.begin());
  }
  // Goes straight to the page's selection handler, as if the row had been decided, without pointer
  // or keys. The quest must be on this page.
  void Decide(quest_order_phase_t& page, int32_t id) {
    const menu2::GridT cell{0, RowOf(page, id)};
    page.on_select(*page.list, true, &cell);
  }
  // The texts of the open confirmation's rows.
  static std::vector<std::string> Lines(const quest_order_phase_t& page) {
    // The menu's rows include yes and no after the message lines, so a two-line message gives four
    // texts. Empty when no confirmation is open.
    std::vector<std::string> lines;
    if (!page.confirmation) return lines;
    for (const menu2::CMenu2Item& row : *page.confirmation->menu) lines.push_back(row.text);
    return lines;
  }
  // The state lives with the player and so can still be read after the board is gone. Here open
  // tells whether the board is still up, and results holds the words left for the script.
  const orvane::usual::dialog_state_t& Closed() const {
    return user->dialog_states[MENUTYPE_QuestOrder];
  }

  quest_order_t* board_ = nullptr;
};

// Tab 1 lists all posted quests; tab 2, those below rank 4, exists only when there are such
// quests. A current quest on the board decides first, then a low guild rank, then the remembered
// page.
TEST_F(QuestOrderTest, TheFirstPageFollowsTheCurrentQuestThenTheRankThenTheMemory) {
  struct Case {
    const char* what;
    std::vector<int32_t> posted;
    int32_t current, guild_rank, remembered;
    size_t pages;
    int32_t shown;
  };
  // In the third case the current delivery has rank 1, so tab 2 opens although the guild's rank is
  // 10 and tab 1 was remembered. In the last, the current quest is not posted and rank 7 is not
  // low, so the remembered tab 1 stands. In the first two, tab 2 is remembered but does not exist,
  // so tab 1 is shown.
  const Case cases[] = {
      {"an empty board", {}, 0, 0, 2, 1, 1},
      {"all of rank 4 or more", {kNest, kOdd}, kNest, 2, 2, 1, 1},
      {"the current delivery below rank 4", {kDelivery, kNest}, kDelivery, 10, 1, 2, 2},
      {"the guild's rank", {kDelivery, kNest}, 0, 1, 1, 2, 2},
      {"the page remembered", {kDelivery, kNest}, 0, 10, 2, 2, 2},
      {"a current quest not on the board", {kDelivery, kNest}, kOdd, 7, 1, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same player serves all cases, so the quests posted for the previous one have to go
    // first.
    user->hide_all_quests();
    Post(c.posted);
    user->quest_slots = {c.current, 0, 0};
    SetScriptVar("GuildRank", c.guild_rank);
    // Builds {"dialog": {"select": n}}, the form in which the board finds the tab it showed last
    // time.
    auto document = std::make_shared<orvane::j2b::value_t>();
    document->reset_type(orvane::j2b::type_object);
    orvane::j2b::value_t dialog, select;
    dialog.reset_type(orvane::j2b::type_object);
    select.set_number(c.remembered);
    dialog.set_member("select", select);
    document->set_member("dialog", dialog);
    user->dialog_documents[MENUTYPE_QuestOrder] = document;
    Open();
    EXPECT_EQ(board_->all_pages().size(), c.pages);
    EXPECT_EQ(board_->current_page()->tab, c.shown);
    if (c.posted.empty()) {
      EXPECT_TRUE(Shown().list->RowsEmpty());
      sounds.clear();
      // With nothing to deliver the button must answer with the refusal sound and a notice, and
      // not look for a row in the empty list.
      board_->go_to_delivery();
      EXPECT_EQ(sounds, (std::vector<std::string>{"se003"}));
      EXPECT_EQ(board_->open_prompts.size(), 1u) << "the notice of UI text 27";
    }
    ReleaseAllProcesses();
  }
}

// Clearing a quest greys its row unless the quest is free. Quest 10005 repeats quest 5, so
// clearing 5 marks the repeat as cleared while it stays selectable.
TEST_F(QuestOrderTest, ClearedQuestsAreGreyedButAFreeQuestCanStillBeTaken) {
  Post({kDelivery, kSlimes, kBattle, kRepeat});
  user->clear_quest(kSlimes);
  user->clear_quest(kBattle);
  Open();
  quest_order_phase_t& page = *Page(1);
  const std::vector<int32_t> ids = Ids(page);
  ASSERT_EQ(ids.size(), 4u);
  // The order of the two greyed rows between themselves is left open; only their place after the
  // free rows is fixed.
  EXPECT_TRUE(ids[2] == kSlimes || ids[2] == kBattle);
  EXPECT_TRUE(ids[3] == kSlimes || ids[3] == kBattle) << "disabled rows sort last";
  const quest_row_t* repeat = page.row_of(*page.list, RowOf(page, kRepeat));
  EXPECT_TRUE(repeat->cleared_mark && repeat->selectable) << "its base quest is cleared";
  // The cursor must not start on a greyed row, where Return would only be refused.
  EXPECT_NE(page.row_of(*page.list, page.list->GetCursor().row)->id, kSlimes);
  EXPECT_NE(page.row_of(*page.list, page.list->GetCursor().row)->id, kBattle);

  sounds.clear();
  Decide(page, kSlimes);
  EXPECT_EQ(sounds, (std::vector<std::string>{"se003"}));
  EXPECT_FALSE(page.confirmation);
  Decide(page, kRepeat);
  EXPECT_TRUE(page.confirmation) << "a free cleared quest is taken again";
}

// The board only reports the choice: it leaves the words for the script and does not touch the
// quest slots itself.
TEST_F(QuestOrderTest, TakingOnNamesTheQuestItReplacesAndReturnsItsIdAndKind) {
  Post({kSlimes, kBattle});
  user->quest_slots = {0, kSlimes, 0};
  Open(77);
  quest_order_phase_t& page = Shown();
  sounds.clear();
  Decide(page, kBattle);
  EXPECT_EQ(sounds, (std::vector<std::string>{"se001"}));
  const std::vector<std::string> lines = Lines(page);
  ASSERT_EQ(lines.size(), 4u) << "cancel, take on, yes, no";
  const orvane::questinf_t* replaced = orvane::find_questinf(kSlimes);
  EXPECT_NE(lines[0].find(replaced->name), std::string::npos);
  // Row 3 is the last of the four, so a hasty second Return declines and does not cancel the quest
  // in hand.
  EXPECT_EQ(page.confirmation->menu->GetCursor().row, 3) << "the cursor starts on no";

  // The open confirmation belongs to kBattle; a second decision must not replace it, which the
  // result word below confirms.
  Decide(page, kSlimes);
  EXPECT_EQ(sounds.back(), "se003") << "a confirmation is already open";
  // Agreeing closes the board, so from here on only the state kept with the player is read.
  AsInUpdate(board_, [&] { page.confirmation->agree(); });
  EXPECT_FALSE(Closed().open);
  EXPECT_EQ(Closed().results[0], kBattle);
  EXPECT_EQ(Closed().results[1], 1);
  EXPECT_EQ(user->quest_slots[1], kSlimes) << "the script replaces the slot";
}

// The delivery wants three ingots. With 2 plain and 1 rare the text speaks of 2 held and 1
// missing, yet the hand-in goes through because the rare ingot fills the gap.
TEST_F(QuestOrderTest, HandingInCountsThePlainStockInTheLinesAndEveryStyleInTheHandIn) {
  struct Case {
    const char* what;
    int32_t plain, rare;
    bool confirms;
    uint32_t text;  // the first line's UI text
  };
  const Case cases[] = {
      {"2 plain and 1 rare for 3", 2, 1, true, 21},
      {"2 of 3", 2, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // add_item_count adds to what is there; without clearing, the second case would begin with the
    // first one's ingots and no longer be short.
    user->items.clear();
    user->add_item_count(kCopperIngot, c.plain);
    if (c.rare > 0) user->add_item_count(kRareIngot, c.rare);
    Post({kDelivery});
    user->quest_slots = {kDelivery, 0, 0};
    Open(101);
    quest_order_phase_t& page = Shown();
    sounds.clear();
    Decide(page, kDelivery);
    if (!c.confirms) {
      EXPECT_EQ(sounds, (std::vector<std::string>{"se003"}));
      EXPECT_EQ(board_->open_prompts.size(), 1u) << "the shortage notice";
      // A shortage is only announced: the board stays open and the player can choose something
      // else.
      EXPECT_TRUE(Closed().open);
      ReleaseAllProcesses();
      continue;
    }
    const std::vector<std::string> lines = Lines(page);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("2"), std::string::npos);
    EXPECT_NE(lines[0].find("1"), std::string::npos) << "one missing";
    AsInUpdate(board_, [&] { page.confirmation->agree(); });
    EXPECT_EQ(Closed().results[0], kDelivery);
    EXPECT_EQ(Closed().results[1], -1);
    // The words name the plain ingot and the full amount of 3, although one of the three was rare.
    EXPECT_EQ(Closed().results[2], static_cast<int32_t>(kCopperIngot.bits()));
    EXPECT_EQ(Closed().results[3], 3);
    EXPECT_EQ(user->battle_log.latest_battle_race, 101);
    ReleaseAllProcesses();
  }
}

// Slot 1 already holds the battle quest, so deciding its row gives the normal click but no
// confirmation. With three ingots in stock the deliver button can then go straight to the hand-in.
TEST_F(QuestOrderTest, ATakenBattleQuestInItsSlotOnlyClicksAndTheDeliverButtonFindsTheDelivery) {
  user->add_item_count(kCopperIngot, 3);
  Post({kDelivery, kBattle});
  user->quest_slots = {kDelivery, kBattle, 0};
  Open();
  quest_order_phase_t& page = Shown();
  sounds.clear();
  Decide(page, kBattle);
  EXPECT_EQ(sounds, (std::vector<std::string>{"se001"}));
  EXPECT_FALSE(page.confirmation);

  board_->go_to_delivery();
  // The page is fetched again because the button may have switched to another one to reach the
  // delivery.
  quest_order_phase_t& shown = Shown();
  ASSERT_TRUE(shown.confirmation);
  EXPECT_EQ(shown.row_of(*shown.list, shown.list->GetCursor().row)->id, kDelivery);
  EXPECT_TRUE(shown.confirmation->hand_in);
}

// One back closes one thing. The short wait keeps a back that is still coming in from closing the
// board along with the confirmation.
TEST_F(QuestOrderTest, TheBackCommandWaitsATenthOfASecondAfterAConfirmation) {
  Post({kBattle});
  Open();
  quest_order_phase_t& page = Shown();
  Decide(page, kBattle);
  ASSERT_TRUE(page.confirmation);
  sounds.clear();
  EXPECT_FALSE(board_->on_input(10));
  EXPECT_FALSE(page.confirmation) << "the first back closes the confirmation";
  EXPECT_EQ(sounds, (std::vector<std::string>{"se002"}));
  // This call must come less than 0.1 s after the confirmation closed; it is ignored, and the
  // board stays open.
  AsInUpdate(board_, [&] { board_->on_input(10); });
  EXPECT_TRUE(Closed().open) << "within 0.1 s";
  // The 120 ms leave a small margin over the 100 ms gate, so the next back is accepted.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  AsInUpdate(board_, [&] { board_->on_input(10); });
  EXPECT_FALSE(Closed().open);
  // Leaving without a choice gives 0 as the first word, where a taken quest would give its id.
  EXPECT_EQ(Closed().results[0], 0);
  const auto* members = user->dialog_documents[MENUTYPE_QuestOrder]->get_object();
  ASSERT_NE(members, nullptr);
  const auto state = members->find("qop_0_2");
  ASSERT_NE(state, members->end()) << "the list state of the page";
  // The list remembers the quest's id, not its row number, so the cursor finds the quest again
  // when other rows come or go.
  EXPECT_EQ(*state->second.find_number("select"), kBattle);
}

// The generator is shared with the rest of the game, so merely looking at a quest must not change
// its later random numbers.
TEST_F(QuestOrderTest, ThePreviewShowsTheStagesRewardsAndLeavesTheGeneratorAlone) {
  Post({kBattle});
  GetRandomState() = {1, 2, 3, 4};
  // A copy, not a reference; otherwise both sides of the comparison would be the same state.
  const RandomState before = GetRandomState();
  Open();
  quest_order_phase_t& page = Shown();
  const RandomState after = GetRandomState();
  EXPECT_EQ(std::tie(before.x, before.y, before.z, before.w),
            std::tie(after.x, after.y, after.z, after.w));
  EXPECT_EQ(page.level_text, "Lv.3");
  const auto shown = page.reward_icons_shown;
  EXPECT_GE(shown.size(), 4u) << "the fixed rewards and the drops";
  // Shows the same quest again by hand; a preview that rolled its drops anew could come out
  // different.
  page.show_quest(*page.row_of(*page.list, RowOf(page, kBattle)));
  EXPECT_EQ(page.reward_icons_shown, shown) << "the same preview twice";
  EXPECT_EQ(page.reward_grid.icons.size(), shown.size());
  const std::vector<D3DCOLOR> pixels = DrawScreen(*board_, "quest_board.png");
  // The screen is 1024 by 576 and stored row by row, so this is the pixel at x 60, y 556, twenty
  // rows above the bottom edge.
  EXPECT_EQ(pixels[static_cast<size_t>(576 - 20) * 1024 + 60], kBoardColour)
      << "the board stands on the bottom edge";
}

// The client's line and the description wrap inside their boxes and stop at the boxes' bottoms: one
// line pitch and three, whatever the length of the texts.
TEST_F(QuestOrderTest, LongTextsStopAtTheBottomsOfTheirBoxes) {
  Post({kDelivery});
  Open();
  quest_order_phase_t& page = Shown();
  std::string kanji;
  // Each kanji takes two bytes in code page 932, so the description has 400 bytes. The client's
  // line is cut at 128, an even number that leaves 64 whole characters; both are far more than
  // their boxes of 16 and 75 hold.
  for (int i = 0; i < 200; ++i) kanji += Utf8ToCp932("漢");
  page.description = kanji;
  page.client_text = kanji.substr(0, 128);
  // Everything else that could put dark pixels in or just below the boxes is emptied, so that the
  // ink counted belongs to the two long texts.
  for (std::string* text : {&page.rank_text, &page.name, &page.level_text, &page.money,
                            &page.reliability, &page.title_text})
    text->clear();
  page.quest_image = {};
  page.delivery_icon = {};
  const std::vector<D3DCOLOR> pixels = DrawScreen(*board_, "quest_board_long_texts.png");
  const auto snap = [](float v) { return static_cast<int>(std::nearbyint(v)); };
  // Dark pixels in the rows [top, bottom) between the box's left and right.
  const auto ink = [&](int left, int right, int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const D3DCOLOR c = pixels[static_cast<size_t>(y) * 1024 + x];
        // A pixel is ink when its three channels add up to less than 120; the board's own colour
        // adds up to 128 + 96 + 64 = 288 and is not counted.
        count += ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff) < 120 ? 1 : 0;
      }
    }
    return count;
  };
  // a and b are the box's left and top and size its character height, all in the page's units
  // before scaling by S; columns and lines say how many characters fit.
  struct Box {
    const char* name;
    float a, b, size;
    int columns, lines;
  } boxes[] = {{"client", 76, 282, 20, 16, 1}, {"description", 44, 212, 14, 25, 3}};
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.name);
    const int left = snap(page.S * box.a + page.origin.x),
              top = snap(page.S * box.b + page.origin.y);
    const int height = static_cast<int>(page.S * box.size);
    // A line takes 1.2 times the character height, rounded. At a scale of 1 the client's 20 gives
    // 24, and the description's 14 gives 17, so its three lines end 51 pixels below the top.
    const int pitch = static_cast<int>(static_cast<float>(height) * 1.2f + 0.5f);
    const int right = left + box.columns * height, bottom = top + box.lines * pitch;
    EXPECT_GT(ink(left, right, top, bottom), 20 * box.lines) << "every line of the box is used";
    // Looks at the strip where one more line would stand, leaving out its last two pixel rows; a
    // single dark pixel there means the text ran on.
    EXPECT_EQ(ink(left, right, bottom, bottom + pitch - 2), 0) << "no line below the box";
  }
}

}  // namespace
}  // namespace screens_test

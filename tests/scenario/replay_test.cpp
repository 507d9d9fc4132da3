// Save points and the replay of a loaded save, with saves the test takes itself: the variables
// captured at the save point, the replay block written after a few pages, and the load order of
// the save reader (reset, variables, the saved label, the block, the replay).
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/path_table.h"
#include "media/sound/sound.h"
#include "platform/dsound/sound_device.h"
#include "platform/fs/paths.h"
#include "scenario/message_layout.h"
#include "scenario/older_windows.h"
#include "scenario/pictures.h"
#include "scenario/replay.h"
#include "scenario/save_point.h"
#include "scenario/save_point_commands.h"
#include "scenario_harness.h"
#include "script/script_call_state.h"

namespace scenario_test {
namespace {

// What the save reader would keep of a save point.
struct TakenSavePoint {
  std::string label;
  const char* title = "";  // null when the save point named none
  bool flag = false;
  std::vector<uint8_t> variables;
  int pushes = 0;
};

// The PushGameData hook set in SetUp captures nothing, so it reaches the record through this
// function. The static outlives a test, which is why SetUp assigns a fresh TakenSavePoint first.
TakenSavePoint& Taken() {
  static TakenSavePoint taken;
  return taken;
}

// Lays the words out in the machine's own byte order, four bytes apiece with no padding, so
// Words({1, 3, 0}) gives 12 bytes to compare with a written block or to feed to the reader.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> bytes(words.size() * 4);
  size_t at = 0;
  for (uint32_t word : words) {
    std::memcpy(&bytes[at], &word, 4);
    at += 4;
  }
  return bytes;
}

class Replay : public ScenarioHarness {
 protected:
  void SetUp() override {
    ScenarioHarness::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the hook and the global script would be set up over a half-made harness.
    if (HasFatalFailure()) return;
    Taken() = TakenSavePoint{};
    SaveMenusServices().PushGameData = [](const char* label, const char* title, bool flag) {
      TakenSavePoint& taken = Taken();
      taken.label = label;
      // The label is copied but the title stays the caller's pointer, so after the call it serves
      // for a null check and not for its text.
      taken.title = title;
      taken.flag = flag;
      taken.variables.clear();
      // The variables are taken inside the hook, at the moment of the mark; later pages change the
      // live ones but not this copy.
      SaveScriptVars(taken.variables);
      ++taken.pushes;
      return 0;
    };
    WriteGlobal();
  }

  // A module that marks a save point at "top" with `title` and goes on at "here", where each run
  // shows the next numbered page (counted in "Page").
  void WritePagedStory(const std::string& title) {
    // The mark is made at "top" but names "here", so a load enters past the _save and does not
    // mark again. "Page" is counted up only at "here", so the captured variables still hold 0
    // pages. The title is spliced into a single-quoted Lua string and must hold no quote.
    WriteScript("story",
                "function _story_exist_(label) return label == 'top' or label == 'here' end\n"
                "function _story_jump_(label) end\n"
                "function _story_loop_(label)\n"
                "  if label == 'top' then\n"
                "    _SetTextDrawTime(0)\n"
                "    _save('*here', '" +
                    title +
                    "', true)\n"
                    "    return 'jump', nil, 'here'\n"
                    "  end\n"
                    "  local n = GetVar('Page') + 1\n"
                    "  SetVar('Page', n)\n"
                    "  _text('page ' .. n)\n"
                    "  _page(n, 0, false)\n"
                    "  return nil\n"
                    "end\n");
  }

  bool MakePagingDevice() {
    if (!MakeDevice()) return false;
    UiScale = 20;
    CanvasScale = 1.0;
    LetterboxRect = RECT{0, 0, 1024, 576};
    TheMessageWindow.layout = MessageWindowLayout{
        .cursorX = 864, .cursorY = 563, .nameX = 182, .nameY = 452, .textX = 182, .textY = 471};
    return true;
  }
  void TearDown() override {
    ReleaseScenarioPictures();  // the page's target and font, while their device is there
    ScenarioHarness::TearDown();
  }

  // Plays "story" from the top until `pages` pages were shown and returns the replay block a save
  // taken then would carry.
  std::vector<uint8_t> PlayAndSave(int pages) {
    EXPECT_TRUE(ExecScript("story", "top"));
    Frame();
    // At most four clicks a page, 12 for three pages: a story that stops turning ends the loop and
    // fails the check below instead of hanging the run.
    for (int clicks = 0; clicks < 4 * pages && GetScriptVar("Page") < pages; ++clicks) {
      LeftClick();
      Frame();
    }
    EXPECT_EQ(GetScriptVar("Page"), pages);
    std::vector<uint8_t> block;
    WriteReplayBlock(block);
    return block;
  }

  // The save reader's order for the save point taken and `block`.
  void Load(const std::vector<uint8_t>& block) {
    // The reset comes first so that nothing of the played story is left to pass for loaded state.
    ResetScenario();
    const std::vector<uint8_t>& variables = Taken().variables;
    // The reader returns the place after the last byte it used, so equality with the end shows
    // that the whole block was understood. A failed ASSERT leaves Load alone; the calling test
    // runs on.
    ASSERT_EQ(LoadScriptData(variables.data(), variables.size()),
              variables.data() + variables.size());
    ASSERT_TRUE(ExecScript("story", Taken().label.c_str()));
    ASSERT_EQ(ReadReplayBlock(block.data(), block.size()), block.data() + block.size());
    ASSERT_TRUE(LoadReplay());
  }
};

TEST_F(Replay, ALoadReplaysThePagesSinceTheSavePointAndShowsTheLast) {
  if (!MakePagingDevice()) GTEST_SKIP() << "no GL context here";
  WritePagedStory("");
  const std::vector<uint8_t> block = PlayAndSave(3);
  // The second word is the pages shown since the save point, the third the number of recorded
  // answers: three pages and no choice made.
  EXPECT_EQ(block, Words({1, 3, 0}));
  EXPECT_EQ(Taken().label, "here") << "the leading '*' dropped";
  EXPECT_TRUE(Taken().flag);

  Load(block);
  // The loaded variables put "Page" back to 0, so 3 here means that the script itself ran again
  // for three pages; the engine's own counter on the next line has to agree.
  EXPECT_EQ(GetScriptVar("Page"), 3);
  EXPECT_EQ(TheMessageState.pageCounter, 3);
  EXPECT_GT(TheMessageState.lineCount, 0);
  EXPECT_TRUE(TheMessageState.textShown) << "the reached page is shown";
  EXPECT_TRUE(TheMessageState.pageWaiting);
  EXPECT_FALSE(IsReplaying());
  EXPECT_EQ(TheEngineSwitches[kBacklogRecordingOff], 0) << "put back after the pages passed";
  EXPECT_EQ(output_.find("stalled"), std::string::npos) << output_;
}

TEST_F(Replay, ATitledSavePointLoadsAtItselfWithNoPages) {
  if (!MakePagingDevice()) GTEST_SKIP() << "no GL context here";
  WritePagedStory("chapter");
  const std::vector<uint8_t> block = PlayAndSave(2);
  // Two pages were shown, yet the count is written as 0 because the save point has a title. Load
  // still expects LoadReplay to succeed with nothing to replay.
  EXPECT_EQ(block, Words({1, 0, 0}));
  Load(block);
  EXPECT_EQ(GetScriptVar("Page"), 0) << "nothing replayed";
  Frame();
  EXPECT_EQ(GetScriptVar("Page"), 1) << "the script goes on from the save point";
}

TEST_F(Replay, AChoiceIsAnsweredAgainFromTheRecordWithoutItsWindow) {
  if (!MakePagingDevice()) GTEST_SKIP() << "no GL context here";
  std::string items = "'A', 'B'";
  // Fills the list up to sixteen strings, the two real items and fourteen empty ones.
  for (int i = 2; i < 16; ++i) items += ", ''";
  // The first run asks and the second copies what the choice left in "Result" and "Code", so the
  // test reads the values as the script saw them. Later runs do nothing.
  WriteScript("ask",
              "function _ask_exist_(label) return true end\n"
              "function _ask_jump_(label) end\n"
              "function _ask_loop_(label)\n"
              "  local n = GetVar('Step') + 1\n"
              "  SetVar('Step', n)\n"
              "  if n == 1 then _text('asked') _select(5, false, 0, " +
                  items +
                  ") return nil end\n"
                  "  if n == 2 then\n"
                  "    SetVar('Picked', GetVar('Result'))\n"
                  "    SetVar('PickedCode', GetVar('Code'))\n"
                  "    _text('after') _page(1, 0, false)\n"
                  "  end\n"
                  "  return nil\n"
                  "end\n");
  std::vector<uint8_t> none;
  // No save point is marked in this test: the untouched variables stand in for the saved ones, so
  // "Step" starts from 0 after the load.
  ASSERT_TRUE(SaveScriptVars(none));
  ResetScenario();
  ASSERT_NE(LoadScriptData(none.data(), none.size()), nullptr);
  ASSERT_TRUE(ExecScript("ask", "here"));
  // One page and one answer, stored as index then code, both 1. The page is the one of the second
  // run, so the replay has to get through the choice to reach it.
  const std::vector<uint8_t> block = Words({1, 1, 1, 1, 1});
  ASSERT_NE(ReadReplayBlock(block.data(), block.size()), nullptr);
  ASSERT_TRUE(LoadReplay());
  EXPECT_EQ(GetScriptVar("Picked"), 1);
  EXPECT_EQ(GetScriptVar("PickedCode"), 1);
  EXPECT_EQ(TheEngineSwitches.choiceOpen, 0) << "no window in a replay";
  EXPECT_TRUE(OlderWindowsAllClosed());
  EXPECT_EQ(TheReplayState.answerPosition, 1u);
  // Two texts were put out, "asked" and "after"; a count of 1 means that the first was cleared
  // when the answer was taken.
  EXPECT_EQ(TheMessageState.lineCount, 1) << "the question passed with its choice";
  EXPECT_TRUE(TheMessageState.textQueue.empty());
}

TEST_F(Replay, ThePageCountIsWrittenOnlyWhenWorthReplayingAndNotFrozen) {
  struct Case {
    const char* title;
    int32_t frozen;
    uint32_t pages;
  };
  // An empty title counts as none, like null, and the five pages are written; a real title or a
  // frozen position writes 0. The answer is written in all four cases.
  for (const Case& c : {Case{"", 0, 5}, Case{nullptr, 0, 5}, Case{"t", 0, 0}, Case{"", 1, 0}}) {
    // The mark has to come before the counter and the answer are set, as it starts the record
    // over: each pass adds an answer, yet each block holds just one.
    MarkSavePoint("x", c.title, false);
    TheEngineSwitches[kPositionFrozen] = c.frozen;
    TheMessageState.pageCounter = 5;
    RecordAnswer(2, 7);
    // The byte already there shows that the block is appended. The returned size leaves it out:
    // five words, 20 bytes.
    std::vector<uint8_t> block{0xEE};
    EXPECT_EQ(WriteReplayBlock(block), 20u);
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 1, block.end()), Words({1, c.pages, 1, 2, 7}))
        << (c.title ? c.title : "nil") << " " << c.frozen;
    // Cleared again so that no later mark is made with the position frozen.
    TheEngineSwitches[kPositionFrozen] = 0;
  }
}

TEST_F(Replay, ReadAnswersAreHandedOutInOrderAndTheBlockIsBoundByTheSave) {
  const std::vector<uint8_t> block = Words({1, 4, 2, 0, 11, static_cast<uint32_t>(-1), 12, 99});
  // Three header words and two answers of two words make 7 words, 28 bytes of the 32 given. The
  // reader stops there and leaves the rest to whatever follows in the save.
  EXPECT_EQ(ReadReplayBlock(block.data(), block.size()), block.data() + 28) << "the 99 stays";
  EXPECT_EQ(TheMessageState.pageCounter, 4);
  const RecordedAnswer* first = TakeRecordedAnswer();
  const RecordedAnswer* second = TakeRecordedAnswer();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->code, 11);
  EXPECT_EQ(second->index, -1);
  EXPECT_EQ(TakeRecordedAnswer(), nullptr);
  EXPECT_EQ(TheReplayState.answerPosition, 3u) << "the position advances past the end too";

  // Refused: answers beyond the save, a torn answer, a torn header, and page counts no story
  // shows between two save points (a replay of 2^31 pages would run for hours).
  for (const std::vector<uint8_t>& bad :
       {Words({1, 9, 0x20000000}), Words({1, 9, 2, 5, 5, 5}), std::vector<uint8_t>{1, 0, 0, 0, 9},
        Words({1, 0x7FFFFFFF, 0}), Words({1, 20001, 0}), Words({1, 0xFFFFFFFF, 0})}) {
    // 0x20000000 answers of 8 bytes come to 2^32, which wraps to 0 in 32 bits, so the count must
    // not be checked by such a product. The torn answer has three words where two answers need
    // four, the torn header 5 bytes of 12, and 0xFFFFFFFF is -1 when read as signed.
    EXPECT_EQ(ReadReplayBlock(bad.data(), bad.size()), nullptr);
    EXPECT_EQ(TheMessageState.pageCounter, 4) << "nothing taken from a refused block";
    EXPECT_EQ(TheReplayState.recordedAnswers.size(), 2u);
  }
  EXPECT_NE(output_.find("ReadReplayBlock: error"), std::string::npos) << output_;
}

TEST_F(Replay, ScriptDataRestoresTheVariablesAndTheSwitchesOrIsRefused) {
  SetScriptVar("Kept", 5);
  std::vector<uint8_t> saved;
  ASSERT_TRUE(SaveScriptVars(saved));
  ClearScriptVars();
  // Both switches are set to the opposite of what the load should leave, so the checks below
  // cannot pass on values that were there before.
  TheEngineSwitches[kSaveAllowed] = 0;
  TheEngineSwitches[kPostingAllowed] = 1;
  saved.push_back(0xAB);  // the next block of the save
  EXPECT_EQ(LoadScriptData(saved.data(), saved.size()), &saved.back());
  EXPECT_EQ(GetScriptVar("Kept"), 5);
  EXPECT_EQ(TheEngineSwitches[kSaveAllowed], 1);
  EXPECT_EQ(TheEngineSwitches[kPostingAllowed], 0);

  // The damage is done to a copy of a block that has just loaded, so the refusal can come from the
  // changed byte alone.
  std::vector<uint8_t> overrun = saved;
  overrun[8] = 0xFF;  // a size word beyond the save
  EXPECT_EQ(LoadScriptData(overrun.data(), overrun.size()), nullptr);
  EXPECT_NE(output_.find("script:LoadScriptData: error. Script::SetData"), std::string::npos);
}

TEST_F(Replay, ASavePointInACalledScriptIsRefusedAndKeepsTheLastOne) {
  WriteScript("outer",
              "function _outer_exist_(label) return true end\n"
              "function _outer_jump_(label) end\n"
              "function _outer_loop_(label)\n"
              "  if label == 'top' then return 'call', 'inner', 'top' end\n"
              "  return nil\n"
              "end\n");
  WriteWaitingScript("inner", "_save('nested', '', true)");
  // An answer and a page count that an accepted mark would start over; finding both unchanged
  // below shows that the refused one touched nothing.
  RecordAnswer(1, 1);
  TheMessageState.pageCounter = 2;
  ASSERT_TRUE(ExecScript("outer", "top"));
  Frame();
  // The nest of 2 is the outer script and the one it called.
  const std::string warning = "Save: warning. save nest(2) \"inner\"";
  EXPECT_NE(output_.find(warning), std::string::npos) << output_;
  EXPECT_EQ(Taken().pushes, 0);
  EXPECT_EQ(TheReplayState.recordedAnswers.size(), 1u);
  EXPECT_EQ(TheMessageState.pageCounter, 2);
}

TEST_F(Replay, ASavePointKeepsGameDataOnlyWhileSavingIsAllowedAndNotDuringAReplay) {
  // Three marks under three conditions: saving allowed, saving off, and a replay running. The
  // single push with label "a" shows that the other two did not reach the hook.
  MarkSavePoint("a", "", false);
  TheEngineSwitches[kSaveAllowed] = 0;
  MarkSavePoint("b", "", false);
  TheEngineSwitches[kSaveAllowed] = 1;
  TheReplayState.replayActive = 1;
  // Recorded after the second mark, so that the third would wipe it if it took effect.
  RecordAnswer(0, 0);
  MarkSavePoint("c", "", false);
  EXPECT_EQ(Taken().pushes, 1);
  EXPECT_EQ(Taken().label, "a");
  EXPECT_EQ(Taken().title, nullptr) << "an empty title is none";
  EXPECT_EQ(TheReplayState.recordedAnswers.size(), 1u) << "a replay marks nothing";
}

TEST_F(Replay, LabelsAreCutWithoutSplittingACharacter) {
  // A label keeps at most 63 bytes, counted after the leading '*' is dropped. 62 letters and a
  // two-byte character make 64, so the whole character goes and 62 stay; 62 letters and "bc" are
  // cut to 63; 61 letters and the character fit exactly.
  const std::string a62(62, 'a');
  const std::string kanji = "\x8a\xbf";
  EXPECT_EQ(SaveLabelOf(("*" + a62 + kanji).c_str()), a62) << "64 bytes would split it";
  EXPECT_EQ(SaveLabelOf(("*" + a62 + "bc").c_str()), a62 + "b");
  EXPECT_EQ(SaveLabelOf((std::string(61, 'a') + kanji).c_str()), std::string(61, 'a') + kanji);
  EXPECT_EQ(SaveLabelOf("**x"), "*x") << "one '*' dropped";
  EXPECT_EQ(SaveLabelOf(nullptr), "");
}

TEST_F(Replay, AReplayThatShowsNoMorePagesStopsAndSaysSo) {
  WriteWaitingScript("idle");
  ASSERT_TRUE(ExecScript("idle", "top"));
  const std::vector<uint8_t> block = Words({1, 3, 0});
  ASSERT_NE(ReadReplayBlock(block.data(), block.size()), nullptr);
  EXPECT_FALSE(LoadReplay()) << "the saved page is not reached";
  // The replay gives up after 1000 runs of the script without a page, which keeps a load from
  // hanging on a script that merely waits.
  EXPECT_EQ(GetScriptVar("idleRuns"), 1000);
  EXPECT_NE(output_.find("script:LoadReplay: warning. replay stalled at page(0) of (3)"),
            std::string::npos)
      << output_;
  EXPECT_FALSE(IsReplaying());
}

TEST_F(Replay, AReplayEndsAtTheFirstGameModeTheScriptOpensAndLeavesItLive) {
  WriteWaitingScript("titled", "InitTitle() _ExecTitle()");
  ASSERT_TRUE(ExecScript("titled", "top"));
  const std::vector<uint8_t> block = Words({1, 2, 0});
  ASSERT_NE(ReadReplayBlock(block.data(), block.size()), nullptr);
  // Unlike a stalled replay this one counts as a success, although page 0 of 2 was reached: the
  // script has handed over to a mode that needs the player.
  EXPECT_TRUE(LoadReplay());
  EXPECT_EQ(GetScriptVar("titledRuns"), 1) << "not run on past the title";
  EXPECT_TRUE(IsTopProcess("Title"));
  EXPECT_EQ(GetProcessCount(), 2u) << "one title over the script, none stacked";
  EXPECT_NE(
      output_.find("script:LoadReplay: warning. replay held by a game mode at page(0) of (2)"),
      std::string::npos)
      << output_;
  EXPECT_FALSE(IsReplaying());
}

TEST_F(Replay, TheMasterVolumeComesBackAfterTheSilentRun) {
  IDirectSound8* device = nullptr;
  ASSERT_EQ(CreatePulledDirectSound8(&device), DS_OK);
  ASSERT_EQ(DirectSound::CreateOn(window_, device), S_OK);
  // Away from full volume, so that a replay that merely turned the sound back up would be noticed.
  TheDirectSound->SetMasterVolume(-300);
  WriteWaitingScript("idle");
  ASSERT_TRUE(ExecScript("idle", "top"));
  // Set by hand in place of a read block, to give the replay a page to look for. It fails to find
  // it, so the volume is checked on the failing way out as well.
  TheMessageState.pageCounter = 1;
  EXPECT_FALSE(LoadReplay()) << "the idle script shows no page";
  EXPECT_EQ(TheDirectSound->masterVolume, -300);
  DirectSound::Destroy();
}

TEST_F(Replay, LoadReplayNeedsAScriptManager) {
  DestroyScriptManager();
  // With no pages to reach, LoadReplay can succeed without doing anything; a count of 2 makes the
  // missing manager matter.
  TheMessageState.pageCounter = 2;
  EXPECT_FALSE(LoadReplay());
}

TEST_F(Replay, SlotCommandsArePostedToTheMainWindow) {
  WriteWaitingScript("slots", "_LoadGameFile(3, 1) _SaveGameFile(3, -1) _LoadGameFile(110, 0)");
  ASSERT_TRUE(ExecScript("slots", "top"));
  Frame();
  // The low word is a base plus the slot: slot 3 gives 40203 for a load and 40403 for a save. Slot
  // 110 is out of range and its command word is 0, as it is for slot -1 below.
  EXPECT_EQ(PostedCommands(),
            (std::vector<WPARAM>{0x7F00u << 16 | 40203, 0x7F01u << 16 | 40403, 0}));
  EXPECT_EQ(SlotCommandWord(kFirstSaveCommand, -1, 0), 0u);
}

TEST_F(Replay, SlotCommandsPassedInAReplayAreNotGivenAgain) {
  // Static so that the captureless hook can count in it, and set to 0 apart from its definition
  // because the value survives a repeated run of the test.
  static int loads = 0;
  loads = 0;
  SaveMenusServices().LoadGameData = [](int32_t, int32_t, bool) { return ++loads, 0; };
  TheReplayState.replayActive = 1;
  PostSaveCommand(1, -1);
  PostLoadCommand(1, -1);
  LoadSlotNow(1, false);
  // The replay is ended before the pending load is run, so a load that had merely been put off
  // would show up now.
  TheReplayState.replayActive = 0;
  RunPendingLoad();
  EXPECT_EQ(PostedCommands(), std::vector<WPARAM>{}) << "no slot written, no load posted";
  EXPECT_EQ(loads, 0);
  EXPECT_NE(output_.find("scenario:_SaveGameFile: warning. slot 1 passed in a replay"),
            std::string::npos)
      << output_;
}

TEST_F(Replay, AScriptsLoadRunsAfterTheScriptAtTheEndOfTheUpdate) {
  // kind, command, interactive, whether a script was running
  static std::vector<int32_t> loaded;
  loaded.clear();
  SaveMenusServices().NewestSaveSlot = [] { return 7; };
  SaveMenusServices().LoadGameData = [](int32_t kind, int32_t command, bool flag) {
    // Four numbers a load; the last is 0 when the script call has already returned.
    loaded.insert(loaded.end(), {kind, command, flag ? 1 : 0, IsInsideScriptCall() ? 1 : 0});
    return 3;
  };
  // The -1 asks for the newest slot, which the hook gives as 7, hence command 40207.
  WriteWaitingScript("loads", "_LoadGameData(-1, true)");
  ASSERT_TRUE(ExecScript("loads", "top"));
  Frame();
  EXPECT_EQ(loaded, (std::vector<int32_t>{0, 40207, 1, 0}))
      << "the newest slot, outside the script";
  EXPECT_NE(output_.find("scenario:LoadGameData: error. slot 7 did not load (3)"),
            std::string::npos)
      << output_;

  loaded.clear();
  // Slot 109 becomes 40309 and stays pending: neither the refused 110 nor the -5, asked while
  // there is no newest slot, replaces it. The second RunPendingLoad finds nothing left.
  LoadSlotNow(109, false);
  LoadSlotNow(110, false);
  SaveMenusServices().NewestSaveSlot = [] { return -1; };
  LoadSlotNow(-5, false);
  RunPendingLoad();
  RunPendingLoad();
  EXPECT_EQ(loaded, (std::vector<int32_t>{0, 40309, 0, 0})) << "no slot asks nothing; one load";
}

TEST_F(Replay, ALoadOfASlotWithNoFileIsToldAsSuchAndAnUnreadableOneAsAnError) {
  // The same failure code is returned both times, so whether a file lies on the disk is all that
  // can tell the two messages apart.
  SaveMenusServices().LoadGameData = [](int32_t, int32_t, bool) { return 1; };
  // Slot 100 is file number 101: the files are numbered one above the slots.
  const std::filesystem::path file = platform::ToDiskPath(BuildPath(PathKey::kSave, 101));
  std::filesystem::remove(file);
  LoadSlotNow(100, false);
  RunPendingLoad();
  EXPECT_NE(output_.find("scenario:LoadGameData: slot 100 holds no save"), std::string::npos)
      << output_;
  // Searches the whole output so far, so it has to stand before the second load, which does report
  // an error.
  EXPECT_EQ(output_.find("error"), std::string::npos) << output_;

  std::filesystem::create_directories(file.parent_path());
  // The unnamed stream is closed at the end of this statement, so the bytes are on the disk before
  // the load looks for the file.
  std::ofstream(file, std::ios::binary) << "damaged";
  LoadSlotNow(100, false);
  RunPendingLoad();
  std::filesystem::remove(file);
  EXPECT_NE(output_.find("scenario:LoadGameData: error. slot 100 did not load (1)"),
            std::string::npos)
      << output_;
}

}  // namespace
}  // namespace scenario_test

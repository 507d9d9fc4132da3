// The backlog's pages: which pages are kept, one-line entries beside the page being built, and the
// record through the scenario's table as choices and `_RecordLog` use it.
#include <gtest/gtest.h>

#include "scenario/backlog.h"
#include "scenario/backlog_entries.h"
#include "scenario/engine_switches.h"
#include "scenario/scenario_process.h"
#include "services/scenario.h"

namespace {

// Builds backlog pages and checks what reaches the history and what stays in the entry under
// construction. Pages get there in two ways: `Page` adds lines and an optional voice, then
// commits, while `RecordBacklog` in the services table appends a finished entry with no commit.
// The backlog, the switches and the services table are shared by the whole process, so each test
// starts by resetting them.
class BacklogEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied before the install changes the table, so that TearDown can put the earlier entries
    // back.
    saved_ = ScenarioServices();
    InstallScenarioServices();
    TheEngineSwitches = EngineSwitches{};
    ResetBacklog();
  }
  void TearDown() override {
    ResetBacklog();
    ScenarioServices() = saved_;
  }
  static void Page(std::initializer_list<const char*> lines, const char* voice = nullptr) {
    for (const char* line : lines) AddBacklogLine(line);
    // Null adds no voice, while "" adds one with an empty name. It has to come before the commit,
    // which empties the entry.
    if (voice != nullptr) AddBacklogVoice(voice);
    CommitBacklogPage();
  }
  scenario_services saved_{};
};

TEST_F(BacklogEntries, BlankPagesWithoutVoiceAreNotKept) {
  // 81 40 is the Shift-JIS full-width space, which counts as blank like the ASCII ones.
  Page({"", " \t", "\x81\x40\x81\x40", "\r\n"});
  EXPECT_TRUE(BacklogHistory().empty());
  EXPECT_FALSE(BacklogHasEntries());
  Page({"\x81\x40"}, "");  // a voice, even an empty name, keeps the page
  Page({" \x82\xA0"});     // one visible character
  ASSERT_EQ(BacklogHistory().size(), 2u);
  // The leading space survives: blankness decides whether a page is kept, not how its lines are
  // stored.
  EXPECT_EQ(BacklogHistory()[1].lines[0], " \x82\xA0");
  EXPECT_TRUE(CurrentBacklogEntry().lines.empty()) << "the entry starts afresh";
}

TEST_F(BacklogEntries, PagesAreNotKeptWhileRecordingIsOff) {
  TheEngineSwitches[kBacklogRecordingOff] = 1;
  // With text and a voice this page would otherwise be kept, so only the switch holds it back.
  Page({"text"}, "Ov0001");
  EXPECT_TRUE(BacklogHistory().empty());
  EXPECT_TRUE(CurrentBacklogEntry().voices.empty()) << "emptied all the same";
}

TEST_F(BacklogEntries, OneLineEntriesLeaveThePageBeingBuilt) {
  SetBacklogSpeaker("Vessa");
  AddBacklogLine("half a page");
  ScenarioServices().RecordBacklog("a note", "Orvek", "", "face01");
  ASSERT_EQ(BacklogHistory().size(), 1u);
  const BacklogEntry& note = BacklogHistory()[0];
  EXPECT_EQ(note.name, "Orvek");
  EXPECT_EQ(note.face, "face01");
  EXPECT_EQ(note.voices, std::vector<std::string>{""}) << "its voice is kept even when empty";
  EXPECT_EQ(note.lines, std::vector<std::string>{"a note"});
  EXPECT_EQ(CurrentBacklogEntry().name, "Vessa");
  EXPECT_EQ(CurrentBacklogEntry().lines, std::vector<std::string>{"half a page"});
}

TEST_F(BacklogEntries, ChoiceLinesCarryTheirSpeaker) {
  ScenarioServices().RecordBacklog("go left", "\x91\x49\x91\xF0", "", "");  // "選択"
  ScenarioServices().RecordBacklog("\x83\x4C\x83\x83\x83\x93\x83\x5A\x83\x8B", "\x91\x49\x91\xF0",
                                   "", "");  // "キャンセル"
  // Two records in a row under one speaker stay separate entries.
  ASSERT_EQ(BacklogHistory().size(), 2u);
  EXPECT_EQ(BacklogHistory()[0].name, "\x91\x49\x91\xF0");
  EXPECT_EQ(BacklogHistory()[1].lines[0], "\x83\x4C\x83\x83\x83\x93\x83\x5A\x83\x8B");
}

TEST_F(BacklogEntries, TheFaceCommandNamesThePagesFace) {
  ScenarioServices().SetFace("f01");  // no device: no picture, but the page keeps the name
  EXPECT_EQ(CurrentBacklogEntry().face, "f01");
  // Null clears the name set above instead of leaving "f01" on the page.
  ScenarioServices().SetFace(nullptr);
  EXPECT_EQ(CurrentBacklogEntry().face, "");
}

}  // namespace

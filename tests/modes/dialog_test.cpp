// Dialogs and their phases on the process stack under a stand-in "Script", on the headless device:
// closing an empty dialog, the phase tags by command id, phases in two groups, input dropped under
// a prompt, a dialog over a dialog, the input reset when it becomes updatable again, the state entry
// left in the player (also when the player is gone), two dialogs under "Script" drawn once each,
// the widget of a phase that is not active, and the rest of a double click a notice opened in.
#include "modes/dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/player/user.h"
#include "menu2/menu_input.h"
#include "modes/interface_sound.h"
#include "modes/phase_state_entry.h"
#include "modes/phase_tags.h"
#include "scenario/scenario_state.h"
#include "script/script_vars.h"
#include "tests/modes/dialog_device.h"

namespace {

using namespace orvane::usual;

// The kind the test dialogs open with; it is also the index of their entry in the player's
// dialog_states and dialog_documents.
constexpr int32_t kKind = MENUTYPE_QuestResult;

// What a dialog did, kept outside it: a dialog deletes itself.
struct dialog_log_t {
  std::vector<int32_t> closes;
  std::vector<const drawable_phase_t*> phases_drawn;
  int32_t updates = 0;
  int32_t draws = 0;
  int32_t resets = 0;
  bool destroyed = false;
};

// Records the calls a dialog receives. Update and reset_input still run the base behaviour after
// counting, while the closing and drawing hooks only record, so nothing reaches the screen from
// here.
class test_dialog_t : public dialog_t {
 public:
  test_dialog_t(const char* name, dialog_log_t& log) : dialog_t(kKind, name, 16), log_(log) {}
  ~test_dialog_t() override { log_.destroyed = true; }

  int32_t Update(double dt) override {
    // Counted before the base update, because that call may delete this dialog and no member may
    // be touched afterwards.
    ++log_.updates;
    return dialog_t::Update(dt);
  }
  void on_close(int32_t value) override { log_.closes.push_back(value); }
  void reset_input() override {
    ++log_.resets;
    dialog_t::reset_input();
  }
  void draw_scene() override { ++log_.draws; }
  void draw_phase(drawable_phase_t& phase) override { log_.phases_drawn.push_back(&phase); }

  // Only queues the command; the dialog acts on it at its next Update.
  void command(int32_t id) { input.events.push_back({id, false}); }

 private:
  dialog_log_t& log_;
};

struct phase_log_t {
  std::vector<int32_t> ends;
  int32_t ticks = 0;
};

// Notes the values a phase ends with and how often it ticks, so a test can tell a phase that was
// left alone from one that was ended with 0.
class recording_phase_t : public drawable_phase_t {
 public:
  recording_phase_t(dialog_t* owner, phase_log_t& log) : drawable_phase_t(owner), log_(log) {}
  void end(int32_t value) override {
    // Recorded before the base call, since ending the last phase closes the dialog and may take
    // this phase with it.
    log_.ends.push_back(value);
    drawable_phase_t::end(value);
  }
  void tick(double) override { ++log_.ticks; }

 private:
  phase_log_t& log_;
};

// A process that stands in for the scenario.
class script_process_t : public CProcess {
 public:
  script_process_t() : CProcess("Script") {}
};

class Dialogs : public modes_test::DialogDevice {
 protected:
  void SetUp() override {
    DialogDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The count is global and outlives a test, so it is zeroed here for the tests that compare it
    // with exact values.
    TheScenarioState.pendingWaits = 0;
    saved_sound_output_ = orvane::system::interface_sound_output;
    // Sound names go to a list instead of a player, which lets a test check which sound a command
    // caused.
    orvane::system::interface_sound_output = [this](const char* name) { sounds_.push_back(name); };
    script_ = new script_process_t;
  }
  void TearDown() override {
    // The processes are released while the recording output is still in place, so a sound made as
    // they go lands in this fixture's list.
    DialogDevice::TearDown();
    orvane::system::interface_sound_output = saved_sound_output_;
  }

  // Made under "Script", which it raises back over itself; updated once, so that the input reset
  // of becoming updatable lies behind it.
  test_dialog_t* Open(dialog_log_t& log, const char* name = "dialog") {
    // The process stack keeps the dialog, and the returned pointer dangles once the dialog closes;
    // tests therefore look at log.destroyed before they use it again.
    auto* dialog = new test_dialog_t(name, log);
    dialog->Update(1.0 / 60);
    return dialog;
  }

  script_process_t* script_ = nullptr;
  std::vector<std::string> sounds_;
  std::function<void(const char*)> saved_sound_output_;
};

TEST_F(Dialogs, AnEmptyDialogClosesOnTheFirstCommand) {
  struct Case {
    int32_t command;
    int32_t value;
    const char* sound;
  };
  // With no phase to take them, escape and the right button close with 0 and "se002", return and
  // the left button with 1 and "se001".
  for (const Case c : {Case{kEscapeCommand, 0, "se002"}, Case{kRightButtonCommand, 0, "se002"},
                       Case{kReturnCommand, 1, "se001"}, Case{kLeftButtonCommand, 1, "se001"}}) {
    dialog_log_t log;
    test_dialog_t* dialog = Open(log);
    // Opening adds one to the script's waits and one to the busy modes; the checks after the close
    // want both back at 0, or the script would go on waiting.
    EXPECT_EQ(TheScenarioState.pendingWaits, 1);
    EXPECT_EQ(orvane::system::mode_busy_count, 1);
    EXPECT_TRUE(IsTopProcess("Script"));
    // A negative word and the largest 32-bit value show that the words reach the player's entry
    // unchanged.
    dialog->state_words = {1, -2, 3, 2147483647};
    dialog->command(c.command);
    dialog->Update(1.0 / 60);
    EXPECT_TRUE(log.destroyed) << c.command;
    EXPECT_EQ(log.closes, std::vector<int32_t>{c.value}) << c.command;
    EXPECT_EQ(sounds_, std::vector<std::string>{c.sound}) << c.command;
    // The list belongs to the fixture, not to the case, so the sound of this close must not be
    // left for the next comparison.
    sounds_.clear();
    EXPECT_EQ(TheScenarioState.pendingWaits, 0);
    EXPECT_EQ(orvane::system::mode_busy_count, 0);
    const dialog_state_t& state = current_user()->dialog_states[kKind];
    EXPECT_FALSE(state.open);
    EXPECT_EQ(std::vector<int32_t>(state.results, state.results + 4),
              (std::vector<int32_t>{1, -2, 3, 2147483647}));
  }
}

// A dialog that ends by its end request is deleted once its own update is over.
TEST_F(Dialogs, ADialogEndingByItsEndRequestGoesWhenItsUpdateIsOver) {
  dialog_log_t log;
  test_dialog_t* dialog = Open(log);
  dialog->result = 5;
  dialog->end_request = true;
  // The update still returns normally after the deletion; from here on the log, the script
  // variable and the process list are read, not the dialog.
  EXPECT_EQ(dialog->Update(1.0 / 60), 0);
  EXPECT_TRUE(log.destroyed);
  EXPECT_EQ(GetScriptVar("Result"), 5);
  EXPECT_EQ(FindProcess("dialog"), nullptr);
  EXPECT_EQ(orvane::system::mode_busy_count, 0);
}

TEST_F(Dialogs, TheOpenDialogMarksItsEntryOpen) {
  // Leftovers from an earlier dialog: opening must set the flag and also clear the four words, or
  // a reader would take 5 to 8 for new results.
  current_user()->dialog_states[kKind] = {false, {5, 6, 7, 8}};
  dialog_log_t log;
  Open(log);
  const dialog_state_t& state = current_user()->dialog_states[kKind];
  EXPECT_TRUE(state.open);
  EXPECT_EQ(std::vector<int32_t>(state.results, state.results + 4),
            (std::vector<int32_t>{0, 0, 0, 0}));
}

// Puts the tag's command handling on top of the recording phase, so that the tag decides which
// commands end it and the log shows the value. Returning the base pointer gives phases of
// different tags one common type.
template <typename Tag>
std::shared_ptr<phase_t> TaggedPhase(dialog_t* owner, phase_log_t& log) {
  return std::make_shared<main_phase_t<Tag, recording_phase_t>>(owner, log);
}

TEST_F(Dialogs, TheTopPhaseEndsAsItsTagSays) {
  enum tag_kind { notice, main, none };
  struct Case {
    tag_kind tag;
    int32_t command;
    std::vector<int32_t> ends;
  };
  // A notice ends on confirming and on cancelling, a main phase on cancelling alone, and a phase
  // without a tag on neither. An empty list means the command must leave the phase and its dialog
  // open.
  const Case cases[] = {
      {notice, kReturnCommand, {1}}, {notice, kLeftButtonCommand, {1}},
      {notice, kEscapeCommand, {0}}, {notice, kRightButtonCommand, {0}},
      {main, kReturnCommand, {}},    {main, kLeftButtonCommand, {}},
      {main, kEscapeCommand, {0}},   {main, kRightButtonCommand, {0}},
      {none, kReturnCommand, {}},    {none, kEscapeCommand, {}},
  };
  for (const Case& c : cases) {
    dialog_log_t log;
    phase_log_t phase_log;
    test_dialog_t* dialog = Open(log);
    dialog->push_group(c.tag == notice ? TaggedPhase<notice_phase_tag>(dialog, phase_log)
                       : c.tag == main ? TaggedPhase<main_phase_tag>(dialog, phase_log)
                                       : TaggedPhase<orvane::none_t>(dialog, phase_log));
    dialog->command(c.command);
    dialog->Update(1.0 / 60);
    EXPECT_EQ(phase_log.ends, c.ends) << c.tag << " " << c.command;
    // The last phase's end closes the dialog with the phase's value.
    EXPECT_EQ(log.destroyed, !c.ends.empty()) << c.tag << " " << c.command;
    EXPECT_EQ(log.closes, c.ends) << c.tag << " " << c.command;
    // Cases that end nothing leave their dialog on the stack, so it is closed here before the next
    // case opens its own.
    if (!log.destroyed) dialog->close(0);
  }
}

// Notices one after the other, the first closed by a click pressed at 10.0: the next, opened
// within the double-click time of that press, takes no press of the same button within the
// double-click time of the press before it; another button, a slower press or a notice opened
// later acts as ever.
TEST_F(Dialogs, ANoticeOpenedInADoubleClickTakesNotItsRest) {
  // Static, because the clock is a plain function pointer and a lambda converts to one only if it
  // captures nothing.
  static double now = 0.0;
  double (*const saved_clock)() = menu2::MenuInputClock;
  menu2::MenuInputClock = [] { return now; };
  menu2::CWidgets* root = menu2::GetMenuRoot();
  struct Click {
    int32_t command;
    double at;
    bool closes;
  };
  const struct {
    const char* name;
    int32_t first_command;
    double next_opens_at;
    std::vector<Click> clicks;
  } cases[] = {
      {"double click",
       kLeftButtonCommand,
       10.05,
       {{kLeftButtonCommand, 10.2, false},
        {kLeftButtonCommand, 10.6, false},
        {kLeftButtonCommand, 11.2, true}}},
      {"slow second click", kLeftButtonCommand, 10.05, {{kLeftButtonCommand, 10.6, true}}},
      {"the other button", kLeftButtonCommand, 10.05, {{kRightButtonCommand, 10.2, true}}},
      {"double right click",
       kRightButtonCommand,
       10.05,
       {{kRightButtonCommand, 10.3, false}, {kLeftButtonCommand, 10.4, true}}},
      {"opened after the double-click time",
       kLeftButtonCommand,
       10.6,
       {{kLeftButtonCommand, 10.7, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets the clock and the button's press time together, before the command is queued. When the
    // dialog reads the command, the time of the press before it is already overwritten in the root
    // widget.
    const auto press = [&](int32_t command, double at) {
      now = at;
      root->pressedAt[command == kLeftButtonCommand ? menu2::INPUT_MOUSE_LEFT
                                                    : menu2::INPUT_MOUSE_RIGHT] = at;
    };
    // The clock jumps back to 9.0 for each case, so press times of the case before would lie in
    // the future; zero puts them long before the first notice opens.
    root->pressedAt.fill(0.0);
    now = 9.0;
    dialog_log_t first_log, next_log;
    phase_log_t first_phase, next_phase;
    test_dialog_t* first = Open(first_log);
    first->push_group(TaggedPhase<notice_phase_tag>(first, first_phase));
    press(c.first_command, 10.0);
    first->command(c.first_command);
    first->Update(1.0 / 60);
    ASSERT_TRUE(first_log.destroyed);
    // The clock moves before the next notice is made, so the notice opens at the time the case
    // names.
    now = c.next_opens_at;
    test_dialog_t* next = Open(next_log);
    next->push_group(TaggedPhase<notice_phase_tag>(next, next_phase));
    for (const Click& click : c.clicks) {
      press(click.command, click.at);
      next->command(click.command);
      next->Update(1.0 / 60);
      EXPECT_EQ(next_log.destroyed, click.closes) << "the click at " << click.at;
      // A closed dialog is already deleted, so no further click may be sent to it.
      if (next_log.destroyed) break;
    }
    if (!next_log.destroyed) next->close(0);
  }
  root->pressedAt.fill(0.0);
  menu2::MenuInputClock = saved_clock;
}

TEST_F(Dialogs, APhaseInTwoGroupsLeavesBoth) {
  dialog_log_t log;
  phase_log_t shared_log, lower_log;
  test_dialog_t* dialog = Open(log);
  const auto shared = std::make_shared<recording_phase_t>(dialog, shared_log);
  const auto lower = std::make_shared<recording_phase_t>(dialog, lower_log);
  dialog->push_group(shared);
  dialog->push_group(lower);
  dialog->push_phase(shared);  // the top group is now {shared, lower}, the bottom one {shared}
  ASSERT_EQ(dialog->groups.size(), 2u);
  // Being in the top group is not enough to be active: that takes the front place, which
  // push_phase gave to the shared phase.
  EXPECT_TRUE(shared->active);
  EXPECT_TRUE(lower->in_top_group);
  EXPECT_FALSE(lower->active);

  // One end removes the phase from both groups. The dialog stays open because the lower phase
  // remains; the value closes it only with the last phase.
  shared->end(7);
  ASSERT_EQ(dialog->groups.size(), 1u);  // the bottom group became empty and went
  EXPECT_EQ(dialog->top_phase(), lower);
  EXPECT_TRUE(lower->active);
  EXPECT_FALSE(log.destroyed);
  dialog->close(0);
}

// A refused raise returns false and is harmless: with no group, with a null phase or with one that
// was never pushed. A phase already in front counts as success.
TEST_F(Dialogs, RaisingAPhaseNeedsItInTheTopGroup) {
  dialog_log_t log;
  phase_log_t phase_log;
  test_dialog_t* dialog = Open(log);
  const auto first = std::make_shared<recording_phase_t>(dialog, phase_log);
  const auto second = std::make_shared<recording_phase_t>(dialog, phase_log);
  const auto other = std::make_shared<recording_phase_t>(dialog, phase_log);
  EXPECT_FALSE(dialog->raise_phase(first));  // no group yet
  dialog->push_group(first);
  dialog->push_phase(second);
  EXPECT_FALSE(dialog->raise_phase(std::shared_ptr<phase_t>()));
  EXPECT_FALSE(dialog->raise_phase(other));
  EXPECT_TRUE(dialog->raise_phase(second));  // already in front
  EXPECT_TRUE(dialog->raise_phase(first));
  EXPECT_EQ(dialog->top_phase(), first);
  EXPECT_TRUE(first->active);
  EXPECT_FALSE(second->active);
  dialog->close(0);
}

TEST_F(Dialogs, CommandsAreDroppedWhileAPromptIsOpenButPhasesTick) {
  dialog_log_t log;
  phase_log_t phase_log;
  test_dialog_t* dialog = Open(log);
  dialog->push_group(TaggedPhase<notice_phase_tag>(dialog, phase_log));
  // An entry in the list is enough to hold input back; without it, either command below would end
  // the notice.
  dialog->open_prompts.push_back({1, nullptr, {}});
  dialog->command(kReturnCommand);
  dialog->command(kEscapeCommand);
  const int32_t ticks = phase_log.ticks;
  dialog->Update(1.0 / 60);
  EXPECT_EQ(phase_log.ticks, ticks + 1);
  EXPECT_TRUE(phase_log.ends.empty());
  // The commands are thrown away, not kept, so they cannot end the notice once the prompt has
  // gone.
  EXPECT_TRUE(dialog->input.events.empty());
  dialog->open_prompts.clear();
  dialog->close(0);
}

TEST_F(Dialogs, ADialogOverADialogStaysOnTopAndDrivesIt) {
  // Nothing is directly below the first dialog but the second: take "Script" away.
  script_->Release();
  dialog_log_t lower_log, upper_log;
  test_dialog_t* lower = new test_dialog_t("lower", lower_log);
  test_dialog_t* upper = new test_dialog_t("upper", upper_log);
  EXPECT_EQ(GetProcessFromTop(0), upper);
  EXPECT_EQ(GetProcessFromTop(1), lower);
  // Only the upper dialog is updated by hand, so the lower one's count of 1 shows that the update
  // was passed down, and the order on the stack must survive it.
  upper->Update(1.0 / 60);
  EXPECT_EQ(lower_log.updates, 1);
  EXPECT_EQ(GetProcessFromTop(0), upper);
  EXPECT_EQ(orvane::system::mode_busy_count, 2);
}

TEST_F(Dialogs, NoUpdateUnderAnotherModeAndOneInputResetOnReturn) {
  dialog_log_t log;
  phase_log_t phase_log;
  test_dialog_t* dialog = Open(log);
  dialog->push_group(std::make_shared<recording_phase_t>(dialog, phase_log));
  // An unrelated process on top blocks the dialog, unlike "Script", which also lies above it and
  // does not.
  auto* other = new CProcess("other");
  // Both counts are taken after the phase is made, since making a drawable phase resets the input
  // by itself.
  const int32_t resets = log.resets;
  const int32_t ticks = phase_log.ticks;
  dialog->Update(1.0 / 60);
  dialog->Update(1.0 / 60);
  EXPECT_EQ(phase_log.ticks, ticks);
  EXPECT_FALSE(dialog->updatable);
  other->Release();
  dialog->Update(1.0 / 60);
  dialog->Update(1.0 / 60);
  // Only the change from blocked to updatable resets the input: two updates give one reset, yet
  // both tick the phase, the first one included.
  EXPECT_EQ(log.resets, resets + 1);
  EXPECT_EQ(phase_log.ticks, ticks + 2);
  dialog->close(0);
}

TEST_F(Dialogs, TwoDialogsUnderScriptAreEachDrawnOnce) {
  dialog_log_t lower_log, upper_log;
  test_dialog_t* lower = Open(lower_log, "lower");
  test_dialog_t* upper = Open(upper_log, "upper");
  ASSERT_EQ(GetProcessFromTop(0), script_);
  ASSERT_EQ(GetProcessFromTop(1), upper);
  ASSERT_EQ(GetProcessFromTop(2), lower);
  // Draw is called on the upper dialog alone and reaches the lower one through it; a count of 2
  // would mean the lower was also drawn by another path.
  upper->Draw();
  EXPECT_EQ(upper_log.draws, 1);
  EXPECT_EQ(lower_log.draws, 1);
}

TEST_F(Dialogs, OnlyTheActivePhasesWidgetDraws) {
  dialog_log_t log;
  phase_log_t phase_log;
  test_dialog_t* dialog = Open(log);
  const int32_t resets = log.resets;
  const auto under = std::make_shared<recording_phase_t>(dialog, phase_log);
  auto front = std::make_shared<recording_phase_t>(dialog, phase_log);
  EXPECT_EQ(log.resets, resets + 2);  // each drawable phase resets the dialog's input
  dialog->push_group(under);
  dialog->push_phase(front);
  EXPECT_TRUE(under->in_top_group);
  // Both widgets are asked to draw, the inactive one first, and the log must still hold the front
  // phase alone.
  under->widget->Draw();
  front->widget->Draw();
  EXPECT_EQ(log.phases_drawn, std::vector<const drawable_phase_t*>{front.get()});

  ASSERT_TRUE(dialog->raise_phase(under));  // the newly active phase's widget goes on top
  EXPECT_GT(under->widget->group, front->widget->group);
  ASSERT_TRUE(dialog->raise_phase(front));

  front->end(0);  // still held here, but no longer active
  EXPECT_FALSE(front->active);
  EXPECT_TRUE(under->active);
  const auto widget = front->widget;
  // The end took the phase out of the dialog, so this lets go of the last hold on it while the
  // widget stays alive in the local copy.
  front.reset();
  widget->Draw();  // outlived its phase: draws nothing
  EXPECT_EQ(log.phases_drawn.size(), 1u);
  dialog->close(0);
}

TEST_F(Dialogs, TheEntryGoesToThePlayerOfTheOpeningOnlyWhileItLives) {
  dialog_log_t log;
  test_dialog_t* dialog = Open(log);
  dialog->state_words = {9, 9, 9, 9};
  // The player present at the opening is replaced by a new one with a blank entry. A close that
  // wrote to whichever player is current would leave a 9 in results[0].
  clear_users();
  users().push_back(std::make_shared<user_t>());
  dialog->close(1);
  ASSERT_TRUE(log.destroyed);
  const dialog_state_t& state = users().back()->dialog_states[kKind];
  EXPECT_FALSE(state.open);
  EXPECT_EQ(state.results[0], 0);
}

TEST_F(Dialogs, TheResultCallbackStoresTheFirstWordAndMarksItSet) {
  dialog_log_t log;
  test_dialog_t* dialog = Open(log);
  // The callback writes the value into the first word and leaves the other three at 0. The
  // separate flag is what tells a chosen value from the initial zeros.
  const auto picked = dialog->result_callback();
  EXPECT_FALSE(dialog->result_set);
  picked(42);
  EXPECT_EQ(dialog->state_words, (std::array<int32_t, 4>{42, 0, 0, 0}));
  EXPECT_TRUE(dialog->result_set);
  dialog->close(1);
}

TEST_F(Dialogs, ScreenStatesAreFoundByFormattedKey) {
  auto document = std::make_shared<orvane::j2b::value_t>();
  document->reset_type(orvane::j2b::type_object);
  orvane::j2b::value_t position;
  position.set_int(4);
  document->set_member("ssp_3_1", position);
  current_user()->dialog_documents[kKind] = document;

  dialog_log_t log;
  phase_log_t phase_log;
  test_dialog_t* dialog = Open(log);
  // The phase is never pushed to a group: the lookup needs only its owner, whose kind selects the
  // document. The format and the numbers 3 and 1 make the key "ssp_3_1".
  const recording_phase_t phase(dialog, phase_log);
  const orvane::j2b::value_t* found = phase_state_entry(phase, "ssp_%d_%d", 3, 1);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found->get_number(), 4.0);
  // A key the document lacks gives null, as does a kind without a document below, so callers must
  // test the pointer before reading it.
  EXPECT_EQ(phase_state_entry(phase, "sbp_%d_%d", 3, 1), nullptr);
  EXPECT_EQ(dialog->find_state(MENUTYPE_Shop, "ssp_3_1"), nullptr);  // no such document
  dialog->close(0);
}

TEST_F(Dialogs, AKindThatNamesNoScreenIsRefused) {
  // The kind serves as an index into the player's entries, so both ends are tried: MENUTYPE_Max
  // and -1 must throw before a dialog exists.
  EXPECT_THROW(base_dialog_t{MENUTYPE_Max}, std::out_of_range);
  EXPECT_THROW(base_dialog_t{-1}, std::out_of_range);
}

}  // namespace

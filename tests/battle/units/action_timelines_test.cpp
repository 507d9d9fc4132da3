// The timeline compiler over rows made by the tests: clocks, hits and skill events, aliases, the
// closing hit of a timeline without hits, the fallbacks of the lookup, and faulty rows logged and
// skipped while the compilation goes on.
#include "battle/units/action_timelines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/battle/field_test_support.h"
#include "tests/battle/units/timeline_rows.h"

namespace {

using battle_test::TimelineRow;
using battle_test::TimelineText;
using orvane::action2_hit_t;
using orvane::action2inf_t;
using orvane::battle::compile_action_timelines;
using orvane::battle::find_action_timeline;

// A row of type 1 opens a timeline for the pair of id and race, and the rows after it belong to
// that pair until another begin or alias. The race defaults to 0 because that is the one the
// lookup falls back to.
action2inf_t Begin(int32_t id, int32_t race = 0) { return TimelineRow(1, id, race); }
action2inf_t Alias(int32_t id, int32_t race = 0) { return TimelineRow(2, id, race); }
// Both clock helpers make a row of type 3. The second number picks the mode: 0 sets the clock to
// the seconds given, 1 adds them to the time reached so far.
action2inf_t At(float seconds) { return TimelineRow(3, 0, 0, seconds); }
action2inf_t After(float seconds) { return TimelineRow(3, 1, 0, seconds); }
action2inf_t Hit() { return TimelineRow(4); }

class ActionTimelines : public battle_test::LoggedTest {};

// Each expected text lists the rows as time:type in order of time, with "end" for the closing hit
// added to a timeline without hits. After the bar come the time of the latest row and the number
// of hits, which is 0 for the empty timeline.
TEST_F(ActionTimelines, RowsBecomeTimelinesLookedUpWithTheirFallbacks) {
  struct Case {
    const char* what;
    std::vector<action2inf_t> rows;
    int32_t id, race;
    const char* timeline;
  };
  // The clock may run backwards: after a hit at 1, setting it to 0.25 puts the next row in front
  // of that hit. A lookup for race 5 accepts race 0 but not race 7, so an id defined for race 7
  // alone gives the empty timeline.
  const Case cases[] = {
      {"skill events only: one closing hit",
       {Begin(10), At(0.5f), TimelineRow(6)},
       10,
       0,
       "end:5 0.5:6 | 0.5 1"},
      {"relative clocks add up",
       {Begin(10), After(0.1f), After(0.1f), Hit()},
       10,
       0,
       "0.2:4 | 0.2 1"},
      {"an absolute clock sets the time",
       {Begin(10), At(1), Hit(), At(0.25f), TimelineRow(5)},
       10,
       0,
       "0.25:5 1:4 | 1 1"},
      {"equal times keep the row order",
       {Begin(10), TimelineRow(9), Hit(), TimelineRow(7), Hit()},
       10,
       0,
       "0:9 0:4 0:7 0:4 | 0 2"},
      {"a race of its own", {Begin(10), At(1), Hit(), Begin(10, 5), Hit()}, 10, 5, "0:4 | 0 1"},
      {"an unknown race takes race 0",
       {Begin(10), At(1), Hit(), Begin(10, 7), Hit()},
       10,
       5,
       "1:4 | 1 1"},
      {"an id without race 0 falls to the empty one", {Begin(10, 7), Hit()}, 10, 5, "end:5 | 0 0"},
      {"an unknown id gets the empty timeline", {Begin(10), Hit()}, 12, 0, "end:5 | 0 0"},
      {"the clock starts again with each timeline",
       {Begin(10), At(2), Begin(11), Hit()},
       11,
       0,
       "0:4 | 0 1"},
  };
  for (const Case& c : cases) {
    const auto timelines = compile_action_timelines(c.rows);
    EXPECT_EQ(TimelineText(find_action_timeline(timelines, c.id, c.race)), c.timeline) << c.what;
  }
  // Nothing clears the log between the cases, so this one check covers them all, including the
  // lookups that had to fall back.
  EXPECT_EQ(LogLines(), "") << "no row was faulty";
}

TEST_F(ActionTimelines, AnAliasSharesTheTimelineDefinedLast) {
  // An alias also ends the timeline before it, so the hit after Alias(11) has no owner and is
  // logged. Alias(21, 3) then takes 20, the nearest timeline defined above it, and not 10.
  const std::vector<action2inf_t> rows = {Begin(10), Hit(),          Alias(11),   Hit(),
                                          Begin(20), TimelineRow(6), Alias(21, 3)};
  const auto timelines = compile_action_timelines(rows);
  EXPECT_EQ(find_action_timeline(timelines, 11, 0), find_action_timeline(timelines, 10, 0));
  EXPECT_EQ(TimelineText(find_action_timeline(timelines, 11, 0)), "0:4 | 0 1")
      << "the hit after the alias belongs to no timeline";
  EXPECT_EQ(find_action_timeline(timelines, 21, 3), find_action_timeline(timelines, 20, 0));
  EXPECT_EQ(LogLines(), "error: Action ID is not specified. type:4\r\n");
}

TEST_F(ActionTimelines, FaultyRowsAreLoggedAndSkippedAndTheCompilationGoesOn) {
  struct Case {
    const char* what;
    std::vector<action2inf_t> rows;
    const char* log;
    const char* timeline_10;  // what (10, 0) holds afterwards
  };
  // What a refused row does to the open timeline depends on its kind. A bad type or clock leaves
  // it open, so later hits still join it, at the last good time. A refused begin leaves none open,
  // so its rows are logged one by one until the next valid begin, and they never slip into the
  // timeline above.
  const Case cases[] = {
      {"a row before any begin",
       {Hit(), Begin(10), Hit()},
       "error: Action ID is not specified. type:4\r\n",
       "0:4 | 0 1"},
      {"a begin without an id",
       {Begin(0), Hit(), Begin(10), Hit()},
       "error: no action id\r\nerror: Action ID is not specified. type:4\r\n",
       "0:4 | 0 1"},
      {"an alias without an id",
       {Begin(10), Hit(), Alias(0)},
       "error: no action id\r\n",
       "0:4 | 0 1"},
      {"an alias before any timeline",
       {Alias(11), Begin(10), Hit()},
       "error: no copy source\r\n",
       "0:4 | 0 1"},
      {"types out of range",
       {Begin(10), TimelineRow(0), TimelineRow(24), TimelineRow(-3), Hit()},
       "error: unknown action2inf_t type. 0\r\nerror: unknown action2inf_t type. 24\r\n"
       "error: unknown action2inf_t type. -3\r\n",
       "0:4 | 0 1"},
      {"a second definition keeps the first",
       {Begin(10), At(1), Hit(), Begin(10), Hit(), TimelineRow(6), Begin(11), Hit()},
       "error: Action id was specified more than once. ID:10(0xa) Race:0\r\n"
       "error: Action ID is not specified. type:4\r\nerror: Action ID is not specified. type:6\r\n",
       "1:4 | 1 1"},
      {"an alias onto a defined pair",
       {Begin(10), At(1), Hit(), Begin(11), Hit(), Alias(10)},
       "error: Action id was specified more than once. ID:10(0xa) Race:0\r\n",
       "1:4 | 1 1"},
      {"a clock that is not finite",
       {Begin(10), At(1), At(NAN), Hit(), At(INFINITY), Hit()},
       "error: time is not finite. type:3\r\nerror: time is not finite. type:3\r\n",
       "1:4 1:4 | 1 2"},
  };
  for (const Case& c : cases) {
    // The log grows over the whole test, so it is emptied here to compare each case with its own
    // lines only.
    log_.clear();
    const auto timelines = compile_action_timelines(c.rows);
    EXPECT_EQ(LogLines(), c.log) << c.what;
    EXPECT_EQ(TimelineText(find_action_timeline(timelines, 10, 0)), c.timeline_10) << c.what;
  }

  log_.clear();
  // A negative id is accepted, unlike 0, so only the second begin is logged. The hexadecimal form
  // shows the 32 bits of the id, which for -2 are 0xfffffffe.
  compile_action_timelines(std::vector{Begin(-2), Hit(), Begin(-2)});
  EXPECT_EQ(LogLines(),
            "error: Action id was specified more than once. ID:-2(0xfffffffe) Race:0\r\n");
}

TEST_F(ActionTimelines, HitAndEventRowsReadTheirFieldsByName) {
  // This is the row that appears as "end:5" in the timelines above. Its rate is checked with isnan
  // because NaN compares unequal even to itself.
  const action2inf_t& closing = orvane::battle::default_hit_row();
  EXPECT_EQ(closing.type, 5);
  EXPECT_EQ(closing.hit().flags, 0u);
  EXPECT_TRUE(std::isnan(closing.hit().reaction_rate)) << "unset";
  EXPECT_EQ(closing.hit().sound_text(), "");

  action2_hit_t hit{};
  hit.type = 4;
  hit.flags = 0x10000000;
  hit.bound = 7;
  hit.sample_rate = 0.5f;
  // All 32 bytes are filled, leaving no terminating zero, so sound_text() has to stop at the size
  // of the field and not search on for an end.
  std::memset(hit.sound, 'a', sizeof hit.sound);
  action2inf_t row;
  // The row is filled through its raw bytes, so the hit struct must be at least as large as the
  // row. The event view then reads the same places under other names: flags as arg, bound as code
  // and sample_rate as value.
  std::memcpy(&row, &hit, sizeof row);
  EXPECT_EQ(row.hit().flags, 0x10000000u);
  EXPECT_EQ(row.hit().bound, 7);
  EXPECT_EQ(row.hit().sample_rate, 0.5f);
  EXPECT_EQ(row.hit().sound_text(), std::string(32, 'a')) << "a full name ends at its field";
  EXPECT_EQ(row.event().arg, 0x10000000) << "the same bytes";
  EXPECT_EQ(row.event().code, 7);
  EXPECT_EQ(row.event().value, 0.5f);
}

}  // namespace

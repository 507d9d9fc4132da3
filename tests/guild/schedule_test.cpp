// Schedules played on an object: tweens from the start values and chained through their kind,
// one-time commands, the end, the open schedule, and curves that are script functions.
#include "guild/schedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/log.h"
#include "guild/event_object.h"
#include "guild/object_list.h"
#include "script/lua_scripter.h"
#include "tests/script/script_test_support.h"

namespace {

using namespace pellix;

// Steps schedules by hand and reads the object after each step. ScheduleBegin finds an object by
// its tag and opens a schedule, the Schedule calls after it queue commands there, and RunSchedule
// advances it by a time step and writes the result to the object. ScriptCurveTest adds a script
// manager, so that a curve name the built-in table lacks reaches a Lua function, either through a
// schedule or through EvaluateCurve directly. Schedules, objects, the script manager and its error
// count are shared state, which the fixtures and tests put back. A NaN component means "keep the
// start value".
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Records the animation requests it gets.
class RecordingObject : public CEventObj {
 public:
  struct Start {
    std::string name;
    bool loop;
    double elapsed;
  };
  void StopAnime() override { ++stops; }
  void StartAnime(const char* name, bool loop, double elapsed) override {
    starts.push_back({name, loop, elapsed});
  }
  int stops = 0;
  std::vector<Start> starts;
};

class ScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object_ = std::make_shared<RecordingObject>();
    // ScheduleBegin(5) in the tests finds the object by this tag.
    object_->tag = 5;
    AppendObject(object_);
  }
  // Schedules and the object list outlive the fixture, so both are emptied or the next test would
  // find this object under tag 5.
  void TearDown() override {
    ClearSchedules();
    ClearObjects();
  }

  std::shared_ptr<RecordingObject> object_;
};

// The tween runs from time 1 to 3. After a step of 2 it is half done, so x is 5; one more step
// ends it at 10, and a step past the end changes nothing. The NaN components leave y at 5 and z at
// 0.
TEST_F(ScheduleTest, PositionTweensFromTheStartAndStaysAtItsTarget) {
  object_->SetPos(0, 5, 0);
  ScheduleBegin(5);
  ScheduleSetPos(1, 2, "t_lerp", 10, kNaN, kNaN);
  RunSchedule(*object_, 2);
  EXPECT_EQ(object_->pos, D3DXVECTOR3(5, 5, 0));
  RunSchedule(*object_, 1);
  EXPECT_EQ(object_->pos, D3DXVECTOR3(10, 5, 0));
  RunSchedule(*object_, 1);
  EXPECT_EQ(object_->pos, D3DXVECTOR3(10, 5, 0));
}

// The two tweens overlap between times 1 and 2. The second takes over at 1 and starts from the
// first one's target, 10, not from the 5 reached by then: half way to 20 at time 1.5 is 15.
TEST_F(ScheduleTest, ATweenStartsWhereThePreviousOneOfItsKindEnds) {
  ScheduleBegin(5);
  ScheduleSetPos(0, 2, "t_lerp", 10, kNaN, kNaN);
  ScheduleSetPos(1, 1, "t_lerp", 20, kNaN, kNaN);
  RunSchedule(*object_, 1);
  EXPECT_FLOAT_EQ(object_->pos.x, 5);
  RunSchedule(*object_, 0.5);
  EXPECT_FLOAT_EQ(object_->pos.x, 15);
}

// One step of 3 jumps over both commands, so neither gets a frame inside its duration. The results
// are compared exactly: the target itself must be written, also for a duration of 0 and an empty
// curve name. The NaN leaves the third color component at 1.
TEST_F(ScheduleTest, AStepOverAWholeDurationLandsOnTheTarget) {
  ScheduleBegin(5);
  ScheduleSetColor(0.5, 1, "t_sin", 0, 0.5f, kNaN, 0);
  ScheduleSetScale(0.5, 0, "", 2, 2, 2);
  RunSchedule(*object_, 3);
  EXPECT_EQ(object_->color, D3DXVECTOR4(0, 0.5f, 1, 0));
  EXPECT_EQ(object_->scale, D3DXVECTOR3(2, 2, 2));
}

// The steps reach times 0.1, 1.25 and 2.25. The commands at 1 fire in the second step, and the
// animation is told the 0.25 by which that step overshot its start.
TEST_F(ScheduleTest, OneTimeCommandsFireOnceWhenTheirStartIsCrossed) {
  ScheduleBegin(5);
  ScheduleSetActive(0, false);
  ScheduleSetParam(1, 2, 9);
  ScheduleSetTimeRate(1, 0, nullptr, 0.5);
  ScheduleSetAnime(1, 3, "walk", true);
  RunSchedule(*object_, 0.1);
  EXPECT_FALSE(object_->IsActive());  // start 0 fires in the first step, whose previous time is 0
  EXPECT_TRUE(object_->params.empty());
  RunSchedule(*object_, 1.15);
  EXPECT_EQ(object_->GetParam(2), 9);
  EXPECT_EQ(object_->timeRate, 0.5);
  ASSERT_EQ(object_->starts.size(), 1u);
  EXPECT_EQ(object_->starts[0].name, "walk");
  EXPECT_TRUE(object_->starts[0].loop);
  EXPECT_NEAR(object_->starts[0].elapsed, 0.25, 1e-9);
  // A changed parameter shows a repeat: if the command fired again in the next step, the value
  // would be back at 9.
  object_->SetParam(2, 1);
  RunSchedule(*object_, 1);
  EXPECT_EQ(object_->GetParam(2), 1);
  EXPECT_EQ(object_->starts.size(), 1u);
}

// ScheduleEnd does two things: it closes the open schedule at once and queues the removal for time
// 5. The step from 4 to 6 crosses that time but still plays in full, so x is 6 and the call
// returns true; the following call finds no schedule and returns false.
TEST_F(ScheduleTest, EndRemovesTheScheduleInTheFrameItStarts) {
  ScheduleBegin(5);
  ScheduleSetPos(0, 10, "t_lerp", 10, kNaN, kNaN);
  ScheduleEnd(5);
  EXPECT_EQ(OpenSchedule(), nullptr);
  EXPECT_TRUE(RunSchedule(*object_, 4));
  EXPECT_FLOAT_EQ(object_->pos.x, 4);
  EXPECT_TRUE(RunSchedule(*object_, 2));
  EXPECT_FLOAT_EQ(object_->pos.x, 6);
  EXPECT_FALSE(RunSchedule(*object_, 1));
  EXPECT_FLOAT_EQ(object_->pos.x, 6);
}

// The only command starts at 10, yet a step to 0.5 already puts the offset back to 1. A running
// schedule writes the values it took from the object when it was set up, even those no command
// touches, so a direct change made after that is lost.
TEST_F(ScheduleTest, ValuesSetDirectlyAreOverwrittenWhileTheScheduleRuns) {
  object_->SetOffset(1, 1, 1);
  ScheduleBegin(5);
  ScheduleSetPos(10, 1, "t_lerp", 3, 3, 3);
  object_->SetOffset(7, 7, 7);
  RunSchedule(*object_, 0.5);
  EXPECT_EQ(object_->offset, D3DXVECTOR3(1, 1, 1));
}

TEST_F(ScheduleTest, TheOpenScheduleTakesCommandsUntilItEnds) {
  ScheduleSetPos(0, 1, "t_lerp", 1, 1, 1);  // none open: dropped
  EXPECT_FALSE(RunSchedule(*object_, 1));
  EXPECT_EQ(GetScheduleTag(), 0);
  ScheduleBegin(5);
  ScheduleBegin(99);  // no such object: the open schedule stays
  EXPECT_EQ(GetScheduleTag(), 5);
  EXPECT_EQ(GetScheduleObject(), object_);
  ScheduleSetVisible(0, false);
  // The queued SetVisible goes away with the replaced schedule, which is why the object is still
  // shown at the end.
  ScheduleBegin(5);  // a new schedule replaces the object's
  ASSERT_NE(OpenSchedule(), nullptr);
  EXPECT_TRUE(OpenSchedule()->commands.empty());
  EXPECT_FALSE(RunSchedule(*object_, 1));  // an empty schedule is dropped
  EXPECT_TRUE(object_->IsShown());
  // Nothing is left to end here, since the empty schedule was dropped by the run before; the call
  // must leave no schedule open and none on the object.
  ScheduleEnd(1);
  EXPECT_EQ(GetScheduleTag(), 0);
  EXPECT_FALSE(RemoveSchedule(*object_));
}

// Restore moves the object to x = 100 at time 1, and the tween starting there must begin from
// that. Half way from 100 to 200 is 150; starting from the first tween's target of 10 would give
// 105.
TEST_F(ScheduleTest, RestoreReadsTheObjectBackAsTheNewBase) {
  class Restoring : public CEventObj {
   public:
    void Restore() override { SetPos(100, 0, 0); }
  };
  auto restoring = std::make_shared<Restoring>();
  restoring->tag = 6;
  AppendObject(restoring);
  ScheduleBegin(6);
  ScheduleSetPos(0, 1, "t_lerp", 10, kNaN, kNaN);
  ScheduleRestore(1);
  ScheduleSetPos(1, 1, "t_lerp", 200, kNaN, kNaN);
  RunSchedule(*restoring, 1.5);
  EXPECT_FLOAT_EQ(restoring->pos.x, 150);
}

// The hop works on the offset and the move on the position, so both play at the same time without
// overwriting each other. The null curve of the move is linear: half of 8 is 4.
TEST_F(ScheduleTest, FixedCurvesOfTheGuildsOwnMoves) {
  ScheduleBegin(5);
  ScheduleHop(0, 2, D3DXVECTOR3(0, 4, 0));
  ScheduleMoveAlong(0, 2, nullptr, D3DXVECTOR3(8, 0, 0));
  ScheduleAngleLinear(0, 2, D3DXVECTOR3(0, 2, 0));
  RunSchedule(*object_, 1);
  EXPECT_FLOAT_EQ(object_->offset.y, 4);  // the hop's top at half time
  EXPECT_FLOAT_EQ(object_->pos.x, 4);
  EXPECT_FLOAT_EQ(object_->GetYaw(), 1);
  RunSchedule(*object_, 1);
  EXPECT_FLOAT_EQ(object_->offset.y, 0);
}

// The lookup minds upper and lower case, so T_POW2 is not found. This is a plain TEST because a
// script manager would be asked for "bounce"; the assertion checks that no earlier test left one
// behind.
TEST(ScheduleCurve, NamesOutsideTheTableWithoutAScriptAreLinear) {
  ScheduleCommand command;
  command.curve = FindCurve("t_pow2");
  EXPECT_DOUBLE_EQ(EvaluateCurve(command, 0.5), 0.25);
  command.curve = FindCurve("T_POW2");
  EXPECT_EQ(command.curve, nullptr);
  command.curveName = "bounce";
  ASSERT_EQ(ScriptManager(), nullptr);
  EXPECT_DOUBLE_EQ(EvaluateCurve(command, 0.25), 0.25);
}

class ScriptCurveTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // The script is written before the manager is created, so its functions are there for the
    // tests. The table "calls" records the argument of each call of "doubled".
    WriteScript("_global",
                "function reload() end\n"
                "calls = {}\n"
                "function doubled(t) calls[#calls + 1] = t; return t * 2 end\n"
                "function wordy(t) return 'x' end\n"
                "function broken(t) error('no') end\n"
                "function failing(t) error('never') end\n");
    ASSERT_TRUE(CreateScriptManager());
    object_ = std::make_shared<CEventObj>();
    object_->tag = 3;
    AppendObject(object_);
  }
  void TearDown() override {
    ClearSchedules();
    ClearObjects();
    DestroyScriptManager();
    ScriptTest::TearDown();
  }
  std::shared_ptr<CEventObj> object_;
};

// The script's result is used as the progress: at time 1 of 4 it doubles 0.25 to 0.5, giving x =
// 5, and at time 2 it reaches 1, so x is at the target half way through the duration.
TEST_F(ScriptCurveTest, AnUnknownCurveCallsTheScriptFunctionEachFrame) {
  ScheduleBegin(3);
  ScheduleSetPos(0, 4, "doubled", 10, kNaN, kNaN);
  RunSchedule(*object_, 1);
  EXPECT_FLOAT_EQ(object_->pos.x, 5);
  RunSchedule(*object_, 1);
  EXPECT_FLOAT_EQ(object_->pos.x, 10);
  LuaHolder& lua = ScriptManager()->lua;
  ScriptVariants results;
  // The call list lives in the Lua state, so a small function is loaded there to report its
  // length.
  const std::string count = "function count() return #calls end";
  ASSERT_TRUE(LoadScriptBuffer(lua, count.data(), count.size(), "count"));
  ASSERT_TRUE(CallScriptFunction(lua, "count", nullptr, &results, 1));
  EXPECT_EQ(results[0].number, 4);  // the progress and the end, in each of two frames
}

TEST_F(ScriptCurveTest, CurveCallsLeaveTheErrorCountAndAMissingFunctionIsLoggedOnce) {
  ScheduleCommand command;
  for (const char* name : {"absent", "broken", "doubled"}) {
    command.curveName = name;
    // Each name is evaluated six times, three for each starting count. The count must come out as
    // it went in, whether the call succeeds, fails or finds no function.
    for (const int32_t errors : {0, 2}) {  // a scenario that runs, and one stopped by an error
      ScriptErrorCount() = errors;
      for (int frame = 0; frame < 3; ++frame) EvaluateCurve(command, 0.5);
      EXPECT_EQ(ScriptErrorCount(), errors) << name;
    }
  }
  size_t lines = 0;
  const std::string line = "calling function<absent> : the function not found.";
  for (size_t at = output_.find(line); at != std::string::npos; at = output_.find(line, at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << output_;
  ScriptErrorCount() = 0;
}

// The input 0.5 tells the two fallbacks apart: linear returns 0.5, while a result that is not a
// number counts as 0.
TEST_F(ScriptCurveTest, AFailedCallIsLinearAndAWordIsZero) {
  ScheduleCommand command;
  command.curveName = "broken";
  EXPECT_DOUBLE_EQ(EvaluateCurve(command, 0.5), 0.5);
  command.curveName = "missing";
  EXPECT_DOUBLE_EQ(EvaluateCurve(command, 0.5), 0.5);
  command.curveName = "wordy";
  EXPECT_DOUBLE_EQ(EvaluateCurve(command, 0.5), 0);
  command.curveName.clear();
  EXPECT_DOUBLE_EQ(EvaluateCurve(command, 0.5), 0.5);
}

// A curve is evaluated every frame: a failing one once wrote 4,800 lines in 600 frames.
TEST_F(ScriptCurveTest, AFailingCurveIsLoggedOnceNotEveryFrame) {
  // No other test calls "failing", so a failure logged earlier under the same name cannot disturb
  // the count.
  ScheduleCommand command;
  command.curveName = "failing";
  for (int frame = 0; frame < 600; ++frame) EXPECT_DOUBLE_EQ(EvaluateCurve(command, 0.5), 0.5);
  size_t lines = 0;
  const std::string line = "calling function<failing>";
  for (size_t at = output_.find(line); at != std::string::npos; at = output_.find(line, at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << output_;
  EXPECT_NE(output_.find("never"), std::string::npos) << "the first failure says why";
}

// A failing curve's later calls keep only their own lines out of the log: a line that another
// thread (the update download, the room browser) writes while the curve runs still goes out.
TEST_F(ScriptCurveTest, AFailingCurveSilencesOnlyItsOwnThread) {
  namespace fs = std::filesystem;
  const fs::path running = fs::path(std::getenv("HOME")) / "curve_running";
  const fs::path done = fs::path(std::getenv("HOME")) / "curve_done";
  fs::remove(running);
  // The curve says it runs, then waits (ten seconds at most) for the other thread's line.
  const std::string wait =
      "RUNNING, DONE = [[" + running.string() + "]], [[" + done.string() +
      "]]\n"
      "function waits(t)\n"
      "  io.open(RUNNING, 'w'):close()\n"
      "  local deadline, seen = os.clock() + 10, nil\n"
      "  repeat seen = io.open(DONE, 'r') until seen or os.clock() > deadline\n"
      "  if seen then seen:close() end\n"
      "  error('waited')\n"
      "end\n";
  ASSERT_TRUE(LoadScriptBuffer(ScriptManager()->lua, wait.data(), wait.size(), "waits"));
  ScheduleCommand command;
  command.curveName = "waits";
  // With this file already there, the first call does not wait. It uses up the one logged failure,
  // so the second call is the silenced one.
  std::ofstream(done).close();
  EXPECT_DOUBLE_EQ(EvaluateCurve(command, 0.5), 0.5);  // its first failure, logged
  // Both files must go before the thread starts: a leftover "done" would let the curve finish
  // without waiting, and a leftover "running" would let the thread write its line before the curve
  // runs.
  fs::remove(done);
  fs::remove(running);
  std::thread download([&] {
    // The thread gives up after ten seconds as well, so the join below returns even if the curve
    // never starts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(running) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The line is logged before "done" is created, and the curve waits for that file, so the line
    // falls inside the silenced call.
    LogPrintf("a line of the download");
    std::ofstream(done).close();
  });
  EXPECT_DOUBLE_EQ(EvaluateCurve(command, 0.5), 0.5);  // failing again, silenced
  // The log is searched only after the thread has ended.
  download.join();
  fs::remove(done);
  fs::remove(running);
  EXPECT_NE(output_.find("a line of the download"), std::string::npos) << output_;
  // The first and last match being the same place means there is no second one.
  EXPECT_EQ(output_.find("waited"), output_.rfind("waited")) << "the curve's failure once";
}

}  // namespace

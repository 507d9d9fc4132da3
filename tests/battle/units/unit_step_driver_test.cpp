// A unit's frame cut into logic steps: vertical sync at 60 Hz, fixed steps at 100 Hz with the zero
// step a frame still gets, a long frame, the settling after a walk and a unit that leaves its list.
#include "battle/units/unit_step_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/step_timer.h"

namespace {

using orvane::battle::run_unit_steps;
using orvane::battle::step_timer_t;

constexpr double kLogicStep = 1.0 / 60.0;

// What a tick does besides being counted: asks for a zero step, walks, or ends the unit.
struct tick_rule_t {
  bool owe_zero_step = false;
  bool walk = false;
  bool leave = false;
};

struct recorder_t {
  std::vector<double> steps;
  int settles = 0;
  std::function<tick_rule_t(int)> rule = [](int) { return tick_rule_t{}; };

  // One frame; the steps of its ticks.
  std::vector<double> frame(step_timer_t& timer, double dt, bool fixed) {
    steps.clear();
    run_unit_steps(
        timer, dt, fixed,
        [this](bool& owe, bool& walked, double h) {
          const tick_rule_t r = rule(static_cast<int>(steps.size()));
          steps.push_back(h);
          owe = owe || r.owe_zero_step;
          walked = walked || r.walk;
          return r.leave;
        },
        [this] { ++settles; });
    return steps;
  }
};

void ExpectSteps(const std::vector<double>& got, const std::vector<double>& expected,
                 const char* what) {
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], expected[i], 1e-9) << what << " " << i;
}

TEST(UnitStepDriver, FramesBecomeTicksByTheSyncMode) {
  struct Case {
    const char* what;
    bool fixed;
    std::vector<double> frames;  // after the first, which runs one whole step
    std::vector<std::vector<double>> ticks;
  };
  const Case cases[] = {
      {"60 Hz with vertical sync: one tick of the frame's step",
       false,
       {kLogicStep, kLogicStep},
       {{kLogicStep}, {kLogicStep}}},
      {"100 Hz fixed: a zero step until 1/60 s gathered, then one step",
       true,
       {0.01, 0.01, 0.01},
       {{0.0}, {kLogicStep}, {0.0}}},
      {"a long frame under sync: whole steps while 1/48 s is left, then the rest",
       false,
       {0.09},
       {{kLogicStep, kLogicStep, kLogicStep, kLogicStep, kLogicStep, 0.09 - 5 * kLogicStep}}},
      {"a long frame in fixed steps: the rest waits",
       true,
       {0.09},
       {{kLogicStep, kLogicStep, kLogicStep, kLogicStep, kLogicStep}}},
  };
  for (const Case& c : cases) {
    step_timer_t timer;
    recorder_t recorder;
    ExpectSteps(recorder.frame(timer, 0.5, c.fixed), {kLogicStep}, "the first frame");
    for (size_t i = 0; i < c.frames.size(); ++i)
      ExpectSteps(recorder.frame(timer, c.frames[i], c.fixed), c.ticks[i], c.what);
    EXPECT_EQ(recorder.settles, 0) << c.what;
  }
}

TEST(UnitStepDriver, AWalkThatAsksForAZeroStepClosesItsRoundAndSettles) {
  step_timer_t timer;
  recorder_t recorder;
  recorder.frame(timer, 0.0, true);
  // The second tick of the frame walks to its end: a zero step follows, the unit settles, and the
  // frame's last step runs in a new round.
  recorder.rule = [](int index) { return tick_rule_t{index == 1, index == 1, false}; };
  ExpectSteps(recorder.frame(timer, 3 * kLogicStep, true),
              {kLogicStep, kLogicStep, 0.0, kLogicStep}, "walk");
  EXPECT_EQ(recorder.settles, 1) << "only the round that walked settles";
}

TEST(UnitStepDriver, AUnitThatLeavesItsListStopsTicking) {
  step_timer_t timer;
  recorder_t recorder;
  recorder.frame(timer, 0.0, true);
  recorder.rule = [](int index) { return tick_rule_t{true, false, index == 0}; };
  ExpectSteps(recorder.frame(timer, 3 * kLogicStep, true), {kLogicStep}, "left");
}

}  // namespace

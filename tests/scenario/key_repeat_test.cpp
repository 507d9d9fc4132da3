#include "scenario/key_repeat.h"

#include <vector>

#include "tests/media/input/input_fixture.h"

namespace {

class KeyRepeatTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    // Binary fractions, so that the sums of steps reach the delays exactly.
    TheDIApplication->repeatDelay = 0.5;
    TheDIApplication->repeatInterval = 0.125;
  }
  // Steps `frames` frames of `step` seconds with `key` held; the times at which it fired.
  std::vector<double> Hold(int32_t key, int frames, double step) {
    std::vector<double> fired;
    for (int frame = 0; frame < frames; ++frame) {
      if (repeat.Step(frame == 0 ? 0.0 : step, key) != 0) fired.push_back(frame * step);
    }
    return fired;
  }
  KeyRepeat repeat;
};

TEST_F(KeyRepeatTest, FiresAtPressThenAfterTheDelayThenEveryInterval) {
  EXPECT_EQ(Hold(13, 65, 1.0 / 64), (std::vector<double>{0.0, 0.5, 0.625, 0.75, 0.875, 1.0}));
}

TEST_F(KeyRepeatTest, AnotherKeyFiresAtOnceAndReleaseRearmsTheDelay) {
  EXPECT_EQ(repeat.Step(0.0, 13), 13);
  EXPECT_EQ(repeat.Step(0.05, 13), 0);
  EXPECT_EQ(repeat.Step(0.05, 27), 27);
  EXPECT_EQ(repeat.Step(0.05, 0), 0);
  EXPECT_EQ(repeat.Step(0.05, 27), 27);
  EXPECT_EQ(repeat.Step(0.25, 27), 0);  // the first delay again, not the interval
  EXPECT_EQ(repeat.Step(0.25, 27), 27);
}

}  // namespace

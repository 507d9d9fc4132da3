// Lightning bolts and beams: segment counts, the drawn window, strips split behind the camera,
// the volt's fade, the beam's 129 points, and the thunder ball's bolts and sparks.
#include <gtest/gtest.h>

#include <cmath>

#include "efEffect/effect_beam.h"
#include "efEffect/effect_thunder.h"
#include "efEffect/thunder_ball.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using Lightning = SkillEffects;

TEST_F(Lightning, SegmentCountsAreKeptWithinOneToThirtyTwo) {
  struct Case {
    int32_t asked, used;
  };
  for (const Case& c : {Case{0, 1}, Case{40, 32}, Case{7, 7}}) {
    CEffectThunder bolt({0, 0, 0}, {0, 4, 0}, {0, 2, 0}, 0.2f, 0.1f, 0);
    bolt.segmentCount = c.asked;
    // Rebuild writes the clamped count back to segmentCount, so the asked value is lost: 40
    // becomes 32 and 0 becomes 1.
    bolt.Rebuild();
    EXPECT_EQ(bolt.segmentCount, c.used);
    EXPECT_EQ(bolt.builtCount, c.used);
    // The points run from the constructor's second position to its first, and n segments use n + 1
    // points. Both ends must stay exact, whatever happens to the points between.
    EXPECT_EQ(bolt.points[0], D3DXVECTOR3(0, 4, 0));
    EXPECT_EQ(bolt.points[c.used], D3DXVECTOR3(0, 0, 0));
  }
}

TEST_F(Lightning, EmptyWindowAndUnbuiltBoltDrawNothing) {
  CEffectThunder bolt({0, 0, 0}, {0, 4, 0}, {0, 2, 0}, 0.2f, 0.1f, 0);
  EXPECT_FALSE(bolt.Draw());  // no count built
  bolt.segmentCount = 8;
  bolt.Rebuild();
  // A window whose first and last are equal has no segment to draw, even though the bolt is now
  // built.
  bolt.first = bolt.last = 3;
  bolt.Draw();
  EXPECT_EQ(device_->singleDraws, 0);
  bolt.first = 0;
  bolt.last = 8;
  bolt.Draw();
  EXPECT_EQ(device_->singleDraws, 1);
}

TEST_F(Lightning, PointBehindTheCameraSplitsTheBoltIntoTwoStrips) {
  // The camera at z = -10 looking along +z; the bolt's middle point lies behind it.
  CEffectThunder bolt({2, 0, 0}, {-2, 0, 0}, {0, 0, -14}, 0.2f, 0, 0);
  bolt.segmentCount = 8;
  bolt.Rebuild();
  bolt.last = 8;
  bolt.Draw();
  EXPECT_EQ(device_->singleDraws, 2);
}

TEST_F(Lightning, VoltFadesFreezesForItsLastFifthAndDies) {
  CLightningVolt* volt = CreateLightningVolt({0, 0, 0}, 4, 0.25f, 1.0);
  ASSERT_NE(volt, nullptr);
  EXPECT_EQ(volt->segmentCount, 3);  // length 4 / width 0.25 / 5, truncated
  EXPECT_EQ(volt->last, 3);
  // The clock is set by hand because Update reads it without advancing it: half of the one-second
  // life gives an alpha of 255 * 0.5, truncated to 127.
  volt->localTime = 0.5;
  EXPECT_TRUE(volt->Update(0.1));
  EXPECT_EQ(volt->bodyColour >> 24, 127u);
  volt->localTime = 0.9;
  EXPECT_TRUE(volt->Update(0.1));
  // At 0.9 the volt is in the last fifth of its life, where a period of 0 stops it from changing
  // shape.
  EXPECT_EQ(volt->period, 0);
  volt->localTime = 1.01;
  EXPECT_FALSE(volt->Update(0.1));
  EXPECT_EQ(CreateLightningVolt({0, 0, 0}, NAN, 0.2f, 1.0), nullptr);
  EXPECT_EQ(CreateLightningVolt({0, 0, 0}, 4, INFINITY, 1.0), nullptr);
}

TEST_F(Lightning, RunLightsAStretchThatTravelsFromStartToEnd) {
  CLightningRun run({0, 0, 0}, {0, 4, 0}, {0, 2, 0}, 0.2f, 0.1f, 0);
  run.segmentCount = 10;
  run.Rebuild();
  run.lifetime = 1;
  run.runLength = 0.5f;
  run.localTime = 0.5;  // b = 0.75
  EXPECT_TRUE(run.Update(0));
  // The lit stretch reaches from 0.25 to 0.75 of the bolt. Over ten segments that is 2.5 to 7.5,
  // truncated to 2 and 7.
  EXPECT_EQ(run.first, 2);
  EXPECT_EQ(run.last, 7);
  run.localTime = 1.1;
  EXPECT_FALSE(run.Update(0));
}

TEST_F(Lightning, BeamKeepsTheNewest129PointsAndFinishesWhenAllHaveFaded) {
  CEffectBeam beam(0xFFFFFFFF, 0.5f, 1, 0.2);
  for (int i = 0; i < 130; ++i) beam.AddPoint({float(i), 0, 0});
  EXPECT_EQ(beam.lastIndex, 128);
  EXPECT_EQ(beam.points[0].x, 1);  // the first point was dropped
  EXPECT_EQ(beam.points[128].x, 129);
  EXPECT_NEAR(beam.v[128] - beam.v[127], 1.0f, 1e-5);  // one unit at two widths a repeat
  beam.Draw();
  EXPECT_EQ(device_->singleDraws, 1) << "all 129 points in one strip";
  // The two updates add up to the beam's 0.2 s, so the second one finds every point faded.
  EXPECT_TRUE(beam.Update(0.1));
  EXPECT_FALSE(beam.Update(0.1));
  EXPECT_EQ(beam.finished, 1);
}

TEST_F(Lightning, ThunderBallOfOneSecondShoots35BoltsAnd70Sparks) {
  auto* ball = new CThunderBall({0, 0, 0}, 18, 1, false, 1.0);
  EXPECT_EQ(ball->layer, kNeverDrawnLayer);
  int32_t steps = 0;
  bool alive = true;
  while (alive && steps < 1000) {
    ++steps;
    // The ball is stepped by hand, clock first and then Update, so the test still owns it and
    // deletes it below. The volts and sparks it made outlive it.
    ball->localTime += 0.01;
    alive = ball->Update(0.01);
  }
  EXPECT_EQ(ball->boltsShot, 35);
  delete ball;
  // Layer 3 holds the volts and the billboard manager of the sparks.
  EXPECT_EQ(g_effectLayerCount[3], 35 + 1);
  EXPECT_EQ(HeldCount(3), 70u);
}

TEST_F(Lightning, ThunderBallWithNoDurationEndsAtOnceInsteadOfNever) {
  // NaN fails every ordered comparison, so an end test that waits for the clock to reach the
  // duration would never be met.
  for (const double duration : {0.0, -1.0, double(NAN)}) {
    auto* ball = new CThunderBall({0, 0, 0}, 18, 1, true, duration);
    EXPECT_FALSE(ball->Update(0));
    delete ball;
  }
  EXPECT_EQ(HeldCount(3), 0u);
}

}  // namespace

// The screen fade: its alpha over the life, the darkening's colour, the blend of each mode and the
// states it puts back.
#include <gtest/gtest.h>

#include "efEffect/screen_fade.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using ScreenFade = SkillEffects;

TEST_F(ScreenFade, AlphaRisesHoldsAndFallsOverTheLife) {
  efEffect::CScreenFade* fade = CreateScreenFlash(0xFFFFFFFF, 0, 1.0, 0.1, 0.5);
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->layer, 6);
  struct Case {
    double time;
    uint32_t alpha;
  };
  // The alpha rises until 0.1 and falls from 0.5 to the end at 1.0. So 0.05 is halfway up, 0.3
  // lies in the full stretch and 0.75 is halfway down.
  for (const Case& c : {Case{0.05, 127}, Case{0.3, 255}, Case{0.75, 127}}) {
    fade->localTime = c.time;
    EXPECT_NEAR(double(fade->DrawColour() >> 24), c.alpha, 1) << c.time;
  }
  // The end is exclusive: the fade lives just below its duration and is over on reaching it.
  fade->localTime = 0.999;
  EXPECT_TRUE(fade->Update(0));
  fade->localTime = 1.0;
  EXPECT_FALSE(fade->Update(0));
  delete fade;
}

TEST_F(ScreenFade, DarkeningWeighsTheColourByItsAlphaAndNoAlphaShowsNothing) {
  efEffect::CScreenFade darken(0x80808080, efEffect::kFadeDarken, 1.0);
  // Each colour channel is scaled by the alpha, 128 * 128 / 255 = 64 or 0x40, while the alpha byte
  // itself stays 0x80.
  EXPECT_EQ(darken.DrawColour(), 0x80404040u);
  efEffect::CScreenFade clear(0x00FFFFFF, efEffect::kFadeAdditive, 1.0);
  EXPECT_EQ(clear.DrawColour() >> 24, 0u);
}

TEST_F(ScreenFade, EachModeBlendsItsWayAndPutsBackTheStatesItChanged) {
  // Known values are set first so that the states read back after each draw can be compared with
  // them.
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  device_->SetRenderState(D3DRS_ZENABLE, TRUE);
  for (const int32_t mode : {0, efEffect::kFadeAdditive, efEffect::kFadeDarken}) {
    efEffect::CScreenFade fade(0xFF808080, mode, 1.0);
    EXPECT_TRUE(fade.Draw());
    uint32_t source = 0, destination = 0, depth = 0;
    device_->GetRenderState(D3DRS_SRCBLEND, &source);
    device_->GetRenderState(D3DRS_DESTBLEND, &destination);
    device_->GetRenderState(D3DRS_ZENABLE, &depth);
    EXPECT_EQ(source, uint32_t(D3DBLEND_ONE));
    EXPECT_EQ(destination, uint32_t(D3DBLEND_ZERO));
    EXPECT_EQ(depth, uint32_t(TRUE));
  }
}

TEST_F(ScreenFade, UnreadableStateIsNeitherChangedNorRestored) {
  device_->SetRenderState(D3DRS_ZENABLE, TRUE);
  // Reading this state now fails while setting it still works. Had the fade changed the blend, it
  // would have no old value to put back.
  device_->failingState = D3DRS_DESTBLEND;
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  efEffect::CScreenFade fade(0xFF808080, efEffect::kFadeAdditive, 1.0);
  fade.Draw();
  // The failure has to be lifted before the state can be read for the check.
  device_->failingState = static_cast<D3DRENDERSTATETYPE>(0);
  uint32_t destination = 0;
  device_->GetRenderState(D3DRS_DESTBLEND, &destination);
  EXPECT_EQ(destination, uint32_t(D3DBLEND_ZERO));
}

}  // namespace

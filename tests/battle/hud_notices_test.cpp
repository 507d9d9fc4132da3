// The notice strip's queues, clock and fades, and the pause panels with the item box delivery they
// start.
#include <gtest/gtest.h>

#include <memory>

#include "battle/hud/item_box_panel.h"
#include "battle/hud/notice_panel.h"
#include "battle/hud/pause_panels.h"
#include "tests/battle/hud_fixture.h"

namespace hud_test {
namespace {

using orvane::battle::item_box_panel_t;
using orvane::battle::items_pause_panel_t;
using orvane::battle::notice_panel_t;
using orvane::battle::notice_t;
using orvane::battle::pause_panel_t;
using fade = notice_panel_t::fade_t;

// Drives the notice strip and the pause panels by explicit time steps and checks their queues,
// timers and alphas. A posted notice waits in the urgent, normal or held queue until advance()
// takes it; held ones must first be moved on by post_held(). The pause tests check where the plain
// picture lands, how an items panel's lifetime raises and lowers the item box's pending count, and
// when icon alphas are rewritten. The step is a power of two, so sums of it are exact and states
// can be checked on the very step they change.
constexpr double kStep = 1.0 / 16;  // lands exactly on the fade and display ends

notice_t text_notice(const std::string& text) {
  notice_t notice;
  notice.text = text;
  return notice;
}

class NoticePanelTest : public HudWorld {
 protected:
  void SetUp() override {
    HudWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    panel = std::make_unique<notice_panel_t>(Layout());
  }
  void TearDown() override {
    // The panel was made on the base world's device, so it goes before that world is taken down.
    panel.reset();
    HudWorld::TearDown();
  }
  void Steps(int32_t count) {
    for (int32_t i = 0; i < count; ++i) panel->advance(kStep);
  }

  std::unique_ptr<notice_panel_t> panel;  // made on the test's device
};

// The step that takes the notice already counts toward the fade but not toward the 1.5 s
// countdown. So the fade in ends at step 4 (4/16 = 0.25 s), the countdown runs out at step 25 (1 +
// 24), and four more steps are enough to hide the strip.
TEST_F(NoticePanelTest, ATextFadesInStaysAndFadesOut) {
  ASSERT_TRUE(panel->ticker.font) << "the strip needs a font for texts";
  panel->post_text("first");
  Steps(1);
  EXPECT_EQ(panel->ticker.current.text, "first");
  EXPECT_EQ(panel->ticker.state, fade::fading_in);
  Steps(3);  // 0.25 s
  EXPECT_EQ(panel->ticker.state, fade::showing);
  EXPECT_EQ(panel->ticker.text_alpha, 255);
  Steps(20);  // 1.5 s after it was taken
  EXPECT_EQ(panel->ticker.state, fade::showing);
  Steps(1);
  EXPECT_EQ(panel->ticker.state, fade::fading_out);
  Steps(4);
  EXPECT_EQ(panel->ticker.state, fade::hidden);
  EXPECT_EQ(panel->ticker.text_alpha, 0);
  EXPECT_TRUE(panel->ticker.background.source == nullptr) << "the strip is let go";
}

// Posting halves the countdown only when the urgent queue was empty: 1.5 becomes 0.75 for
// "second", and "third" finds "second" still waiting. Otherwise a burst of texts would cut the
// shown one to almost nothing.
TEST_F(NoticePanelTest, AnUrgentTextHalvesTheShownOneOnce) {
  panel->post_text("first");
  Steps(1);
  ASSERT_EQ(panel->countdown, 1.5);
  panel->post_text("second");
  EXPECT_EQ(panel->countdown, 0.75);
  panel->post_text("third");
  EXPECT_EQ(panel->countdown, 0.75) << "the urgent queue already waited";
}

TEST_F(NoticePanelTest, UrgentNoticesGoFirst) {
  panel->post(text_notice("normal 1"), 0, false, false);
  panel->post(text_notice("normal 2"), 0, false, false);
  panel->post_text("urgent");
  Steps(1);
  EXPECT_EQ(panel->ticker.current.text, "urgent");
  // These 24 steps use up the urgent text's 1.5 s. As another notice is waiting, it is taken on
  // that same step, with no fade out in between.
  Steps(24);
  EXPECT_EQ(panel->ticker.current.text, "normal 1");
}

// post_items() fills only the held queue, which advance() does not read; each post_held() moves
// the oldest entry to the back of the normal queue.
TEST_F(NoticePanelTest, HeldNoticesComeOutOnePerLightOldestFirst) {
  panel->post_items({}, "items 1");
  panel->post_items({}, "items 2");
  EXPECT_EQ(panel->held_queue.size(), 2u);
  Steps(2);
  EXPECT_TRUE(panel->ticker.current.text.empty()) << "held until the light arrives";
  panel->post_held();
  ASSERT_EQ(panel->normal_queue.size(), 1u);
  EXPECT_EQ(panel->normal_queue.front().notice.text, "items 1");
  panel->post_held();
  EXPECT_EQ(panel->normal_queue.back().notice.text, "items 2");
  EXPECT_TRUE(panel->held_queue.empty());
  Steps(1);
  EXPECT_EQ(panel->ticker.current.text, "items 1");
  EXPECT_TRUE(panel->ticker.current.fast);
}

TEST_F(NoticePanelTest, TenWaitingRunAnItemNoticeFiveTimesAsFast) {
  panel->post_items({}, "items");
  panel->post_held();
  Steps(1);
  ASSERT_EQ(panel->countdown, 1.5);
  for (int32_t i = 0; i < 10; ++i) panel->post(text_notice("waiting"), 0, false, false);
  // Five times 0.1 s comes off the countdown: 1.5 - 0.5 = 1.0. As 0.1 has no exact binary form,
  // the comparison allows for rounding.
  panel->advance(0.1);
  EXPECT_DOUBLE_EQ(panel->countdown, 1.0);
}

// The fade level is kept when the direction turns, so the strip doesn't jump to dark. One step up
// from 0.125 gives 0.1875, which is 0.75 of the fade and an alpha of 191 (255 * 0.75 = 191.25,
// cut).
TEST_F(NoticePanelTest, ANoticeDuringTheFadeOutContinuesFromItsLevel) {
  panel->post_text("first");
  Steps(25);
  ASSERT_EQ(panel->ticker.state, fade::fading_out);
  Steps(1);  // fade time 0.125 of 0.25
  panel->post_text("second");
  Steps(1);
  EXPECT_EQ(panel->ticker.current.text, "second");
  EXPECT_EQ(panel->ticker.state, fade::fading_in);
  EXPECT_DOUBLE_EQ(panel->ticker.fade_time, 0.1875) << "on from 0.125";
  EXPECT_EQ(panel->ticker.text_alpha, 191);
}

TEST_F(NoticePanelTest, BlankNoticesAreIgnored) {
  panel->post_text("");
  panel->post_items({}, "");
  EXPECT_TRUE(panel->urgent_queue.empty());
  EXPECT_TRUE(panel->held_queue.empty());
}

class PausePanelTest : public HudWorld {};

TEST_F(PausePanelTest, ThePlainPictureIsCentred) {
  struct Case {
    float width, height, scale;
  };
  // The last case has an odd remainder: (1023 - 416) / 2 = 303.5. Rounding to a whole pixel moves
  // it by half a pixel, which doubles to the full tolerance of 1 below.
  for (const Case c : {Case{1024, 576, 1}, Case{1536, 864, 1.5f}, Case{1280, 1024, 1.25f},
                       Case{1023, 575, 1.3f}}) {
    hud_layout_t layout;
    layout.s = c.scale;
    layout.back_width = c.width;
    layout.back_height = c.height;
    const orvane::battle::std_pause_panel_t panel(layout);
    EXPECT_NEAR(panel.position.x * 2 + 320 * c.scale, c.width, 1.0) << c.width;
    EXPECT_NEAR(panel.position.y * 2 + 160 * c.scale, c.height, 1.0) << c.height;
    EXPECT_EQ(panel.position.x, std::nearbyint(panel.position.x));
  }
}

TEST_F(PausePanelTest, OpeningTheItemsPanelTwiceLeavesOneDelivery) {
  item_box_panel_t box(Layout(), host);
  const orvane::battle::item_tally_t none;
  // The array type is spelled out because make_unique cannot deduce it from a bare braced list.
  // The box is declared before the panel and so outlives it, which the panel's destructor relies
  // on to withdraw its delivery.
  std::unique_ptr<pause_panel_t> panel =
      std::make_unique<items_pause_panel_t>(Layout(), box, std::array{&none, &none});
  EXPECT_EQ(box.pending, 1);
  EXPECT_TRUE(box.lit_now());
  // Closed before the next is built: a plain assignment would construct the second panel while the
  // first still had its delivery pending.
  panel.reset();
  panel = std::make_unique<items_pause_panel_t>(Layout(), box, std::array{&none, &none});
  EXPECT_EQ(box.pending, 1);
  box.advance(kStep);
  EXPECT_TRUE(box.lit_now()) << "the second panel's delivery is still pending";
  // The pause faded out: the panel goes and the box turns unlit on its next step.
  panel.reset();
  // The count drops at once with the panel, but the light is only re-evaluated in advance(), hence
  // the extra step before the last check.
  EXPECT_EQ(box.pending, 0);
  EXPECT_TRUE(box.bursts.empty()) << "a closed panel delivers nothing";
  box.advance(kStep);
  EXPECT_FALSE(box.lit_now());
}

TEST_F(PausePanelTest, TheSameAlphaTwiceLeavesTheIconsAlone) {
  item_box_panel_t box(Layout(), host);
  const orvane::battle::item_tally_t none;
  items_pause_panel_t panel(Layout(), box, {&none, &none});
  panel.rows[0].icons.push_back(std::make_unique<orvane::item_icon_t>());
  panel.draw(0.5f);
  EXPECT_EQ(panel.rows[0].icons[0]->alpha, 0.5f);
  // A value draw() would not choose itself: if it survives the next call, the icons were not
  // written again for an unchanged alpha.
  panel.rows[0].icons[0]->alpha = 0.25f;
  panel.draw(0.5f);
  EXPECT_EQ(panel.rows[0].icons[0]->alpha, 0.25f);
  panel.draw(0.75f);
  EXPECT_EQ(panel.rows[0].icons[0]->alpha, 0.75f);
}

}  // namespace
}  // namespace hud_test

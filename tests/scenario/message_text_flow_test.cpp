// A page closed by a running script with seconds of its own: it is marked read, it ends by itself
// that long after its last glyph appears, and a click during the reveal shows the rest and counts
// the seconds anew.
#include <string>

#include "core/canvas.h"
#include "media/fonts/fonts.h"
#include "scenario/message_layout.h"
#include "scenario/message_page_reveal.h"
#include "scenario/read_page_records.h"
#include "scenario_harness.h"

namespace scenario_test {
namespace {

class MessagePageFlow : public ScenarioHarness {
 protected:
  void SetUp() override {
    ScenarioHarness::SetUp();
    if (HasFatalFailure()) return;
    if (!MakeDevice()) GTEST_SKIP() << "no GL context here";
    UiScale = 20;
    CanvasScale = 1.0;
    LetterboxRect = RECT{0, 0, 1024, 576};
    TheMessageWindow.layout = MessageWindowLayout{
        .cursorX = 864, .cursorY = 563, .nameX = 182, .nameY = 452, .textX = 182, .textY = 471};
    WriteGlobal();
    // Four kanji revealed 0.5 s apart, the last at 1.5 s; then 2.5 s of the page's own.
    WriteScript("page_flow",
                "function _page_flow_exist_(label) return true end\n"
                "function _page_flow_jump_(label) end\n"
                "function _page_flow_loop_(label)\n"
                "  if GetVar('shown') == 0 then\n"
                "    SetVar('shown', 1)\n"
                "    _SetTextDrawTime(0.5)\n"
                "    _text([[\x8a\xbf\x8e\x9a\x8a\xbf\x8e\x9a]])\n"
                "    _page(7, 2.5, true)\n"
                "    return nil\n"
                "  end\n"
                "  SetVar('ended', 1)\n"
                "  return nil\n"
                "end\n");
  }

  // Seconds of 0.05 s frames until the script runs past its page; -1 after 10 s.
  double SecondsUntilThePageEnds() {
    for (double seconds = 0.0; seconds < 10.0; seconds += 0.05) {
      if (GetScriptVar("ended") != 0) return seconds;
      Frame(0.05);
    }
    return -1.0;
  }
};

TEST_F(MessagePageFlow, APageEndsItsSecondsAfterItsLastGlyph) {
  ASSERT_TRUE(ExecScript("page_flow", "top"));
  Frame(0.05);
  ASSERT_EQ(GetScriptVar("shown"), 1);
  EXPECT_EQ(TheMessageState.autoDeadlineMs, 4000u);
  EXPECT_EQ(ReadPageState.lastMarkedPage, 7) << "marked in the running module's record";
  EXPECT_NEAR(SecondsUntilThePageEnds(), 4.0, 0.11);
}

TEST_F(MessagePageFlow, AClickDuringTheRevealRestartsTheSeconds) {
  ASSERT_TRUE(ExecScript("page_flow", "top"));
  Frame(0.05);
  for (int i = 0; i < 11; ++i) Frame(0.05);  // 0.6 s: two glyphs shown
  EXPECT_FALSE(IsRevealDone());
  LeftClick();
  EXPECT_TRUE(IsRevealDone());
  EXPECT_EQ(TheMessageState.pageWaitSeconds, 0.0);
  EXPECT_NEAR(SecondsUntilThePageEnds(), 2.5, 0.11);
}

}  // namespace
}  // namespace scenario_test

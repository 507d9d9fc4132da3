// The message script functions as scripts call them: font sizes, columns, the draw point and
// time, the measured length, nil texts, the argument order of `_page`, and every argument required.
#include <gtest/gtest.h>

#include <string>

#include "core/canvas.h"
#include "media/fonts/fonts.h"
#include "scenario/message_state.h"
#include "scenario/message_text.h"
#include "services/scenario.h"
#include "tests/script/script_test_support.h"

namespace {

// Runs short Lua calls against the message bindings and compares either their return values or the
// fields they leave in the shared TheMessageState. Every test begins with a default state and a
// UiScale of 20, from which the expected base sizes follow. The service table is copied before the
// message services are installed, so TearDown can put the earlier entries back for whatever test
// comes next.
class MessageScriptFunctions : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    saved_ = ScenarioServices();
    InstallMessageTextServices();
    UiScale = 20;
    TheMessageState = MessageState{};
  }
  void TearDown() override {
    D3D_ReleaseAllFonts();  // the default message font made by a page
    TheMessageState = MessageState{};
    ScenarioServices() = saved_;
    ScriptTest::TearDown();
  }
  scenario_services saved_{};
  LuaFixtureState s_;
};

TEST_F(MessageScriptFunctions, FontSizesFollowTheBaseAndTheFont) {
  EXPECT_EQ(s_.Number("_GetTextFontSizeBase()"), 22);
  EXPECT_EQ(s_.Number("_GetTextHeightBase()"), 30);
  EXPECT_EQ(s_.Number("_GetTextHeight()"), 30) << "no font set: the base height";
  // A scale of 1.5 on the base of 22 gives 33. The line height does not scale with it: 41 is 33
  // plus the same 8 that separates 30 from 22.
  ASSERT_TRUE(s_.Run("_font(1.5, false, false, false, false, nil, 255, 255, 255)"));
  EXPECT_EQ(s_.Number("_GetTextFontSize()"), 33);
  EXPECT_EQ(s_.Number("_GetTextHeight()"), 41);
}

TEST_F(MessageScriptFunctions, ColumnsAndDrawPoint) {
  struct Case {
    const char* columns;
    double answer;
  };
  // Zero and negative counts fall back to the default of 30, while a fraction is cut off, so 12.7
  // becomes 12.
  for (const Case& c : {Case{"0", 30}, Case{"-3", 30}, Case{"12.7", 12}}) {
    ASSERT_TRUE(s_.Run(std::string("_SetTextColumn(") + c.columns + ")"));
    EXPECT_EQ(s_.Number("_GetTextColumn()"), c.answer) << c.columns;
  }
  // Each coordinate is judged by itself: -20000 is too low and becomes the unset mark, yet the 5
  // beside it is kept.
  ASSERT_TRUE(s_.Run("_SetTextDrawPoint(-20000, 5)"));
  EXPECT_EQ(TheMessageState.textDrawPoint, (std::array<int32_t, 2>{kTextDrawPointUnset, 5}));
  ASSERT_TRUE(s_.Run("_SetTextDrawTime(-1)"));
  EXPECT_DOUBLE_EQ(TheMessageState.charDelayOverride, -1.0);
}

TEST_F(MessageScriptFunctions, SettersTakeEveryArgument) {
  for (const char* call : {"_SetTextDrawTime()", "_SetTextDrawPoint(3)", "_SetTextColumn()"}) {
    output_.clear();
    EXPECT_FALSE(s_.Run(call)) << call;
    EXPECT_NE(output_.find("error in function '"), std::string::npos) << call;
  }
  // Both values are still the defaults, so the refused calls failed before writing them.
  EXPECT_DOUBLE_EQ(TheMessageState.charDelayOverride, -1.0);
  EXPECT_EQ(TheMessageState.textColumns, 30);
}

TEST_F(MessageScriptFunctions, NilTextsAreEmptyAndLengthsLeaveMarkupOut) {
  EXPECT_TRUE(s_.Eval("_text(nil)")[0].boolean);
  // A nil text still takes a place in the queue, as an empty string.
  ASSERT_EQ(TheMessageState.textQueue.size(), 1u);
  EXPECT_EQ(TheMessageState.textQueue[0], "");
  ASSERT_TRUE(s_.Run("_name(nil) _frame(nil, nil)"));
  // "{漢字/かんじ}あい" in Shift-JIS.
  EXPECT_EQ(s_.Number("_GetMsgLength('{\\138\\191\\142\\154/\\130\\169\\130\\241\\130\\182}"
                      "\\130\\160\\130\\162')"),
            8);
  EXPECT_EQ(s_.Number("_GetMsgLength(nil)"), 0);
}

TEST_F(MessageScriptFunctions, PageTakesPageSecondsAndMark) {
  ASSERT_TRUE(s_.Run("_text('a') _page(4, 2.5, false)"));
  // The counter counts closed pages; it is not the page number 4 passed in.
  EXPECT_EQ(TheMessageState.pageCounter, 1);
  EXPECT_DOUBLE_EQ(TheMessageState.pageWaitSeconds, 2.5);
  EXPECT_TRUE(TheMessageState.pageWaiting);
  EXPECT_TRUE(TheMessageState.textQueue.empty());
}

}  // namespace

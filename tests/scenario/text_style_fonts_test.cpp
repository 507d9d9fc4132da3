// Text style fonts: which styles are the default font's, fonts made and shared for the others, the
// cache the backlog fills, and the dialogs' hold on the scenario.
#include "scenario/text_style_fonts.h"

#include <gtest/gtest.h>

#include <cstring>

#include "media/device/d3d_application.h"
#include "media/fonts/d3d_font.h"
#include "media/fonts/fonts.h"
#include "scenario/message_state.h"
#include "scenario/scenario_hold.h"
#include "scenario/scenario_state.h"
#include "tests/media/test_device.h"

namespace {

constexpr int32_t kDefaultHeight = 22;

TEST(TextStyleFonts, AStyleIsTheFontWhenHeightWeightStyleBytesAndFaceAgree) {
  auto* defaultFont = new D3DFont;
  defaultFont->key = MessageFontTemplate(kDefaultHeight);
  // SameTextStyle reads the default font from the shared state to give a height of 0 its meaning,
  // here 22, so the font has to be in place before the cases run.
  TheMessageState.defaultFont = defaultFont;
  const LOGFONTA key = MessageFontTemplate(kDefaultHeight);

  struct Case {
    const char* what;
    void (*change)(LOGFONTA&);
    bool same;
  };
  const Case cases[] = {
      {"unchanged", [](LOGFONTA&) {}, true},
      {"height 0 is the default's", [](LOGFONTA& s) { s.lfHeight = 0; }, true},
      {"width", [](LOGFONTA& s) { s.lfWidth = 11; }, true},
      {"character set and quality", [](LOGFONTA& s) { s.lfCharSet = 0, s.lfQuality = 3; }, true},
      {"bytes after the face's end", [](LOGFONTA& s) { s.lfFaceName[LF_FACESIZE - 1] = 'x'; },
       true},
      {"height", [](LOGFONTA& s) { s.lfHeight = 30; }, false},
      {"weight", [](LOGFONTA& s) { s.lfWeight = FW_BOLD; }, false},
      {"italic", [](LOGFONTA& s) { s.lfItalic = 1; }, false},
      {"underline", [](LOGFONTA& s) { s.lfUnderline = 1; }, false},
      {"strike-out", [](LOGFONTA& s) { s.lfStrikeOut = 1; }, false},
      {"face", [](LOGFONTA& s) { std::strcpy(s.lfFaceName, "Arial"); }, false},
  };
  for (const Case& c : cases) {
    // Each case alters a fresh copy, so one changed field cannot hide or cause the result of the
    // next.
    LOGFONTA style = MessageFontTemplate(kDefaultHeight);
    c.change(style);
    EXPECT_EQ(SameTextStyle(style, key), c.same) << c.what;
  }

  // The shared pointer is cleared before the font is released, so it never points at a freed font.
  // It also sets up the last case: 0 is now compared as it stands with 22.
  TheMessageState.defaultFont = nullptr;
  LOGFONTA style = MessageFontTemplate(0);
  EXPECT_FALSE(SameTextStyle(style, key)) << "no default font: 0 is a height of its own";
  defaultFont->Release();
}

class StyleFontsOnDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    const HRESULT hr = media_test::CreateTestDevice(64, 48);
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(hr, D3D_OK);
  }
  // This runs after a skipped SetUp too, hence the null test. The cache and the default font give
  // up their counts before the font list is emptied, and the application goes last.
  void TearDown() override {
    ReleaseCachedFonts();
    if (TheMessageState.defaultFont != nullptr) TheMessageState.defaultFont->Release();
    TheMessageState.defaultFont = nullptr;
    D3D_ReleaseAllFonts();
    D3D_DestroyApplication();
  }

  // An ASSERT needs a function returning void, and on failure it leaves only this helper, not the
  // test that called it.
  static void MakeDefaultFont() {
    ASSERT_EQ(
        D3D_CreateFont(&TheMessageState.defaultFont, MessageFontTemplate(kDefaultHeight), 256, 0),
        S_OK);
  }
};

TEST_F(StyleFontsOnDevice, OnlyStylesOtherThanTheDefaultFontsGetAFont) {
  LOGFONTA bold = MessageFontTemplate(0);
  bold.lfWeight = FW_BOLD;
  bold.lfWidth = 9;
  EXPECT_EQ(GetStyleFont(bold), nullptr) << "no default font yet";

  MakeDefaultFont();
  // Null is also the answer for a style that matches the default font, so a caller has to read it
  // as "use the default". A font that does come back carries a count for the caller, released
  // below.
  EXPECT_EQ(GetStyleFont(MessageFontTemplate(0)), nullptr);

  // Asked for at width 0: the font list sets the width from the height.
  D3DFont* font = GetStyleFont(bold);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->key.lfWidth, kDefaultHeight / 2);
  EXPECT_EQ(font->key.lfHeight, kDefaultHeight);
  EXPECT_EQ(font->key.lfWeight, FW_BOLD);
  font->Release();
}

TEST_F(StyleFontsOnDevice, TheCacheFindsItsFontsThenTheDefaultFont) {
  MakeDefaultFont();
  LOGFONTA italic = MessageFontTemplate(30);
  italic.lfItalic = 1;
  EXPECT_EQ(FindCachedFont(italic), nullptr);
  EXPECT_EQ(FindCachedFont(MessageFontTemplate(0)), TheMessageState.defaultFont);

  D3DFont* font = GetStyleFont(italic);
  ASSERT_NE(font, nullptr);
  // The cache takes over the count from GetStyleFont, so the test does not release the font
  // itself. ReleaseCachedFonts then drops that count, and the font leaves the list.
  CacheStyleFont(font);
  italic.lfWidth = 15;
  EXPECT_EQ(FindCachedFont(italic), font);

  const size_t fonts = D3D_FontCount();
  ReleaseCachedFonts();
  EXPECT_EQ(D3D_FontCount(), fonts - 1) << "the cache held the last count";
  EXPECT_EQ(FindCachedFont(italic), nullptr);
}

// The held flag makes taking and releasing repeatable: two takes of the first hold and one of the
// second give 2, and two releases of the first bring it to 1, not 0. A second release that counted
// would cancel the other hold's wait.
TEST(ScenarioHold, EachHoldCountsOnceInThePendingWaits) {
  TheScenarioState.pendingWaits = 0;
  ScenarioHold first, second;
  TakeScenarioHold(first);
  TakeScenarioHold(first);
  TakeScenarioHold(second);
  EXPECT_EQ(TheScenarioState.pendingWaits, 2);
  ReleaseScenarioHold(first);
  ReleaseScenarioHold(first);
  EXPECT_EQ(TheScenarioState.pendingWaits, 1);
  EXPECT_FALSE(first.held);
  ReleaseScenarioHold(second);
  EXPECT_EQ(TheScenarioState.pendingWaits, 0);
}

}  // namespace

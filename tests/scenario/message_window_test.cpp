// The message window on the headless device with the sample game's window and cursor sprites
// (copied beside the test program): the default layout and the anchor points, the button table
// under the switches, clicks on the bar, the auto-hide slide, the walk along the bar, the hover
// sound and the mode indicator.
#include <string>
#include <vector>

#include "core/pointer_state.h"
#include "core/settings.h"
#include "media/device/d3d_texture.h"
#include "media/planes/d3d_plane.h"
#include "scenario/message_layout.h"
#include "scenario/message_page_style.h"
#include "scenario/message_window.h"
#include "scenario/message_window_parts.h"
#include "scenario/sprite_player.h"
#include "tests/platform/d3d9/headless_device.h"
#include "tests/scenario/scenario_harness.h"

namespace scenario_test {
namespace {

// The sample's bar: eight 54 x 20 buttons 58 pixels apart, the first at x 552, y 422.
POINT ButtonCentre(int index) { return POINT{552 + 58 * index + 27, 432}; }

// A function-local list that the playSound lambda can reach without a capture. It outlives each
// test, so SetUp has to clear it.
std::vector<std::string>& Sounds() {
  static std::vector<std::string> sounds;
  return sounds;
}

// Puts recorders in place of the window's sound and pointer outputs, so that tests can read what
// the bar did. Input goes in at two levels: BarInput runs the button handling by itself, while
// LeftClick and Frame from the harness run whole frames, where the page can react to the same
// click.
class MessageWindowTest : public ScenarioHarness {
 protected:
  void SetUp() override {
    ScenarioHarness::SetUp();
    if (HasFatalFailure()) return;
    if (!MakeDevice()) GTEST_SKIP() << "no GL context";
    savedOutput_ = MessageWindowOutput;
    MessageWindowOutput.playSound = [](const char* name) { Sounds().emplace_back(name); };
    // A pointer placed by the window lands in the fed position, so the next poll sees it there.
    MessageWindowOutput.placePointer = [](POINT p) { Pointer() = p; };
    Sounds().clear();
    savedSettings_ = Settings;
    Settings.MsgSkipUnseen = 1;
    Settings.CursorAutoMove = 1;
    PointerMode = kPointerMovedAtOnce;
    // A negative target means that no glide is under way; tests check for -1 to tell a jump from a
    // glide.
    CursorTarget = POINT{-1, -1};
    // Null names select the default window sprite, unlike "*", which means no window at all.
    SetMessageFrame(nullptr, nullptr);
    script_ = new CScriptProcess();
  }
  void TearDown() override {
    // Sprites, cursor and render target are released first, before the harness takes down what
    // they were made with.
    ReleaseMessageWindow();
    DestroyClickWaitCursor();
    ReleaseMessageTarget();
    SetMessageFrame(nullptr, nullptr);
    MessageWindowOutput = savedOutput_;
    Settings = savedSettings_;
    PointerMode = kPointerIdle;
    ScenarioHarness::TearDown();
  }

  // A revealed page that waits, with the window laid out.
  void ShowWaitingPage() {
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(EnsureMessageTarget());
    D3D_SetRenderTarget(nullptr);
    MessageState& m = TheMessageState;
    m.textShown = true;
    m.lineCount = 1;
    m.windowFade = 0.0f;
    m.pageWaiting = true;
    // Comes last, because the button table is worked out from the page state set just above.
    RefreshButtons();
  }
  // Needs a laid-out window, since the button's sprite is dereferenced without a check.
  const std::string& ButtonAnimation(int index) {
    return TheMessageWindow.buttonSprites[static_cast<size_t>(index)]->animationName;
  }
  // One poll of the fed input, then the bar's input alone.
  bool BarInput(bool* inClient = nullptr) {
    // Time moves on by one frame before the poll, so a button or key fed since the last call is
    // seen as newly pressed or released.
    now_ += kFrame;
    PollAt(now_);
    bool consumed = false;
    bool client = true;
    // The call reports through its last two arguments: whether it used up the input, and whether
    // the page may still treat the pointer as its own. Both start with the values for input that
    // the bar ignores.
    UpdateButtonInput(Pointer(), kFrame, consumed, client);
    if (inClient != nullptr) *inClient = client;
    return consumed;
  }

  CScriptProcess* script_ = nullptr;
  MessageWindowOutputs savedOutput_{};
  MainSettings savedSettings_{};
};

TEST_F(MessageWindowTest, DefaultLayoutWithoutAWindowAndAnchorPointsFromTheSprite) {
  SetMessageFrame("*", "");
  EXPECT_FALSE(LayoutMessageWindow()) << "\"*\": no window";
  // A reference to the live layout, so the checks after the second LayoutMessageWindow read the
  // new values through the same name.
  const MessageWindowLayout& layout = TheMessageWindow.layout;
  EXPECT_EQ(layout.textX, 182);
  EXPECT_EQ(layout.nameX, 182);
  EXPECT_EQ(layout.cursorX, 864);
  EXPECT_EQ(layout.cursorY, 563);
  EXPECT_EQ(layout.textY, 471);
  EXPECT_EQ(layout.nameY, 452);
  // The point would be the middle of SKIP if there were a bar; without a window there is nothing
  // to hit.
  EXPECT_EQ(HitTestButtons(ButtonCentre(0), true, true), kNoWindowButton);

  SetMessageFrame(nullptr, nullptr);
  ASSERT_TRUE(LayoutMessageWindow());
  // The sample's "FRAME": cursor (984, -28), name (40, -142), text (56, -116), back (0, -160).
  EXPECT_EQ(layout.cursorX, 984);
  // The sprite's vertical offsets count from the bottom edge at 576: 576 - 28 = 548 for the
  // cursor, 576 - 116 = 460 for the text and 576 - 160 = 416 for the back.
  EXPECT_EQ(layout.cursorY, 548);
  EXPECT_EQ(layout.nameX, 40);
  // The name is raised by 11 more pixels, to 423.
  EXPECT_EQ(layout.nameY, 576 - 142 - 11);
  EXPECT_EQ(layout.textX, 56);
  EXPECT_EQ(layout.textY, 460);
  EXPECT_EQ(layout.backX, 0);
  EXPECT_EQ(layout.backY, 416);
  EXPECT_EQ(TheMessageWindow.windowSprite->animationName, "FRAME");
  // One reference for the window and one for each of the eight buttons.
  EXPECT_EQ(TheMessageWindow.windowSprite->resource->references, 9) << "shared by the buttons";
}

TEST_F(MessageWindowTest, ButtonTableUnderTheSwitches) {
  // Both queries answer yes, so a greyed menu, save or load button in the table can only come from
  // the row's own setting.
  SaveMenusServices().can_open_system_menu = [] { return true; };
  SaveMenusServices().IsQuickSlotUsed = [] { return true; };
  ShowWaitingPage();
  struct Case {
    const char* what;
    // A plain function pointer: the lambdas capture nothing and work on the global switches.
    void (*set)();
    const char* enabled;  // SKIP AUTO LOG MENU SAVE QSAVE LOAD QLOAD
  };
  // One digit for each button in the order given above. LOG is 0 in every row because the backlog
  // is empty. A busy game mode greys the whole bar, except that SKIP stays usable while skipping
  // is latched, so that it can be switched off again.
  const Case cases[] = {
      {"free", [] {}, "11011111"},
      {"input locked", [] { TheEngineSwitches[kInputLocked] = 1; }, "00011111"},
      {"skip forbidden", [] { TheEngineSwitches[kSkipForbidden] = 1; }, "01011111"},
      {"saving off", [] { TheEngineSwitches[kSaveAllowed] = 0; }, "11010011"},
      {"loading off", [] { TheEngineSwitches[kLoadAllowed] = 0; }, "11011100"},
      {"a game mode busy", [] { BusyCount() = 1; }, "00000000"},
      {"busy but skipping",
       [] {
         BusyCount() = 1;
         TheMessageWindow.skipLatched = true;
       },
       "10000000"},
  };
  for (const Case& c : cases) {
    // Back to the free state first, so each row shows the effect of its own setting and not of the
    // one before.
    TheEngineSwitches = EngineSwitches{};
    BusyCount() = 0;
    TheMessageWindow.skipLatched = false;
    c.set();
    RefreshButtons();
    std::string enabled;
    for (const WindowButton& b : TheMessageWindow.buttons) enabled += b.enabled ? '1' : '0';
    EXPECT_EQ(enabled, c.enabled) << c.what;
  }
  // These three checks run in the state left by the last row, busy but skipping, where SKIP alone
  // is enabled.
  EXPECT_EQ(ButtonAnimation(7), "QLOAD_DISABLE");
  EXPECT_EQ(CanSkipCommand(), true);
  EXPECT_EQ(CanBacklogCommand(), false) << "the backlog holds nothing";
}

TEST_F(MessageWindowTest, AClickOnSkipTogglesSkipWithoutAdvancingAndAReleaseOutsideCancels) {
  ShowWaitingPage();
  Pointer() = ButtonCentre(kSkipButton);
  MouseButton(SDL_BUTTON_LEFT, true);
  bool inClient = true;
  BarInput(&inClient);
  EXPECT_FALSE(inClient) << "the press belongs to the button, not to the page";
  // The press only holds the button down; the action waits for the release.
  EXPECT_EQ(TheMessageWindow.buttons[0].state, kButtonDown);
  MouseButton(SDL_BUTTON_LEFT, false);
  EXPECT_TRUE(BarInput()) << "the release is consumed";
  EXPECT_TRUE(TheMessageWindow.skipLatched);
  EXPECT_TRUE(TheMessageState.pageWaiting);
  // Two polls over the same button give one hover sound, because it plays on entering the button
  // and not on each poll.
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"se004", "se001"})) << "hover, then the action";

  // Pressed on AUTO, released beside the bar: nothing happens.
  Pointer() = ButtonCentre(kAutoButton);
  MouseButton(SDL_BUTTON_LEFT, true);
  BarInput();
  Pointer() = POINT{300, 300};
  // AUTO still owns the press after the pointer has left it, so the page must not take the held
  // button for a click.
  EXPECT_TRUE(BarInput()) << "held outside: swallowed";
  MouseButton(SDL_BUTTON_LEFT, false);
  BarInput();
  EXPECT_FALSE(TheMessageWindow.autoMode);
  // The release outside gives up the press, and the button's picture goes back to its normal
  // state.
  EXPECT_EQ(TheMessageWindow.pressedButton, kNoWindowButton);
  EXPECT_EQ(ButtonAnimation(kAutoButton), "AUTO_ENABLE");
}

TEST_F(MessageWindowTest, AClickOnAutoInAFrameKeepsThePageShown) {
  ShowWaitingPage();
  Pointer() = ButtonCentre(kAutoButton);
  // The click passes through whole frames here, so the page's own click handling would end the
  // page if the bar did not claim it.
  LeftClick();
  Frame();
  EXPECT_TRUE(TheMessageWindow.autoMode);
  EXPECT_GT(TheMessageState.lineCount, 0) << "the click did not end the page";
  EXPECT_TRUE(TheMessageState.textShown);
  // The page was opened without a deadline; switching auto mode on while it waits must give it
  // one, or it would stay until a click.
  EXPECT_GT(TheMessageState.autoDeadlineMs, 0u) << "auto mode now ends it";
}

// A greyed button is no button to the mouse: a click on it opens nothing and turns the page as a
// click beside the bar does.
TEST_F(MessageWindowTest, AClickOnAGreyedButtonDoesNotActAndTurnsThePage) {
  SaveMenusServices().can_open_system_menu = [] { return true; };
  // The one switch that greys both SAVE and QSAVE; the menu itself may be opened, so nothing else
  // stands in the way.
  TheEngineSwitches[kSaveAllowed] = 0;
  for (const int greyed : {kSaveButton, kQuickSaveButton}) {
    // Called for each button, because the click before has ended the page.
    ShowWaitingPage();
    Pointer() = ButtonCentre(greyed);
    LeftClick();
    Frame();  // the release
    EXPECT_FALSE(TheMessageState.pageWaiting) << "button " << greyed;
    EXPECT_EQ(TheMessageWindow.pressedButton, kNoWindowButton) << "button " << greyed;
  }
  // The list is not cleared between the two buttons, so this covers both clicks, and it shows that
  // a greyed button makes no hover sound either.
  EXPECT_EQ(Sounds(), std::vector<std::string>{}) << "nothing opened, nothing refused";
}

TEST_F(MessageWindowTest, AutoHideSlidesOverAFifthOfASecondAndIgnoresAHalfShownBar) {
  Settings.MsgBtnAutoHide = 1;
  ShowWaitingPage();
  // The resting height, taken while the bar is fully shown; the slide is measured from it.
  const float shownY = TheMessageWindow.buttonSprites[0]->y;
  Pointer() = POINT{500, 100};
  // The full slide takes 0.2 s, so 0.1 s leaves a ratio of 0.5, and the missing half of the 20
  // pixels moves the buttons up by 10.
  UpdateWindowAutoHide(Pointer(), 0.1);
  EXPECT_DOUBLE_EQ(TheMessageWindow.buttonShowRatio, 0.5);
  EXPECT_FLOAT_EQ(TheMessageWindow.buttonSprites[0]->y, shownY - 10.0f) << "half of 20 up";
  EXPECT_EQ(HitTestButtons(ButtonCentre(2), true, true), kNoWindowButton);
  UpdateWindowAutoHide(Pointer(), 0.1);
  EXPECT_DOUBLE_EQ(TheMessageWindow.buttonShowRatio, 0.0);

  Pointer() = ButtonCentre(2);
  // From hidden, 0.17 s of 0.2 s gives a ratio of 0.85, just under the 0.9 from which the bar
  // takes input.
  UpdateWindowAutoHide(Pointer(), 0.17);
  EXPECT_EQ(HitTestButtons(Pointer(), true, true), kNoWindowButton) << "85 % shown";
  Key(SDL_SCANCODE_RETURN, true);
  EXPECT_FALSE(BarInput()) << "decide is dropped below 90 %";
  Key(SDL_SCANCODE_RETURN, false);
  // Another 0.1 s carries the ratio past 0.9, and the same point now hits LOG.
  UpdateWindowAutoHide(Pointer(), 0.1);
  EXPECT_EQ(HitTestButtons(Pointer(), true, true), 2);
}

TEST_F(MessageWindowTest, RightOnTheLastButtonWrapsAtOnceAndOtherwiseGlides) {
  ShowWaitingPage();
  Pointer() = ButtonCentre(kQuickLoadButton);
  Key(SDL_SCANCODE_RIGHT, true);
  // QLOAD is the last button, so the step to the right goes round to SKIP. That pointer jump
  // crosses the whole bar, from x 985 to 579, and is made in one go with no glide target set.
  EXPECT_TRUE(BarInput());
  Key(SDL_SCANCODE_RIGHT, false);
  EXPECT_EQ(Pointer().x, ButtonCentre(kSkipButton).x) << "placed at once";
  EXPECT_EQ(CursorTarget.x, -1);
  EXPECT_EQ(PointerMode, kPointerMovedAtOnce);

  // Without a poll that sees the key up, the second press would look like the first one still
  // held.
  BarInput();  // the key released
  Key(SDL_SCANCODE_RIGHT, true);
  EXPECT_TRUE(BarInput());
  Key(SDL_SCANCODE_RIGHT, false);
  // The target is the neighbour's centre, 552 + 58 + 27 = 637.
  EXPECT_EQ(CursorTarget.x, ButtonCentre(kAutoButton).x) << "a glide to the neighbour";
  EXPECT_EQ(PointerMode, kPointerGliding);
}

TEST_F(MessageWindowTest, DecideActsOnTheButtonAndCancelLeavesTheBarBelowIt) {
  ShowWaitingPage();
  Pointer() = ButtonCentre(kLogButton);
  Key(SDL_SCANCODE_ESCAPE, true);
  EXPECT_TRUE(BarInput());
  Key(SDL_SCANCODE_ESCAPE, false);
  EXPECT_EQ(Sounds().back(), "se002");
  EXPECT_EQ(CursorTarget.x, ButtonCentre(kLogButton).x);
  // The button reaches from 422 to 442, so the pointer is sent to y 466 with x unchanged.
  EXPECT_EQ(CursorTarget.y, 442 + 24) << "24 pixels below the button";

  // Clears the first target, so the last check cannot pass on what the cancel left behind.
  CursorTarget = POINT{-1, -1};
  Pointer() = ButtonCentre(kAutoButton);
  // Lets the bar see the released escape key and the pointer's new place before the decide key
  // goes down.
  BarInput();
  Key(SDL_SCANCODE_RETURN, true);
  EXPECT_TRUE(BarInput());
  Key(SDL_SCANCODE_RETURN, false);
  EXPECT_TRUE(TheMessageWindow.autoMode);
  // Deciding on AUTO also sends the pointer off the bar, to the same height as cancelling.
  EXPECT_EQ(CursorTarget.y, 442 + 24);
}

TEST_F(MessageWindowTest, NoHoverSoundForAutoInAutoModeNorForAnyButtonWhileSkipping) {
  ShowWaitingPage();
  struct Case {
    bool autoMode, skipActive;
    int button;
    bool sound;
  };
  const Case cases[] = {
      {false, false, kAutoButton, true},
      {true, false, kAutoButton, false},
      {true, false, kSkipButton, true},
      {false, true, kMenuButton, false},
  };
  for (const Case& c : cases) {
    TheMessageWindow.autoMode = c.autoMode;
    TheMessageWindow.skipActive = c.skipActive;
    // A hit test on empty ground first, so that the next one counts as entering the button; the
    // list is cleared afterwards, leaving only the sound under test.
    HitTestButtons(POINT{0, 0}, true, true);
    Sounds().clear();
    HitTestButtons(ButtonCentre(c.button), true, true);
    EXPECT_EQ(!Sounds().empty(), c.sound) << c.button << " auto " << c.autoMode;
  }
}

TEST_F(MessageWindowTest, AutoSwitchedOnDuringTheSkipBeginPlaysAutoBeginAtTheNextAdvance) {
  LayoutMessageWindow();
  CreateClickWaitCursor();
  // The pointer is kept for the whole test: a change of mode swaps the animation of this sprite
  // and does not make a new one.
  ISprite* cursor = TheMessageWindow.clickWaitSprite;
  ASSERT_NE(cursor, nullptr) << "the sample's \"kelo\"";
  ShowClickWaitCursor(true);
  // With neither mode on, the cursor falls back to its standing animation.
  EndModeIndicator();
  EXPECT_EQ(cursor->animationName, "STANDARD");
  TheMessageWindow.skipActive = true;
  BeginModeIndicator();
  EXPECT_EQ(cursor->animationName, "SKIP_BEGIN");
  // The skip flag stays set, so this also shows that auto mode wins when both are on. The change
  // waits for the next advance, which is where the running animation checks the modes.
  TheMessageWindow.autoMode = true;
  AdvanceSprite(cursor, 0.01);
  EXPECT_EQ(cursor->animationName, "AUTO_BEGIN");
  // Half a second is long enough for the begin animation to run out.
  AdvanceSprite(cursor, 0.5);
  EXPECT_EQ(cursor->animationName, "AUTO") << "the loop follows the begin";
  TheMessageWindow.autoMode = false;
  TheMessageWindow.skipActive = false;
  AdvanceSprite(cursor, 0.01);
  EXPECT_EQ(cursor->animationName, "AUTO_END");
}

TEST_F(MessageWindowTest, TheFollowingCursorStandsAfterTheLastGlyph) {
  ShowWaitingPage();
  CreateClickWaitCursor();
  ASSERT_NE(TheMessageWindow.clickWaitSprite, nullptr);
  TheMessageWindow.cursorFollowsText = true;
  // A position within the word plane, not on the screen; the plane's own position is added to it.
  TheMessageState.textCursor = {100, 40};
  UpdateClickWaitCursor();
  const D3DPlane* word = MessageTextPlanes()[kMsgWordPlane];
  ASSERT_NE(word, nullptr);
  // The plane's coordinates are cut to whole pixels before the sum. Vertically the cursor also
  // drops by 35 % of the font size: 22 * 0.35 = 7.7, cut to 7.
  EXPECT_FLOAT_EQ(TheMessageWindow.clickWaitSprite->x, 100 + static_cast<int>(word->position[0]));
  EXPECT_FLOAT_EQ(TheMessageWindow.clickWaitSprite->y,
                  40 + static_cast<int>(word->position[1]) + static_cast<int>(22 * 0.35));
  TheMessageWindow.skipActive = true;
  UpdateClickWaitCursor();
  // 984 is the cursor point of the sample's window, so the text position is ignored even though
  // following is still switched on.
  EXPECT_FLOAT_EQ(TheMessageWindow.clickWaitSprite->x, 984) << "skipping: the window's place";
}

TEST_F(MessageWindowTest, TheBuiltInMarkReplacesTheSpriteAndIsDrawnBelowTheCursorPoint) {
  // Without a window the layout uses the default cursor point, (864, 563), around which the checks
  // below are built.
  SetMessageFrame("*", "");
  LayoutMessageWindow();
  CreateClickWaitCursor();
  ASSERT_NE(TheMessageWindow.clickWaitSprite, nullptr);
  // Set after the sprite has been made, so that the update has one to discard.
  TheMessageWindow.cursorBuiltInMark = true;
  ShowClickWaitCursor(true);
  IDirect3DDevice9* device = D3DDevice();
  D3D_SetRenderTarget(nullptr);
  // A black back buffer, so that a lit pixel can only come from the mark.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  UpdateClickWaitCursor();
  EXPECT_EQ(TheMessageWindow.clickWaitSprite, nullptr);
  // The mark's cell lies left of and above (864, 563), one cell (22) across.
  const std::vector<D3DCOLOR> pixels = headless_device::ReadBackBuffer(device);
  int lit = 0, litOutside = 0;
  for (int y = 0; y < 576; ++y) {
    for (int x = 0; x < 1024; ++x) {
      // The mask leaves the alpha out; only colour counts as lit.
      if ((pixels[static_cast<size_t>(y * 1024 + x)] & 0xFFFFFF) == 0) continue;
      // The cell is 22 wide, centred on x 864, and reaches 22 up from y 563. With the margins the
      // box covers x 851 to 876 and y 539 to 568.
      const bool inCell = x >= 864 - 11 - 2 && x < 864 + 11 + 2 && y >= 563 - 22 - 2 && y < 563 + 6;
      ++(inCell ? lit : litOutside);
    }
  }
  // Guards against an empty picture, which would satisfy the check for stray pixels by itself.
  EXPECT_GT(lit, 20);
  EXPECT_EQ(litOutside, 0);
}

}  // namespace
}  // namespace scenario_test

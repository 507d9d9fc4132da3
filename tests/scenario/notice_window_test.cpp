// The notice of `_Message`: its lines and marks, its backlog entry, the click that opened it, the
// wheel and arrows that close it or open the backlog, a replay that shows nothing, and a notice
// drawn with the sample game's window frame.
#include "scenario/notice_window.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "menu2/ui_frame_images.h"
#include "menu2/ui_layer_state.h"
#include "menu2/ui_pointer.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_layer.h"
#include "menu2/ui_window_list.h"
#include "platform/d3dx/d3dx_tex.h"
#include "scenario/backlog.h"
#include "scenario/backlog_entries.h"
#include "tests/media/input/press_cases.h"
#include "tests/scenario/scenario_harness.h"
#include "tests/script/script_test_support.h"

namespace {

// SetUp fixes the scale and font and parks the pointer outside every window, so clicks in these
// tests reach a notice only as clicks elsewhere. Tests then feed input through the harness, run
// WindowFrame to poll it and update the windows, and look the notice up again by its handler. The
// backlog is emptied on both sides of a test because each notice shown can add an entry to it.
class NoticeTest : public scenario_test::ScenarioHarness {
 protected:
  void SetUp() override {
    ScenarioHarness::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // for here before going on.
    if (HasFatalFailure()) return;
    UiScale = 20;
    UiFont = UiFontTemplate(UiScale);
    // The pointer access is global, so it is kept before its position function is replaced and
    // given back in TearDown.
    savedPointer_ = UiPointer;
    UiPointer.position = [](POINT* out) {
      *out = POINT{-1000, -1000};  // away from every window: a click is a click elsewhere
      return true;
    };
    ResetBacklog();
  }
  void TearDown() override {
    // The windows go first, while the layer state and frame images that serve them are still in
    // place.
    UiWindow_DestroyAll();
    TheUiLayerState = UiLayerState{};
    ReleaseUiFrameImages(&TheUiFrameImages);
    ResetBacklog();
    UiPointer = savedPointer_;
    ScenarioHarness::TearDown();
  }

  // A "Script" process on top, as the backlog command asks.
  void RunningScene() {
    WriteGlobal();
    WriteWaitingScript("scene");
    // A failed assertion leaves only this helper: the test is marked as failed, but its caller
    // carries on.
    ASSERT_TRUE(ExecScript("scene", "top"));
  }
  // A poll and the older windows' update, as a frame begins.
  void WindowFrame() {
    // The time moves on before the poll so that each poll gets a later time than the last, and the
    // update follows so that the windows see the input just polled.
    now_ += kFrame;
    PollAt(now_);
    UiWindow_UpdateAll(kFrame);
  }
  // The window shown before a notice, with one row, focused.
  static UiWindow* EarlierWindow() {
    // The window belongs to the window list and is destroyed with it in TearDown, so callers must
    // not free it.
    UiWindow* window =
        UiWindow_Create(kUiCentred, kUiCentred, 24, nullptr, nullptr, kUiWindowNoInputHold);
    UiItem row;
    row.text = "earlier";
    UiWindow_AddItem(row, window);
    UiWindow_SetFocus(window);
    return window;
  }
  static UiWindow* Notice() {
    // The first window with the notice's handler is returned, or null when there is none. Call it
    // again after anything that may close the notice, since a pointer kept from before would then
    // dangle.
    for (UiWindow* window : UiWindow_List()) {
      if (window->handler == NoticeHandler) return window;
    }
    return nullptr;
  }

  LuaFixtureState s_;

 private:
  UiPointerAccess savedPointer_{};
};

TEST_F(NoticeTest, ThreeMarkedPiecesBecomeRowsAndOneBacklogEntry) {
  UiWindow* earlier = EarlierWindow();
  // The script variable supplies the number that replaces "#0" in the text, giving "Found 12
  // coins".
  SetScriptVar("Result", 12);
  ASSERT_TRUE(s_.Run("_Message('*Found #0 coins/+Take them/Done', false, 0.25)"));
  UiWindow* notice = Notice();
  ASSERT_NE(notice, nullptr);
  struct Row {
    uint32_t flags;
    uint32_t color;
    const char* text;
  };
  // The leading mark sets the row's look and is cut from its text: "*" gives a disabled row in the
  // marked colour, "+" a centred one, and no mark a plain row.
  const Row rows[] = {
      {kUiItemDisabled | kUiItemNoHighlight, kNoticeMarkedColor, "Found 12 coins"},
      {kUiItemCentred | kUiItemNoHighlight, kNoticeLineColor, "Take them"},
      {kUiItemNoHighlight, kNoticeLineColor, "Done"},
  };
  ASSERT_EQ(notice->items.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(notice->items[i]->flags, rows[i].flags);
    EXPECT_EQ(notice->items[i]->color, rows[i].color);
    EXPECT_EQ(notice->items[i]->text, rows[i].text);
  }
  // Both bits are masked out and compared at once: with the second argument false the notice is
  // disabled and not modal.
  EXPECT_EQ(notice->flags & (kUiWindowDisabled | kUiWindowModal), kUiWindowDisabled);
  // The third argument is a fraction of the canvas height: 0.25 of 576 is 144.
  EXPECT_EQ(notice->y, 144) << "a quarter of the 576 rows";
  EXPECT_EQ(notice->x, kUiCentred);
  EXPECT_EQ(notice->lineHeight, 24);
  EXPECT_EQ(notice->context, earlier);
  EXPECT_TRUE(notice->HasFocus());

  ASSERT_EQ(BacklogHistory().size(), 1u);
  const BacklogEntry& entry = BacklogHistory().back();
  EXPECT_EQ(entry.name, "");
  EXPECT_EQ(entry.face, "");
  // The rows are stored as one string without their marks, each followed by a line feed, the last
  // one included.
  EXPECT_EQ(entry.lines, std::vector<std::string>{"Found 12 coins\nTake them\nDone\n"});
}

TEST_F(NoticeTest, LinesEndAtReturnsLineFeedsAndSlashesAndEmptyPiecesGo) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo", {"one", "two"}},
      {"//one//\n\r", {"one"}},
      {"*", {""}},  // a mark alone is a line with nothing to show
      {"", {}},
      {"\x83\x41/\x83\x43", {"\x83\x41", "\x83\x43"}},  // double-byte characters stay whole
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> texts;
    // Pieces are dropped when they are empty before the mark is taken off: "//one//" leaves just
    // "one", while "*" still yields one line whose text is empty.
    for (const NoticeLine& line : SplitNoticeLines(c.text)) texts.push_back(line.text);
    EXPECT_EQ(texts, c.lines);
  }
}

TEST_F(NoticeTest, ARowBeyondTheNumbersIsHeldAtItsEdge) {
  const struct {
    const char* y;
    int32_t row;
  } cases[] = {{"0/0", 0}, {"1e300", INT32_MAX}, {"-1e300", INT32_MIN + 1}, {"-0.5", -288}};
  // Not a number becomes row 0 and huge values stop at the edges, the lower one being INT32_MIN +
  // 1 rather than INT32_MIN. A negative fraction within range is simply scaled: -0.5 of 576 is
  // -288.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    ASSERT_TRUE(s_.Run(std::string("_Message('x', false, ") + c.y + ")"));
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(Notice()->y, c.row);
    // Without this the next pass could find the notice of this one, as Notice() takes the first
    // match.
    UiWindow_DestroyAll();
  }
}

TEST_F(NoticeTest, TheClickThatOpenedItDoesNotCloseItTheNextOneDoes) {
  UiWindow* earlier = EarlierWindow();
  // The press is polled before the notice exists, so the button is already down when the notice is
  // created.
  MouseButton(SDL_BUTTON_LEFT, true);
  WindowFrame();
  ShowNotice("Saved", false, 0.5);
  UiWindow_UpdateAll(kFrame);  // the same press, still in this frame
  ASSERT_NE(Notice(), nullptr) << "the press was taken by the poll at creation";
  // Letting go must not close the notice either; it takes a new press.
  MouseButton(SDL_BUTTON_LEFT, false);
  WindowFrame();
  ASSERT_NE(Notice(), nullptr);
  MouseButton(SDL_BUTTON_LEFT, true);
  WindowFrame();
  EXPECT_EQ(Notice(), nullptr);
  EXPECT_TRUE(earlier->HasFocus()) << "the earlier window has the focus back";
}

// A quick click (press and release inside one frame) closes it as a slower one does.
TEST_F(NoticeTest, AClickOrReturnClosesItHoweverShortOrLong) {
  struct Input {
    const char* name;
    std::function<void(bool)> press;
  };
  const Input inputs[] = {
      {"left button", [](bool down) { MouseButton(SDL_BUTTON_LEFT, down); }},
      {"Return", [](bool down) { Key(SDL_SCANCODE_RETURN, down); }},
  };
  for (const Input& input : inputs) {
    for (const press_cases::PressCase& c : press_cases::Cases()) {
      ShowNotice("Saved", false, 0.5);
      // One frame without input passes first, so the press that follows is new to the notice.
      WindowFrame();
      press_cases::Play(c, input.press, [this] { WindowFrame(); });
      EXPECT_EQ(Notice(), nullptr) << input.name << ", " << c.name;
      // A notice that failed to close is taken away here, so one failing case does not spoil the
      // next.
      UiWindow_DestroyAll();
    }
  }
}

TEST_F(NoticeTest, TheWheelAwayOpensTheBacklogAndTowardsThePlayerCloses) {
  ASSERT_GT(WheelHalfNotch(), 0);
  RunningScene();
  ShowNotice("one/two", true, 0.5);
  Wheel(1.0f);
  WindowFrame();
  EXPECT_TRUE(IsBacklogOpen()) << "the notice's own entry is there to read";
  // Opening the backlog leaves the notice in place behind it.
  ASSERT_NE(Notice(), nullptr);
  CloseBacklog();
  TheScenarioState.inputBlockSeconds = 0.0;  // the frames after closing let it run out
  // An arbitrary value that the last expectation can see replaced when the notice closes.
  TheScenarioState.wheelAccumulator = 999;
  Wheel(-1.0f);
  WindowFrame();
  EXPECT_EQ(Notice(), nullptr);
  EXPECT_EQ(TheScenarioState.wheelAccumulator, WheelResetValue()) << "reset as it went";
}

TEST_F(NoticeTest, ArrowsOnTheEdgeLinesAndWhatHoldsTheNoticeBack) {
  RunningScene();
  ShowNotice("one/two/three", true, 0.5);
  UiWindow* notice = Notice();
  ASSERT_NE(notice, nullptr);
  // With three lines the rows are 0 to 2, so row 1 is neither the first nor the last and both
  // arrows are left alone with 0. Further down, Down on row 2 is the edge case that closes the
  // notice and returns 1.
  EXPECT_EQ(NoticeHandler(notice, kUiMessageUp, 1, nullptr), 0) << "not on the first line";
  EXPECT_EQ(NoticeHandler(notice, kUiMessageDown, 1, nullptr), 0) << "not on the last line";
  EXPECT_EQ(NoticeHandler(notice, kUiMessageWheel, 0, nullptr), 0);
  EXPECT_EQ(NoticeHandler(notice, kUiMessagePageUp, 0, nullptr), 1);
  ASSERT_TRUE(IsBacklogOpen());
  for (int32_t message : {kUiMessageDecide, kUiMessageCancel, kUiMessageUp, kUiMessageWheel}) {
    SCOPED_TRACE(message);
    // The wheel gets a movement of 1 because 0 is turned down even with the backlog closed, which
    // would prove nothing here.
    EXPECT_EQ(NoticeHandler(notice, message, message == kUiMessageWheel ? 1 : 0, nullptr), 0)
        << "the open backlog has the input";
  }
  CloseBacklog();
  // While block time remains a decision is ignored, and the notice must still be there afterwards.
  TheScenarioState.inputBlockSeconds = 0.2;
  EXPECT_EQ(NoticeHandler(notice, kUiMessageDecide, -1, nullptr), 0);
  TheScenarioState.inputBlockSeconds = 0.0;
  ASSERT_NE(Notice(), nullptr);
  EXPECT_EQ(NoticeHandler(notice, kUiMessageDown, 2, nullptr), 1);
  // From here `notice` points at a destroyed window, so the check goes through Notice().
  EXPECT_EQ(Notice(), nullptr);
}

TEST_F(NoticeTest, ShowsAndRecordsNothingDuringAReplay) {
  TheReplayState.replayActive = 1;
  // The command itself still succeeds in a replay; it just has no effect.
  ASSERT_TRUE(s_.Run("_Message('*Found/Done', true, 0.5)"));
  EXPECT_TRUE(UiWindow_List().empty());
  EXPECT_TRUE(BacklogHistory().empty());
}

// The sample game's frame around a notice of three lines, at a third of the screen's height.
TEST_F(NoticeTest, ADrawnNoticeShowsItsFrameAndColouredLines) {
  if (!MakeDevice()) GTEST_SKIP() << "no GL context";
  // The letterbox covers the whole 1024 x 576 back buffer, so window coordinates can be used
  // directly as pixel coordinates.
  LetterboxRect = RECT{0, 0, 1024, 576};
  ASSERT_TRUE(LoadUiFrameImages((platform::GetProgramFolder() + "bmp\\frame.png").c_str()));
  ShowNotice("*Found 12 coins/+Take them/Done", false, 1.0 / 3);
  UiWindow* notice = Notice();
  ASSERT_NE(notice, nullptr);
  IDirect3DDevice9* device = TheD3DApplication->device;
  // A colour of its own for untouched pixels, so that anything drawn can be told from the
  // background.
  constexpr D3DCOLOR kClear = 0xFF102030;
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kClear, 1.0f, 0);
  device->BeginScene();
  UiWindow_DrawAll();
  device->EndScene();
  IDirect3DSurface9* back = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  std::filesystem::create_directories(CORVALIS_ARTEFACT_DIR);
  const std::string picture = std::string(CORVALIS_ARTEFACT_DIR) + "/notice_window.png";
  EXPECT_EQ(D3DXSaveSurfaceToFileA(platform::ToGamePath(picture).c_str(), D3DXIFF_PNG, back,
                                   nullptr, nullptr),
            D3D_OK);
  // GetBackBuffer adds a reference, which has to be released once the picture is saved.
  back->Release();
  const std::vector<D3DCOLOR> pixels = headless_device::ReadBackBuffer(device);
  const auto at = [&](LONG x, LONG y) {
    // Alpha is masked off so that only the colour is compared; x and y must lie inside the 1024 x
    // 576 picture, as the index is not checked.
    return pixels[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFF;
  };
  // One pixel of the exact colour is enough, since glyphs cover only part of a row. A row without
  // a rectangle also gives false, so the negative check on row 0 relies on the positive one before
  // it.
  const auto rowHolds = [&](int32_t row, D3DCOLOR colour) {
    RECT rect{};
    if (!UiWindow_RowRect(row, notice, &rect)) return false;
    for (LONG y = rect.top; y < rect.bottom; ++y) {
      for (LONG x = rect.left; x < rect.right; ++x) {
        if (at(x, y) == (colour & 0xFFFFFF)) return true;
      }
    }
    return false;
  };
  const RECT& outer = notice->outerRect;
  EXPECT_EQ(at(outer.left - 4, outer.top - 4), kClear & 0xFFFFFF) << "outside the notice";
  // Two pixels inside the left edge, at half height, lies on the frame and away from the text.
  EXPECT_NE(at(outer.left + 2, (outer.top + outer.bottom) / 2), kClear & 0xFFFFFF)
      << "the frame is drawn";
  EXPECT_NEAR((outer.left + outer.right) / 2, 512, 1) << "centred";
  EXPECT_TRUE(rowHolds(0, kNoticeMarkedColor)) << "the marked line";
  EXPECT_FALSE(rowHolds(0, kNoticeLineColor));
  EXPECT_TRUE(rowHolds(1, kNoticeLineColor));
  EXPECT_TRUE(rowHolds(2, kNoticeLineColor));
}

}  // namespace

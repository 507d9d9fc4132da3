// Older windows: rows measured with the window font (spans left out, multi-line rows raising the
// pitch), a row kept with its index when no font can be made, the placement on the screen, the
// selection stepping over disabled rows with and without wrapping, and handlers that destroy
// windows while they are made or while the focus moves.
#include "menu2/ui_window.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "media/fonts/d3d_font.h"
#include "platform/text/cp932.h"
#include "ui_layer_fixture.h"

namespace {

using UiWindowTest = ui_test::UiLayerTest;

// Builds the item by value, and UiWindow_AddItem takes it over. The text is code page 932 bytes,
// so callers convert anything beyond ASCII with Utf8ToCp932 first.
UiItem Row(const std::string& text, uint32_t flags = 0) {
  UiItem item;
  item.text = text;
  item.flags = flags;
  return item;
}

// The row's text holds two colour spans, which take no width. What is left is "ab" at 10.5 pixels
// a letter and one double-byte character at 21, so 21 + 21 = 42. The row "one\ntwo" then checks
// how a second line changes the pitch and the sums.
TEST_F(UiWindowTest, RowsAreMeasuredWithoutSpansAndTwoLineRowsRaiseThePitch) {
  UiWindow* window = MakeWindow(kUiCentred, kUiCentred, 0, 0);
  ASSERT_NE(window, nullptr);
  // The bold 20-pixel gothic: 21 pixels a double-byte character, half that a single byte.
  EXPECT_EQ(UiWindow_AddItem(Row("[FFFF0000]ab[]" + Utf8ToCp932("漢")), window), 0);
  EXPECT_EQ(window->items[0]->rect.right, 42);
  // Asks the window's own font for the extent of the same text, spans included. Layout and drawing
  // have to agree on 42, or the row's rectangle would not fit what is drawn in it.
  int32_t drawnWidth = 0, drawnHeight = 0;
  ASSERT_NE(window->font, nullptr);
  window->font->GetTextExtent(window->items[0]->text.c_str(), &drawnWidth, &drawnHeight);
  EXPECT_EQ(drawnWidth, 42) << "measured as it is drawn";
  EXPECT_EQ(window->lineHeight, 24);

  // AddItem returns the index of the new row, here 1 after the first row's 0. The pitch goes from
  // 24 to 56 for the window, but the content height is 24 + 56, so the first row still counts with
  // the height it had when it was added.
  EXPECT_EQ(UiWindow_AddItem(Row("one\ntwo"), window), 1);
  EXPECT_EQ(window->lineHeight, 56) << "(2 + 0.8) x 20";
  EXPECT_EQ(window->linesPerRow, 2);
  EXPECT_EQ(window->items[1]->rect.bottom, 56);
  EXPECT_EQ(window->contentHeight, 24 + 56);
  // The width is taken over both lines as if there were no break: six single-byte letters at 10.5
  // pixels give 63, not the 31.5 of the longer line.
  EXPECT_EQ(window->contentWidth, 63) << "the lines run together";
}

// The window already has one row, so the new one must get index 1 although its font cannot be
// made. Callers rely on the returned index matching the row's place; dropping the row would shift
// those added after it.
TEST_F(UiWindowTest, ARowWithoutAFontIsKeptWithItsIndex) {
  UiWindow* window = MakeWindow(10, 10, 0, 1);
  window->fontDescription.lfHeight = 5000;  // beyond any face
  EXPECT_EQ(UiWindow_AddItem(Row("lost?"), window), 1);
  EXPECT_EQ(UiWindow_GetItem(1, window)->text, "lost?");
  // Index 2 is one past the last row. GetItem reports that with an exception and not with a null
  // pointer.
  EXPECT_THROW(UiWindow_GetItem(2, window), std::out_of_range);
}

// kUiCentred in place of a coordinate centres the window on that axis. Other positions are pushed
// back until the window is on the screen: x = kWidth - 5 would leave 5 pixels visible, so the
// right edge moves to kWidth, and y = -30 becomes 0.
TEST_F(UiWindowTest, WindowsAreCentredAndKeptOnTheScreen) {
  UiWindow* centred = MakeWindow(kUiCentred, kUiCentred, 0, 2);
  const int32_t width = centred->Width(), height = centred->Height();
  // The difference is cast to LONG before it is halved, so that the expected value has the type of
  // the rectangle's fields.
  EXPECT_EQ(centred->contentRect.left, static_cast<LONG>(ui_test::kWidth - width) / 2);
  EXPECT_EQ(centred->contentRect.top, static_cast<LONG>(ui_test::kHeight - height) / 2);

  UiWindow* pushed = MakeWindow(ui_test::kWidth - 5, -30, 0, 2);
  EXPECT_EQ(pushed->contentRect.right, static_cast<LONG>(ui_test::kWidth));
  EXPECT_EQ(pushed->contentRect.top, 0);
}

// The pictures and mainFrame.dat must exist before the window is made, since making it is what
// fills the frame measures. The file's 5 and 6 win over the images, whose halves would give 8.
TEST_F(UiWindowTest, TheFirstWindowReadsTheFrameMeasuresForTheMargins) {
  for (int i = 1; i <= 3; ++i)
    WritePicture("frame" + std::to_string(i) + ".png", 16, 16,
                 [](uint32_t, uint32_t) { return D3DCOLOR{0xFFFFFFFF}; });
  WritePicture("frame0.png", 8, 8, [](uint32_t, uint32_t) { return D3DCOLOR{0xFFFFFFFF}; });
  LoadUiFrameImages((platform::GetProgramFolder() + "bmp\\frame.png").c_str());
  std::vector<uint8_t> measures(48, 0);
  measures[0] = 5;  // horizontal
  measures[4] = 6;  // vertical
  WriteFile(platform::GetProgramFolder() + "data\\mainFrame.dat", measures);
  UiWindow* window = MakeWindow(40, 40, 0, 1);
  EXPECT_EQ(window->marginLeft, 5);
  EXPECT_EQ(window->marginRight, 5);
  EXPECT_EQ(window->marginTop, 6);
  EXPECT_EQ(window->marginBottom, 6);
  EXPECT_EQ(window->outerRect.left, window->contentRect.left - 5);

  // Without the file the images' halves give the margins.
  TheUiFrameMetrics = UiFrameMetrics{};
  // Only the cached measures were cleared; mainFrame.dat is still in the folder. The layout
  // therefore takes its margins from the images and does not go back to the file: 16 / 2 = 8.
  UiWindow_Layout(window);
  EXPECT_EQ(window->marginLeft, 8);
}

// Row 0 is disabled and the selection starts at row 1. Moving up with wrapping skips row 0 and
// lands on row 2, with one selection message carrying 2. Without wrapping there is nowhere to go,
// so the selection stays at 1 and no message is sent.
TEST_F(UiWindowTest, UpWrapsPastADisabledRowOnlyInAWrappingWindow) {
  for (uint32_t wraps : {kUiWindowWraps, 0u}) {
    heard_.clear();
    UiWindow* window = MakeWindow(10, 10, wraps, 0);
    UiWindow_AddItem(Row("0", kUiItemDisabled), window);
    UiWindow_AddItem(Row("1"), window);
    UiWindow_AddItem(Row("2"), window);
    window->selection = 1;
    // True is expected in both passes, so the result does not tell whether the selection moved.
    // False comes from the disabled window at the end.
    EXPECT_TRUE(UiWindow_MoveSelection(window, -1));
    if (wraps != 0) {
      EXPECT_EQ(window->selection, 2);
      EXPECT_EQ(MessagesHeard(kUiMessageSelectionChanged), std::vector<int32_t>{2});
    } else {
      EXPECT_EQ(window->selection, 1);
      EXPECT_TRUE(MessagesHeard(kUiMessageSelectionChanged).empty());
    }
    // Each pass removes its window, so the next one starts without an older window that could take
    // the focus.
    UiWindow_Delete(window);
  }
  UiWindow* disabled = MakeWindow(10, 10, kUiWindowDisabled, 2);
  EXPECT_FALSE(UiWindow_MoveSelection(disabled, 1));
}

// A change of focus sends the old window its loss, with the new window as the parameter, then the
// new window its gain and its selection. An answer of 0 to the loss would add a selection message
// to the old window between them; the answer 1 here suppresses it, which leaves three messages.
TEST_F(UiWindowTest, FocusMessagesAndTheHeirOfADestroyedFocus) {
  UiWindow* first = MakeWindow(10, 10, 0, 2);
  UiWindow* second = MakeWindow(100, 10, 0, 2);
  UiWindow_SetFocus(first);
  heard_.clear();
  answers_[kUiMessageFocusLost] = 1;  // the old one keeps its highlight news to itself
  UiWindow_SetFocus(second);
  ASSERT_EQ(heard_.size(), 3u);
  EXPECT_EQ(heard_[0].message, kUiMessageFocusLost);
  EXPECT_EQ(heard_[0].parameter, reinterpret_cast<intptr_t>(second));
  EXPECT_EQ(heard_[1].message, kUiMessageFocusGained);
  EXPECT_EQ(heard_[2].message, kUiMessageSelectionChanged);

  // The focused window goes, so the focus passes to the remaining one, which has rows and is
  // neither hidden nor disabled.
  UiWindow_Delete(second);
  EXPECT_EQ(UiWindow_GetFocused(), first);
  // The window behind this pointer has been freed. The call gets just its old address and must
  // answer false without giving it the focus.
  EXPECT_FALSE(UiWindow_SetFocusIfAlive(second));
}

// A handler that records every message and destroys its victim (itself when none is named) on one
// message, then answers `answer`.
struct Rule {
  // Not owned. Both windows' rules point to the same vector, so it holds their messages in the
  // order in which they were sent.
  std::vector<std::pair<const UiWindow*, int32_t>>* heard;
  // The value -1 disarms the rule: the handler then records and deletes nothing.
  int32_t message = -1;
  UiWindow* victim = nullptr;
  int32_t answer = 0;
};

// The message is recorded before anything is deleted, so the trigger stands ahead of the victim's
// destroyed message in the list.
int32_t DeleteOn(UiWindow* window, int32_t message, intptr_t, void* context) {
  auto* rule = static_cast<Rule*>(context);
  rule->heard->emplace_back(window, message);
  if (message == rule->message) {
    // Disarmed before the deletion, because deleting sends further messages through this same
    // handler. A second trigger would otherwise delete a victim that is already gone.
    rule->message = -1;
    UiWindow_Delete(rule->victim != nullptr ? rule->victim : window);
  }
  // The window may be freed by now. The rule belongs to the test and not to the window, so reading
  // the answer from it is still valid.
  return rule->answer;
}

// The handler deletes its window on the created message. Create must return null and leave nothing
// in the list whichever answer the handler gives, so both 0 and 1 are tried.
TEST_F(UiWindowTest, AWindowItsHandlerDestroysWhileItIsMadeIsNotMade) {
  for (const int32_t answer : {0, 1}) {
    std::vector<std::pair<const UiWindow*, int32_t>> heard;
    Rule rule{&heard, kUiMessageCreated, nullptr, answer};
    EXPECT_EQ(UiWindow_Create(10, 10, 24, DeleteOn, &rule, kUiWindowNoInputHold), nullptr);
    EXPECT_TRUE(UiWindow_List().empty());
  }
}

// Either window's handler of the focus messages may destroy either window: a window that went
// hears nothing more, and the focus stays on a live window.
TEST_F(UiWindowTest, AFocusHandlerMayDestroyEitherWindow) {
  struct Case {
    const char* name;
    char handler;  // 'o' the window losing the focus, 'n' the one gaining it
    int32_t message;
    char victim;
    // The expected messages in order, each with the letter of the window that heard it: 18
    // destroyed, 19 focus lost, 20 focus gained, 13 selection changed.
    std::vector<std::pair<char, int32_t>> heard;
    char focused;
  };
  // Undisturbed, the sequence is o19, o13, n20, n13. Each case puts the victim's 18 right after
  // the trigger and drops whatever the victim had still to hear. In the first, the old window dies
  // on its 19, so its 13 is missing and n20, n13 follow.
  const std::vector<Case> cases{
      {"the old one itself on losing",
       'o',
       kUiMessageFocusLost,
       'o',
       {{'o', 19}, {'o', 18}, {'n', 20}, {'n', 13}},
       'n'},
      {"the new one from the old one's losing",
       'o',
       kUiMessageFocusLost,
       'n',
       {{'o', 19}, {'n', 18}, {'o', 13}},
       'o'},
      {"the new one from the old one's deselection",
       'o',
       kUiMessageSelectionChanged,
       'n',
       {{'o', 19}, {'o', 13}, {'n', 18}},
       'o'},
      {"the new one itself on gaining",
       'n',
       kUiMessageFocusGained,
       'n',
       {{'o', 19}, {'o', 13}, {'n', 20}, {'n', 18}},
       'o'},
      {"the old one from the new one's gaining",
       'n',
       kUiMessageFocusGained,
       'o',
       {{'o', 19}, {'o', 13}, {'n', 20}, {'o', 18}, {'n', 13}},
       'n'},
      {"the new one itself on its selection",
       'n',
       kUiMessageSelectionChanged,
       'n',
       {{'o', 19}, {'o', 13}, {'n', 20}, {'n', 13}, {'n', 18}},
       'o'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<const UiWindow*, int32_t>> heard;
    // Both rules start disarmed, so creating the windows, adding rows and giving the first focus
    // delete nothing.
    Rule oldRule{&heard}, newRule{&heard};
    const auto make = [](Rule& rule) {
      UiWindow* window = UiWindow_Create(10, 10, 24, DeleteOn, &rule, kUiWindowNoInputHold);
      UiWindow_AddItem(Row("row"), window);
      return window;
    };
    UiWindow* old = make(oldRule);
    UiWindow* fresh = make(newRule);
    UiWindow_SetFocus(old);
    // The setup messages are dropped, and a rule is armed only now. Armed earlier, it could go off
    // while the old window takes the focus, and the victim's address is not known until both
    // windows exist.
    heard.clear();
    Rule& rule = c.handler == 'o' ? oldRule : newRule;
    rule.message = c.message;
    rule.victim = c.victim == 'o' ? old : fresh;
    UiWindow_SetFocus(fresh);

    // Addresses are turned into letters by comparison alone, since either window may have been
    // freed.
    std::vector<std::pair<char, int32_t>> named;
    for (const auto& [window, message] : heard)
      named.emplace_back(window == old ? 'o' : 'n', message);
    EXPECT_EQ(named, c.heard);
    EXPECT_EQ(UiWindow_GetFocused(), c.focused == 'o' ? old : fresh);
    EXPECT_TRUE(UiWindow_IsAlive(UiWindow_GetFocused()));
    // The windows' context points to rules that are local to this pass. They must be destroyed
    // before the rules go out of scope, because destruction calls the handler once more.
    UiWindow_DestroyAll();
  }
}

}  // namespace

// The older layer's window list: which windows count as shown, which are alive, and where the
// focus goes when windows are destroyed.
#include "menu2/ui_window_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu2/ui_layer_state.h"

namespace {

UiWindow* MakeWindow(uint32_t flags, int rows) {
  auto* window = new UiWindow;
  window->flags = flags;
  for (int i = 0; i < rows; ++i) window->items.push_back(std::make_unique<UiItem>());
  UiWindow_Link(window);
  return window;
}

class UiWindowListTest : public ::testing::Test {
 protected:
  void TearDown() override {
    UiWindow_DestroyAll();
    TheUiLayerState.focused = nullptr;
  }
};

TEST_F(UiWindowListTest, AListOfHiddenWindowsCountsAsClosed) {
  EXPECT_TRUE(UiWindow_AllClosed());
  EXPECT_EQ(UiWindow_GetFocused(), nullptr);

  UiWindow* shown = MakeWindow(0, 1);
  MakeWindow(kUiWindowHidden, 1);
  EXPECT_FALSE(UiWindow_AllClosed());
  shown->flags |= kUiWindowDisabled;  // disabled is still shown
  EXPECT_FALSE(UiWindow_AllClosed());
  shown->flags |= kUiWindowHidden;
  EXPECT_TRUE(UiWindow_AllClosed());
}

TEST_F(UiWindowListTest, ADeletedWindowIsNoLongerAlive) {
  UiWindow* first = MakeWindow(0, 1);
  UiWindow* second = MakeWindow(0, 1);
  UiWindow_Delete(first);
  EXPECT_FALSE(UiWindow_IsAlive(first));
  EXPECT_TRUE(UiWindow_IsAlive(second));
  EXPECT_EQ(UiWindow_List(), std::vector<UiWindow*>{second});

  UiWindow_Unlink(second);
  UiWindow_Unlink(second);  // not there any more: nothing
  EXPECT_FALSE(UiWindow_IsAlive(second));
  UiWindow_Delete(second);
}

TEST_F(UiWindowListTest, TheFocusPassesToTheNewestWindowThatCanTakeIt) {
  UiWindow* heir = MakeWindow(0, 2);
  MakeWindow(0, 0);  // no rows
  MakeWindow(kUiWindowDisabled, 1);
  MakeWindow(kUiWindowHidden, 1);
  UiWindow* focused = MakeWindow(0, 1);
  TheUiLayerState.focused = focused;

  UiWindow_Delete(focused);
  EXPECT_EQ(UiWindow_GetFocused(), heir);
  UiWindow_Delete(heir);
  EXPECT_EQ(UiWindow_GetFocused(), nullptr);
}

TEST_F(UiWindowListTest, DestroyingAnUnfocusedWindowKeepsTheFocus) {
  UiWindow* focused = MakeWindow(0, 1);
  TheUiLayerState.focused = focused;
  UiWindow_Delete(MakeWindow(0, 1));
  EXPECT_EQ(UiWindow_GetFocused(), focused);
}

// A handler that deletes its own window when told of its destruction: the window is freed once,
// after its teardown, whether it was being deleted or only destroyed.
TEST_F(UiWindowListTest, AWindowItsDestroyedHandlerDeletesIsFreedOnce) {
  static int told;
  told = 0;
  const UiWindowHandler handler = [](UiWindow* window, int32_t message, intptr_t, void*) {
    if (message != kUiMessageDestroyed) return 0;
    ++told;
    UiWindow_Delete(window);
    return 0;
  };
  UiWindow* heir = MakeWindow(0, 1);
  for (bool deleting : {true, false}) {
    UiWindow* window = MakeWindow(0, 1);
    window->handler = handler;
    TheUiLayerState.focused = window;
    deleting ? UiWindow_Delete(window) : UiWindow_Destroy(window);
    EXPECT_FALSE(UiWindow_IsAlive(window));
    EXPECT_EQ(UiWindow_GetFocused(), heir);
  }
  EXPECT_EQ(told, 2);
}

// Destroyed windows hear of it oldest first, and one made by a handler while all are destroyed
// goes too.
TEST_F(UiWindowListTest, DestroyAllEmptiesTheListEvenWhenHandlersMakeWindows) {
  static std::string heard;
  heard.clear();
  const UiWindowHandler handler = [](UiWindow*, int32_t message, intptr_t, void* context) {
    const char* name = static_cast<const char*>(context);
    heard += std::string(name) + ":" + std::to_string(message) + " ";
    if (name[0] == 'a') {
      UiWindow* late = MakeWindow(0, 1);
      late->handler = [](UiWindow*, int32_t message, intptr_t, void*) {
        heard += "late:" + std::to_string(message) + " ";
        return 0;
      };
    }
    return 0;
  };
  for (const char* name : {"a", "b"}) {
    UiWindow* window = MakeWindow(0, 1);
    window->handler = handler;
    window->context = const_cast<char*>(name);
  }
  TheUiLayerState.focused = UiWindow_List().back();

  UiWindow_DestroyAll();
  EXPECT_EQ(heard, "a:18 b:18 late:18 ");
  EXPECT_TRUE(UiWindow_List().empty());
  EXPECT_EQ(UiWindow_GetFocused(), nullptr);
  UiWindow_DestroyAll();  // an empty list: nothing
}

}  // namespace

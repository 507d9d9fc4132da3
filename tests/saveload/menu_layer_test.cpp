// The menu layer with menus of the tests' own: it exists exactly while a menu lives, closes what
// may be closed, hides the game's sprites and dims its windows and puts them back exactly, and
// hands frame ticks and messages to the newest menu first.
#include "saveload/menu_layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/path_table.h"
#include "menu2/ui_layer_state.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "scenario/sprite_instance.h"

namespace {

constexpr UINT kProbe = WM_USER + 7;

using Log = std::vector<std::string>;

// Logs the probe messages and frame ticks it sees; `consume` keeps them from older menus.
class probe_menu_t : public toplevel_menu_ex {
 public:
  probe_menu_t(bool closable, Log& log, std::string name, bool consume)
      : toplevel_menu_ex(closable), log_(log), name_(std::move(name)), consume_(consume) {}
  bool on_message(HWND, UINT msg, WPARAM, LPARAM lParam) override {
    if (msg == kMenuFrameTick)
      log_.push_back(name_ + " tick " + std::to_string(*reinterpret_cast<double*>(lParam)));
    if (msg == kProbe) log_.push_back(name_);
    return !consume_;
  }
  void on_select(menu2::CMenu2&, bool, const menu2::GridT*) override {}

 private:
  Log& log_;
  std::string name_;
  bool consume_;
};

// A menu without a hook of its own, as the slot menus are.
class plain_menu_t : public toplevel_menu_t {
 public:
  explicit plain_menu_t(bool closable) : toplevel_menu_t(closable) {}
  void on_select(menu2::CMenu2&, bool, const menu2::GridT*) override {}
};

template <typename Menu, typename... Args>
std::shared_ptr<Menu> Open(Args&&... args) {
  auto menu = std::make_shared<Menu>(std::forward<Args>(args)...);
  open_menus().push_back(menu);
  return menu;
}

UiWindow* MakeWindow(uint32_t flags, D3DCOLOR itemColour) {
  auto* window = new UiWindow;
  window->flags = flags;
  auto item = std::make_unique<UiItem>();
  item->color = itemColour;
  window->items.push_back(std::move(item));
  UiWindow_Link(window);
  return window;
}

class MenuLayerTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis"); }
  void TearDown() override {
    close_all_menus();
    UiWindow_DestroyAll();
    TheUiLayerState.focused = nullptr;
  }
  Log log;
};

TEST_F(MenuLayerTest, TheLayerLivesExactlyAsLongAsSomeMenu) {
  EXPECT_EQ(FindProcess("SystemMenu"), nullptr);
  std::weak_ptr<toplevel_t> layer;
  {
    auto closable = Open<plain_menu_t>(true);
    auto kept = Open<plain_menu_t>(false);
    layer = closable->layer;
    EXPECT_TRUE(IsTopProcess("SystemMenu"));
    EXPECT_EQ(kept->layer, closable->layer) << "one layer for every menu";
  }
  EXPECT_TRUE(close_menus(false));
  EXPECT_EQ(open_menus().size(), 1u) << "a menu a script opened is not closable";
  EXPECT_FALSE(open_menus().front()->closable);
  EXPECT_FALSE(close_menus(false));
  EXPECT_FALSE(is_closable_menu_open());

  auto held = open_menus().front();
  close_all_menus();
  EXPECT_TRUE(open_menus().empty());
  EXPECT_NE(FindProcess("SystemMenu"), nullptr) << "a menu held elsewhere keeps the layer";
  EXPECT_FALSE(held->close(true)) << "not on the stack any more";
  EXPECT_TRUE(held->close_reason);
  held.reset();
  EXPECT_EQ(FindProcess("SystemMenu"), nullptr) << "gone with its last menu";
  EXPECT_TRUE(layer.expired());
}

TEST_F(MenuLayerTest, ReleasingEveryProcessLeavesTheLayerToItsMenus) {
  Open<plain_menu_t>(true);
  ReleaseAllProcesses();
  EXPECT_EQ(FindProcess("SystemMenu"), nullptr);
  EXPECT_EQ(open_menus().size(), 1u);
  close_all_menus();  // the layer ends with its menu, once
}

TEST_F(MenuLayerTest, SpritesAndWindowsComeBackExactlyAsTheyWere) {
  ISprite playing, still;
  playing.flags = kSpriteAutoDraw | kSpritePlaying | kSpriteLoop;
  still.flags = kSpriteLoop;
  auto* gone = new ISprite;
  gone->flags = kSpriteAutoDraw;
  UiWindow* enabled = MakeWindow(0, 0xFF806040);
  UiWindow* disabled = MakeWindow(kUiWindowDisabled, 0x80FFFFFF);
  UiWindow* destroyed = MakeWindow(0, 0xFF000000);
  UiWindow_SetFocus(enabled);

  auto menu = Open<plain_menu_t>(true);
  EXPECT_EQ(playing.flags, kSpriteLoop) << "neither drawn nor animated";
  EXPECT_EQ(enabled->flags & kUiWindowDisabled, kUiWindowDisabled);
  EXPECT_EQ(enabled->items[0]->color, 0xFF403020u);
  EXPECT_EQ(disabled->items[0]->color, 0x807F7F7Fu);

  ISprite made;  // made while the layer is open
  made.flags = kSpriteAutoDraw | kSpritePlaying;
  UiWindow* madeWindow = MakeWindow(0, 0xFF202020);
  delete gone;
  UiWindow_Delete(destroyed);
  UiWindow_SetFocus(madeWindow);
  menu->close(false);
  menu.reset();

  EXPECT_EQ(playing.flags, kSpriteAutoDraw | kSpritePlaying | kSpriteLoop);
  EXPECT_EQ(still.flags, kSpriteLoop);
  EXPECT_EQ(made.flags, kSpriteAutoDraw | kSpritePlaying) << "not touched";
  EXPECT_EQ(enabled->flags & kUiWindowDisabled, 0u);
  EXPECT_EQ(enabled->items[0]->color, 0xFF806040u);
  EXPECT_EQ(disabled->flags & kUiWindowDisabled, kUiWindowDisabled) << "stays disabled";
  EXPECT_EQ(disabled->items[0]->color, 0x80FFFFFFu);
  EXPECT_EQ(madeWindow->flags & kUiWindowDisabled, 0u);
  EXPECT_EQ(madeWindow->items[0]->color, 0xFF202020u);
  EXPECT_EQ(UiWindow_GetFocused(), enabled) << "the focus it had";
}

TEST_F(MenuLayerTest, TheNewestMenuHearsFirstAndMayKeepAMessage) {
  auto plain = Open<plain_menu_t>(true);
  EXPECT_NE(plain->layer->Update(0.5), 0) << "no handler: the process below updates";

  auto older = Open<probe_menu_t>(true, log, "older", false);
  auto newer = Open<probe_menu_t>(true, log, "newer", false);
  EXPECT_NE(FindProcess("SystemMenu")->Update(0.25), 0);
  EXPECT_EQ(log, (Log{"newer tick 0.250000", "older tick 0.250000"}));

  log.clear();
  auto consuming = Open<probe_menu_t>(true, log, "box", true);
  EXPECT_EQ(FindProcess("SystemMenu")->WndProc(nullptr, kProbe, 0, 0), 0);
  EXPECT_EQ(log, Log{"box"}) << "the box keeps the message from the menus below";

  log.clear();
  consuming->close(false);
  consuming.reset();
  EXPECT_NE(FindProcess("SystemMenu")->WndProc(nullptr, kProbe, 0, 0), 0);
  EXPECT_EQ(log, (Log{"newer", "older"})) << "a destroyed menu's handler is skipped";
}

TEST_F(MenuLayerTest, AHookNeedsALiveLayerAndAHandler) {
  auto menu = Open<plain_menu_t>(true);
  const std::shared_ptr<toplevel_t> layer = menu->layer;
  EXPECT_EQ(register_menu_hook(layer, nullptr).key(), 0);
  {
    const menu_hook_t first =
        register_menu_hook(layer, [](HWND, UINT, WPARAM, LPARAM) { return false; });
    EXPECT_EQ(first.key(), -1);
    EXPECT_EQ(layer->WndProc(nullptr, kProbe, 0, 0), 0);
  }
  EXPECT_NE(layer->WndProc(nullptr, kProbe, 0, 0), 0) << "emptied with its record";
  EXPECT_EQ(register_menu_hook(nullptr, [](HWND, UINT, WPARAM, LPARAM) { return true; }).key(), 0);
}

}  // namespace

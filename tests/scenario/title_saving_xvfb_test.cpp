// No save is made on the sample's title or in its gallery, by any way a player has: on a virtual
// display, driven by xdotool, the window's file menu (opened with Alt) shows its saves greyed and a
// click on its quick save does nothing; the system menu's "セーブ" row, clicked, opens no save
// screen; F2 saves nothing; in the gallery and over its picture nothing offers a save. The slot
// files stay as they were. Nor is a return to the title offered there (the file menu's item and
// the system menu's row are greyed). START gives the scene its saving and its return to the title
// back, and so does a load made from the title. The open file menu is kept in artefacts/ as
// title_file_menu.png.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/process.h"
#include "core/shell_state.h"
#include "platform/fs/paths.h"
#include "platform/win32/dialog_probe.h"
#include "platform/win32/timers.h"
#include "saveload/message_box.h"
#include "saveload/save_menu.h"
#include "saveload/save_write.h"
#include "saveload/slot_files.h"
#include "saveload/system_menu.h"
#include "scenario/message_state.h"
#include "scenario/pictures.h"
#include "scenario/scenario_process.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "services/save_menus.h"
#include "tests/saveload/save_menu_on_display.h"
#include "tests/scenario/program_on_display.h"
#include "tests/scenario/root_window_picture.h"
#include "tests/scenario/title_on_display.h"

namespace {

using display_test::kFirstTile;
using display_test::SavesOffered;
using display_test::Shell;
using display_test::TitleReturnsOffered;
using display_test::TitleSettled;
using display_test::TopMenu;

// The slot files (saves, thumbnails and the global file) with their last-write times.
using SlotFiles = std::map<std::string, std::filesystem::file_time_type>;

SlotFiles SlotFilesNow() {
  SlotFiles files;
  const std::filesystem::path folder =
      std::filesystem::path(platform::ToDiskPath(SlotSavePath(0))).parent_path();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("save", 0) != 0 || name.size() < 7) continue;
    const int number = std::atoi(name.substr(4, 3).c_str());
    if ((number >= 1 && number <= 110) || number == 980)
      files[name] = std::filesystem::last_write_time(entry.path(), error);
  }
  return files;
}

// What the watch over the file menu saw; its timer runs on the main thread inside the menu's loop.
struct FileMenuWatch {
  bool shown = false;
  bool saveGreyed = false, quickSaveGreyed = false, returnToTitleGreyed = false;
  bool pictured = false;
  bool clicked = false;  // the quick save item was clicked
  bool done = false;     // the menu is closed, by the click or by Escape after it
  int ticks = 0, ticksAfterClick = 0;
  std::vector<uint8_t> lastLook;
};
FileMenuWatch watch;

// The item whose shown text begins with `text`; the count of items when none does.
size_t ShownItemIndex(const std::string& text) {
  const std::vector<ShownCaption> items = ShownMenuItems();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].text.rfind(text, 0) == 0) return i;
  return items.size();
}

// Once the menu is up and drawn (the display holds still between two looks a tenth of a second
// apart): its picture and its states, then a click on the quick save; half a second later Escape,
// should the menu still be up. After a minute it is closed, so that the test fails instead of
// hanging.
void WatchTheFileMenu(HWND, UINT, UINT_PTR id, DWORD) {
  ++watch.ticks;
  const bool up = !ShownMenuItems().empty();
  if (watch.clicked) {
    if (!up || ++watch.ticksAfterClick == 25) {
      if (up) Shell("xdotool key Escape");
      watch.done = true;
      KillTimer(nullptr, id);
    }
    return;
  }
  if (up && watch.ticks % 5 == 0) {
    std::vector<uint8_t> look = RootWindowPixels();
    const bool still = !look.empty() && look == watch.lastLook;
    watch.lastLook = std::move(look);
    if (!still) return;
    watch.shown = true;
    const HMENU file = GetSubMenu(MainMenu, kFileMenu);
    watch.saveGreyed = (GetMenuState(file, kFileSave, MF_BYPOSITION) & MF_GRAYED) != 0;
    watch.quickSaveGreyed = (GetMenuState(file, kFileQuickSave, MF_BYPOSITION) & MF_GRAYED) != 0;
    watch.returnToTitleGreyed =
        (GetMenuState(file, kFileReturnToTitle, MF_BYPOSITION) & MF_GRAYED) != 0;
    watch.pictured =
        SaveRootWindowPicture(std::string(CORVALIS_ARTEFACT_DIR) + "/title_file_menu.png");
    POINT point{};
    if (ShownMenuItemPoint(ShownItemIndex("クイックセーブ"), &point)) {
      Shell("xdotool mousemove " + std::to_string(point.x) + " " + std::to_string(point.y) +
            " click 1");
    }
    watch.clicked = true;
    return;
  }
  if (watch.ticks > 3000) {
    DismissShownMenu();
    watch.done = true;
    KillTimer(nullptr, id);
  }
}

enum StepId {
  kTitleShown,
  kFileMenuClosed,
  kSystemMenuShown,
  kSaveRowClicked,
  kSystemMenuClosed,
  kQuickSlotKey,
  kGalleryOpened,
  kGalleryShown,
  kPictureShown,
  kPictureClosed,
  kGalleryLeft,
  kSceneStarted,
  kTitleAgain,
  kLoaded,
  kDone
};

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kTitleShown, kDone, std::chrono::seconds(150)) {}

  SlotFiles filesBefore, filesAfter;
  std::vector<std::string> onTitle, inGallery, overPicture, inScene, onTitleAgain, afterLoad;
  // The ways back to the title offered at the same moments.
  std::vector<std::string> returnsOnTitle, returnsInGallery, returnsOverPicture, returnsInScene,
      returnsOnTitleAgain, returnsAfterLoad;
  bool saveRowOffered = true;   // the system menu's "セーブ" row carries its command
  bool titleRowOffered = true;  // the system menu's "タイトルに戻る" row carries its command
  bool saveScreenOpened = false;  // a click on that row opened the save screen
  bool loadedIntoScene = false;

 private:
  static bool FirstPageShown() {
    return GetScriptVar("ScenePage") == 1 && display_test::ScenePageShown();
  }
  std::string Key(const char* key) const { return "key --window " + window_ + " " + key; }

  void Step() override {
    switch (step_) {
      case kTitleShown:
        if (!WindowFocused() || !TitleSettled(2)) return;
        filesBefore = SlotFilesNow();
        onTitle = SavesOffered();
        returnsOnTitle = TitleReturnsOffered();
        SetTimer(nullptr, 0, 20, WatchTheFileMenu);
        Act(Key("Alt_L"), kFileMenuClosed);
        return;
      case kFileMenuClosed:
        if (!watch.done || LoopPaused != 0) return;
        Act(Key("F6"), kSystemMenuShown);
        return;
      case kSystemMenuShown: {
        system_menu_t* menu = TopMenu<system_menu_t>();
        if (menu == nullptr) return;
        saveRowOffered = menu->menu->RowAt(0).value != 0;
        titleRowOffered = menu->menu->RowAt(4).value != 0;
        const menu2::CellRect row = menu->menu->GetCellRect({0, 0});
        Act(display_test::MoveToClient(window_, static_cast<int>((row.left + row.right) / 2),
                                       static_cast<int>((row.top + row.bottom) / 2)) +
                " click 1",
            kSaveRowClicked);
        WaitFrames(kFramesPerSecond / 2);  // time for a save screen to open
        return;
      }
      case kSaveRowClicked:
        saveScreenOpened = saveScreenOpened || TopMenu<save_menu_t>() != nullptr;
        if (TopMenu<system_menu_t>() == nullptr && TopMenu<save_menu_t>() == nullptr) {
          step_ = kSystemMenuClosed;
          return;
        }
        WaitFrames(kFramesPerSecond / 2);
        Act(Key("Escape"), kSaveRowClicked);
        return;
      case kSystemMenuClosed:
        if (!TitleSettled(2)) return;
        Act(Key("F2"), kQuickSlotKey);
        return;
      case kQuickSlotKey:
        WaitFrames(kFramesPerSecond / 2);
        Act("type --window " + window_ + " wideview", kGalleryOpened);
        return;
      case kGalleryOpened:
        if (!TitleSettled(2)) return;
        Act(display_test::MoveToClient(window_, 512, 430) + " click 1", kGalleryShown);
        return;
      case kGalleryShown:
        if (!TitleSettled(4)) return;
        inGallery = SavesOffered();
        returnsInGallery = TitleReturnsOffered();
        Act(display_test::MoveToClient(window_, kFirstTile.x, kFirstTile.y) + " click 1",
            kPictureShown);
        return;
      case kPictureShown:
        if (!display_test::GalleryPictureShown()) return;
        overPicture = SavesOffered();
        returnsOverPicture = TitleReturnsOffered();
        Act(Key("F2"), kPictureClosed);
        return;
      case kPictureClosed:
        if (display_test::GalleryPictureShown()) {
          WaitFrames(kFramesPerSecond / 2);
          Act(display_test::MoveToClient(window_, 512, 300) + " click 1", kPictureClosed);
          return;
        }
        if (!TitleSettled(4)) return;
        WaitFrames(kFramesPerSecond / 2);
        step_ = kGalleryLeft;
        return;
      case kGalleryLeft:
        if (TitleSettled(4)) {
          Act(display_test::MoveToClient(window_, 512, 448) + " click 1", kGalleryLeft);
          return;
        }
        if (!TitleSettled(2)) return;
        filesAfter = SlotFilesNow();
        step_ = kSceneStarted;
        return;
      // The scene's first page saves into the quick slot, as its QSAVE button does; the title
      // comes back as after the system menu's return to it, and loads that save.
      case kSceneStarted:
        if (FindProcess("Title") != nullptr) PassTitle();
        if (!FirstPageShown()) return;
        inScene = SavesOffered();
        returnsInScene = TitleReturnsOffered();
        SaveMenusServices().do_slot_command(kFirstSaveCommand, -1, -1);
        ResetScenario();
        ExecScript("start", "restart");
        step_ = kTitleAgain;
        return;
      case kTitleAgain:
        if (!TitleSettled(2)) return;
        onTitleAgain = SavesOffered();
        returnsOnTitleAgain = TitleReturnsOffered();
        SaveMenusServices().do_slot_command(kFirstLoadCommand, -1, -1);
        step_ = kLoaded;
        return;
      case kLoaded:
        if (!FirstPageShown()) return;
        loadedIntoScene = FindProcess("Title") == nullptr;
        afterLoad = SavesOffered();
        returnsAfterLoad = TitleReturnsOffered();
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
};

TEST(TitleSavingOnDisplayTest, NoWayToSaveOnTheTitleOrInItsGalleryAndTheSceneGetsSavingBack) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  ASSERT_TRUE(display_test::PlayToTheEnd(player, display_test::Sound::foundDriver));
  const std::vector<std::string> none;
  EXPECT_EQ(player.onTitle, none) << "on the title";
  EXPECT_TRUE(watch.shown) << "Alt opened no menu";
  EXPECT_TRUE(watch.pictured);
  EXPECT_TRUE(watch.saveGreyed) << "the file menu's save";
  EXPECT_TRUE(watch.quickSaveGreyed) << "the file menu's quick save";
  EXPECT_FALSE(player.saveRowOffered) << "the system menu's save row";
  EXPECT_FALSE(player.saveScreenOpened) << "the system menu's save row opened the save screen";
  EXPECT_EQ(player.inGallery, none) << "in the gallery";
  EXPECT_EQ(player.overPicture, none) << "over the gallery's picture";
  EXPECT_TRUE(player.filesAfter == player.filesBefore) << "a slot file written on the title";
  EXPECT_FALSE(player.inScene.empty()) << "START gave the scene no saving";
  EXPECT_EQ(player.onTitleAgain, none) << "on the title after a return to it";
  EXPECT_TRUE(player.loadedIntoScene);
  EXPECT_FALSE(player.afterLoad.empty()) << "the load from the title gave the scene no saving";

  const std::vector<std::string> both{"file menu's return to the title",
                                      "system menu's return row"};
  EXPECT_TRUE(watch.returnToTitleGreyed) << "the file menu's return to the title";
  EXPECT_FALSE(player.titleRowOffered) << "the system menu's return to the title";
  EXPECT_EQ(player.returnsOnTitle, none) << "on the title";
  EXPECT_EQ(player.returnsInGallery, none) << "in the gallery";
  EXPECT_EQ(player.returnsOverPicture, none) << "over the gallery's picture";
  EXPECT_EQ(player.returnsInScene, both) << "START gave the scene no return to the title";
  EXPECT_EQ(player.returnsOnTitleAgain, none) << "on the title after a return to it";
  EXPECT_EQ(player.returnsAfterLoad, both) << "the load gave the scene no return to the title";
}

// A save an earlier build let the player make on the title: the scene's last save point, with the
// pages shown since counted on over those the title showed (seven, as a return to the title, a
// replay in the gallery and a picture there count them). Its load cannot show them again: the
// title comes back and takes the player's input, with the warning that the load failed, instead of
// the game standing deaf over the scene.
enum EarlierStepId { kEarlierLaterPage, kEarlierLoaded, kEarlierTitleBack, kEarlierDone };

class EarlierSavePlayer : public display_test::StepPlayer<EarlierStepId> {
 public:
  EarlierSavePlayer() : StepPlayer(kEarlierLaterPage, kEarlierDone, std::chrono::seconds(150)) {
    LeaveNoticesToPlayer();
  }

  static constexpr int32_t kSlot = 5;
  static constexpr int32_t kCountedPages = 7;
  bool warned = false;
  bool titleBack = false;

 private:
  void Step() override {
    switch (step_) {
      case kEarlierLaterPage:
        if (!WindowFocused()) return;
        if (FindProcess("Title") != nullptr) PassTitle();
        if (GetScriptVar("ScenePage") != 3 || !display_test::ScenePageShown()) return;
        TheMessageState.pageCounter = kCountedPages;
        if (SaveGameData(kFirstSaveCommand + kSlot, false, true) != 0) return GiveUp();
        SaveMenusServices().do_slot_command(kFirstLoadCommand + kSlot, -1, -1);
        step_ = kEarlierLoaded;
        return;
      case kEarlierLoaded:
        if (TopMenu<messagebox_t>() == nullptr) return;
        warned = true;
        WaitFrames(kFramesPerSecond / 2);
        Act("key --window " + window_ + " Return", kEarlierTitleBack);
        return;
      case kEarlierTitleBack:
        if (!open_menus().empty() || !TitleSettled(2)) return;
        titleBack = display_test::TopModule() == "title";
        step_ = kEarlierDone;
        return;
      case kEarlierDone: return;
    }
  }
};

TEST(TitleSavingOnDisplayTest, AnEarlierBuildsTitleSaveBringsTheTitleBackWithAWarning) {
  SKIP_WITHOUT_DISPLAY();
  EarlierSavePlayer player;
  display_test::PlayToTheEnd(player, display_test::Sound::foundDriver);
  EXPECT_TRUE(player.warned) << "the load was not told as failed";
  EXPECT_TRUE(player.titleBack);
}

}  // namespace

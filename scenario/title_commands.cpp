// The title script commands' bodies and the title menu's entries of the scenario's service table.
#include <vector>

#include "platform/win32/cursor.h"
#include "scenario/pictures.h"
#include "scenario/title_menu.h"
#include "scenario/title_process.h"
#include "scenario/title_replay_menu.h"
#include "script/script_vars.h"
#include "services/scenario.h"

namespace {

constexpr double kMouseActivationDelay = 0.1;

}  // namespace

// A running title process is released first; the assignment then destroys the old menu with its
// items and batch mark.
void CreateTitleMenu() {
  if (TheTitleProcess != nullptr) TheTitleProcess->Release();
  TheTitleMenu = std::make_unique<TitleMenu>();
}

// Marks where the next batch begins: with 5 items present the mark is 5, the index the next
// appended item would get.
void BeginAddTitleItem() {
  if (TheTitleMenu != nullptr)
    TheTitleMenu->batchStart = static_cast<int32_t>(TheTitleMenu->items.size());
}

void DropTitleItemsBefore() {
  TitleMenu* menu = TheTitleMenu.get();
  if (menu == nullptr) return;
  const auto count = static_cast<int32_t>(menu->items.size());
  // With the mark at 5 and 8 items, the first 5 go and the 3 new ones remain. If nothing was added
  // after the mark, it equals the count and the old items are kept.
  if (menu->batchStart > 0 && menu->batchStart < count)
    menu->items.erase(menu->items.begin(), menu->items.begin() + menu->batchStart);
  // Cleared so that a second call does not drop items of the batch just kept.
  menu->batchStart = 0;
  // The indexes would address dropped or shifted items.
  menu->ForgetIndexes();
}

void LayoutTitleItems() {
  TitleMenu* menu = TheTitleMenu.get();
  if (menu == nullptr) return;
  // Places are collected in item order, so place n belongs to item n. The hot spots reflect the
  // items at this moment, so the layout has to be repeated after items are added or dropped.
  std::vector<TitleItemPlace> places;
  places.reserve(menu->items.size());
  for (const std::unique_ptr<TitleItem>& item : menu->items)
    places.push_back({item->screen, item->pick});
  BuildTitleHotSpots(menu->cursor, places);
}

void ExecTitle() {
  // A process that already exists is kept, while "Result" is reset to 0 on every call.
  if (TheTitleProcess == nullptr) new CTitleProcess;  // owned by the process stack
  SetScriptVar("Result", 0);
}

void ExitTitle() {
  // Only raises a flag on the menu; nothing is torn down here.
  if (TheTitleMenu != nullptr) TheTitleMenu->exitRequest = true;
}

void InitMouse() {
  if (TheTitleMenu != nullptr) TheTitleMenu->ForgetIndexes();
}

void ActiveMouse() {
  POINT pointer{};
  // Sets the pointer to where it already is, so it does not visibly jump. If its position cannot
  // be read the call is skipped, since the zeroed point would send it to the screen's corner.
  if (GetCursorPos(&pointer)) SetCursorPos(pointer.x, pointer.y);
  if (TheTitleProcess != nullptr) TheTitleProcess->active = TheTitleProcess->shown = true;
  if (TheTitleMenu != nullptr) TheTitleMenu->mouseDelay = kMouseActivationDelay;
}

void CaptureTitleScreen() { DrawTitleScreen(); }

// Entry and function names agree except for BuildMeMenu, which is served by OpenReplayMenu.
void InstallTitleMenuServices(scenario_services& t) {
  t.CreateTitleMenu = CreateTitleMenu;
  t.BeginAddTitleItem = BeginAddTitleItem;
  t.AddItem = AddItem;
  t.DropTitleItemsBefore = DropTitleItemsBefore;
  t.LayoutTitleItems = LayoutTitleItems;
  t.ExecTitle = ExecTitle;
  t.ExitTitle = ExitTitle;
  t.InitMouse = InitMouse;
  t.ActiveMouse = ActiveMouse;
  t.CaptureTitleScreen = CaptureTitleScreen;
  t.CallVisual = [](int32_t entry) { CallVisual(entry); };
  t.BuildMeMenu = OpenReplayMenu;
  t.CallMeScript = [](int32_t alternative, const char* label) { CallMeScript(alternative, label); };
}

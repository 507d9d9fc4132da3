// The script functions that open the result notices, the title selector, the room browser, the shop,
// the synthesis selector, the fixture selector, the quest board and the status menu over the
// scenario. Each returns true once its screen stands on the process stack; the script runs on after
// the screen has closed and reads how it ended with get_menu_state_.
#include "script/script_api.h"
#include "script/script_binder.h"
#include "services/game_modes.h"
#include "services/game_screens.h"
#include "services/online.h"

namespace {

template <class Open>
bool open_screen(Open open) {
  return RunGameNative(false, [&] { return open(GameModesServices()) != nullptr; });
}

bool show_quest_result(int32_t race) {
  return open_screen([&](game_modes_services& t) { return t.CreateQuestResult(race); });
}

bool show_timeattack_result(int32_t race, int32_t rank) {
  return open_screen([&](game_modes_services& t) { return t.CreateTimeattackResult(race, rank); });
}

bool show_timeattack_hiscore() {
  return open_screen([](game_modes_services& t) { return t.CreateTimeattackResultHiscore(); });
}

bool show_harvest_result() {
  return open_screen([](game_modes_services& t) { return t.CreateHarvestResult(true); });
}

bool show_lacks() {
  return open_screen([](game_modes_services& t) { return t.CreateHarvestResult(false); });
}

bool show_title_selector(bool flag, int32_t n) {
  return open_screen([&](game_modes_services& t) { return t.CreateTitleSelector(flag, n); });
}

bool show_shop() {
  return RunGameNative(false, [] { return GameScreensServices().CreateShopMenu() != nullptr; });
}

bool show_synthetic_selector() {
  return RunGameNative(false,
                       [] { return GameScreensServices().CreateSyntheticSelector() != nullptr; });
}

bool show_fixture_selector(uint32_t item, int32_t pave) {
  return RunGameNative(
      false, [&] { return GameScreensServices().CreateFixtureSelector(item, pave) != nullptr; });
}

bool show_quest_order(int32_t n) {
  return RunGameNative(false, [&] { return GameScreensServices().CreateQuestOrder(n) != nullptr; });
}

bool show_status(int32_t race) {
  return RunGameNative(false,
                       [&] { return GameScreensServices().CreateStatusMenu(race) != nullptr; });
}

bool show_room_selector(bool flag) {
  return RunGameNative(false, [&] { return OnlineServices().CreateRoomSelector(flag) != nullptr; });
}

constexpr ScriptRow kRows[] = {
    ScriptFunction<"show_quest_result_", show_quest_result>,
    ScriptFunction<"show_timeattack_result_", show_timeattack_result>,
    ScriptFunction<"show_timeattack_hiscore_", show_timeattack_hiscore>,
    ScriptFunction<"show_harvest_result_", show_harvest_result>,
    ScriptFunction<"show_lacks_", show_lacks>,
    ScriptFunction<"show_title_selector_", show_title_selector>,
    ScriptFunction<"show_room_selector_", show_room_selector>,
    ScriptFunction<"show_shop_", show_shop>,
    ScriptFunction<"show_synthetic_selector_", show_synthetic_selector>,
    ScriptFunction<"show_fixture_selector_", show_fixture_selector>,
    ScriptFunction<"show_quest_order_", show_quest_order>,
    ScriptFunction<"show_status_", show_status>,
};

}  // namespace

std::span<const ScriptRow> ScreenOpenerRows() { return kRows; }

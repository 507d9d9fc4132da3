// The sample pack on the headless device with a fresh player whose characters wear nothing and who
// owns nothing, so that each test gives exactly the items it needs.
#pragma once

#include <memory>

#include "gamedata/item_id.h"
#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "tests/screens/item_page_fixture.h"

namespace screens_test {

// Items of the sample pack the equipment and slot tests give.
constexpr orvane::item_id kSword{1, 0, 0}, kRareSword{1, 1, 0}, kDagger{2, 0, 0}, kStaff{3, 0, 0},
    kStick{8, 0, 0}, kRing{20, 0, 0}, kBangle{21, 0, 0};

class PlayerDevice : public ItemPageDevice {
 protected:
  void SetUp() override {
    ItemPageDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    orvane::usual::clear_users();
    user = orvane::usual::current_user();
    for (auto& [race, unit] : user->units) unit->equips = {};
    user->items.clear();
  }
  void TearDown() override {
    user.reset();
    orvane::usual::clear_users();
    ItemPageDevice::TearDown();
  }
  // The player holds the count, all of it free, and has had the item.
  orvane::usual::item_stock_t& Own(orvane::item_id id, int32_t count) {
    auto& stock = user->stock_for_write(id);
    stock.count = stock.total = count;
    stock.had = true;
    return stock;
  }
  orvane::usual::unit_t& Unit(int32_t race) { return *user->units.at(race); }

  std::shared_ptr<orvane::usual::user_t> user;
};

}  // namespace screens_test

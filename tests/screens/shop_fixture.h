// The shop's and the synthesis selector's world: the item page device over the sample pack with
// solid pictures for the books, tabs, money panel, quantity window, marks and marker, a player
// with money, and the screens' openers installed.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gamedata/player/user.h"
#include "menu2/draw_menus.h"
#include "screens/install_game_screens.h"
#include "services/game_screens.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/screens/item_page_fixture.h"

namespace screens_test {

using orvane::item_id;
constexpr item_id kOre{10, 0, 0}, kIngot{11, 0, 0}, kCharcoal{12, 0, 0}, kFineCharcoal{12, 1, 0};
constexpr item_id kSword{1, 0, 0}, kChair{30, 0, 0}, kPotion{40, 0, 0}, kBook{900, 0, 0};

constexpr D3DCOLOR kShopBookColour = 0xff306040;
constexpr D3DCOLOR kWindowColour = 0xfff0e0c0;
constexpr D3DCOLOR kMarkerColour = 0xffe02020;
constexpr D3DCOLOR kPartColour = 0xff4060c0;

// What a screen left when it closed: the process stack deletes it at once.
struct close_record_t {
  std::vector<int32_t> values;
  std::array<int32_t, 4> words{};
};

template <typename Screen>
class recorded_t : public Screen {
 public:
  explicit recorded_t(close_record_t* record) : record(record) {}
  void on_close(int32_t value) override {
    record->values.push_back(value);
    record->words = this->state_words;
  }
  close_record_t* record;
};

// Runs the call as the dialog's update would: a close inside it deletes the dialog at its end.
template <typename Call>
void AsInUpdate(CProcess* dialog, Call call) {
  dialog->AddRef();
  call();
  dialog->Release();
}

class ShopDevice : public ItemPageDevice {
 protected:
  void SetUp() override {
    ItemPageDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    using modes_test::ImageRecord;
    auto& table = images();
    table.push_back(ImageRecord(550, 800, 440, "shop_test_book.png"));
    table.push_back(ImageRecord(600, 800, 440, "shop_test_book.png"));
    table.push_back(ImageRecord(601, 240, 26, "shop_test_part.png", -240, 0));
    for (uint32_t id = 551; id <= 564; ++id)
      table.push_back(ImageRecord(id, 96, 48, "shop_test_part.png", 0, -40));
    for (uint32_t id : {602u, 603u, 604u, 605u, 606u, 608u, 609u, 610u}) {
      const float x = id == 606 || id == 610 ? -118.0f : id % 2 == 0 ? -358.0f : -238.0f;
      table.push_back(ImageRecord(id, 110, 40, "shop_test_part.png", x, 8));
    }
    table.push_back(ImageRecord(650, 500, 160, "shop_test_window.png", -250, -80));
    for (uint32_t id = 651; id <= 656; ++id)
      table.push_back(ImageRecord(id, 64, 28, "shop_test_part.png", -32, -14));
    for (uint32_t id = 451; id <= 454; ++id)
      table.push_back(ImageRecord(id, 16, 16, "shop_test_part.png", -8, -8));
    table.push_back(ImageRecord(809, 16, 16, "shop_test_marker.png", 0, -8));
    std::sort(table.begin(), table.end(),
              [](const auto& a, const auto& b) { return a.image_id < b.image_id; });
    WriteSolidPicture("shop_test_book.png", 800, 440, kShopBookColour);
    WriteSolidPicture("shop_test_part.png", 64, 64, kPartColour);
    WriteSolidPicture("shop_test_window.png", 500, 160, kWindowColour);
    WriteSolidPicture("shop_test_marker.png", 16, 16, kMarkerColour);
    saved_screens_ = GameScreensServices();
    InstallGameScreenServices();
    user = orvane::usual::current_user();
    user->money = 1000;
  }
  void TearDown() override {
    user.reset();
    ItemPageDevice::TearDown();
    GameScreensServices() = saved_screens_;
    orvane::usual::clear_users();
  }

  // One frame of the screen and the menus over white, kept as artefacts/<picture>; the pixels.
  std::vector<D3DCOLOR> DrawScreen(CProcess& screen, const char* picture) {
    screen.Update(1.0 / 60);
    device_->BeginScene();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xffffffff, 1.0f, 0);
    screen.Draw();
    menu2::DrawMenus(menu2::GetMenuRoot());
    device_->EndScene();
    media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, picture);
    return ReadBackBuffer();
  }

  std::shared_ptr<orvane::usual::user_t> user;

 private:
  game_screens_services saved_screens_{};
};

}  // namespace screens_test

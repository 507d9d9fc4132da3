// A book on the headless device over the built sample pack (its items, fixtures, harvests, texts and
// separators), with interface pictures for the star, the tags and the assortment buttons, and the
// guild's influence and alchemy rates given by the test.
#pragma once

#include <gtest/gtest.h>

#include <array>

#include "core/pack.h"
#include "gamedata/guild_tables.h"
#include "services/guild_hall.h"
#include "tests/modes/test_book.h"

namespace screens_test {

using namespace book_test;

constexpr D3DCOLOR kStarColour = 0xffe0b000;
constexpr D3DCOLOR kTagColour = 0xff30a0a0;
constexpr D3DCOLOR kButtonColour = 0xff8040a0;

class ItemPageDevice : public BookDevice {
 protected:
  void SetUp() override {
    width_ = 1024;
    height_ = 576;
    BookDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(MountPacks(platform::ToGamePath(CORVALIS_SAMPLE_PACK).c_str()), 1);
    ThePack().JoinMergeThreads();
    ASSERT_TRUE(orvane::reload_guild_tables());
    using modes_test::ImageRecord;
    images().push_back(ImageRecord(455, 16, 16, "screens_star.png", -8, -8));
    for (uint32_t id = 1; id <= 151; ++id) {
      if (id % 40 > 31 || id % 40 == 0) continue;
      images().push_back(
          ImageRecord(id, 24, 24, id >= 44 && id <= 71 ? "screens_tag.png" : "screens_button.png"));
    }
    std::sort(images().begin(), images().end(),
              [](const auto& a, const auto& b) { return a.image_id < b.image_id; });
    WriteSolidPicture("screens_star.png", 16, 16, kStarColour);
    WriteSolidPicture("screens_tag.png", 24, 24, kTagColour);
    WriteSolidPicture("screens_button.png", 24, 24, kButtonColour);
    saved_services_ = GuildHallServices();
    GuildHallServices().GetItemInf = [](uint32_t, double* values, int32_t*) {
      const double given[5] = {0.04, 1.0, 1.25, -1.5, 0.0};
      if (values != nullptr) std::copy(given, given + 5, values);
      return true;
    };
    GuildHallServices().GetAlchemyPer = [](uint32_t, double rates[2]) {
      rates[0] = 150.0;
      rates[1] = 0.0;
      return true;
    };
  }
  void TearDown() override {
    GuildHallServices() = saved_services_;
    BookDevice::TearDown();
    ThePack().UnmountAll();
    CloseMountEvents();
  }

  guild_hall_services saved_services_{};
};

}  // namespace screens_test

// The quest board's confirmations over the sample pack's quests, items and UI texts, and where the
// sample's pictures leave room for the board's marks and the books' grade star.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/path_table.h"
#include "core/whole_file.h"
#include "gamedata/item_display_name.h"
#include "gamedata/player/user.h"
#include "gamedata/quest_title_tables.h"
#include "gamedata/resolved_item.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/text/cp932.h"
#include "screens/quest_accept.h"
#include "tests/scene/sample_pack_fixture.h"
#include "tests/screens/sample_pictures.h"

namespace {

using namespace orvane;
using namespace orvane::usual;

class QuestSampleTest : public scene_test::SamplePack {
 protected:
  void SetUp() override {
    SamplePack::SetUp();
    clear_users();
    user_ = current_user();
  }
  void TearDown() override {
    user_.reset();
    clear_users();
    SamplePack::TearDown();
  }
  std::vector<std::string> Lines(int32_t quest, bool hand_in) const {
    std::vector<std::string> lines;
    for (const std::string& line : confirmation_lines(*user_, *find_questinf(quest), hand_in))
      lines.push_back(Cp932ToUtf8(line));
    return lines;
  }

  std::shared_ptr<user_t> user_;
};

TEST_F(QuestSampleTest, ConfirmationsReadTheSamplesTexts) {
  // Quest 1 asks for three copper ingots.
  user_->stock_for_write({11, 0, 0}).count = 2;
  EXPECT_EQ(Lines(1, true),
            (std::vector<std::string>{"「銅の延べ棒」2個（あと1個）", "納品しますか？"}));
  user_->stock_for_write({11, 0, 0}).count = 0;
  EXPECT_EQ(Lines(1, true),
            (std::vector<std::string>{"「銅の延べ棒」が3個必要です。", "納品しますか？"}));
  user_->quest_slots[1] = 2;
  EXPECT_EQ(Lines(2, false), (std::vector<std::string>{"「スライム退治」を取り消して、",
                                                       "「スライム退治」を引き受けます。"}));
}

// The sample's quests, delivery and battle ones.
constexpr int32_t kSampleQuests[] = {1, 2, 3, 4, 5, 10005};

std::string text_of(const char* field, size_t size) {
  return Cp932ToUtf8(std::string(field, strnlen(field, size)));
}

// A delivery's client line is drawn beside the icon of the item to deliver: it names that item and
// the count, as the hand-in confirmation does, so the wanted item is read where it is shown.
TEST_F(QuestSampleTest, DeliveryLineBesideTheItemIconNamesItAndItsCount) {
  for (const int32_t id : kSampleQuests) {
    const questinf_t* quest = find_questinf(id);
    ASSERT_NE(quest, nullptr) << id;
    if (!quest->is_delivery()) continue;
    const std::string line = text_of(quest->board_client, sizeof quest->board_client);
    const std::string item = Cp932ToUtf8(item_name(resolve_item(quest->delivery_item())));
    ASSERT_FALSE(item.empty()) << id;
    EXPECT_NE(line.find(item), std::string::npos) << id << ": " << line;
    EXPECT_NE(line.find(std::to_string(quest->delivery_count()) + "個"), std::string::npos)
        << id << ": " << line;
  }
}

using sample_pictures::image_row;
using sample_pictures::picture_of;
using sample_pictures::pixel_at;

// The list's row font is 14 units high, the description's too (both at scale 1, the scale every
// length of the board shares).
constexpr float kFontHeight = 14.0f;

// The taken mark stands at a row's left edge, where the rank is centred 15 units in: its painted
// columns end two pixels before a digit's outline could begin (a digit at most 0.3 of the font
// height either side of the centre, its outline one more), and begin at the edge or right of it,
// where the item lists, which share the picture and clip their rows, still show it.
TEST_F(QuestSampleTest, TakenMarkStaysClearOfTheRankDigit) {
  const imageinf_t* mark = image_row(809);
  ASSERT_NE(mark, nullptr);
  const DecodedImage picture = picture_of(*mark);
  const auto left = static_cast<uint32_t>(mark->left), right = static_cast<uint32_t>(mark->right);
  const auto top = static_cast<uint32_t>(mark->top), bottom = static_cast<uint32_t>(mark->bottom);
  ASSERT_LE(right, picture.width());
  ASSERT_LE(bottom, picture.height());
  int32_t first = -1, last = -1;
  for (uint32_t x = left; x < right; ++x) {
    for (uint32_t y = top; y < bottom; ++y) {
      if (pixel_at(picture, x, y) >> 24 == 0) continue;
      if (first < 0) first = static_cast<int32_t>(x - left);
      last = static_cast<int32_t>(x - left);
    }
  }
  ASSERT_GE(first, 0) << "the mark paints nothing";
  const float digit_outline = 15.0f - 0.3f * kFontHeight - 1.0f;
  EXPECT_GE(mark->origin_x + static_cast<float>(first), 0.0f);
  EXPECT_LE(mark->origin_x + static_cast<float>(last + 1), digit_outline - 2.0f);
}

// A quest's picture stands at (214, 127) and the rows' icons left of the rows (x 425), each next one
// 28 further left: on a row that passes beside the picture, none may stand on its frame.
TEST_F(QuestSampleTest, QuestPictureEndsLeftOfTheRowsIcons) {
  constexpr float kRowsLeft = 425.0f;
  for (const int32_t id : kSampleQuests) {
    const questinf_t* quest = find_questinf(id);
    ASSERT_NE(quest, nullptr) << id;
    const imageinf_t* picture = image_row(static_cast<uint32_t>(quest->board_image));
    if (picture == nullptr) continue;
    std::vector<uint32_t> icons;
    if (quest->kind() >= 1 && quest->kind() <= 3) icons.push_back(805u + quest->kind());
    for (const auto& [bit, image] :
         {std::pair{12, 803u}, {11, 802u}, {10, 801u}, {8, 805u}, {13, 804u}})
      if ((quest->kind_flags >> bit & 1u) != 0) icons.push_back(image);
    const float picture_right =
        214.0f + picture->origin_x + static_cast<float>(picture->right - picture->left);
    for (size_t i = 0; i < icons.size(); ++i) {
      const imageinf_t* icon = image_row(icons[i]);
      ASSERT_NE(icon, nullptr) << icons[i];
      const float icon_left = kRowsLeft - 28.0f * static_cast<float>(i) + icon->origin_x;
      EXPECT_LE(picture_right, icon_left) << "quest " << id << ", icon " << icons[i];
    }
  }
}

// One sheet holds the chosen quest and the list: a description line may end with a character that
// may not begin a line, past its box (which ends 25 font heights right of x 44) by up to one
// letter, and the list's row icons stand left of its rows (x 425), under those texts, so no line
// may part the sheet between them: it would run through the hanging letter, the icons, the taken
// mark at the rows' left edge and the list's RANK caption.
TEST_F(QuestSampleTest, NothingPartsTheBoardsSheetBetweenTheQuestAndTheList) {
  const imageinf_t* book = image_row(800);
  ASSERT_NE(book, nullptr);
  const DecodedImage picture = picture_of(*book);
  constexpr uint32_t kFrom = 300, kTo = 500;
  ASSERT_GT(picture.width(), kTo);
  for (const uint32_t y : {30u, 240u, 460u}) {
    ASSERT_GT(picture.height(), y);
    const uint32_t paper = pixel_at(picture, kFrom, y);
    for (uint32_t x = kFrom; x < kTo; ++x)
      ASSERT_EQ(pixel_at(picture, x, y), paper) << "at (" << x << ", " << y << ")";
  }
}

// The item lists' detail panel stands at (219, 193) of their book and draws its first grade star at
// (157, -142) from there: placed by its image row, the star stands on the left page, clear of the
// spine, in the list book (the status menu's items and the synthesis selector) and the shop's.
TEST_F(QuestSampleTest, GradeStarStandsOnTheListBooksLeftPage) {
  const imageinf_t* star = image_row(455);
  ASSERT_NE(star, nullptr);
  const auto left = static_cast<uint32_t>(219 + 157 + star->origin_x);
  const auto middle =
      static_cast<uint32_t>(193 - 142 + star->origin_y + (star->bottom - star->top) / 2);
  const auto right = left + static_cast<uint32_t>(star->right - star->left);
  for (const uint32_t id : {550u, 600u}) {
    const imageinf_t* book = image_row(id);
    ASSERT_NE(book, nullptr) << id;
    const DecodedImage picture = picture_of(*book);
    ASSERT_GT(picture.width(), right) << id;
    ASSERT_GT(picture.height(), middle) << id;
    const uint32_t page = pixel_at(picture, left, middle);
    for (uint32_t x = left; x < right; ++x)
      ASSERT_EQ(pixel_at(picture, x, middle), page) << "book " << id << " at x " << x;
  }
}

}  // namespace

// The quest board's confirmations over the sample pack's quests, items and UI texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/player/user.h"
#include "gamedata/quest_title_tables.h"
#include "platform/text/cp932.h"
#include "screens/quest_accept.h"
#include "tests/scene/sample_pack_fixture.h"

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

}  // namespace

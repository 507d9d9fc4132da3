// The item list page on a test book over the sample's items: its rows and assortment buttons, the
// two orders with their separator rows, the groups' on buttons, the cursor kept off a leading
// separator, decisions on rows, the cursor memory, and the page drawn with a separator row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/item_display_name.h"
#include "gamedata/resolved_item.h"
#include "menu2/draw_menus.h"
#include "modes/phase_state_entry.h"
#include "platform/text/cp932.h"
#include "screens/item_selector_phase_l1.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/screens/item_page_fixture.h"

namespace screens_test {
namespace {

using orvane::item_id;
using orvane::resolve_item;

class test_item_page_t : public item_selector_phase_l1_t {
 public:
  using item_selector_phase_l1_t::item_selector_phase_l1_t;
  bool decide_item(const orvane::item_t& item, const itemdat_t&, menu2::CMenu2&,
                   const menu2::GridT&) override {
    decided.push_back(orvane::id_of(item).id);
    return true;
  }
  std::vector<int16_t> decided;
};

class ItemPageTest : public ItemPageDevice {
 protected:
  void SetUp() override {
    ItemPageDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (int16_t id : {10, 31, 30, 40, 38, 1}) {
      itemchoice_t choice{resolve_item({id, 0, 0}), id == 40 ? -1 : 0, {3}, false};
      entries_.push_back(make_itemdat(*current_user(), choice, {}));
    }
    entries_.emplace_back();  // an empty entry, which the page drops
    book_ = new test_book_t({100.0f, 100.0f});
    page_ = book_->add_page<test_item_page_t>(0, 1, item_page_desc_t{&assortments_, &entries_, 0});
    book_->layout_tabs({});
  }
  void TearDown() override {
    page_.reset();  // the book takes its pages down while the device lives
    ItemPageDevice::TearDown();
  }
  // The row texts, separators in brackets.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const menu2::CMenu2Item& row : *page_->list) {
      const itemdat_t* entry = page_->entry_of(row);
      const std::string text = Cp932ToUtf8(row.text);
      rows.push_back(entry != nullptr && entry->separator != nullptr ? "[" + text + "]" : text);
    }
    return rows;
  }

  std::vector<int32_t> assortments_ = {1, 2, 0, 3, 4, 5, 6, 0, 7, 8, 9, 10, 0, 29, 30, 31, 40};
  std::deque<itemdat_t> entries_;
  test_book_t* book_ = nullptr;
  std::shared_ptr<test_item_page_t> page_;
};

TEST_F(ItemPageTest, RowsComeInNumberOrderUnderTheirSeparators) {
  EXPECT_EQ(page_->entries.size(), 6u);
  EXPECT_FALSE(page_->has_assortment(40));  // outside 1..31: refused
  EXPECT_TRUE(page_->assortment_on(1));
  EXPECT_TRUE(page_->assortment_on(3));
  EXPECT_TRUE(page_->assortment_on(29));
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"[武具]", "銅の剣", "[家具]", "木の椅子", "木のテーブル",
                                      "オルゴール", "[道具]", "傷薬", "[素材]", "銅鉱石"}));
  EXPECT_EQ(page_->list->GetCursor().row, 1) << "the cursor stays off the leading separator";
  EXPECT_NE(page_->list->RowAt(0).flags & menu2::kItemNoHover, 0u);
}

TEST_F(ItemPageTest, NameOrderAndFiltersRebuildFromAllRows) {
  ASSERT_TRUE(page_->select_assortment(2, true));
  // By their readings (きずぐすり, きのいす, きのてーぶる; どうこうせき, どうのけん), under the
  // caption of their row of the kana table.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"[あ行]", "オルゴール", "[か行]", "傷薬", "木の椅子",
                                              "木のテーブル", "[た行]", "銅鉱石", "銅の剣"}));
  EXPECT_FALSE(page_->select_assortment(2, true)) << "the order's on button changes nothing";
  ASSERT_TRUE(page_->select_assortment(5, true));  // fixtures that hold others only
  EXPECT_EQ(Rows(), (std::vector<std::string>{"[か行]", "木のテーブル"}));
  ASSERT_TRUE(page_->select_assortment(3, true));
  EXPECT_EQ(Rows().size(), 9u) << "hidden rows come back";
  ASSERT_TRUE(page_->select_assortment(31, true));  // rare only
  EXPECT_TRUE(Rows().empty());
  ASSERT_TRUE(page_->select_assortment(31, true));  // the style group's on button: off
  EXPECT_FALSE(page_->assortment_on(31));
  EXPECT_EQ(Rows().size(), 9u);
}

TEST_F(ItemPageTest, ARowADerivedPageAddsJoinsTheRowsKept) {
  std::deque<itemdat_t> added;
  added.push_back(make_itemdat(*current_user(), {resolve_item({41, 0, 0}), 0, {1}, false}, {}));
  page_->list->PushBackRow(page_->make_item_row(&added.back()));
  page_->rebuild(true);
  const auto rows = Rows();
  EXPECT_NE(std::find(rows.begin(), rows.end(), "解毒薬"), rows.end());
  ASSERT_TRUE(page_->select_assortment(8, true));  // wall fixtures only
  ASSERT_TRUE(page_->select_assortment(7, true));
  EXPECT_EQ(Rows(), rows) << "the added row comes back with the others";
  page_.reset();  // before the entry it shows
}

TEST_F(ItemPageTest, DecisionsAndTheCursorMemory) {
  const menu2::GridT separator{0, 0}, sword{0, 1}, medicine{0, 7};
  page_->on_select(*page_->list, true, &separator);
  page_->on_select(*page_->list, true, &sword);
  EXPECT_EQ(page_->decided, (std::vector<int16_t>{1}));
  sounds.clear();
  page_->on_select(*page_->list, true, &medicine);  // disabled
  EXPECT_EQ(sounds, (std::vector<std::string>{"se003"}));

  page_->list->SetCursorRow(4);  // 木のテーブル
  save_list_state(*page_, "sip_%d_%d", 0, 1);
  const orvane::j2b::value_t* state = phase_state_entry(*page_, "sip_%d_%d", 0, 1);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(*state->find_number("select"), (item_id{31, 0, 0}.bits()));
  EXPECT_EQ(*state->find_number("order"), 0);
  page_->list->SetCursorRow(0);
  save_list_state(*page_, "sip_%d_%d", 0, 2);
  EXPECT_EQ(*phase_state_entry(*page_, "sip_%d_%d", 0, 2)->find_number("select"), 0)
      << "a separator row keeps 0";

  page_->list->SetCursorRow(1);
  restore_list_state(state, *page_);
  EXPECT_EQ(page_->list->GetCursor().row, 4);
  orvane::j2b::value_t named;
  named.reset_type(orvane::j2b::type_object);
  orvane::j2b::value_t one;
  one.set_number(1);
  named.set_member("order", one);
  restore_order(&named, *page_);
  EXPECT_TRUE(page_->assortment_on(2));
  EXPECT_EQ(Cp932ToUtf8(page_->list->GetCursorItem()->text), "木のテーブル")
      << "the cursor follows its entry through the rebuild";
}

TEST_F(ItemPageTest, ThePageIsDrawnWithItsButtonsSeparatorsAndDetail) {
  page_->list->SetCursorRow(4);
  page_->refresh();
  book_->Update(1.0 / 60);
  device_->BeginScene();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xffffffff, 1.0f, 0);
  book_->Draw();
  menu2::DrawMenus(menu2::GetMenuRoot());
  device_->EndScene();
  const std::vector<D3DCOLOR> pixels = ReadBackBuffer();
  media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, "item_page.png");
  const auto pixel = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 1024 + x]; };
  // The first assortment button at layout point (766, 106) from the book's origin.
  const float x0 = book_->origin.x, y0 = book_->origin.y;
  EXPECT_EQ(pixel(static_cast<int>(x0 + 766 + 12), static_cast<int>(y0 + 106 + 12)), kButtonColour);
  EXPECT_FALSE(page_->detail.name_text().empty());
}

}  // namespace
}  // namespace screens_test

// A book on the game screens' headless world: a background 300 units high and tab pictures
// hanging 40 units above it, and a small book whose pages count their refreshes and whose list pages
// count their cursor reports.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "gamedata/player/user.h"
#include "modes/book_phase.h"
#include "modes/book_style_dialog.h"
#include "modes/menu_selector_phase.h"
#include "tests/modes/interface_screen_device.h"

namespace book_test {

using namespace orvane::usual;
using orvane::imageinf_t;
using orvane::screen_point_t;

constexpr int32_t kKind = MENUTYPE_SyntheticSelector;
constexpr uint32_t kBackground = 9550;
constexpr uint32_t kTabA = 9551;
constexpr uint32_t kTabB = 9558;
constexpr uint32_t kTabOnlyA = 9552;
constexpr uint32_t kNoHeight = 9553;  // its picture's edge, unknown until loaded
constexpr uint32_t kMissing = 9999;
constexpr float kBookHeight = 300.0f;
constexpr float kTabWidth = 96.0f, kTabHeight = 48.0f;
// Colours of the pictures: the book, a tab, the current tab.
constexpr D3DCOLOR kBookColour = 0xff2040c0;
constexpr D3DCOLOR kTabColour = 0xff20a040;
constexpr D3DCOLOR kCurrentColour = 0xffe0c020;

class test_page_t : public bs_phase_t {
 public:
  using bs_phase_t::bs_phase_t;
  void refresh() override { ++refreshes; }
  int32_t refreshes = 0;
};

class test_list_page_t : public menu_selector_phase_t {
 public:
  using menu_selector_phase_t::menu_selector_phase_t;
  void on_select(menu2::CMenu2&, bool, const menu2::GridT*) override {}
  void on_cursor_moved(menu2::CMenu2&, const menu2::GridT&) override { ++cursor_reports; }
  int32_t cursor_reports = 0;
};

// Pages are made in tab order: the running index places each page's tab.
class test_book_t : public book_style_dialog_t {
 public:
  explicit test_book_t(screen_point_t position = {0.0f, 0.0f}, uint32_t background = kBackground)
      : book_style_dialog_t("book", kKind, background, 16, position) {}
  ~test_book_t() override {
    if (constructed)
      save_state([this](orvane::j2b::value_t& state) { write_selected_tab(state); }, kind);
  }

  template <typename Page = test_page_t, typename... Extra>
  std::shared_ptr<Page> add_page(int32_t group, int32_t tab, Extra&&... extra) {
    const page_key_t key{group, tab};
    const tab_def_t backdrop = make_tab_def();
    const tab_images_t images = place_tab(next_index_++, kTabA, kTabB);
    const page_desc_t desc{&key, &backdrop, &images};
    std::shared_ptr<Page> page;
    if constexpr (sizeof...(Extra) == 0) {
      page = std::make_shared<Page>(this, desc);
    } else {
      page = std::make_shared<Page>(this, std::forward<Extra>(extra)..., desc, nullptr);
    }
    EXPECT_TRUE(open_page(page));
    return page;
  }

 private:
  int32_t next_index_ = 0;
};

class BookDevice : public modes_test::InterfaceScreenDevice {
 protected:
  void SetUp() override {
    InterfaceScreenDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    using modes_test::ImageRecord;
    images() = {ImageRecord(kBackground, 800, kBookHeight, "book_test_back.png"),
                ImageRecord(kTabA, kTabWidth, kTabHeight, "book_test_tab.png", 0, -40),
                ImageRecord(kTabOnlyA, kTabWidth, kTabHeight, "book_test_tab.png", 0, -40),
                ImageRecord(kNoHeight, 800, NAN, "book_test_back.png"),
                ImageRecord(kTabB, kTabWidth, kTabHeight, "book_test_current.png", 0, -40)};
    WriteSolidPicture("book_test_back.png", 800, static_cast<uint32_t>(kBookHeight), kBookColour);
    WriteSolidPicture("book_test_tab.png", 96, 48, kTabColour);
    WriteSolidPicture("book_test_current.png", 96, 48, kCurrentColour);
  }
};

}  // namespace book_test

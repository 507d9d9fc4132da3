// The head-up display's world on the headless device: the battle images of the display as solid
// pictures of distinct colours (grouped by panel), the marker and flash textures, a host standing in
// for the battle, a player control with its item slots, and a unit to show.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/hud/hud_host.h"
#include "battle/hud/hud_layout.h"
#include "battle/mode/player_control.h"
#include "battle/unit.h"
#include "tests/modes/interface_screen_device.h"

namespace hud_test {

using orvane::screen_point_t;
using orvane::battle::hud_layout_t;
using orvane::battle::unit_t;

inline constexpr D3DCOLOR kFrameColour = 0xff303080;
inline constexpr D3DCOLOR kBarColour = 0xffe02020;
inline constexpr D3DCOLOR kSegmentColour = 0xff20c0e0;
inline constexpr D3DCOLOR kBombColour = 0xffffa000;
inline constexpr D3DCOLOR kDigitColour = 0xffffffff;
inline constexpr D3DCOLOR kIconColour = 0xff40e040;
inline constexpr D3DCOLOR kBarBackColour = 0xff202020;
inline constexpr D3DCOLOR kSelectionColour = 0xffffff00;
inline constexpr D3DCOLOR kCoverColour = 0xff800080;
inline constexpr D3DCOLOR kLitColour = 0xffffe080;
inline constexpr D3DCOLOR kUnlitColour = 0xff605030;
inline constexpr D3DCOLOR kPauseColour = 0xff4060a0;
inline constexpr D3DCOLOR kMarkerColour = 0xffff4040;
inline constexpr D3DCOLOR kBackdropColour = 0xff000000;

struct picture_t {
  const char* file;
  D3DCOLOR colour;
};

inline const std::vector<picture_t>& pictures() {
  static const std::vector<picture_t> all{
      {"hud_frame.png", kFrameColour},      {"hud_bar.png", kBarColour},
      {"hud_segment.png", kSegmentColour},  {"hud_bomb.png", kBombColour},
      {"hud_digit.png", kDigitColour},      {"hud_icon.png", kIconColour},
      {"hud_bar_back.png", kBarBackColour}, {"hud_selection.png", kSelectionColour},
      {"hud_cover.png", kCoverColour},      {"hud_lit.png", kLitColour},
      {"hud_unlit.png", kUnlitColour},      {"hud_pause.png", kPauseColour},
      {"hud_marker.png", kMarkerColour},    {"hud_backdrop.png", kBackdropColour},
  };
  return all;
}

// The display's records: sizes in image pixels, anchors as the panels expect them.
inline std::vector<orvane::imageinf_t> hud_images() {
  using modes_test::ImageRecord;
  std::vector<orvane::imageinf_t> all;
  all.push_back(ImageRecord(350, 96, 96, "hud_icon.png"));  // the portrait of a unit without record
  for (uint32_t id = 160; id <= 170; ++id) all.push_back(ImageRecord(id, 7, 12, "hud_digit.png"));
  for (uint32_t id = 175; id <= 178; ++id) all.push_back(ImageRecord(id, 12, 16, "hud_digit.png"));
  for (uint32_t id = 300; id <= 302; ++id)
    all.push_back(ImageRecord(id, 400, 100, "hud_frame.png"));
  for (uint32_t id = 303; id <= 305; ++id) all.push_back(ImageRecord(id, 220, 14, "hud_bar.png"));
  all.push_back(ImageRecord(306, 230, 10, "hud_segment.png"));
  for (uint32_t id = 307; id <= 308; ++id)
    all.push_back(ImageRecord(id, 110, 10, "hud_segment.png"));
  for (uint32_t id = 309; id <= 311; ++id)
    all.push_back(ImageRecord(id, 75, 10, "hud_segment.png"));
  for (uint32_t id = 312; id <= 314; ++id)
    all.push_back(ImageRecord(id, 30, 30, "hud_bomb.png", -15, -15));
  for (uint32_t id = 315; id <= 328; ++id)
    all.push_back(ImageRecord(id, 26, 26, "hud_icon.png", -13, -13));
  all.push_back(ImageRecord(330, 40, 40, "hud_frame.png"));
  // The item box stands above the command bar.
  all.push_back(ImageRecord(331, 56, 56, "hud_frame.png", -28, -84));
  all.push_back(ImageRecord(332, 48, 48, "hud_unlit.png", -24, -80));
  all.push_back(ImageRecord(333, 48, 48, "hud_lit.png", -24, -80));
  all.push_back(ImageRecord(334, 250, 62, "hud_bar_back.png", -250, -62));
  all.push_back(ImageRecord(335, 36, 36, "hud_selection.png", -18, -18));
  all.push_back(ImageRecord(336, 28, 28, "hud_icon.png", -14, -14));
  all.push_back(ImageRecord(337, 28, 28, "hud_bomb.png", -14, -14));
  all.push_back(ImageRecord(338, 30, 30, "hud_cover.png", -15, -15));
  all.push_back(ImageRecord(339, 320, 160, "hud_pause.png"));
  all.push_back(ImageRecord(340, 24, 24, "hud_marker.png", -12, -24));
  all.push_back(ImageRecord(343, 480, 300, "hud_pause.png"));
  all.push_back(ImageRecord(344, 300, 24, "hud_backdrop.png", -150, -12));
  return all;
}

// A host whose answers the test sets.
class fake_host_t : public orvane::battle::hud_host_t {
 public:
  bool takes_pointer() const override { return pointer_usable; }
  bool script_holds_input() const override { return script_holds; }
  screen_point_t pointer() const override { return at; }
  int32_t selected_slot() const override { return selected; }
  void select_slot(int32_t slot) override { selected = ((slot % 7) + 7) % 7; }
  void request_cursor(int32_t shape) override { cursor = shape; }
  bool items_panel_open() const override { return items_open; }

  bool pointer_usable = true;
  bool script_holds = false;
  screen_point_t at;
  int32_t selected = 0;
  int32_t cursor = 0;
  bool items_open = false;
};

class HudWorld : public modes_test::InterfaceScreenDevice {
 protected:
  void SetUp() override {
    width_ = static_cast<uint32_t>(1024 * scale_);
    height_ = static_cast<uint32_t>(576 * scale_);
    // Written in place: the display keeps its digit records for the whole run.
    const std::vector<orvane::imageinf_t> records = hud_images();
    images().assign(records.begin(), records.end());
    InterfaceScreenDevice::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    CanvasScale = scale_;
    LetterboxRect = {0, 0, static_cast<LONG>(width_), static_cast<LONG>(height_)};
    for (const picture_t& picture : pictures())
      WriteSolidPicture(picture.file, 8, 8, picture.colour);
    WriteSolidPicture("battle\\B_enemycursor.png", 8, 8, kMarkerColour);
    WriteSolidPicture("battle\\B_Bomepoint.png", 8, 8, 0xffffffff);
    WriteSolidPicture("battle\\B_BomepointSub.png", 8, 8, 0xffffffff);
  }

  static hud_layout_t Layout() { return hud_layout_t::current(); }

  // A unit with the values the status panel reads.
  static std::shared_ptr<unit_t> ShownUnit(float hp, float max_hp, float skill, float skill_max,
                                           int32_t bombs, int32_t bomb_max) {
    auto unit = std::make_shared<unit_t>(nullptr, 1);
    unit->hp = hp;
    unit->max_hp = max_hp;
    unit->fgauge = skill;
    unit->fgauge_max = skill_max;
    unit->gauge = bombs;
    unit->gauge_max = bomb_max;
    return unit;
  }

  double scale_ = 1.0;  // the interface scale; the screen is the canvas at that scale
  fake_host_t host;
  orvane::battle::player_control_t control{nullptr, nullptr};
};

}  // namespace hud_test

// One frame of the battle's head-up display, timed with glFinish: every panel advanced and drawn
// (three status values, 14 status icons, a full command bar with its covers, the lit item box, a
// notice half faded in, a centred message and 20 ground highlights; the values change every tenth
// frame) against the same quads and highlight lists drawn from vertices built beforehand, under the
// same states, in the same run. Prints both and the ratio it is judged by.
#include <epoxy/gl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <vector>

#include "battle/hud/center_messages.h"
#include "battle/hud/command_bar.h"
#include "battle/hud/ground_marks.h"
#include "battle/hud/item_box_panel.h"
#include "battle/hud/marker_states.h"
#include "battle/hud/notice_panel.h"
#include "battle/hud/status_icons.h"
#include "battle/hud/status_panel.h"
#include "battle/unit.h"
#include "bench/bench_device.h"
#include "bench/best_ratio.h"
#include "core/cache_registry.h"
#include "core/heap_ahead.h"
#include "core/path_table.h"
#include "media/fonts/fonts.h"
#include "media/graphic/render_guards.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/fs/paths.h"
#include "services/game_database.h"

namespace {

using orvane::battle::hud_layout_t;

constexpr int kFrames = 50;

std::vector<orvane::imageinf_t>& images() {
  static std::vector<orvane::imageinf_t> table;
  return table;
}

orvane::imageinf_t record(uint32_t id, float width, float height, float origin) {
  orvane::imageinf_t made;
  made.image_id = id;
  made.origin_x = made.origin_y = origin;
  made.right = width;
  made.bottom = height;
  std::snprintf(made.file, sizeof made.file, "%s", "bench_hud.png");
  return made;
}

// The display's records over one picture, written into the interface folder.
void make_images() {
  for (uint32_t id = 160; id <= 178; ++id) images().push_back(record(id, 8, 12, 0));
  for (uint32_t id = 300; id <= 344; ++id)
    images().push_back(
        record(id, id < 303 ? 400.0f : 28.0f, id < 303 ? 96.0f : 28.0f, id < 303 ? 0.0f : -14.0f));
  GameDatabaseServices().btl_images = [] { return std::span<const orvane::imageinf_t>(images()); };
  const std::vector<D3DCOLOR> texels(64, 0xff4080c0);
  std::vector<uint8_t> file;
  EncodeImageFile(D3DXIFF_PNG, reinterpret_cast<const uint8_t*>(texels.data()), 8, 8, 32, true,
                  &file);
  const std::string disk =
      platform::ToDiskPath(platform::GetProgramFolder() + "bmp\\bench_hud.png");
  std::filesystem::create_directories(std::filesystem::path(disk).parent_path());
  std::ofstream(disk, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

class fixed_host_t : public orvane::battle::hud_host_t {
 public:
  bool takes_pointer() const override { return true; }
  bool script_holds_input() const override { return false; }
  orvane::screen_point_t pointer() const override { return {}; }
  int32_t selected_slot() const override { return selected; }
  void select_slot(int32_t slot) override { selected = slot; }
  void request_cursor(int32_t) override {}
  bool items_panel_open() const override { return false; }
  int32_t selected = 0;
};

// Two cells in every direction.
const orvane::field::bound_shape_t& two_cells() {
  static const orvane::field::point_set_t cells{{0, 0}, {1, 0}};
  static const orvane::field::bound_shape_t shape = [] {
    orvane::field::bound_shape_t made;
    made.empty = false;
    made.sets.fill(&cells);
    return made;
  }();
  return shape;
}

struct hud_frame_t {
  explicit hud_frame_t(const hud_layout_t& layout)
      : status(layout),
        icons(layout),
        notices(layout),
        messages(layout),
        bar(layout, host, control),
        box(layout, host) {
    unit = std::make_shared<orvane::battle::unit_t>(nullptr, 1);
    unit->max_hp = unit->hp = 100;
    unit->fgauge_max = 60;
    unit->gauge_max = 3;
    for (int32_t id = 1; id <= 14; ++id) unit->status_entries()[id].active = true;
    for (int32_t slot = 0; slot < 5; ++slot) control.slot_entries()[slot] = {0, {}, 3, 3};
    status.set_unit(unit);
    icons.unit = unit;
    icons.request(0);
    bar.set_unit(unit);
    bar.set_slot_enabled(1, false);
    bar.refresh_blocked(0);
    box.expect_delivery();
    notices.post_text("Notice");
    notices.advance(0.125);
    handle = messages.add("Message");
    const orvane::field::field_grid grid{20, 20, 2.5f, 2.5f, 0, 0};
    for (int32_t i = 0; i < 20; ++i) marks.add(grid, &two_cells(), 0, {i % 10, i / 10}, false, 1e9);
  }

  void advance(int32_t frame) {
    if (frame % 10 == 0) {
      unit->hp = static_cast<float>(50 + frame % 50);
      unit->fgauge = static_cast<float>(frame % 60);
      unit->gauge = frame / 10 % 4;
      status.refresh(false);
      host.selected = frame / 10 % 7;
      bar.refresh_selection();
    }
    const double dt = 1.0 / 60;
    marks.advance(dt);
    status.advance(dt);
    icons.advance();
    notices.ticker.fade_time = 0.125;  // held half faded in
    messages.advance(dt);
    box.advance(dt);
  }

  void draw() {
    marks.draw();
    const orvane::battle::layer_states_t states;
    notices.ticker.draw();
    box.draw();
    bar.draw();
    icons.draw();
    status.draw();
    messages.draw();
  }

  fixed_host_t host;
  orvane::battle::player_control_t control{nullptr, nullptr};
  std::shared_ptr<orvane::battle::unit_t> unit;
  orvane::battle::status_panel_t status;
  orvane::battle::status_icons_t icons;
  orvane::battle::notice_panel_t notices;
  orvane::battle::center_messages_t messages;
  orvane::battle::command_bar_t bar;
  orvane::battle::item_box_panel_t box;
  orvane::battle::ground_marks_t marks;
  std::shared_ptr<int32_t> handle;
};

// The quads of a drawn frame, copied with their vertices, and the highlight lists.
struct prebuilt_t {
  explicit prebuilt_t(hud_frame_t& hud) : marks(hud.marks) {
    const auto keep = [&](orvane::image_quad_t& quad) {
      quad.bounds();
      quads.push_back(quad);
    };
    keep(hud.notices.ticker.background);
    keep(hud.box.frame);
    keep(*hud.box.shown_quad);
    keep(hud.bar.background);
    for (auto& [slot, entry] : hud.bar.slots) keep(entry.icon->quad);
    if (hud.bar.covers)
      for (auto& cover : *hud.bar.covers) keep(cover);
    keep(hud.bar.selection);
    for (auto& quad : hud.icons.quads) keep(quad);
    keep(hud.status.frame);
    for (auto& segment : hud.status.segments) keep(segment.quad);
    keep(hud.status.hp_bar);
    for (auto& bomb : hud.status.settled_bombs) keep(bomb.quad);
    keep(hud.status.portrait);
    for (auto& digit : hud.status.hp_digits) keep(digit);
    keep(hud.status.skill_frame);
    keep(hud.status.charge_number);
    keep(hud.messages.backdrop);
  }

  void draw() {
    marks.draw();
    const orvane::battle::layer_states_t states;
    for (auto& quad : quads) quad.draw(true);
  }

  std::vector<orvane::image_quad_t> quads;
  orvane::battle::ground_marks_t marks;
};

// The display's panels hold shared fonts and textures: they are gone before the fonts and the
// device are released.
best_times_t TimeFrames(GlDevice* device) {
  hud_frame_t hud(hud_layout_t::current());
  hud.advance(1);
  hud.draw();
  prebuilt_t prebuilt(hud);
  int32_t frame = 0;
  const auto run_hud = [&] {
    for (int i = 0; i < kFrames; ++i) {
      hud.advance(++frame);
      hud.draw();
    }
    device->FlushBatch();
    glFinish();
    return size_t{1};
  };
  const auto run_prebuilt = [&] {
    for (int i = 0; i < kFrames; ++i) prebuilt.draw();
    device->FlushBatch();
    glFinish();
    return size_t{1};
  };
  return BestTimes(run_hud, run_prebuilt, 60);
}

}  // namespace

int main() {
  KeepLargeBlocksInHeap();  // as the game does at its start
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  GlDevice* device = OpenBenchDevice(true);
  if (device == nullptr) return 1;
  make_images();
  const best_times_t best = TimeFrames(device);
  device->EndScene();
  std::printf("HUD frame, advanced and drawn: %.3f ms\n", best.a * 1e3 / kFrames);
  std::printf("the same quads from built vertices: %.3f ms\n", best.b * 1e3 / kFrames);
  std::printf("HUD / prebuilt: %.2fx (at most 1.5x)\n", best.ratio());
  PurgeAllCaches();  // cached textures are released before the device frees every texture record
  D3D_ReleaseAllFonts();
  D3D_DestroyApplication();
  return 0;
}

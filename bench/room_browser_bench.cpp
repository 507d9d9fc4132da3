// The room browser's frame: the per-frame hand-over check and a page of 16 rooms with thumbnails,
// favourite marks and nicknames, updated and drawn through the browser's dialog and the menu tree,
// against the same quads and texts drawn from lists built beforehand; both up to glFinish. The
// browser's pictures are the sample's, beside the program as the game's own are; the rooms are put
// into the page's sheet as its workers would leave them. Prints both times and the ratio.
#include <epoxy/gl.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_device.h"
#include "bench/best_ratio.h"
#include "bench/private_home.h"
#include "core/canvas.h"
#include "core/process.h"
#include "core/settings.h"
#include "gamedata/player/user.h"
#include "media/fonts/fonts.h"
#include "menu2/draw_menus.h"
#include "menu2/flat_quad_states.h"
#include "modes/dialog_text.h"
#include "online/room_selector.h"
#include "platform/d3dx/d3dx_image.h"
#include "services/game_database.h"
#include "tests/modes/image_record.h"

namespace {

using orvane::button_t;
using orvane::image_quad_t;
using orvane::usual::room_selector_phase_t;
using orvane::usual::room_selector_t;

constexpr double kStep = 1.0 / 60;
constexpr int kFramesPerRound = 10;

class script_stand_in_t : public CProcess {
 public:
  script_stand_in_t() : CProcess("Script") {}
};

// The sample's records of the browser's pictures; the four marks lie side by side in one picture.
const std::vector<orvane::imageinf_t>& BrowserImages() {
  static const std::vector<orvane::imageinf_t> images = [] {
    using modes_test::ImageRecord;
    std::vector<orvane::imageinf_t> records = {
        ImageRecord(900, 1024, 576, "ui_room_frame"),
        ImageRecord(901, 176, 106, "ui_room_cell"),
        ImageRecord(902, 48, 48, "ui_room_arrow", -24, -24),
    };
    for (uint32_t mark = 0; mark < 4; ++mark) {
      orvane::imageinf_t record = ImageRecord(903 + mark, 16, 16, "ui_room_marks", -14, -3);
      record.left = 16.0f * mark;
      record.right = record.left + 16.0f;
      records.push_back(record);
    }
    return records;
  }();
  return images;
}

// A thumbnail of noise, as a screen capture is to the decoder.
std::vector<uint8_t> NoiseJpeg(uint32_t seed) {
  constexpr uint32_t kWidth = 320, kHeight = 180;
  std::mt19937 random(seed);
  std::vector<uint32_t> texels(size_t{kWidth} * kHeight);
  for (uint32_t& texel : texels) texel = 0xff000000u | (random() & 0xffffffu);
  std::vector<uint8_t> file;
  EncodeImageFile(D3DXIFF_JPG, reinterpret_cast<const uint8_t*>(texels.data()), kWidth, kHeight,
                  kWidth * 4, false, &file);
  return file;
}

// Sixteen rooms with their thumbnails, as the index and thumbnail threads leave them, handed to
// the page shown; three pages in all, so that the label and the next-page arrow show.
bool FillShownPage(room_selector_t& dialog, room_selector_phase_t& phase) {
  std::vector<std::shared_ptr<online::room_item_t>> cells;
  for (int32_t i = 0; i < online::kRoomsPerPage; ++i) {
    online::RoomCellData room;
    room.id = i + 1;
    room.nickname = "room " + std::to_string(i + 1);
    room.marked = i % 3 == 0;
    auto cell = online::MakeJob<online::room_item_t>(0, phase.workers.get(), room);
    const std::vector<uint8_t> jpeg = NoiseJpeg(static_cast<uint32_t>(i));
    if (!online::MakeThumbnailPicture(jpeg, "ss" + std::to_string(i), phase.box_width,
                                      phase.box_height, &cell->picture))
      return false;
    cell->arrived = true;
    cell->loaded = true;
    cells.push_back(cell);
  }
  {
    std::lock_guard hold(online::WorkerLock());
    phase.sheets[room_selector_phase_t::kWindow / 2]->fresh = std::move(cells);
    phase.sheets[room_selector_phase_t::kWindow / 2]->loaded = true;
    phase.workers->page_count = 3;
  }
  dialog.Update(kStep);
  return phase.grid_filled && phase.page_count == 3;
}

// The same quads and texts the browser's frame shows, built once, in the order the browser draws
// them: each layer's quads, then its texts.
struct drawn_layer_t {
  std::vector<image_quad_t> quads;
  orvane::usual::text_entries_t texts;
};
using drawn_lists_t = std::vector<drawn_layer_t>;

// Draws the lists as one widget of the menu tree, in the flat states the browser's page draws in,
// so that both sides go through the same frame of the menus.
class lists_widget_t : public menu2::CWidget {
 public:
  explicit lists_widget_t(drawn_lists_t lists) : CWidget(0, 0), lists_(std::move(lists)) {}
  ~lists_widget_t() override { LeaveTree(); }
  void Draw() override {
    const orvane::flat_quad_states_t flat;
    for (drawn_layer_t& layer : lists_) {
      for (image_quad_t& quad : layer.quads) quad.draw(true);
      orvane::usual::draw_text_entries(layer.texts);
    }
  }
  uint32_t Input(const menu2::SInputEvent&, uint32_t flags) override { return flags; }

 private:
  drawn_lists_t lists_;
};

void ShowWidgets(const std::vector<menu2::CWidget*>& widgets, bool shown) {
  for (menu2::CWidget* widget : widgets) widget->shown = shown ? 1 : 0;
}

// The page (its frame and label), the grid's cells with their thumbnails and nicknames, the
// favourite marks, the arrows and the sort menu's entry.
drawn_lists_t ListsOf(room_selector_phase_t& phase) {
  using orvane::usual::add_aligned_text;
  drawn_lists_t lists(1);
  lists.back().quads.push_back(phase.frame);
  add_aligned_text(phase.label_font, {1, 1}, lists.back().texts, {1016, 568}, phase.page_label());
  const orvane::imageinf_t* cell_record = orvane::find_imageinf(901);
  drawn_layer_t marks;
  for (int32_t i = 0; i < online::kRoomsPerPage; ++i) {
    const menu2::GridT at = room_selector_phase_t::cell_of(i);
    const float x = phase.grid_position.x + at.column * phase.cell_width;
    const float y = phase.grid_position.y + at.row * phase.cell_height;
    drawn_layer_t& cell = lists.emplace_back();
    cell.quads.emplace_back(cell_record, orvane::screen_point_t{x, y}, phase.scale);
    cell.quads.push_back(phase.cells[i].thumbnail);
    add_aligned_text(phase.cell_font, {0, 1}, cell.texts,
                     {static_cast<int32_t>(x + phase.cell_width / 2),
                      static_cast<int32_t>(y + phase.cell_height)},
                     phase.cells[i].item->room.nickname);
    marks.quads.push_back(phase.favorite_buttons->buttons[i].current_image());
  }
  lists.push_back(std::move(marks));
  drawn_layer_t& last = lists.emplace_back();
  for (button_t& arrow : phase.buttons->buttons) {
    if (arrow.shown) last.quads.push_back(arrow.current_image());
  }
  add_aligned_text(GetSharedFont(16, kInterfaceFaceGothic, true), {-1, -1}, last.texts, {32, 32},
                   phase.sort_menu->GetItem({0, 0})->text);
  return lists;
}

}  // namespace

int main() {
  const private_home_t home("room_browser_bench");
  GlDevice* device = OpenBenchDevice(true);
  if (device == nullptr) return 1;
  CanvasScale = 1.0;
  LetterboxRect = {0, 0, 1024, 576};
  GameDatabaseServices().btl_images = [] {
    return std::span<const orvane::imageinf_t>(BrowserImages());
  };
  // No server: the workers' queries end at once and leave the pages to the bench.
  Settings.ConnectNetwork = 0;
  orvane::usual::users().push_back(std::make_shared<orvane::usual::user_t>());
  new script_stand_in_t;
  auto* dialog = new room_selector_t(false);
  auto* phase = dynamic_cast<room_selector_phase_t*>(dialog->top_phase().get());
  if (phase == nullptr) {
    std::printf("the browser did not open\n");
    return 1;
  }
  while (!phase->sheets[room_selector_phase_t::kWindow / 2]->has_rooms) dialog->Update(kStep);
  if (!FillShownPage(*dialog, *phase)) {
    std::printf("the page of rooms could not be made\n");
    return 1;
  }
  menu2::CWidgets* root = menu2::GetMenuRoot();
  std::vector<menu2::CWidget*> browser_widgets;
  root->Walk(false, [&](menu2::CWidget* widget) {
    browser_widgets.push_back(widget);
    return false;
  });
  auto lists = std::make_shared<lists_widget_t>(ListsOf(*phase));
  const auto frames = [&](const auto& update) {
    for (int frame = 0; frame < kFramesPerRound; ++frame) {
      device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
      update();
      menu2::DrawMenus(root);
      menu2::StepMenuFrameCounter(root);
    }
    FinishBenchDrawing();
    return phase->cells.size();
  };
  const auto browser = [&] {
    ShowWidgets(browser_widgets, true);
    lists->shown = 0;
    return frames([&] {
      dialog->Update(kStep);
      dialog->Draw();
    });
  };
  const auto prebuilt = [&] {
    ShowWidgets(browser_widgets, false);
    lists->shown = 1;
    return frames([] {});
  };
  const best_times_t best = BestTimes(browser, prebuilt, 100);
  std::printf("browser frame: %.3f ms, the same quads and texts from lists: %.3f ms\n",
              best.a * 1e3 / kFramesPerRound, best.b * 1e3 / kFramesPerRound);
  std::printf("browser frame / prebuilt lists: %.2fx (at most 1.3x)\n", best.ratio());
  lists.reset();
  ShowWidgets(browser_widgets, true);
  ReleaseAllProcesses();
  device->EndScene();
  D3D_ReleaseAllFonts();
  D3D_DestroyApplication();
  return 0;
}

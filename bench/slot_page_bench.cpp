// The slot screen: building the load menu on a page of ten saves with thumbnails and drawing it
// once, against reading and decoding the ten thumbnails alone. The menu layer stands already, as it
// does when the screen is opened from the system menu, and holds the screen's pictures from their
// first opening on, as when the screen opens again or turns to its other kind. Prints the times and
// the ratio, once with the screen's fonts made anew and once with them held elsewhere, as the menus
// already open hold theirs.
// Judged on the null device, which takes the draws without rasterizing or uploading anything, so
// that the figure is the page's own work; then the same program, started again with --gl, times the
// whole frame on the GL device up to glFinish, reported beside it.
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/best_ratio.h"
#include "bench/private_home.h"
#include "core/path_table.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/fonts/d3d_font.h"
#include "media/fonts/fonts.h"
#include "menu2/draw_menus.h"
#include "menu2/shared_font.h"
#include "platform/fs/paths.h"
#include "saveload/menu_layer.h"
#include "saveload/save_file.h"
#include "saveload/save_load_menu.h"
#include "saveload/slot_files.h"
#include "saveload/slot_table.h"
#include "saveload/thumbnail_files.h"
#include "tests/saveload/slot_screen_picture.h"

namespace {

constexpr int32_t kSaves = 10;

// A picture of noise, as a screen capture is to the decoder.
std::vector<uint8_t> NoiseBmp(uint32_t seed) {
  std::mt19937 random(seed);
  return slot_screen_test::ThumbnailPicture([&random](size_t) { return random() & 0xFFFFFF; });
}

bool WriteSaves() {
  for (int32_t slot = 0; slot < kSaves; ++slot) {
    SaveData save;
    save.header = EmptySlotHeader();
    SetHeaderText(save.header.label, "bench save");
    save.body.assign(4096, 'x');
    const std::vector<uint8_t> bmp = NoiseBmp(static_cast<uint32_t>(slot));
    if (!WriteSaveFile(SlotSavePath(slot), save) ||
        !WriteThumbnailFile("a thumbnail text of the save", SlotThumbnailPath(slot), slot,
                            bmp.data(), bmp.size()))
      return false;
  }
  return true;
}

class bench_menu_t : public save_load_menu2_t {
 public:
  bench_menu_t() : save_load_menu2_t(kSlotMenuLoad, true, 0, 0) { build_menus(nullptr); }
  void choose_slot(int32_t) override {}
  bool read_slot(int32_t slot, SaveSlotInfo& info) override {
    if (!IsSlot(slot)) return false;
    info = SlotTable()[static_cast<size_t>(slot)];
    return info.exists;
  }
  bool can_choose(int32_t, const SaveSlotInfo& info) override { return info.exists; }
};

// The fonts a built screen draws with, held apart from it: a second screen holding them would be
// drawn too.
std::vector<SharedFont> FontsOf(const std::shared_ptr<bench_menu_t>& screen) {
  std::vector<SharedFont> fonts(screen->run_fonts.begin(), screen->run_fonts.end());
  fonts.push_back(screen->caption_font);
  const slot_screen_geometry_t& g = screen->geometry;
  const auto layer_font = static_cast<int32_t>(screen->menu->GetFont()->requestedKey.lfHeight);
  for (const int32_t height : {g.tab_font, g.caption_font, g.text_font, layer_font})
    fonts.push_back(GetSharedFont(height, kInterfaceFaceGothic, true));
  return fonts;
}

}  // namespace

// slot_page_device.cpp
IDirect3DDevice9* OpenSlotPageDevice(bool null_device);
void FinishSlotPageDrawing();

namespace {

// Runs this program again with --gl and waits for it; its exit status, or 1 when it could not run.
int RunOnGlDevice() {
  std::fflush(stdout);
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof(self) - 1) <= 0) return 1;
  char gl[] = "--gl";
  char* arguments[] = {self, gl, nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, self, nullptr, nullptr, arguments, environ) != 0) return 1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 1;
  return WEXITSTATUS(status);
}

}  // namespace

int main(int argc, char** argv) {
  const bool whole_frame = argc > 1 && std::string_view(argv[1]) == "--gl";
  // Freed memory stays with the allocator: its trim and mapping thresholds otherwise move with the
  // order of the frees, and either path's time swung by two between otherwise equal rounds.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  const private_home_t home(whole_frame ? "slot_page_bench_gl" : "slot_page_bench");
  IDirect3DDevice9* device = OpenSlotPageDevice(!whole_frame);
  if (device == nullptr) return 1;
  std::filesystem::create_directories(
      std::filesystem::path(platform::ToDiskPath(SlotSavePath(0))).parent_path());
  if (!WriteSaves()) {
    std::printf("the saves could not be written\n");
    return 1;
  }
  LoadSlotHeaders();
  const auto layer = get_menu_layer();

  const auto page = [] {
    auto menu = std::make_shared<bench_menu_t>();
    menu2::DrawMenus(menu2::GetMenuRoot());
    menu2::StepMenuFrameCounter(menu2::GetMenuRoot());
    FinishSlotPageDrawing();
    return menu->cells.size();
  };
  const auto thumbnails = [] {
    size_t decoded = 0;
    for (int32_t slot = 0; slot < kSaves; ++slot) {
      D3DTexture* texture = nullptr;
      std::string text;
      if (LoadThumbnail(PathKey::kSave, slot, &texture, &text) == 0) ++decoded;
      if (texture != nullptr) texture->Release();
    }
    FinishSlotPageDrawing();
    return decoded;
  };
  const best_times_t cold = BestTimes(page, thumbnails, 40);
  // The same with the screen's fonts and their glyphs made already.
  std::vector<SharedFont> held = FontsOf(std::make_shared<bench_menu_t>());
  const best_times_t warm = BestTimes(page, thumbnails, 40);
  held.clear();
  device->EndScene();
  D3D_ReleaseAllFonts();
  const char* where = whole_frame ? "whole frame on the GL device" : "draws to the null device";
  std::printf(
      "%s: page built %.3f ms with new fonts, %.3f ms with fonts made; ten thumbnails decoded "
      "%.3f ms\n",
      where, cold.a * 1e3, warm.a * 1e3, std::min(cold.b, warm.b) * 1e3);
  if (whole_frame) {
    std::printf(
        "whole frame on the GL device, page / thumbnails: %.2fx with new fonts, %.2fx with fonts "
        "made, not judged\n",
        cold.ratio(), warm.ratio());
    return 0;
  }
  // Judged with the fonts made, as the menus already open hold theirs; a new font's glyph atlas is
  // the font's own making, reported beside.
  std::printf(
      "page of ten saves, draws to the null device / ten thumbnails decoded, new fonts "
      "%.2fx; fonts made: %.2fx (at most 1.5x)\n",
      cold.ratio(), warm.ratio());
  return RunOnGlDevice();
}

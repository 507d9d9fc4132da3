// One staff roll: its fonts, its file, and each frame's items at the roll's clock.
#include "scenario/staff_roll.h"

#include <algorithm>

#include "core/canvas.h"
#include "core/path_table.h"
#include "core/whole_file.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/fonts/d3d_font.h"
#include "media/sound/music.h"
#include "platform/d3dx/d3dx_image.h"
#include "scenario/message_state.h"

// Plays one staff roll by turning file records into timed items and placing them afresh from the
// clock at every step. Loading fills the waiting layout; stepping moves started items to the
// active lists, drops ended ones and draws the rest. The roll holds a reference to each font and
// picture texture, given up when a picture ends or the roll is destroyed.
uint32_t (*StaffRollMusicClock)() = GetMusicElapsed;

namespace {

constexpr std::array<int32_t, kStaffFontCount> kFontHeights{60, 48, 28, 20, 16};
// Matched by index with the heights: the 28 high font uses 256, the 20 high one 128.
constexpr std::array<uint32_t, kStaffFontCount> kGlyphTextureSizes{256, 256, 256, 128, 128};
constexpr D3DCOLOR kShadowColour = 0xFF808080;

double ScreenHeight() { return PresentSettings.BackBufferHeight; }

// A font that cannot be made is left out: its lines are not drawn.
D3DFont* MakeFont(int32_t height, uint32_t glyphTextureSize) {
  D3DFont* font = nullptr;
  if (SUCCEEDED(D3D_CreateFont(&font, MessageFontTemplate(height), glyphTextureSize, 0)))
    return font;
  // An object handed back along with a failure is released rather than leaked.
  if (font != nullptr) font->Release();
  return nullptr;
}

StaffPictureImage LoadPicture(const std::string& name) {
  // Starts as not loaded, which is what both failure returns hand back.
  StaffPictureImage image;
  const char* path = BuildPath(PathKey::kBitmap, name.c_str());
  if (path == nullptr) return image;
  D3DTexture* texture = nullptr;
  if (FAILED(D3D_LoadTexture(path, &texture, 0, 0, D3DFMT_UNKNOWN, D3DX_FILTER_NONE,
                             D3DPOOL_MANAGED, 0)))
    return image;
  image.loaded = true;
  image.texture = texture;
  image.width = texture->imageWidth;
  image.height = texture->imageHeight;
  return image;
}

void ReleasePicture(StaffPicture& picture) {
  if (picture.image.texture != nullptr) picture.image.texture->Release();
  // Cleared so that releasing the same entry again does nothing.
  picture.image.texture = nullptr;
}

// Where an item is at the clock: at the bottom edge at its start, a screen above the top at its
// end. An item that starts and ends at once is never shown.
double ScrollY(double clock, double start, double end) {
  // Equal times would divide by zero below.
  if (start == end) return -ScreenHeight();
  // With a height of 600, start 0 and end 10000, the clock at 0 gives 600, at 5000 gives 0 and at
  // 10000 gives -600.
  return (clock - end) / (start - end) * 2 * ScreenHeight() - ScreenHeight();
}

// Moves the waiting items whose start has come to the screen, in their order.
template <typename Item>
void TakeStarted(std::vector<Item>& waiting, std::vector<Item>& shown, double clock) {
  // Items still waiting go to the front and started ones to the tail, which is then moved out. A
  // start equal to the clock counts as started.
  const auto started = std::stable_partition(
      waiting.begin(), waiting.end(), [clock](const Item& item) { return item.start > clock; });
  std::move(started, waiting.end(), std::back_inserter(shown));
  waiting.erase(started, waiting.end());
}

}  // namespace

CStaffRoll::CStaffRoll() : musicStart_(StaffRollMusicClock()) {
  for (int32_t i = 0; i < kStaffFontCount; ++i) {
    const auto height = static_cast<int32_t>(kFontHeights[i] * CanvasScale);
    fonts_[i] = MakeFont(height, kGlyphTextureSizes[i]);
    // A missing font still gets a line height, so its undrawn lines keep their space and the
    // timing of later items.
    lineHeights_[i] = fonts_[i] != nullptr ? fonts_[i]->lineHeight : height;
  }
}

CStaffRoll::~CStaffRoll() {
  // An item is in either the waiting or the active list, so walking both releases each texture
  // once.
  for (StaffPicture& picture : layout_.pictures) ReleasePicture(picture);
  for (StaffPicture& picture : activePictures_) ReleasePicture(picture);
  for (D3DFont* font : fonts_) {
    if (font != nullptr) font->Release();
  }
}

StaffRollScreen CStaffRoll::Screen() const {
  StaffRollScreen screen;
  screen.scale = CanvasScale;
  screen.screenHeight = ScreenHeight();
  screen.letterbox = LetterboxRect;
  screen.musicStart = musicStart_;
  screen.lineHeights = lineHeights_;
  // The function captures this roll, so the screen description must not outlive it.
  screen.textWidth = [this](int32_t font, const std::string& text) -> std::optional<int32_t> {
    if (fonts_[font] == nullptr) return std::nullopt;
    int32_t width = 0, height = 0;
    fonts_[font]->GetTextExtent(text.c_str(), &width, &height);
    return width;
  };
  screen.loadPicture = LoadPicture;
  return screen;
}

bool CStaffRoll::Load(const char* name) {
  const char* path = BuildPath(PathKey::kData, name != nullptr ? name : "");
  uint32_t size = 0;
  const FileBlock bytes = path != nullptr ? ReadWholeFile(0, path, &size) : FileBlock{};
  // A missing file reaches the reader as null with size 0 and is refused there like a wrong size.
  // The current layout is then kept.
  const std::optional<std::vector<StaffRecord>> records =
      ReadStaffRecords(bytes.get(), bytes != nullptr ? size : 0);
  if (!records) return false;
  Load(*records);
  return true;
}

void CStaffRoll::Load(const std::vector<StaffRecord>& records) {
  layout_ = LayOutStaffRoll(records, Screen());
}

bool CStaffRoll::Step(bool whiteText) {
  // The subtraction is done in double, so a music clock that falls behind its start gives a
  // negative time instead of wrapping. The cap stops the clock at the end time.
  const double clock = std::min(advance + (StaffRollMusicClock() - musicStart_), endTime());

  // Starting comes before ending, so a picture whose whole span was jumped over in one step is
  // taken, released and never drawn.
  TakeStarted(layout_.pictures, activePictures_, clock);
  std::erase_if(activePictures_, [clock](StaffPicture& picture) {
    if (picture.end > clock) return false;
    ReleasePicture(picture);
    return true;
  });
  for (const StaffPicture& picture : activePictures_) DrawPicture(picture, clock);

  // Texts follow the pictures so that they are drawn on top.
  TakeStarted(layout_.texts, activeTexts_, clock);
  std::erase_if(activeTexts_, [clock](const StaffText& text) { return text.end <= clock; });
  for (const StaffText& text : activeTexts_) DrawText(text, clock, whiteText);
  // Because the clock is capped, this turns true when it equals the end time.
  return clock >= endTime();
}

void CStaffRoll::DrawPicture(const StaffPicture& picture, double clock) const {
  D3DTexture* texture = picture.image.texture;
  if (texture == nullptr) return;
  const auto s = static_cast<float>(CanvasScale);
  const auto x = static_cast<float>(picture.x);
  const auto w = static_cast<float>(picture.image.width);
  const auto h = static_cast<float>(picture.image.height);
  if (IsStaffScrollPicture(picture.command)) {
    const auto y = static_cast<float>(ScrollY(clock, picture.start, picture.end));
    const float destination[4] = {x, y, x + w * s, y + h * s};
    D3DTexture::DrawRect(destination, nullptr, texture, 0xFFFFFFFF);
    return;
  }
  // The outermost texels are left out, so that the filter never reaches past the image.
  const auto top = static_cast<float>(LetterboxRect.top);
  const float destination[4] = {x + 1, top + 1, x + w * s - 1, top + h * s - 1};
  const float source[4] = {1, 1, w - 1, h - 1};
  // The opacity fills the top byte over white: 128 gives 0x80FFFFFF, which leaves the picture's
  // colours unchanged.
  D3DTexture::DrawQuad(StaffPictureAlpha(picture, clock) << 24 | 0xFFFFFF, source, texture,
                       destination);
}

void CStaffRoll::DrawText(const StaffText& text, double clock, bool whiteText) const {
  D3DFont* font = fonts_[text.font];
  const double y = ScrollY(clock, text.start, text.end);
  // Lines are placed by their top edge, so drawing goes on until they are 100 scaled units above
  // the screen, beyond the tallest font's height of 60.
  if (font == nullptr || y < -100 * CanvasScale) return;
  const auto top = static_cast<int32_t>(y);
  // The shadow goes first, one pixel right and down, so the text covers it. Colour is state of the
  // shared font and is set before each draw.
  font->colour = kShadowColour;
  font->Draw(text.text.c_str(), text.x + 1, top + 1, false);
  font->colour = whiteText ? 0xFFFFFFFF : 0xFF000000;
  font->Draw(text.text.c_str(), text.x, top, false);
}

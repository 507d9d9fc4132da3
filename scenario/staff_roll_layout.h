// The staff roll's two passes over its records: the scroll height of the whole roll, then each
// line and picture with the music times at which it enters and leaves the screen.
#pragma once

#include <array>
#include <cfloat>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/types.h"
#include "scenario/staff_roll_records.h"

class D3DTexture;

// A picture as its loader hands it over: whether it loaded, its texture (one reference, owned by
// the roll; null where no device makes one) and its image size.
struct StaffPictureImage {
  bool loaded = false;
  D3DTexture* texture = nullptr;
  uint32_t width = 0, height = 0;
};

// What the layout needs of the screen, the fonts and the picture folder.
struct StaffRollScreen {
  double scale = 1.0;         // the canvas scale
  double screenHeight = 576;  // the back buffer's
  RECT letterbox{0, 0, 1024, 576};
  double musicStart = 0;  // the music's elapsed milliseconds when the roll was made
  std::array<double, kStaffFontCount> lineHeights{};
  // A line's width in a font; none when that font could not be made.
  std::function<std::optional<int32_t>(int32_t font, const std::string& text)> textWidth;
  // A picture of the picture folder by its (checked) name.
  std::function<StaffPictureImage(const std::string& name)> loadPicture;
};

// Times are milliseconds of the roll's clock.
struct StaffText {
  double start = 0, end = 0;
  int32_t font = 0;
  int32_t x = 0;
  std::string text;
};

struct StaffPicture {
  double start = 0, end = 0;
  double fadeIn = 0, fadeOut = 0;  // fixed pictures only
  uint32_t command = 0;
  int32_t x = 0;
  std::string name;
  StaffPictureImage image;
  bool hidden = false;  // a hide record set its end
};

struct StaffRollLayout {
  std::vector<StaffText> texts;
  std::vector<StaffPicture> pictures;
  double endTime = DBL_MAX;  // set by the end record, else the last item's end
};

// The opacity of a fixed picture at the clock: rising over its fade-in after its start, falling
// over its fade-out before its end, else 255.
uint32_t StaffPictureAlpha(const StaffPicture& picture, double clock);

// The items of the records, in record order. Bad records are logged and left out; a fixed picture
// that nothing hides stays until the end time. Without a matching end record the roll ends when
// its last line or picture has left.
StaffRollLayout LayOutStaffRoll(const std::vector<StaffRecord>& records,
                                const StaffRollScreen& screen);

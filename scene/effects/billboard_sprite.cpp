// Sprite sheet frames of a billboard.
#include "scene/effects/billboard_sprite.h"

#include <algorithm>
#include <cmath>

namespace {

// Picks the sheet frame for a time and narrows the billboard's UV rectangle to that frame's cell.
// The time over the period passes through the optional curve to give a frame number, which is
// offset by the first frame and split into column and row. Callers must check HasFrames first,
// since the period and the column count are divisors.
int64_t SheetFrame(const SpriteSheet& sheet, double localTime) {
  const double x = localTime / sheet.period;
  const double c = sheet.curve != nullptr ? sheet.curve(x) : x;
  const auto count = static_cast<int64_t>(sheet.frameCount);
  // The run is cut into count + 1 parts and the last frame takes two of them. With 4 frames, 0.5
  // gives frame 2, and 0.8 gives 4, which is held to 3.
  if (c <= 1) return std::min(static_cast<int64_t>(c * static_cast<double>(count + 1)), count - 1);
  if (sheet.endMode == 1) {
    // The fraction repeats the run, with half a share for the last frame: 4 frames at 1.5 give 0.5
    // * 3.5 = 1.75, so frame 1.
    const auto frame =
        static_cast<int64_t>((c - std::floor(c)) * (static_cast<double>(count) - 0.5));
    return frame >= count ? 0 : frame;
  }
  return sheet.endMode == 2 ? count - 1 : 0;
}

bool HasFrames(const SpriteSheet& sheet) {
  return sheet.frameCount != 0 && sheet.columns > 0 && sheet.period > 0;
}

}  // namespace

bool GetSpriteCell(const SpriteSheet& sheet, double localTime, float* cell) {
  // A sheet of no frames or columns would wrap its last frame below zero or divide by zero.
  if (!HasFrames(sheet)) return false;
  const int64_t n = SheetFrame(sheet, localTime) + sheet.firstFrame;
  // Frames fill the sheet row by row: with 4 columns, frame 5 is column 1 of row 1.
  const auto column = static_cast<float>(n % sheet.columns);
  const auto row = static_cast<float>(n / sheet.columns);
  cell[0] = sheet.cellWidth * column;
  cell[1] = sheet.cellHeight * row;
  cell[2] = cell[0] + sheet.cellWidth;
  cell[3] = cell[1] + sheet.cellHeight;
  return true;
}

CBBSprite::CBBSprite(int32_t layer, const SpriteSheet& sheet, double duration,
                     const BillboardSpawn& start)
    : CBillboard(start, duration, layer), sheet(sheet) {}

bool CBBSprite::Update(double step) {
  // The rectangle is reset first, as the cell is cut out of it below; otherwise each step would
  // cut a cell out of the last step's cell.
  std::copy(start.uvRect, start.uvRect + 4, uvRect);
  if (!CBillboard::Update(step)) return false;
  float cell[4];
  if (!GetSpriteCell(sheet, localTime, cell)) return true;
  const float frame[4] = {uvRect[0], uvRect[1], uvRect[2], uvRect[3]};
  const float width = frame[2] - frame[0], height = frame[3] - frame[1];
  // The cell is relative to the rectangle: 0.5 to 1 with a cell of 0.25 to 0.5 gives 0.625 to
  // 0.75.
  uvRect[0] = frame[0] + cell[0] * width;
  uvRect[1] = frame[1] + cell[1] * height;
  uvRect[2] = frame[0] + cell[2] * width;
  uvRect[3] = frame[1] + cell[3] * height;
  return true;
}

uint32_t CBBSprite::BuildVertices(uint8_t* buffer) {
  return HasFrames(sheet) ? CBillboard::BuildVertices(buffer) : 0;
}

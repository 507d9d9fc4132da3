// `orvane::usual::harvest_result_t`: the notice of the harvested crops, which moves them into the
// stock, or of the items found missing, which empties the lacks.
#pragma once

#include <cstdint>

#include "menu2/item_icons.h"
#include "modes/dialog.h"
#include "modes/phase.h"

namespace orvane::usual {

inline constexpr uint32_t kHarvestPicture = 750;
inline constexpr uint32_t kLacksPicture = 751;

class harvest_result_phase_t : public buttonable_phase_t {
 public:
  harvest_result_phase_t(dialog_t* owner, bool harvest);
  ~harvest_result_phase_t() override;

  // The picture, then the icons.
  void draw() override;

  float scale = 1.0f;
  const imageinf_t* picture = nullptr;
  float picture_x = 0.0f, picture_y = 0.0f;
  image_quad_t picture_quad;
  icon_layout_t icons;
};

class harvest_result_t : public dialog_t {
 public:
  explicit harvest_result_t(bool harvest);
};

}  // namespace orvane::usual

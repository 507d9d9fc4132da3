// `orvane::usual::title_selector_t`: the dialog a script opens to put titles on one player unit or
// into one numbered title set, with its one page, the title page drawn from the phase.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/base_title_phase.h"
#include "modes/dialog.h"
#include "modes/phase.h"

namespace orvane::usual {

class title_selector_t;

// Where the stand-alone title selector stands: the current player, the UI scale S, and S x 510
// right of the canvas's left edge on its bottom edge, both rounded.
struct title_selector_origin_t {
  std::shared_ptr<user_t> user;
  float scale;
  float x, y;
};
title_selector_origin_t title_selector_origin();

// What the selector's page stands on: the current player, the scale and where the page stands.
class base_title_selector_phase_t {
 public:
  explicit base_title_selector_phase_t(const title_selector_origin_t& origin);

  std::shared_ptr<user_t> user;
  float scale;
  screen_point_t anchor;  // 510 units right of the canvas's left edge, on its bottom edge
};

class title_selector_phase_t : public buttonable_phase_t,
                               public base_title_selector_phase_t,
                               public base_title_phase_t {
 public:
  // Flag true: the titles of the player's unit of race n; false: the title set n.
  title_selector_phase_t(title_selector_t* selector, bool flag, int32_t n);
  ~title_selector_phase_t() override;

  // The owner's page drawing, then the title page.
  void draw() override;
  void titles_changed() override {}

  title_selector_t* const selector;
};

class title_selector_t : public dialog_t {
 public:
  title_selector_t(bool flag, int32_t n);
};

}  // namespace orvane::usual

// `orvane::usual::sub_tab_phase_t`: a tab page of the status menu that stands beside its status
// panel, such as the input-config pages. It keeps its anchor in whole pixels, draws its tab picture
// there, and when it ends with a value it plays "se002" and hands the focus back to its tab.
#pragma once

#include <cstdint>
#include <memory>

#include "menu2/image_quad.h"
#include "modes/phase.h"
#include "modes/phase_tags.h"

namespace orvane::usual {

class unit_t;

class sub_tab_phase_t : public buttonable_phase_t, public main_phase_tag {
 public:
  // `unit` is the character the status panel shows; the anchor is rounded, ties to even.
  sub_tab_phase_t(dialog_t* owner, std::shared_ptr<unit_t> unit, int32_t tab_id,
                  screen_point_t anchor);

  // Reports the end to the dialog, then plays "se002" and focuses the tab with this page's id.
  void end(int32_t value) override;
  // The status panel, then the tab picture.
  void draw() override;
  // The character's panel beside the page; the status screens draw it.
  virtual void draw_status_panel() {}

  const std::shared_ptr<unit_t> unit;
  const int32_t tab_id;
  const screen_point_t anchor;
  image_quad_t tab_picture;
};

}  // namespace orvane::usual

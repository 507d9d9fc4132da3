// `orvane::usual::sub_tab_phase_t`: a page the status menu pushes over its book as a phase group of
// its own, such as the input-config pages. It shows the character panel of the menu's character
// beside its own content and its tab picture on a point in whole pixels; when it ends it shows the
// status page again with "se002".
#pragma once

#include <cstdint>
#include <memory>

#include "menu2/image_quad.h"
#include "modes/book_phase.h"
#include "modes/phase_tags.h"
#include "screens/status_show.h"

namespace orvane::usual {

class unit_t;
class user_t;

class sub_tab_phase_t : public groupable_phase_t, public main_phase_tag {
 public:
  // `unit` is the character the panel shows; the image point is rounded, ties to even.
  sub_tab_phase_t(book_style_dialog_t* dialog, int32_t key, std::shared_ptr<unit_t> unit,
                  screen_point_t image_point);

  // Reports the end to the dialog, shows the status page with its tab highlighted again, then
  // plays "se002".
  void end(int32_t value) override;
  // The book's page, the panel, then the tab picture.
  void draw() override;

  book_style_dialog_t* const dialog;
  const std::shared_ptr<user_t> user;
  const int32_t key;  // 10 mouse, 11 pad, 12 keyboard
  const float scale;
  status_show_t panel;
  const screen_point_t image_point;
  image_quad_t image;
};

}  // namespace orvane::usual

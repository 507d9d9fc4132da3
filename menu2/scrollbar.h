// `orvane::scrollbar_t`: the game's vertical scroll bar for list pages, a scroll-bar appearance that
// slides the interface image 450 along an undrawn track at its own screen position.
#pragma once

#include <array>

#include "menu2/image_quad.h"
#include "menu2/scroll_bar_appearance.h"

namespace orvane {

class scrollbar_t : public menu2::CScrollBarAppearance {
 public:
  static constexpr uint32_t kThumbImage = 450;

  // The horizontal centre and the thumb's centre at the top of its travel, in screen pixels.
  scrollbar_t(float x, float y, float track_length);

  void Rebuild() override;
  void Draw(menu2::AppearanceDrawParams& params) override;
  // The owner's track length over this bar's own.
  float GetScale() override;
  menu2::FloatRect GetThumbRect(menu2::AppearanceDrawParams& params) override;
  menu2::FloatRect GetBarRect(menu2::AppearanceDrawParams& params) override;
  menu2::FloatRect GetBeforeThumbRect(menu2::AppearanceDrawParams& params) override;
  menu2::FloatRect GetAfterThumbRect(menu2::AppearanceDrawParams& params) override;

  float ratio() const { return ratio_; }
  const imageinf_t* thumb_image() const { return thumb_image_; }
  image_quad_t& thumb_quad() { return thumb_quad_; }

 private:
  void LayOutIfDirty();

  float scale_;
  std::array<float, 2> anchor_;  // the point the thumb quad follows
  float own_length_;
  const imageinf_t* thumb_image_;
  image_quad_t thumb_quad_;
  menu2::FloatRect thumb_;
  menu2::FloatRect track_;
};

}  // namespace orvane

// The guild hall's menu button: a button of picture frames in the lower right corner of the
// canvas, with a help balloon after a delay, on a bar that slides out of view while the cursor
// stays away.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu2/balloon.h"
#include "platform/win32/types.h"

class D3DPlane;

namespace pellix {

struct PlaneReleaser {
  void operator()(D3DPlane* plane) const;
};
using PlanePtr = std::unique_ptr<D3DPlane, PlaneReleaser>;

struct GuildMenuFrame {
  PlanePtr plane;
  std::string name;
  std::string balloonText;
};

struct GuildMenuButton {
  std::vector<GuildMenuFrame> frames;
  bool changed = false;
  int32_t currentFrame = -1;       // -1: none
  float offsetX = 0, offsetY = 0;  // canvas pixels
  BalloonPtr balloon;
  double balloonDelay = 0;  // seconds before the balloon is drawn

  // The rectangle `source` of the picture as a frame centred on the canvas point; false when the
  // picture does not load.
  bool AddFrame(const char* image, const RECT& source, POINT canvasPosition,
                const char* balloonText);
  // The current frame's rectangle in window pixels; none without a current frame.
  std::optional<RECT> FrameRect() const;
  void ShowFrame(int32_t frame);
  void Advance(double step);
  void Draw();
};

// The guild's button: "guild\mainmenu" centred on (988, 544), frame 0 plain and frame 1 with its balloon
// text; none when the picture does not load.
std::shared_ptr<GuildMenuButton> MakeGuildMenuButton();

// The bar timer while the bar is fully shown, and the time it takes to slide.
inline constexpr double kBarShown = 3.25;
inline constexpr double kBarSlide = 0.25;

// The bar timer after the cursor's visit: raised to show the bar while the cursor is over it, held
// while the bar does not hide itself.
double SlideBarTimer(double timer, bool cursorOnBar, bool autoHide);
// The share of the bar slid out of view for a timer.
float HiddenShare(double timer);

}  // namespace pellix

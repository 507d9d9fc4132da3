// The menu button's frames, balloon and bar slide.
#include "guild/guild_menu_button.h"

#include <algorithm>

#include "core/canvas.h"
#include "core/path_table.h"
#include "core/settings.h"
#include "media/device/d3d_texture.h"
#include "media/graphic/render_guards.h"
#include "media/planes/d3d_plane.h"

namespace pellix {

namespace {

// A canvas point in window pixels.
float WindowX(float x) { return static_cast<float>(LetterboxRect.left + x * CanvasScale); }
float WindowY(float y) { return static_cast<float>(LetterboxRect.top + y * CanvasScale); }

bool BalloonsOn() { return Settings.BalloonEnable != 0; }

}  // namespace

// Frames own their planes through PlanePtr, whose deleter is this call, so a plane goes back
// through Release and not through delete.
void PlaneReleaser::operator()(D3DPlane* plane) const {
  if (plane != nullptr) plane->Release();
}

bool GuildMenuButton::AddFrame(const char* image, const RECT& source, POINT canvasPosition,
                               const char* balloonText) {
  D3DPlane* loaded = nullptr;
  const HRESULT hr = D3D_LoadPlane(image, &loaded, true, D3DFMT_UNKNOWN, D3DPOOL_MANAGED);
  // Owned before the first check, so that each early return below releases the plane.
  PlanePtr plane(loaded);
  if (FAILED(hr) || plane->texture == nullptr) return false;
  // The quad shows the source rectangle of the picture at the scale of the canvas.
  const float w = static_cast<float>(source.right - source.left);
  const float h = static_cast<float>(source.bottom - source.top);
  const float tw = static_cast<float>(plane->texture->width);
  const float th = static_cast<float>(plane->texture->height);
  std::vector<PlaneVertex>& quad = plane->vertexCopy;
  if (quad.size() < 4) return false;
  // Corners run top left, top right, bottom left, bottom right, matching the order of the quad's
  // four vertices.
  const float left[4] = {0, w, 0, w}, top[4] = {0, 0, h, h};
  for (size_t i = 0; i < 4; ++i) {
    // Direct3D 9 puts pixel centres on whole coordinates, so the half pixel shift lines texels up
    // with pixels.
    quad[i].x = left[i] - 0.5f;
    quad[i].y = top[i] - 0.5f;
    // The source in texture shares: rows 64 to 128 of a texture 128 high give v from 0.5 to 1.
    quad[i].u = (static_cast<float>(source.left) + left[i]) / tw;
    quad[i].v = (static_cast<float>(source.top) + top[i]) / th;
  }
  // The canvas point is the frame's centre.
  plane->centre[0] = w / 2;
  plane->centre[1] = h / 2;
  plane->scale[0] = plane->scale[1] = static_cast<float>(CanvasScale);
  plane->position[0] = WindowX(static_cast<float>(canvasPosition.x));
  plane->position[1] = WindowY(static_cast<float>(canvasPosition.y));
  plane->Transform(true);
  // Null text is stored as empty, which Advance takes as a frame without a balloon.
  frames.push_back({std::move(plane), image, balloonText != nullptr ? balloonText : ""});
  return true;
}

std::optional<RECT> GuildMenuButton::FrameRect() const {
  if (currentFrame < 0 || static_cast<size_t>(currentFrame) >= frames.size()) return std::nullopt;
  const float* b = frames[static_cast<size_t>(currentFrame)].plane->bounds;
  return RECT{static_cast<LONG>(b[0]), static_cast<LONG>(b[1]), static_cast<LONG>(b[2]),
              static_cast<LONG>(b[3])};
}

// Showing the current frame again does nothing, so a call on each update does not make Advance
// rebuild the balloon.
void GuildMenuButton::ShowFrame(int32_t frame) {
  if (frame == currentFrame) return;
  currentFrame = frame;
  changed = true;
}

void GuildMenuButton::Advance(double step) {
  balloonDelay = std::max(0.0, balloonDelay - step);
  const std::optional<RECT> rect = FrameRect();
  // Leaves `changed` set, so a change made meanwhile is still handled once there is a frame.
  if (!rect) {
    balloon.reset();
    return;
  }
  frames[static_cast<size_t>(currentFrame)].plane->Update(step);
  if (!changed) return;
  // Noted before the reset: a balloon that replaces another keeps the running delay, and only one
  // that appears from none waits anew. BalloonTime is in milliseconds, so 500 waits 0.5 s.
  const bool hadBalloon = balloon != nullptr;
  balloon.reset();
  const std::string& text = frames[static_cast<size_t>(currentFrame)].balloonText;
  if (BalloonsOn() && !text.empty()) {
    balloon = BuildBalloonAtFullSize([&] {
      return CBalloon::Create((rect->left + rect->right) / 2, rect->top, "", text.c_str());
    });
    if (!hadBalloon) balloonDelay = Settings.BalloonTime / 1000.0;
  }
  changed = false;
}

// The slide offset is put into the plane for this draw only and taken out again; left in, it would
// add up frame after frame.
void GuildMenuButton::Draw() {
  if (const std::optional<RECT> rect = FrameRect()) {
    D3DPlane& plane = *frames[static_cast<size_t>(currentFrame)].plane;
    const float x = plane.position[0], y = plane.position[1];
    plane.position[0] = x + offsetX * static_cast<float>(CanvasScale);
    plane.position[1] = y + offsetY * static_cast<float>(CanvasScale);
    plane.Transform(false);
    // The field leaves blending off; the picture's round button stands on see-through corners.
    const orvane::graphic::render_state_guard_t blend(D3DRS_ALPHABLENDENABLE, true);
    plane.Draw(true);
    plane.position[0] = x;
    plane.position[1] = y;
    plane.Transform(false);
  }
  if (balloon != nullptr && BalloonsOn() && balloonDelay <= 0) CBalloon::Draw(balloon.get());
}

std::shared_ptr<GuildMenuButton> MakeGuildMenuButton() {
  const char* found = BuildPath(PathKey::kBitmap, "guild\\mainmenu");
  if (found == nullptr) return nullptr;
  const std::string image = found;
  auto button = std::make_shared<GuildMenuButton>();
  const POINT at{988, 544};
  // The balloon text is "メニューを開く" in Shift-JIS.
  if (!button->AddFrame(image.c_str(), {0, 0, 64, 64}, at, nullptr) ||
      !button->AddFrame(image.c_str(), {0, 64, 64, 128}, at,
                        "\x83\x81\x83\x6A\x83\x85\x81\x5B\x82\xF0\x8A\x4A\x82\xAD"))
    return nullptr;
  // Set directly, without ShowFrame: frame 0 has no text, so there is no balloon to build.
  button->currentFrame = 0;
  return button;
}

double SlideBarTimer(double timer, bool cursorOnBar, bool autoHide) {
  // In the last 0.25 s, while the bar slides out, the timer is mirrored into the slide in: 0.1
  // becomes 3.4, and both give a hidden share of 0.6, so the bar turns round without a jump.
  // Otherwise it is topped up to 3.25, and a slide in under way goes on.
  if (cursorOnBar)
    timer = timer < kBarSlide ? kBarShown + kBarSlide - timer : std::max(timer, kBarShown);
  return autoHide ? timer : kBarShown;
}

// As the timer runs down, 3.5 to 3.25 slides in, down to 0.25 stays in view, and 0.25 to 0 slides
// out.
float HiddenShare(double timer) {
  if (timer >= kBarShown) return static_cast<float>(4 * (timer - kBarShown));
  if (timer >= kBarSlide) return 0.0f;
  return static_cast<float>(1 - 4 * timer);
}

}  // namespace pellix

// Drawing a title item: its motions' offset, scale, turn and colour, the drop shadow, the picture
// of its state, the glow, and the hover balloon of gallery items.
#include <algorithm>
#include <cmath>

#include "core/canvas.h"
#include "core/settings.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "scenario/sprite_quad.h"
#include "scenario/title_curves.h"
#include "scenario/title_data.h"
#include "scenario/title_menu.h"

namespace {

// Draws one item from its state and its motions' clocks. PlaceTitleItem folds the motions that
// apply into one placement, and DrawTitleItem uses that for the shadow, the picture and the glow,
// painted in this order so that each covers the one before. Shadow and glow change the device's
// blend factors and put back ordinary alpha blending, which the picture relies on. A hovered item
// may also open a balloon, which the menu owns.
constexpr double kTwoPi = 6.2831854820251465;  // the single-precision value of 2 pi

struct FloatRect {
  float left, top, right, bottom;
};

// Adding a half rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. Values outside 0..1 are
// caught first, as they would not fit the byte.
uint8_t ChannelByte(float c) {
  if (c >= 1) return 255;
  if (c <= 0) return 0;
  return static_cast<uint8_t>(c * 255 + 0.5f);
}

// Alpha goes in the top byte: alpha 1, red 1, green 0.5 and blue 0 give 0xFFFF8000.
D3DCOLOR Pack(const TitleColour& c) {
  return static_cast<D3DCOLOR>(ChannelByte(c.a)) << 24 |
         static_cast<D3DCOLOR>(ChannelByte(c.r)) << 16 |
         static_cast<D3DCOLOR>(ChannelByte(c.g)) << 8 | ChannelByte(c.b);
}

bool Applies(const TitleMotionRecord& motion, int32_t state) {
  // Also keeps Progress from dividing by zero.
  if (motion.duration == 0) return false;
  // Mask bit 2 stands for the pressed state and bit 1 for all others, so normal and hover share
  // their motions.
  return (motion.stateMask & (state == kTitlePressed ? 2 : 1)) != 0;
}

float Progress(const TitleMotionRecord& motion) {
  // Held at 0 before the start and at 1 after the end: start 200, duration 400 and clock 300 give
  // 0.25.
  return std::clamp((motion.clock - motion.start) / motion.duration, 0.0f, 1.0f);
}

void ApplyMotion(const TitleMotionRecord& m, TitlePlacement& place) {
  const TweenCurveFn curve = TitleCurve(m.curve);
  const float p = Progress(m);
  // A reversed turn negates the progress to rotate the other way, whereas the other kinds run from
  // their end back to rest. That is why it is handled before the common path.
  if (m.kind == kTitleTurn) {
    const float v = curve(m.reverse != 0 ? -p : p);
    // The added 1 is a full turn and changes nothing visible: v 0.25 with parameter 1 gives 1.25
    // turns, seen as a quarter turn.
    place.turn = static_cast<float>((v * m.parameters[0] + 1) * kTwoPi);
    return;
  }
  const float v = curve(m.reverse != 0 ? 1 - p : p);
  const auto& k = m.parameters;
  switch (m.kind) {
    case kTitleMove:
      // Assigned, not added: a later motion of the same kind replaces an earlier one.
      place.dx = k[0] * v;
      place.dy = k[1] * v;
      break;
    case kTitleScale:
      // Goes from the neutral 1 to the parameter: parameter 2 at v 0.5 gives 1.5, and v 0 gives 1
      // for any parameter. The colour channels below work the same way.
      place.scaleX = 1 + (k[0] - 1) * v;
      place.scaleY = 1 + (k[1] - 1) * v;
      break;
    case kTitleColour:
      place.colour = {1 + (k[0] - 1) * v, 1 + (k[1] - 1) * v, 1 + (k[2] - 1) * v,
                      1 + (k[3] - 1) * v};
      break;
    default: break;
  }
}

// A quad scaled and turned about its centre, half a pixel up and left; with neither, the plain
// rectangle.
void DrawQuad(const FloatRect& dest, D3DTexture* texture, const RECT* source, D3DCOLOR colour,
              const TitlePlacement& place) {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (texture != nullptr && source != nullptr) {
    const auto w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    // Texel positions become fractions of the texture's size; without a source rectangle the whole
    // texture is used.
    u0 = source->left / w, v0 = source->top / h, u1 = source->right / w, v1 = source->bottom / h;
  }
  const float cx = (dest.left + dest.right) / 2, cy = (dest.top + dest.bottom) / 2;
  const float hx = (dest.right - dest.left) / 2 * place.scaleX;
  const float hy = (dest.bottom - dest.top) / 2 * place.scaleY;
  const float cosine = std::cos(place.turn), sine = std::sin(place.turn);
  // Top left, top right, bottom left, bottom right: the order a triangle strip needs to cover the
  // rectangle.
  const float corners[4][2] = {{-hx, -hy}, {hx, -hy}, {-hx, hy}, {hx, hy}};
  const float uv[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
  SpriteVertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    const float x = corners[i][0] * cosine - corners[i][1] * sine;
    const float y = corners[i][0] * sine + corners[i][1] * cosine;
    // Direct3D 9 puts pixel centres on whole coordinates, so the half-pixel shift lines texels up
    // with pixels. It comes after the turn so that its direction stays fixed.
    vertices[i] = {cx + x - 0.5f, cy + y - 0.5f, 0, 1, colour, uv[i][0], uv[i][1]};
  }
  DrawSpriteStrip(texture, vertices, 4);
}

void TitleItemDrawSetBlend(IDirect3DDevice9* device, D3DBLEND source, D3DBLEND destination) {
  device->SetRenderState(D3DRS_SRCBLEND, source);
  device->SetRenderState(D3DRS_DESTBLEND, destination);
}

void DrawShadow(IDirect3DDevice9* device, const FloatRect& r, const TitlePlacement& place) {
  // Cut to whole pixels: scale 1.5 gives 9, and a scale below 1/6 gives 0 and no shadow.
  const auto d = static_cast<float>(static_cast<int32_t>(6 * CanvasScale));
  if (d == 0) return;
  const TitleColour& c = place.colour;
  const D3DCOLOR shadow = Pack({c.r * 0.625f, c.g * 0.625f, c.b * 0.625f, c.a});
  // These factors multiply what is already on the screen by the shadow colour, so with a white
  // placement the background keeps about 62 percent of its brightness.
  TitleItemDrawSetBlend(device, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR);
  // The right strip ends at the line where the bottom strip begins, so unscaled and unturned they
  // do not overlap and no corner is darkened twice.
  DrawQuad({r.right, r.top + d, r.right + d, r.bottom}, nullptr, nullptr, shadow, place);
  DrawQuad({r.left + d, r.bottom, r.right + d, r.bottom + d}, nullptr, nullptr, shadow, place);
  TitleItemDrawSetBlend(device, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
}

void DrawGlow(IDirect3DDevice9* device, const FloatRect& r, const TitlePlacement& place,
              int32_t glowAlpha) {
  const TitleColour& c = place.colour;
  const D3DCOLOR glow = Pack({0, 0, c.b * 0.625f, glowAlpha / 255.0f * c.a});
  // Adds the blue tint to the picture beneath instead of covering it, in proportion to the glow's
  // alpha.
  TitleItemDrawSetBlend(device, D3DBLEND_SRCALPHA, D3DBLEND_ONE);
  DrawQuad(r, nullptr, nullptr, glow, place);
  TitleItemDrawSetBlend(device, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
}

void OpenBalloonWhenDue(TitleMenu& menu, const TitleItem& item, const FloatRect& r) {
  const TitleData& d = TheTitleData;
  // An open balloon ends the call here, so a hover that goes on creates no second one.
  if (item.balloon < 0 || d.balloons.empty() || menu.balloon != nullptr) return;
  if (menu.hoverTime * 1000 < Settings.BalloonTime) return;
  if (static_cast<size_t>(item.balloon) >= d.balloons.size()) return;
  const std::string& text = d.balloons[item.balloon];
  if (text.starts_with("*")) return;
  menu.balloon.reset(CBalloon::Create(static_cast<long>((r.left + r.right) / 2),
                                      static_cast<long>(r.top), nullptr, text.c_str()));
}

}  // namespace

TitlePlacement PlaceTitleItem(const TitleItem& item, int32_t state) {
  TitlePlacement place;
  const std::vector<TitleMotionRecord>& motions = item.motions;
  for (size_t i = 0; i < motions.size(); ++i) {
    if (!Applies(motions[i], state)) continue;
    ApplyMotion(motions[i], place);
    // Skips the rest of a run with the same id and kind, so the first record that applies wins.
    // With move, move and scale under one id, the second move is skipped and the scale still
    // applies; if the first move does not apply, the second gets its chance.
    while (i + 1 < motions.size() && motions[i + 1].id == motions[i].id &&
           motions[i + 1].kind == motions[i].kind)
      ++i;
  }
  return place;
}

void DrawTitleItem(TitleMenu& menu, const TitleItem& item, int32_t state, int32_t glowAlpha) {
  IDirect3DDevice9* device = D3DDevice();
  while (state > 0 && item.textures[state] == nullptr) --state;
  // The loop above may have lowered `state` to one that has a picture, and everything below uses
  // the lowered value. A hovered item without a hover picture is thus drawn as normal, with no
  // glow and no balloon.
  D3DTexture* texture = item.textures[state];
  if (device == nullptr || texture == nullptr) return;
  const TitlePlacement place = PlaceTitleItem(item, state);
  const auto scale = static_cast<float>(CanvasScale);
  // Motion offsets are in unscaled canvas units, so they are multiplied by the scale before being
  // added to the screen rectangle.
  FloatRect r{static_cast<float>(item.screen.left) + place.dx * scale,
              static_cast<float>(item.screen.top) + place.dy * scale,
              static_cast<float>(item.screen.right) + place.dx * scale,
              static_cast<float>(item.screen.bottom) + place.dy * scale};
  if ((item.style & kTitleStyleShadow) != 0) DrawShadow(device, r, place);
  TitleColour colour = place.colour;
  if ((item.style & kTitleStyleDim) != 0 && state == kTitleNormal)
    colour = {colour.r / 2, colour.g / 2, colour.b / 2, colour.a};
  FloatRect picture = r;
  // Only the picture is widened on a scaled canvas; shadow and glow keep the exact rectangle.
  if (CanvasScale != 1.0) picture.right += 0.5f, picture.bottom += 0.5f;
  DrawQuad(picture, texture, &item.source[state], Pack(colour), place);
  if ((item.style & kTitleStyleGlow) != 0 && state != kTitleNormal)
    DrawGlow(device, r, place, glowAlpha);
  if (state == kTitleHover) OpenBalloonWhenDue(menu, item, r);
}

// The screen-facing billboard: its tracks, and its quad built in screen pixels.
#include "scene/effects/billboard.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "scene/effects/billboard_vertices.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/vertex_manager.h"

namespace {

// Animates a quad from its start values and turns it into four screen vertices. An update runs the
// tracks, which write the current fields from the start values and the local time; vertex building
// then projects the position once and lays out the corners around it in pixels. During the
// lifetime the tracks' results are ignored; afterwards evaluatorBits decides which tracks go on
// and when the billboard ends.
constexpr int32_t kPremultipliedLayer = 4;

bool IsNoMotion(const MotionEvaluator& e) { return e.function == NoMotion; }

}  // namespace

uint32_t PackColor(const float* rgba) {
  // The clamp comes before the cast because a negative float has no defined unsigned value and one
  // above 255 would spill into the next channel. 0.5 gives 127.5 and is stored as 127.
  auto byte = [](float f) { return static_cast<uint32_t>(std::clamp(f * 255, 0.0f, 255.0f)); };
  return byte(rgba[3]) << 24 | byte(rgba[0]) << 16 | byte(rgba[1]) << 8 | byte(rgba[2]);
}

void UnpackColor(uint32_t argb, float* rgba) {
  rgba[0] = static_cast<float>((argb >> 16) & 0xFF) / 255;
  rgba[1] = static_cast<float>((argb >> 8) & 0xFF) / 255;
  rgba[2] = static_cast<float>(argb & 0xFF) / 255;
  rgba[3] = static_cast<float>(argb >> 24) / 255;
}

uint32_t PremultiplyAlpha(uint32_t argb) {
  const uint32_t a = argb >> 24;
  // The shift binds last, so the division by 255 truncates each channel within its own byte.
  // 0x80FF4000 has alpha 128: red 255 becomes 128, green 64 becomes 32, and the result is
  // 0x80802000.
  auto scaled = [&](int shift) { return ((argb >> shift) & 0xFF) * a / 255 << shift; };
  return a << 24 | scaled(16) | scaled(8) | scaled(0);
}

CBillboard::CBillboard(const BillboardSpawn& spawn, double duration, int32_t layer)
    : layer(layer),
      start(spawn),
      duration(duration),
      alphaStart(static_cast<float>(spawn.color >> 24) / 255),
      groupMask(g_inGroup2Step ? 2u : 1u),
      angle(spawn.angle),
      color(spawn.color) {
  // The current values begin equal to the start values, so a field whose track has no motion is
  // already right before the first update.
  std::memcpy(position, spawn.position, sizeof position);
  std::memcpy(halfSize, spawn.halfSize, sizeof halfSize);
  std::memcpy(pivot, spawn.pivot, sizeof pivot);
  std::memcpy(uvRect, spawn.uvRect, sizeof uvRect);
}

CBillboard::~CBillboard() {
  if (texture != nullptr) texture->Release();
  // The item pop-up's marker never outlives its billboard: a later quad at the same address is
  // not the marker.
  if (g_markerBillboard == this) g_markerBillboard = nullptr;
}

bool CBillboard::RunTrack(int32_t i) {
  switch (i) {
    case 0: return positionTrack(position, start.position, localTime, duration);
    case 1: return sizeTrack(halfSize, start.halfSize, localTime, duration);
    case 2: return pivotTrack(pivot, start.pivot, localTime, duration);
    case 3: return angleTrack(&angle, &start.angle, localTime, duration);
    case 4: {
      // The track works on four floats, so the packed colour is unpacked for it and packed again.
      // This writes the alpha byte too.
      float from[4], now[4];
      UnpackColor(start.color, from);
      UnpackColor(color, now);
      const bool running = colorTrack(now, from, localTime, duration);
      color = PackColor(now);
      return running;
    }
    case 5: {
      float now = static_cast<float>(color >> 24) / 255;
      const bool running = alphaTrack(&now, &alphaStart, localTime, duration);
      const auto byte = static_cast<uint32_t>(std::clamp(now * 255, 0.0f, 255.0f));
      // Only the alpha byte is replaced. As this track runs after the colour track, its alpha wins
      // when both have motion.
      color = (color & 0x00FFFFFF) | byte << 24;
      return running;
    }
    default: return uvTrack(uvRect, start.uvRect, localTime, duration);
  }
}

bool CBillboard::Update(double) {
  // A negative local time also lands here, so a billboard in its start delay stays alive and its
  // tracks already run.
  if (localTime < duration) {
    for (int32_t i = 0; i < kTrackCount; ++i) {
      // Without motion the packed colour is left as it is, instead of passing through floats and
      // truncation in every step.
      if ((i == 4 && IsNoMotion(colorTrack)) || (i == 5 && IsNoMotion(alphaTrack))) continue;
      RunTrack(i);
    }
    return true;
  }
  if (evaluatorBits == 0) return false;
  for (int32_t i = 0; i < kTrackCount; ++i) {
    // Bit 0 is the stay flag, so track 0 has bit 2 and track 6 has bit 128. With bits 0x21 the
    // colour track (4) runs on until it reports its end; then 0x01 is left and the billboard
    // stays.
    const uint32_t bit = 2u << i;
    if ((evaluatorBits & bit) != 0 && !RunTrack(i)) evaluatorBits &= ~bit;
  }
  return evaluatorBits != 0;
}

void CBillboard::SurfaceUV(float* uv) const {
  std::memcpy(uv, uvRect, sizeof uvRect);
  // Without a texture, or with a surface of zero size, the rectangle stays unscaled, which also
  // avoids dividing by zero.
  if (texture == nullptr || texture->width == 0 || texture->height == 0) return;
  // An image 100 pixels wide in a surface 128 wide gives 0.78125, so u = 1 ends at the image's
  // edge and not in the unused part of the surface.
  const float su = static_cast<float>(texture->imageWidth) / static_cast<float>(texture->width);
  const float sv = static_cast<float>(texture->imageHeight) / static_cast<float>(texture->height);
  uv[0] *= su;
  uv[2] *= su;
  uv[1] *= sv;
  uv[3] *= sv;
}

uint32_t CBillboard::DrawnColor() const {
  return layer == kPremultipliedLayer ? PremultiplyAlpha(color) : color;
}

uint32_t CBillboard::BuildVertices(uint8_t* buffer) {
  ProjectedPoint p;
  if (!ProjectEffectPoint(D3DXVECTOR3(position[0], position[1], position[2]), &p)) return 0;
  // The size shrinks with 1 / w like any projected length, but is worked out once for the whole
  // quad, which therefore stays parallel to the screen.
  const float scale = g_effectView.pixelScale * p.rhw;
  const float w = halfSize[0] * scale, h = halfSize[1] * scale;
  // Pivot 0 spans -w to w around the point; pivot -1 spans 0 to 2w, which puts the point on the
  // left edge. The vertical pivot works the same way from the top.
  const float left = -(pivot[0] + 1) * w, top = -(pivot[1] + 1) * h;
  const float right = (1 - pivot[0]) * w, bottom = (1 - pivot[1]) * h;
  float uv[4];
  SurfaceUV(uv);
  // The order is that of a triangle strip: the two top corners, then the two bottom ones.
  const float corners[4][4] = {{left, top, uv[0], uv[1]},
                               {right, top, uv[2], uv[1]},
                               {left, bottom, uv[0], uv[3]},
                               {right, bottom, uv[2], uv[3]}};
  const float c = std::cos(angle), s = std::sin(angle);
  const uint32_t diffuse = DrawnColor();
  auto* v = reinterpret_cast<ScreenVertex*>(buffer);
  for (int i = 0; i < 4; ++i) {
    float dx = corners[i][0], dy = corners[i][1];
    if (angle != 0) {
      // The new x is held in rx because the next line still needs the old dx. Screen y grows
      // downward, so a positive angle turns the quad clockwise.
      const float rx = dx * c - dy * s;
      dy = dx * s + dy * c;
      dx = rx;
    }
    v[i] = {p.x + dx, p.y + dy, p.z, p.rhw, diffuse, p.specular, corners[i][2], corners[i][3]};
  }
  return 4;
}

bool CBillboard::DrawSingle() { return DrawBuilt(D3DPT_TRIANGLESTRIP, 2); }

bool CBillboard::DrawBuilt(D3DPRIMITIVETYPE type, uint32_t primitives) {
  // Room for four vertices of the larger layout; the smaller world vertices fit as well.
  alignas(16) uint8_t buffer[4 * kScreenVertexStride];
  if (BuildVertices(buffer) == 0) return false;
  IDirect3DDevice9* device = D3DDevice();
  // Format and stride come from virtual methods and must match what BuildVertices of the same
  // class wrote.
  device->SetFVF(GetFVF());
  D3D_SetTexture(texture, 0);
  return SUCCEEDED(device->DrawPrimitiveUP(type, primitives, buffer, GetStride()));
}

void CBillboard::GetRect(float* rect) const {
  // World y grows upward here, so top is the larger value: y 5, half height 2 and pivot 0 give 7
  // and 3. The angle is not taken into account.
  rect[0] = position[0] - (pivot[0] + 1) * halfSize[0];
  rect[1] = position[1] + (pivot[1] + 1) * halfSize[1];
  rect[2] = position[0] + (1 - pivot[0]) * halfSize[0];
  rect[3] = position[1] - (1 - pivot[1]) * halfSize[1];
}

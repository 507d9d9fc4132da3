/*
 * Turns a shared picture or solid colour source into four screen vertices and draws them as a
 * triangle strip. The source setters mark the quad dirty; bounds, empty and draw go through
 * refresh, which rebuilds when needed and leaves the vertices, bounds, filter choice and held
 * texture for later calls. Code that writes an offset, depth, scale or angle directly must set
 * dirty itself, since refresh watches just that flag and the followed point. An empty vertex list
 * means nothing shows.
 */
#include "menu2/image_quad.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "core/canvas.h"
#include "core/utilities.h"
#include "media/graphic/graphic_records.h"
#include "media/graphic/render_guards.h"
#include "platform/d3dx/d3dx_math.h"

namespace orvane {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// alpha x a, halves up, within a byte.
uint32_t alpha_byte(double alpha, uint32_t a) {
  // The clamp keeps an alpha above 1 from spilling out of the byte; 255 at 0.5 gives 127.5, which
  // becomes 128.
  return static_cast<uint32_t>(std::clamp(std::floor(a * alpha + 0.5), 0.0, 255.0));
}
D3DCOLOR solid_colour(const solid_source_t& solid, double alpha) {
  return alpha_byte(alpha, solid.colour >> 24) << 24 | (solid.colour & 0xFFFFFF);
}
D3DCOLOR white(double alpha) { return alpha_byte(alpha, 255) << 24 | 0xFFFFFF; }

// Exactly half-way between two whole numbers: the pixel-centre position of pre-transformed quads.
bool aligned(float value) { return value - std::floor(value) == 0.5f; }
bool fractional(float value) { return value != std::floor(value); }

float sum(double a, double b, double c, double d = 0.0) {
  return static_cast<float>(a + b + c + d);
}

}  // namespace

image_quad_t::image_quad_t(const image_source_t& source)
    : source(std::make_shared<image_source_t>(source)), dirty(true) {}
image_quad_t::image_quad_t(const imageinf_t* record, screen_point_t position, float scale)
    : dirty(true) {
  auto made = std::make_shared<image_source_t>();
  made->assign(record, position, scale);
  source = std::move(made);
}
image_quad_t::image_quad_t(const solid_source_t& source)
    : source(std::make_shared<solid_source_t>(source)), dirty(true) {}

image_quad_t::image_quad_t(const image_quad_t& other) { *this = other; }

// The vertices and the dirty flag come along, so a copy of a built quad draws without a rebuild.
// Both quads follow the same point, which has to outlive them.
image_quad_t& image_quad_t::operator=(const image_quad_t& other) {
  if (this == &other) return *this;
  hold_texture(other.texture);
  source = other.source;
  offset_x = other.offset_x;
  offset_y = other.offset_y;
  followed = other.followed;
  last_followed_x = other.last_followed_x;
  last_followed_y = other.last_followed_y;
  alpha = other.alpha;
  depth_top = other.depth_top;
  depth_bottom = other.depth_bottom;
  scale = other.scale;
  angle = other.angle;
  dirty = other.dirty;
  filtered = other.filtered;
  vertices = other.vertices;
  bounds_left = other.bounds_left;
  bounds_top = other.bounds_top;
  bounds_right = other.bounds_right;
  bounds_bottom = other.bounds_bottom;
  return *this;
}

image_quad_t::~image_quad_t() { hold_texture(nullptr); }

// AddRef comes before Release so that passing the texture already held cannot destroy it in
// between.
void image_quad_t::hold_texture(IDirect3DTexture9* next) {
  if (next != nullptr) next->AddRef();
  if (texture != nullptr) texture->Release();
  texture = next;
}

void image_quad_t::set_source(const image_source_t& image) {
  reset(std::make_shared<image_source_t>(image));
}

void image_quad_t::assign_image(const imageinf_t* record, screen_point_t position, float scale_) {
  auto made = std::make_shared<image_source_t>();
  made->assign(record, position, scale_);
  reset(std::move(made));
}

void image_quad_t::set_solid(float left, float top, float right, float bottom, D3DCOLOR colour) {
  reset(std::make_shared<solid_source_t>(left, top, right, bottom, colour));
}

// The placement values return to their defaults, so offsets, scale, angle and alpha have to be set
// after the source, not before.
void image_quad_t::reset(std::shared_ptr<const image_source_base_t> next) {
  source = std::move(next);
  offset_x = offset_y = last_followed_x = last_followed_y = 0.0f;
  depth_top = depth_bottom = angle = 0.0f;
  followed = nullptr;
  alpha = 1.0;
  scale = 1.0f;
  dirty = true;
  vertices.clear();
  hold_texture(nullptr);
}

void image_quad_t::clear() {
  reset(nullptr);
  dirty = false;
  bounds_left = bounds_top = bounds_right = bounds_bottom = NAN;
}

void image_quad_t::refresh() {
  const bool moved =
      followed != nullptr && (followed[0] != last_followed_x || followed[1] != last_followed_y);
  // The builders read the stored position, not the pointer, so it must be updated before rebuild
  // runs. With followed null, the last stored position still counts.
  if (moved) {
    last_followed_x = followed[0];
    last_followed_y = followed[1];
  }
  // A dirty quad builds where the point is now, not where it was at the last rebuild.
  if (dirty || moved) rebuild();
}

std::array<float, 4> image_quad_t::bounds() {
  refresh();
  return {bounds_left, bounds_top, bounds_right, bounds_bottom};
}

bool image_quad_t::empty() {
  refresh();
  return vertices.empty();
}

void image_quad_t::rebuild() {
  // Cleared before building, so refresh does not retry a picture that failed on each frame, but
  // waits until the quad is marked dirty or the followed point moves.
  dirty = false;
  if (const auto* solid = dynamic_cast<const solid_source_t*>(source.get())) {
    rebuild_solid(*solid);
    return;
  }
  const auto* image = dynamic_cast<const image_source_t*>(source.get());
  if (image == nullptr || !rebuild_image(*image)) make_empty();
}

void image_quad_t::make_empty() {
  hold_texture(nullptr);
  vertices.clear();
  bounds_left = bounds_top = bounds_right = bounds_bottom = NAN;
}

void image_quad_t::rebuild_solid(const solid_source_t& solid) {
  const float x0 = sum(offset_x, last_followed_x, 0.0), y0 = sum(offset_y, last_followed_y, 0.0);
  bounds_left = solid.left + x0;
  bounds_top = solid.top + y0;
  bounds_right = solid.right + x0;
  bounds_bottom = solid.bottom + y0;
  filtered = !(aligned(bounds_left) && aligned(bounds_top) && aligned(bounds_right) &&
               aligned(bounds_bottom));
  hold_texture(nullptr);
  const D3DCOLOR colour = solid_colour(solid, alpha);
  vertices = {{bounds_left, bounds_top, depth_top, 1.0f, colour, 0.0f, 0.0f},
              {bounds_right, bounds_top, depth_top, 1.0f, colour, 1.0f, 0.0f},
              {bounds_left, bounds_bottom, depth_bottom, 1.0f, colour, 0.0f, 1.0f},
              {bounds_right, bounds_bottom, depth_bottom, 1.0f, colour, 1.0f, 1.0f}};
}

bool image_quad_t::rebuild_image(const image_source_t& image) {
  if (image.texture == nullptr) return false;
  if (image.texture->state() == graphic::texture_t::not_tried) image.texture->load();
  const graphic::engine_texture_ptr& record = image.texture->engine_texture();
  // A record without a device texture (a device that could not be restored) shows nothing
  // rather than throwing out of a frame.
  if (record == nullptr || record->texture == nullptr) return false;

  // The source's scale gives a size and, through its sign, says whether the anchor snaps to whole
  // pixels. With -1.5 and a quad scale of 2, S is 3 and the position stays unrounded.
  const float ss = std::isnan(image.scale) ? static_cast<float>(CanvasScale) : image.scale;
  const bool round_anchor = ss >= 0.0f;
  const float S = std::fabs(scale * ss);
  const float tx = std::isnan(image.source.left) ? 0.0f : image.source.left;
  const float ty = std::isnan(image.source.top) ? 0.0f : image.source.top;
  // A NaN on either edge makes the difference NaN, so one test covers both; the width then runs
  // from tx to the picture's far edge.
  float w = image.source.right - image.source.left;
  if (std::isnan(w)) w = static_cast<float>(record->sourceWidth) - tx;
  float h = image.source.bottom - image.source.top;
  if (std::isnan(h)) h = static_cast<float>(record->sourceHeight) - ty;

  // fw and fh express the texture's size in source-picture units, so source coordinates divide
  // straight into u and v. With sourceWidth 100, imageWidth 50 and width 64, fw is 128 and the
  // full width ends at 100/128, the same as 50/64.
  const float fw = static_cast<float>(record->sourceWidth) * static_cast<float>(record->width) /
                   static_cast<float>(record->imageWidth);
  const float fh = static_cast<float>(record->sourceHeight) * static_cast<float>(record->height) /
                   static_cast<float>(record->imageHeight);
  const float u0 = tx / fw, u1 = (tx + w) / fw, v0 = ty / fh, v1 = (ty + h) / fh;
  const float sw = w * S, sh = h * S;
  const float cx = std::isnan(image.corner.x) ? -sw / 2 : image.corner.x;
  const float cy = std::isnan(image.corner.y) ? -sh / 2 : image.corner.y;
  float left = sum(image.position.x, offset_x, last_followed_x, cx);
  float top = sum(offset_y, image.position.y, last_followed_y, cy);
  // Only the corner is rounded, not the size, so right and bottom may still fall between pixels.
  // 100.3 becomes 100, then 99.5 below: Direct3D 9 has pixel centres at whole coordinates, and the
  // half-pixel shift lines texels up with pixels.
  if (round_anchor) {
    left = RoundHalfEvenF(left);
    top = RoundHalfEvenF(top);
  }
  left -= 0.5f;
  top -= 0.5f;
  const float right = left + sw, bottom = top + sh;
  // Taken before any turn, so a turned quad reports the edges of its upright rectangle.
  bounds_left = left;
  bounds_top = top;
  bounds_right = right;
  bounds_bottom = bottom;
  hold_texture(record->texture);
  const D3DCOLOR colour = white(alpha);
  vertices = {{left, top, depth_top, 1.0f, colour, u0, v0},
              {right, top, depth_top, 1.0f, colour, u1, v0},
              {left, bottom, depth_bottom, 1.0f, colour, u0, v1},
              {right, bottom, depth_bottom, 1.0f, colour, u1, v1}};

  if (angle != 0.0f && wrap_mod(angle, kTwoPi) != 0.0f) {
    D3DXMATRIX there, turn, back, m;
    // D3DX multiplies row vectors, so the product reads left to right: anchor to origin, turn,
    // back. The pivot is the source's position alone, without offset or followed point.
    D3DXMatrixTranslation(&there, -image.position.x, -image.position.y, 0.0f);
    D3DXMatrixRotationZ(&turn, angle);
    D3DXMatrixTranslation(&back, image.position.x, image.position.y, 0.0f);
    D3DXMatrixMultiply(&m, &there, &turn);
    D3DXMatrixMultiply(&m, &m, &back);
    filtered = fractional(S);
    for (quad_vertex_t& v : vertices) {
      D3DXVECTOR3 p(v.x, v.y, 0.0f);
      D3DXVec3TransformCoord(&p, &p, &m);
      v.x = p.x;
      v.y = p.y;
      filtered = filtered || !aligned(v.x) || !aligned(v.y);
    }
    return true;
  }
  // Point sampling needs a whole-number scale and all edges on a half; a scale of 1.5 or an edge
  // at 99.7 switches to linear.
  filtered = !(aligned(left) && aligned(top) && aligned(right) && aligned(bottom)) || fractional(S);
  return true;
}

void image_quad_t::set_alpha(double value) {
  if (value == alpha) return;
  alpha = value;
  // Colours are patched in place because alpha changes nothing else in the vertices. A dirty or
  // empty quad can wait, as the next build reads alpha.
  if (dirty || vertices.empty()) return;
  const auto* solid = dynamic_cast<const solid_source_t*>(source.get());
  const D3DCOLOR colour = solid != nullptr ? solid_colour(*solid, alpha) : white(alpha);
  for (quad_vertex_t& v : vertices) v.colour = colour;
}

void image_quad_t::draw(bool keep_device_state) {
  // Written as a negation so that a NaN alpha is skipped too. A hidden quad is not refreshed, so
  // pending changes wait until it shows.
  if (!(alpha > 0.0)) return;
  refresh();
  IDirect3DDevice9* device = graphic::current_device();
  if (vertices.empty() || device == nullptr) return;
  const uint32_t filter = filtered ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  const graphic::sampler_state_guard_t min_filter(0, D3DSAMP_MINFILTER, filter);
  const graphic::sampler_state_guard_t mag_filter(0, D3DSAMP_MAGFILTER, filter);
  // Without a texture the format leaves out the coordinate set, 0x100; the stride stays the full
  // vertex size, so u and v are stepped over.
  const uint32_t fvf = texture != nullptr ? 0x144u : 0x44u;
  std::optional<graphic::texture_guard_t> texture_state;
  std::optional<graphic::fvf_guard_t> fvf_state;
  if (keep_device_state) {
    texture_state.emplace(0, static_cast<IDirect3DBaseTexture9*>(texture));
    fvf_state.emplace(fvf);
  } else {
    device->SetTexture(0, texture);
    device->SetFVF(fvf);
  }
  // Four vertices make two triangles; the empty test above keeps the subtraction from wrapping
  // round.
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, static_cast<uint32_t>(vertices.size() - 2),
                          vertices.data(), sizeof(quad_vertex_t));
}

}  // namespace orvane

// `menu2::CAppearance`: the drawable look of one part of a widget, with geometry in widget-local
// pixels rebuilt lazily and drawn under an offset, scale and opacity. Also the shared UI images the
// looks are cut from, the pieces of textured quads they are made of, and the image appearance.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_math.h"

namespace menu2 {

// Where and how a widget draws its appearances.
struct AppearanceDrawParams {
  float x = 0.0f, y = 0.0f;
  float scale = 1.0f;
  float opacity = 1.0f;
  const D3DXMATRIX* cached = nullptr;
  D3DXMATRIX transform;

  // Scaling by (scale, scale, 1), then translation by (x, y, 0); built on first use.
  const D3DXMATRIX& Transform();
};

class CAppearance {
 public:
  CAppearance();
  virtual ~CAppearance();
  CAppearance(const CAppearance&) = delete;
  CAppearance& operator=(const CAppearance&) = delete;

  virtual void Rebuild() = 0;
  virtual void Draw(AppearanceDrawParams& params) = 0;

  uint32_t serial;
  uint8_t dirty = 1;

 protected:
  // Setters store a value and mark the geometry when it changed.
  template <typename Value>
  void Set(Value& field, const Value& value) {
    if (dirty == 0 && field == value) return;
    field = value;
    dirty = 1;
  }
};

// Rebuilds first when the geometry is marked.
void DrawAppearance(CAppearance* appearance, AppearanceDrawParams& params);

using UiImage = std::shared_ptr<D3DTexture>;
// A picture at full size; a relative name is looked for in the interface image folder. Empty when
// it has no device texture.
UiImage LoadUiImageShared(const char* name);
// "frame0" to "frame5", loaded while anything holds them.
UiImage FrameImage(int index);

// A rectangle of pixels, left and top inclusive.
struct FloatRect {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  bool operator==(const FloatRect&) const = default;
};

// Pre-transformed vertices: textured (0x144) and plain (0x44).
struct TexturedVertex {
  float x, y, z, rhw;
  D3DCOLOR colour;
  float u, v;
};
struct ColourVertex {
  float x, y, z, rhw;
  D3DCOLOR colour;
};
inline constexpr uint32_t kTexturedFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
inline constexpr uint32_t kColourFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// White with the opacity as alpha; and a colour's alpha scaled by it.
D3DCOLOR OpacityColour(float opacity);
D3DCOLOR ScaleAlpha(D3DCOLOR colour, float opacity);
// round(a) - 0.5: quads from one aligned edge to the next cover exactly the pixels between.
float AlignPixel(float a);

// Textured quads in local pixels, four vertices each (top-left, top-right, bottom-right,
// bottom-left), cut from one image.
struct QuadPiece {
  UiImage image;
  std::vector<TexturedVertex> local;

  void Clear() { local.clear(); }
  void AddQuad(float l, float t, float r, float b, float u0, float v0, float u1, float v1);
  // One quad as a fan, more as an indexed list; nothing without quads, image or opacity.
  void Draw(AppearanceDrawParams& params) const;
};

class CImageAppearance : public CAppearance {
 public:
  CImageAppearance(float x = 0.0f, float y = 0.0f);

  // Source rectangles are in the picture's own pixels, whatever size its texture got.
  void SetImage(const UiImage& image);
  void SetSourceRect(const FloatRect& rect);
  void SetPosition(float x, float y);
  void Rebuild() override;
  void Draw(AppearanceDrawParams& params) override;

  const UiImage& image() const { return piece_.image; }
  float x() const { return x_; }
  float y() const { return y_; }
  const FloatRect& sourceRect() const { return source_; }

 private:
  QuadPiece piece_;
  uint8_t wholeImage_ = 1;
  FloatRect source_;
  float uScale_ = 1.0f, vScale_ = 1.0f;
  float x_, y_;
};

}  // namespace menu2

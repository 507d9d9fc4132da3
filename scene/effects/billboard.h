// `CBillboard`: one small quad of an effect, facing the screen, owned by the batch manager of its
// layer and animated by seven motion evaluators from its start values over its lifetime.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9.h"
#include "scene/effects/motion_evaluators.h"

class D3DTexture;

// Where a billboard starts.
struct BillboardSpawn {
  float position[3] = {};  // world units
  float halfSize[2] = {};  // world units; the quad spans twice these
  float pivot[2] = {};  // -1..1: where the position sits (-1 left or top edge, +1 right or bottom)
  float angle = 0;      // radians, in the screen plane (about the axis for world quads)
  uint32_t color = 0xFFFFFFFF;     // ARGB; its alpha byte is also the alpha start value
  float uvRect[4] = {0, 0, 1, 1};  // left u, top v, right u, bottom v of the image
};

// Flag bits of `CBillboard::flags`.
inline constexpr uint32_t kBillboardHeld = 1;     // held by a manager
inline constexpr uint32_t kBillboardRunning = 2;  // its first update is done

// Bits of `CBillboard::evaluatorBits`: bit 0 keeps the billboard after its lifetime until it is
// removed; bits 1..7 name the tracks (position .. UV) that keep running after the lifetime.
inline constexpr uint32_t kStayAfterLifetime = 1;
inline constexpr int32_t kTrackCount = 7;

// Vertex formats and their sizes.
inline constexpr uint32_t kScreenVertexFVF = 0x1C4;  // XYZRHW, DIFFUSE, SPECULAR, TEX1
inline constexpr uint32_t kWorldVertexFVF = 0x1C2;   // XYZ, DIFFUSE, SPECULAR, TEX1
inline constexpr uint32_t kScreenVertexStride = 32;
inline constexpr uint32_t kWorldVertexStride = 28;

class CBillboard {
 public:
  CBillboard(const BillboardSpawn& start, double duration, int32_t layer);
  virtual ~CBillboard();
  CBillboard& operator=(const CBillboard&) = delete;

  // One step; the manager has already added the step to the local time. False when it has ended.
  virtual bool Update(double step);
  // Builds and draws this billboard alone, outside any batch; false when it has no vertices.
  virtual bool DrawSingle();
  // Writes the billboard's vertices into `buffer`; their count (0 when it is not drawn).
  virtual uint32_t BuildVertices(uint8_t* buffer);
  virtual uint32_t GetFVF() const { return kScreenVertexFVF; }
  virtual uint32_t GetStride() const { return kScreenVertexStride; }
  // Left, top, right, bottom of the current quad in world units, unprojected.
  void GetRect(float* rect) const;

  int32_t index = 0;
  int32_t layer = 0;  // 0..15
  BillboardSpawn start;
  double duration = 0;
  float alphaStart = 1;
  uint32_t flags = 0;
  uint32_t groupMask = 1;
  uint32_t drawMask = 1;
  double localTime = 0;  // negative: a start delay
  double timeScale = 1.0;
  D3DTexture* texture = nullptr;  // one count held; null draws untextured
  uint8_t zTest = 1;
  float position[3];
  float halfSize[2];
  float pivot[2];
  float angle;
  uint32_t color;
  float uvRect[4];
  MotionEvaluator positionTrack = kNoMotion;
  MotionEvaluator sizeTrack = kNoMotion;
  MotionEvaluator pivotTrack = kNoMotion;
  MotionEvaluator angleTrack = kNoMotion;
  MotionEvaluator colorTrack = kNoMotion;
  MotionEvaluator alphaTrack = kNoMotion;
  MotionEvaluator uvTrack = kNoMotion;
  uint32_t evaluatorBits = 0;

 protected:
  // Copies every field; whoever copies adds the texture's count.
  CBillboard(const CBillboard& other) = default;
  // The UV rectangle scaled from the image to the texture surface it sits in.
  void SurfaceUV(float* uv) const;
  // The current colour, premultiplied by its alpha on layer 4.
  uint32_t DrawnColor() const;
  // Builds the vertices and draws them alone as `primitives` of that type.
  bool DrawBuilt(D3DPRIMITIVETYPE type, uint32_t primitives);

 private:
  // Runs track i (position .. UV); its result.
  bool RunTrack(int32_t i);
};

// ARGB from four floats r, g, b, a in 0..1 (each times 255, truncated; clamped).
uint32_t PackColor(const float* rgba);
void UnpackColor(uint32_t argb, float* rgba);
// R, G and B times A / 255; A kept.
uint32_t PremultiplyAlpha(uint32_t argb);

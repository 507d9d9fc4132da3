// `D3DObjFrame`: a frame of a model's hierarchy with its own name copy, a count and the combined
// matrix that drawing and skinning read.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3dx/d3dx_hierarchy.h"

struct D3DObjFrame : D3DXFRAME {
  // Identity matrices, count 1, no containers, siblings or children.
  explicit D3DObjFrame(const char* name);
  D3DObjFrame(const D3DObjFrame&) = delete;
  D3DObjFrame& operator=(const D3DObjFrame&) = delete;

  // Combined = transformation x parent, for the frame, its siblings (with the same parent) and its
  // descendants (with the frame's combined matrix).
  static void UpdateMatrices(D3DObjFrame* frame, const D3DXMATRIX* parent);
  // Depth first, names compared without case; with `suffix` a name matches when it ends with `name`.
  static D3DObjFrame* Find(D3DObjFrame* frame, const char* name, bool suffix);

  D3DObjFrame* Sibling() const { return static_cast<D3DObjFrame*>(pFrameSibling); }
  D3DObjFrame* FirstChild() const { return static_cast<D3DObjFrame*>(pFrameFirstChild); }

  int32_t count = 1;
  D3DXMATRIX combined;
  std::string nameText;  // what Name points at
};

// Interface pictures are always made at full size: while one of these lives the texture reduction
// is 1; after, the previous reduction returns (a previous 0 returns as 1).
#pragma once

#include <cstdint>

class FullSizeTextures {
 public:
  FullSizeTextures();
  ~FullSizeTextures();
  FullSizeTextures(const FullSizeTextures&) = delete;
  FullSizeTextures& operator=(const FullSizeTextures&) = delete;

 private:
  uint32_t previous_;
};

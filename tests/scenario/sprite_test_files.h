// What the sprite tests share: the sprite files written beside the test program, found through
// the path table, and an instance of one already playing.
#pragma once

#include <gtest/gtest.h>

#include "core/path_table.h"
#include "scenario/sprite_player.h"

namespace sprite_test {

inline void UseProgramFolder() {
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
}

inline void DestroyAllSprites() {
  while (!SpriteInstances().empty()) delete SpriteInstances().back();
}

// A new instance of the file playing the animation; null (with a failure) when either is missing.
inline ISprite* Playing(const char* file, const char* animation, uint32_t flags, double start = 0) {
  ISprite* sprite = CreateSprite(file);
  EXPECT_NE(sprite, nullptr) << file;
  if (sprite == nullptr) return nullptr;
  EXPECT_TRUE(PlayAnimation(sprite, animation, flags, start)) << animation;
  return sprite;
}

}  // namespace sprite_test

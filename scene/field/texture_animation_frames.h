// The textures of a subset's texture animation: frame file names counted on from the texture's own
// name, each loaded beside the texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/text/material_extend.h"

// The names of `count` frames after the file name `file` (no folder): trailing digits of its base
// name give the first number and the width its numbers are padded to ("water03.png": "water03.png",
// "water04.png", ...); without digits the numbers 0, 1, ... follow the base name ("sea.png":
// "sea0.png", "sea1.png", ...). The names are joined, never formatted.
std::vector<std::string> AnimationFrameNames(const std::string& file, int32_t count);

// Each frame of `frames` loaded from its name beside `texturePath`; a frame that does not load
// stays empty.
void LoadAnimationFrames(const std::string& texturePath, std::vector<MaterialFrameTexture>* frames);

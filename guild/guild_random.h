// The guild's random numbers on the program's shared generator: the guild seeds, the per-object
// streams that make a plant's harvest repeatable, and ranges drawn from the generator.
#pragma once

#include <cstdint>

#include "core/random.h"

namespace pellix {

// When the four seed words are all 0, they become the generator's words (the scene's begin).
void InitGuildSeeds();
// New seeds two steps ahead of the generator, which is left where it was; the scenes' pairs go.
void ResetRandomSeeds();
// Seeds the generator for the object from the guild seeds and returns its words before, which the
// caller restores when done. The same seeds and id always give the same stream.
RandomState SeedObjectRandom(int32_t id);
// `a` itself when a equals b; otherwise one step, a value from min(a, b) to max(a, b).
int32_t RandomRange(int32_t a, int32_t b);

}  // namespace pellix

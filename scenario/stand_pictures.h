// Standing pictures: the pictures of characters from the "stand" folder at fixed stage positions,
// faded in, cross-faded when a character changes pose, moved between positions and cleared.
#pragma once

#include <array>
#include <cstdint>

class CLayer;

// Where a picture's centre goes at a stand position: fractions of the letterbox from its
// top-left, the scale (times the screen scale) and the draw priority.
struct StandPlace {
  float x;
  float y;
  float scale;
  int32_t priority;
};

inline constexpr int32_t kStandKeepPlace = 1;  // keep the place of the picture replaced
inline constexpr int32_t kStandCentre = 3;     // where position 1 goes without one
// Position 0 is no usable place; 1 keeps the replaced picture's; positions outside 0..10 count
// as 0.
StandPlace StandPlaceOf(int32_t position);

// Shows, replaces, moves or fades out a standing picture (an empty image removes the one at the
// position); the layer shown or moved, or null.
CLayer* ShowStandingPicture(const char* image, int32_t position, double seconds, int32_t curve);

// `_stand`: with effects and the variant rule applied; an empty image at position 1 clears every
// standing picture with a cross-fade.
void StandCommand(const char* image, int32_t position, double seconds, int32_t curve);

// The characters whose standing pictures have a variant file (the file name with "n" after its
// last digit), used while the "AdvNude" setting is on and the player is logged in.
inline constexpr std::array<const char*, 11> kVariantCharacterCodes = {
    "aa", "ab", "ac", "ba", "bb", "bc", "ca", "cb", "cc", "da", "db"};

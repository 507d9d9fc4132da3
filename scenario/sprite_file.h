// The ".spr" sprite file: a texture table with blend modes, per-frame anchor lists, the parts that
// make the frames (with their version-5 extensions) and named animations compiled to word code.
// The reader believes no count, offset or length it has not checked against the file's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/sprite_compiler.h"

class D3DTexture;
class DSSound;

inline constexpr size_t kSpriteHeaderSize = 12;
inline constexpr size_t kSpriteOffsetTableSize =
    24;  // version 5: six 32-bit words after the header
inline constexpr size_t kSpriteTextureRecordSize = 256;
inline constexpr size_t kSpriteTextureNameField = 252;
inline constexpr size_t kSpritePartRecordSize = 16;
inline constexpr size_t kSpritePartExtensionSize = 28;
inline constexpr size_t kSpriteAnimationRecordSize = 36;
inline constexpr size_t kSpriteAnimationNameField = 32;
inline constexpr int32_t kSpriteMaxTextures = 256;
inline constexpr int32_t kSpriteMaxSounds = 64;
inline constexpr size_t kSpriteAnimationBlockBytes = 65536;
inline constexpr size_t kSpriteImagePathLimit = 260;          // bytes with the terminating zero
inline constexpr uint32_t kSpriteAnchorListEnd = 0x7FFF7FFF;  // ends a fixed-pair anchor record
inline constexpr uint32_t kSpriteSoundFlags = 0x88;           // sound buffer creation flags

// Engine references the file holds; each goes back to the engine with its holder.
struct SpriteTextureRelease {
  void operator()(D3DTexture* texture) const;
};
struct SpriteSoundRelease {
  void operator()(DSSound* sound) const;
};
using SpriteTextureRef = std::unique_ptr<D3DTexture, SpriteTextureRelease>;
using SpriteSoundRef = std::unique_ptr<DSSound, SpriteSoundRelease>;

// What the magic selects.
enum class SpriteAnchorLayout { kNone, kFixedPairs, kCountedLists };

struct SpriteFormat {
  bool floatMoves = false;  // "SPX": moves of three floats in world space; "SPA": two int16
  SpriteAnchorLayout anchorLayout = SpriteAnchorLayout::kNone;
  bool offsetTable = false;  // version 5: sections found through the offset table
};

// The magics "SPA2".."SPA5", "SPX0", "SPX3".."SPX5"; false for anything else.
bool ReadSpriteFormat(const uint8_t* magic, size_t size, SpriteFormat* format);

struct SpriteTexture {
  std::string path;          // game path: the sprite file's folder + the name in the record
  int32_t blendMode = 0;     // 2 additive, 3 ZERO/INVSRCCOLOR, 4 ZERO/INVDESTCOLOR, else alpha
  SpriteTextureRef texture;  // set by LoadSpriteFile; null after a parse alone
};

// One anchor point: x in the low half of the file's 32-bit word, y in the high half.
struct SpriteAnchorPoint {
  int16_t x = 0;
  int16_t y = 0;
};
using SpriteAnchorList = std::vector<SpriteAnchorPoint>;  // list i belongs to frame i

// One part: a rectangle of a texture drawn at an offset from the sprite position, in frame `frame`.
struct SpritePart {
  uint16_t frame = 0;
  int32_t textureIndex = 0;                                    // below the texture count (checked)
  int32_t offsetX = 0, offsetY = 0;                            // destination of the top-left corner
  int32_t left = 0, top = 0, right = 0, bottom = 0;            // source rectangle in texels
  float rotationX = 0.0f, rotationY = 0.0f, rotationZ = 0.0f;  // radians
  float scaleX = 1.0f, scaleY = 1.0f;
  float colourFactor = 1.0f;  // carried, not drawn
};

// Version 5: where each section starts, from the start of the file (the reserved word is not read).
struct SpriteSectionOffsets {
  uint32_t textures = 0;
  uint32_t anchors = 0;
  uint32_t parts = 0;
  uint32_t partExtensions = 0;  // 0: none
  uint32_t animations = 0;
};

// Version 5: rotation, scale and colour factor of the part `ordinal` places after the first part
// of `frame`.
struct SpritePartExtension {
  uint16_t frame = 0;
  int16_t ordinal = 0;
  float rotationX = 0.0f, rotationY = 0.0f, rotationZ = 0.0f;
  float scaleX = 1.0f, scaleY = 1.0f;
  float colourFactor = 1.0f;
};

// One animation of the table, in file order.
struct SpriteAnimation {
  std::string name;            // as stored (matched without case by the player)
  size_t codeStart = 0;        // index in `animationBlock` of its first code word
  uint32_t nominalLength = 0;  // ms
};

// Everything a sprite resource holds, as read from one file.
struct SpriteFileData {
  SpriteFormat format;
  // The header's counts (textures, parts, anchor lists, animations), each checked.
  int32_t textureCount = 0, partCount = 0, anchorListCount = 0, animationCount = 0;
  std::vector<SpriteTexture> textures;
  std::vector<SpriteAnchorList> anchorLists;
  std::vector<SpritePart> parts;
  // The compiled animations back to back, at most 64 KiB: each a word of its length in bytes
  // (counting itself), its name with a zero padded to an even count of bytes, then its code.
  std::vector<uint16_t> animationBlock;
  std::vector<SpriteAnimation> animations;
  // Nominal length (ms) by name as stored; the first of two equal names keeps its length.
  std::map<std::string, uint32_t> animationLengths;
  std::vector<SpriteSoundRef> sounds;  // in the order the texts name them, at most 64
};

// Reads the bytes of a sprite file whose game path is `spritePath`; sounds named in the texts go
// through `loadSound`. No texture is loaded. Returns null on success, else why the file is refused.
const char* ParseSpriteFile(const uint8_t* data, size_t size, std::string_view spritePath,
                            const SpriteSoundLoader& loadSound, SpriteFileData* out);

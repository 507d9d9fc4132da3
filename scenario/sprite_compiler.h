// The sprite animation word code and the compiler that turns an animation text ("s100 p1-3 a
// m30,0") into it, with the text's nominal length.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// Words of the compiled code. A step is an optional period, an optional frame list and an optional
// move, in that order; frame numbers are the words 0 to kSpriteLastFrame.
inline constexpr uint16_t kSpriteCodeEnd = 0xFFFF;        // end of the animation
inline constexpr uint16_t kSpriteCodePeriod = 0xFFFE;     // + 1 word: period in ms of later lists
inline constexpr uint16_t kSpriteCodeFrameList = 0xFFFD;  // frames and events up to ListEnd
inline constexpr uint16_t kSpriteCodeMove = 0xFFFC;       // + 2 words (x, y as int16) or 3 floats
inline constexpr uint16_t kSpriteCodeListEnd = 0xFF01;    // closes a frame list
inline constexpr uint16_t kSpriteCodeEvent = 0xFF03;      // + 1 word: event 0..25 (in a list)
inline constexpr uint16_t kSpriteCodeSound = 0xFF04;      // + 1 word: sound index (in a list)
inline constexpr uint16_t kSpriteLastFrame = 0xFEFF;

// Period of the lists before any "s", in milliseconds; the player restarts with it too.
inline constexpr uint32_t kSpriteDefaultPeriod = 20;
// Words a float move takes: x, y, z as 32-bit floats, low word first.
inline constexpr int kSpriteFloatMoveWords = 6;
inline constexpr int kSpriteIntegerMoveWords = 2;

// The float of a move's two words (low word first).
float SpriteMoveFloat(const uint16_t* words);

// Loads a sound named in parentheses in a text; its index among the file's sounds, or -1 when
// none results (then nothing is emitted for it).
using SpriteSoundLoader = std::function<int32_t(std::string_view name)>;

struct SpriteCompiledAnimation {
  std::vector<uint16_t> code;  // closed by kSpriteCodeEnd
  uint32_t nominalLength = 0;  // ms: the period of each listed frame, summed
};

// Compiles one text. An unknown character at the top level leaves the end word alone (length 0),
// which is not a fault. Returns null when compiled, else why the text (and its file) is refused: a
// number whose digits do not fit 32 bits, a frame number past kSpriteLastFrame, a sound name
// without ")", or more words than `wordLimit`.
const char* CompileSpriteAnimation(std::string_view text, bool floatMoves,
                                   const SpriteSoundLoader& loadSound, size_t wordLimit,
                                   SpriteCompiledAnimation* out);

// The animation text compiler: the words and nominal length of texts, float moves, sounds named in
// lists, and the texts refused for numbers, frame numbers, sound names and size.
#include "scenario/sprite_compiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<uint16_t>;

constexpr uint16_t E = kSpriteCodeEnd, P = kSpriteCodePeriod, L = kSpriteCodeFrameList,
                   M = kSpriteCodeMove, C = kSpriteCodeListEnd, V = kSpriteCodeEvent,
                   S = kSpriteCodeSound;
constexpr size_t kNoLimit = 32768;

SpriteCompiledAnimation Compile(std::string_view text, bool floatMoves = false,
                                const SpriteSoundLoader& loadSound = {}) {
  SpriteCompiledAnimation out;
  EXPECT_EQ(CompileSpriteAnimation(text, floatMoves, loadSound, kNoLimit, &out), nullptr) << text;
  return out;
}

TEST(SpriteCompiler, TextsGiveTheirWordsAndNominalLength) {
  struct Case {
    const char* text;
    Words words;
    uint32_t length;
  };
  const Case cases[] = {
      {"s100 p1-3 a m30,0", {P, 100, L, 1, 2, 3, V, 0, C, M, 30, 0, E}, 300},
      {"p-3", {L, 1, 2, 3, C, E}, 60},
      {"p1 2 3", {L, 1, 2, 3, C, E}, 60},
      {"p1,2,3", {L, 1, 2, 3, C, E}, 60},
      {"p1-3\nm10,0", {L, 1, 2, 3, C, M, 10, 0, E}, 60},
      // A period applies to later lists only.
      {"s50 p1-4", {P, 50, L, 1, 2, 3, 4, C, E}, 200},
      {"p1-4 s50", {L, 1, 2, 3, 4, C, P, 50, E}, 80},
      {"S10 P2 Z B", {P, 10, L, 2, V, 25, V, 1, C, E}, 10},
      // A range that ends below the last frame emits nothing and moves the last frame back.
      {"p5-3 4-6", {L, 5, 4, 5, 6, C, E}, 80},
      // m, n, p and s are no events: they end the list.
      {"p1 p2", {L, 1, C, L, 2, C, E}, 40},
      {"p1 s7 p2", {L, 1, C, P, 7, L, 2, C, E}, 27},
      // Integer moves are cut toward zero to 16 bits.
      {"p1 m-2.5,7.9", {L, 1, C, M, 0xFFFE, 7, E}, 20},
      {"m 4", {M, 0, 4, E}, 0},
      {"s", {P, 0, E}, 0},
      {"s2147483647", {P, 0xFFFF, E}, 0},
      // An unknown character at the top level leaves the end word alone.
      {"s100 p1-3 ; p4", {E}, 0},
      {"p1 n", {E}, 0},
      {"p1\t2", {E}, 0},
      {"p1 \x81", {E}, 0},
      {"", {E}, 0},
  };
  for (const Case& c : cases) {
    const SpriteCompiledAnimation compiled = Compile(c.text);
    EXPECT_EQ(compiled.code, c.words) << c.text;
    EXPECT_EQ(compiled.nominalLength, c.length) << c.text;
  }
}

TEST(SpriteCompiler, FloatMovesTakeThreeFloatsLowWordFirst) {
  const SpriteCompiledAnimation compiled = Compile("p1 m1.5,0,-2 m0.05 ,-12.25", true);
  const Words& code = compiled.code;
  ASSERT_EQ(code.size(), 3u + 2 * (1 + kSpriteFloatMoveWords) + 1);
  EXPECT_EQ((Words{code[0], code[1], code[2], code[3], code[10], code.back()}),
            (Words{L, 1, C, M, M, E}));
  EXPECT_EQ((Words{code[4], code[5]}), (Words{0x0000, 0x3FC0}));  // 1.5 is 0x3FC00000
  const float expected[] = {1.5f, 0.0f, -2.0f, 0.05f, -12.25f, 0.0f};
  const size_t at[] = {4, 6, 8, 11, 13, 15};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(SpriteMoveFloat(&code[at[i]]), expected[i]) << i;
}

TEST(SpriteCompiler, SoundsThatLoadAreEmittedByIndexOthersAreSkipped) {
  std::vector<std::string> asked;
  const SpriteSoundLoader loadSound = [&asked](std::string_view name) {
    asked.emplace_back(name);
    return name.substr(0, 2) == "se" ? static_cast<int32_t>(asked.size() - 1) : -1;
  };
  const SpriteCompiledAnimation compiled = Compile("p1 (se001) 2(missing)(se 2)", false, loadSound);
  EXPECT_EQ(compiled.code, (Words{L, 1, S, 0, 2, S, 2, C, E}));
  EXPECT_EQ(asked, (std::vector<std::string>{"se001", "missing", "se 2"}));
  EXPECT_EQ(compiled.nominalLength, 40u);
}

TEST(SpriteCompiler, RefusedTexts) {
  struct Case {
    const char* text;
    size_t wordLimit;
    const char* fault;
  };
  const Case cases[] = {
      {"s2147483648", kNoLimit, "digits"},
      {"p1 m1.00000000000", kNoLimit, "digits"},
      {"p65280", kNoLimit, "frame number"},
      {"p65279", kNoLimit, nullptr},
      {"p--1", kNoLimit, "frame number"},
      {"p-65280", kNoLimit, "frame number"},
      {"p1 (se001", kNoLimit, "\")\""},
      // The limit stops a range as it runs, and counts the end word.
      {"p-100", 50, "64 KiB"},
      {"p1", 3, "64 KiB"},
      {"p1", 4, nullptr},
  };
  for (const Case& c : cases) {
    SpriteCompiledAnimation out;
    const char* fault = CompileSpriteAnimation(c.text, false, {}, c.wordLimit, &out);
    if (c.fault == nullptr) {
      EXPECT_EQ(fault, nullptr) << c.text;
      EXPECT_LE(out.code.size(), c.wordLimit) << c.text;
    } else {
      ASSERT_NE(fault, nullptr) << c.text;
      EXPECT_NE(std::string(fault).find(c.fault), std::string::npos) << c.text << ": " << fault;
    }
  }
}

}  // namespace

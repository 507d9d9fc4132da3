// The sprite file reader on files written by the sprite writer: the magics, the three anchor
// layouts, the offset table, part extensions, the animation block, and the files it refuses.
#include "scenario/sprite_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fs/paths.h"
#include "platform/win32/debug_output.h"
#include "scenario/sprite_file_loader.h"

namespace {

using Words = std::vector<uint16_t>;

// The result is a host path with forward slashes. Parse opens it directly, while the test of
// broken files first turns it into a game path, the form it hands to the loader.
std::string CaseDiskPath(const std::string& name) {
  return std::string(SPRITE_CASES_DIR) + "/" + name + ".spr";
}

// What the reader answered for one case. A null fault means the file was accepted, so a test
// asserts on the fault before it reads the data, which after a refusal need not hold anything
// useful.
struct Parsed {
  const char* fault = nullptr;
  SpriteFileData data;
};

// The case read as if it lay at "Z:\g\sprite\<name>.spr".
Parsed Parse(const std::string& name) {
  std::ifstream file(CaseDiskPath(name), std::ios::binary);
  // A file that cannot be opened yields no bytes. The expectation below then names the missing
  // case, instead of leaving only a puzzling fault from the reader.
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  EXPECT_FALSE(bytes.empty()) << name;
  Parsed parsed;
  // The reader works on memory and uses the path to place the images: a texture named "a.png"
  // comes back as "Z:\g\sprite\a.png", wherever the case file really lies.
  parsed.fault = ParseSpriteFile(bytes.data(), bytes.size(), "Z:\\g\\sprite\\" + name + ".spr", {},
                                 &parsed.data);
  return parsed;
}

// Anchor points become plain pairs so that a whole list, its length and order included, can be
// compared at once and printed by a failing expectation.
std::vector<std::pair<int, int>> Points(const SpriteAnchorList& list) {
  std::vector<std::pair<int, int>> points;
  for (const SpriteAnchorPoint& point : list) points.emplace_back(point.x, point.y);
  return points;
}

TEST(SpriteFile, MagicsSelectMovesAnchorsAndOffsetTable) {
  using Layout = SpriteAnchorLayout;
  struct Case {
    const char* magic;
    bool known;
    bool floatMoves;
    Layout layout;
    bool offsetTable;
  };
  // The third letter selects the kind of move, A without floats and X with them, and the digit
  // selects the rest. The digit for "no anchors" differs between the two families: SPA2 and SPX0
  // are known, SPA0 and SPX2 are not. The match also minds letter case, so "spa4" is refused.
  const Case cases[] = {
      {"SPA2", true, false, Layout::kNone, false},
      {"SPA3", true, false, Layout::kFixedPairs, false},
      {"SPA4", true, false, Layout::kCountedLists, false},
      {"SPA5", true, false, Layout::kCountedLists, true},
      {"SPX0", true, true, Layout::kNone, false},
      {"SPX3", true, true, Layout::kFixedPairs, false},
      {"SPX4", true, true, Layout::kCountedLists, false},
      {"SPX5", true, true, Layout::kCountedLists, true},
      {"SPA0", false, false, Layout::kNone, false},
      {"SPX2", false, false, Layout::kNone, false},
      {"SPA6", false, false, Layout::kNone, false},
      {"SPB4", false, false, Layout::kNone, false},
      {"spa4", false, false, Layout::kNone, false},
  };
  for (const Case& c : cases) {
    SpriteFormat format;
    ASSERT_EQ(ReadSpriteFormat(reinterpret_cast<const uint8_t*>(c.magic), 4, &format), c.known)
        << c.magic;
    // After a refusal only the answer counts; the format's fields are not compared.
    if (!c.known) continue;
    EXPECT_EQ(format.floatMoves, c.floatMoves) << c.magic;
    EXPECT_EQ(format.anchorLayout, c.layout) << c.magic;
    EXPECT_EQ(format.offsetTable, c.offsetTable) << c.magic;
  }
}

TEST(SpriteFile, FixedPairsEndBeforeTheFirstEndWord) {
  const Parsed parsed = Parse("fixed_pairs");
  // The fault is streamed only when the assertion fails, and by then it is not null.
  ASSERT_EQ(parsed.fault, nullptr) << parsed.fault;
  // Three lists of different lengths come out of one layout: two points, none, and one.
  ASSERT_EQ(parsed.data.anchorLists.size(), 3u);
  EXPECT_EQ(Points(parsed.data.anchorLists[0]),
            (std::vector<std::pair<int, int>>{{1, 2}, {-3, -4}}));
  // An end word first gives an empty list, whatever the second word holds.
  EXPECT_TRUE(parsed.data.anchorLists[1].empty());
  EXPECT_EQ(Points(parsed.data.anchorLists[2]), (std::vector<std::pair<int, int>>{{5, -6}}));
}

TEST(SpriteFile, VersionFiveFindsItsSectionsThroughTheOffsetTable) {
  const Parsed parsed = Parse("counted_v5");
  ASSERT_EQ(parsed.fault, nullptr) << parsed.fault;
  const SpriteFileData& data = parsed.data;
  EXPECT_TRUE(data.format.offsetTable);
  ASSERT_EQ(data.textures.size(), 2u);
  // Image names are joined to the folder of the sprite file, and a subfolder in the name is kept,
  // as the second texture shows.
  EXPECT_EQ(data.textures[0].path, "Z:\\g\\sprite\\a.png");
  EXPECT_EQ(data.textures[0].blendMode, 2);
  EXPECT_EQ(data.textures[1].path, "Z:\\g\\sprite\\sub\\b.png");
  EXPECT_EQ(data.textures[1].blendMode, 3);

  ASSERT_EQ(data.anchorLists.size(), 2u);
  EXPECT_TRUE(data.anchorLists[0].empty());
  // The last pair holds both limits of a signed 16-bit number. Coordinates read as unsigned would
  // turn -32768 into 32768 and fail here.
  EXPECT_EQ(Points(data.anchorLists[1]),
            (std::vector<std::pair<int, int>>{{10, -20}, {-30, 40}, {32767, -32768}}));

  ASSERT_EQ(data.parts.size(), 1u);
  const SpritePart& part = data.parts[0];
  // The index counts from 0, so 1 is the last of the two textures checked above.
  EXPECT_EQ(part.textureIndex, 1);
  EXPECT_EQ(part.frame, 3);
  EXPECT_EQ((std::vector<int>{part.left, part.top, part.right, part.bottom}),
            (std::vector<int>{4, 5, 10, 12}));
  EXPECT_EQ(part.offsetX, -8);
  EXPECT_EQ(part.offsetY, -9);
  EXPECT_EQ(part.scaleX, 1.0f);
  EXPECT_EQ(part.colourFactor, 1.0f);
}

TEST(SpriteFile, AnimationsAreRecordsOfLengthNameAndCodeInOneBlock) {
  const Parsed parsed = Parse("counted_v5");
  ASSERT_EQ(parsed.fault, nullptr) << parsed.fault;
  const SpriteFileData& data = parsed.data;
  // Thirteen words of compiled code: a period of 100, a list of frames 1 to 3 with an event before
  // its end, a move by 30 and 0, and the end word. The counts below depend on this length.
  const Words first = {kSpriteCodePeriod,
                       100,
                       kSpriteCodeFrameList,
                       1,
                       2,
                       3,
                       kSpriteCodeEvent,
                       0,
                       kSpriteCodeListEnd,
                       kSpriteCodeMove,
                       30,
                       0,
                       kSpriteCodeEnd};
  // Four words, with no period code among them; the length expected further down shows which
  // period applies then.
  const Words second = {kSpriteCodeFrameList, 1, kSpriteCodeListEnd, kSpriteCodeEnd};
  // "STAND" and its zero take three words.
  Words block = {2 * (1 + 3 + 13), 'S' | 'T' << 8, 'A' | 'N' << 8, 'D'};
  block.insert(block.end(), first.begin(), first.end());
  block.insert(block.end(), {2 * (1 + 3 + 4), 'S' | 'T' << 8, 'A' | 'N' << 8, 'D'});
  block.insert(block.end(), second.begin(), second.end());
  EXPECT_EQ(data.animationBlock, block);

  // Both records stay in this list although they share a name; only the map of lengths further
  // down merges them.
  ASSERT_EQ(data.animations.size(), 2u);
  // A code start is an index in words into the whole block, past the length and the name: 1 + 3 =
  // 4. The first record takes 17 words, so the second one's code begins at 17 + 4 = 21.
  EXPECT_EQ(data.animations[0].codeStart, 4u);
  // Three frames of 100 ms each. The second animation has one frame and sets no period, and its 20
  // is the period used by default.
  EXPECT_EQ(data.animations[0].nominalLength, 300u);
  EXPECT_EQ(data.animations[1].codeStart, 4u + 13 + 4);
  EXPECT_EQ(data.animations[1].nominalLength, 20u);
  // Of two equal names the first keeps its length.
  EXPECT_EQ(data.animationLengths, (std::map<std::string, uint32_t>{{"STAND", 300}}));
}

TEST(SpriteFile, ExtensionsChangeOnlyThePartsOfTheirFrame) {
  const Parsed parsed = Parse("extensions");
  ASSERT_EQ(parsed.fault, nullptr) << parsed.fault;
  const std::vector<SpritePart>& parts = parsed.data.parts;
  ASSERT_EQ(parts.size(), 5u);
  // Gathers the fields an extension may set, in the order rotation X, Y, Z, scale X, Y, colour
  // factor, so one comparison also catches a change to a field that should have stayed.
  auto fields = [](const SpritePart& p) {
    return std::vector<float>{p.rotationX, p.rotationY, p.rotationZ,
                              p.scaleX,    p.scaleY,    p.colourFactor};
  };
  // The neutral values of a part without an extension: no rotation, but 1 for both scales and the
  // colour factor.
  const std::vector<float> unchanged = {0, 0, 0, 1, 1, 1};
  EXPECT_EQ(fields(parts[0]), unchanged);
  // All six fields are set here, while the next part changes only its Z rotation and its scales.
  // The numbers are exact binary fractions, so comparing floats for equality is sound.
  EXPECT_EQ(fields(parts[1]), (std::vector<float>{0.5f, 0.25f, 1.5f, 2, 3, 0.5f}));
  EXPECT_EQ(fields(parts[2]), (std::vector<float>{0, 0, -1, 0.5f, 0.5f, 1}));
  EXPECT_EQ(fields(parts[3]), unchanged);
  EXPECT_EQ(fields(parts[4]), unchanged);
}

TEST(SpriteFile, FloatMoveFilesCompileThreeFloats) {
  const Parsed parsed = Parse("float_moves");
  ASSERT_EQ(parsed.fault, nullptr) << parsed.fault;
  EXPECT_TRUE(parsed.data.format.floatMoves);
  const Words& block = parsed.data.animationBlock;
  const size_t code = parsed.data.animations.at(0).codeStart;
  // After the code start come three words, the move code, the words of the floats and one last
  // word. The exact size shows that nothing else was compiled in.
  ASSERT_EQ(block.size(), code + 3 + 1 + kSpriteFloatMoveWords + 1);
  EXPECT_EQ(block[code + 3], kSpriteCodeMove);
  // A float fills two 16-bit words, so the three values sit at offsets 4, 6 and 8 from the code
  // start.
  EXPECT_EQ(SpriteMoveFloat(&block[code + 4]), 1.5f);
  EXPECT_EQ(SpriteMoveFloat(&block[code + 6]), 0.0f);
  EXPECT_EQ(SpriteMoveFloat(&block[code + 8]), -2.0f);
}

TEST(SpriteFile, ImagePathsUpTo259BytesAreTaken) {
  // The size is that of the joined path. The folder "Z:\g\sprite\" takes 12 of the 259 bytes,
  // which leaves 247 for the image name. A refused file would leave no texture, and at() then
  // throws instead of reading past the end.
  EXPECT_EQ(Parse("path_259").data.textures.at(0).path.size(), 259u);
  const Parsed longer = Parse("path_260");
  ASSERT_NE(longer.fault, nullptr);
  EXPECT_NE(std::string(longer.fault).find("260"), std::string::npos);
}

TEST(SpriteFile, BrokenFilesAreRefusedWithOneLineNamingThem) {
  struct Case {
    const char* name;
    const char* fault;
  };
  // Each fault is a fragment of the logged message, enough to tell which check refused the file.
  // Rewording a message in the reader means looking at these fragments too.
  const Case cases[] = {
      {"missing", "not found"},
      {"short_header", "header"},
      {"magic_spa6", "magic"},
      {"magic_spx2", "magic"},
      {"magic_spb4", "magic"},
      {"texture_count_negative", "texture count"},
      {"texture_count_257", "texture count"},
      {"part_count_negative", "below 0"},
      {"textures_beyond", "beyond"},
      {"parts_beyond", "beyond"},
      {"offset_beyond", "beyond"},
      {"fixed_pairs_beyond", "beyond"},
      {"anchor_points_beyond", "beyond"},
      {"anchor_points_negative", "below 0"},
      {"extensions_beyond", "beyond"},
      {"extensions_negative", "below 0"},
      {"animations_beyond", "beyond"},
      {"text_beyond", "text beyond"},
      {"part_texture_past_table", "texture past the table"},
      {"texture_name_unterminated", "terminator"},
      {"animation_name_unterminated", "terminator"},
      {"texture_parent", "not relative"},
      {"texture_parent_inside", "not relative"},
      {"texture_drive", "not relative"},
      {"texture_colon", "not relative"},
      {"texture_root", "not relative"},
      {"block_one_text", "64 KiB"},
      {"block_three_texts", "64 KiB"},
      {"number_digits", "digits"},
      {"sound_unclosed", "\")\""},
      {"frame_past_last", "frame number"},
      {"range_below_zero", "frame number"},
  };
  std::string log;
  // The sink holds a reference to the local log, so it must be taken out before the function
  // returns. That is why the loop uses EXPECT: a failing ASSERT would leave the test before the
  // reset at the end.
  SetDebugOutputSink([&log](std::string_view text) { log += text; });
  for (const Case& c : cases) {
    // Without this, a message from an earlier case could satisfy the searches for a later one.
    log.clear();
    const std::string path = platform::ToGamePath(CaseDiskPath(c.name));
    SpriteFileData data;
    EXPECT_FALSE(LoadSpriteFile(path.c_str(), &data)) << c.name;
    EXPECT_NE(log.find(c.fault), std::string::npos) << c.name << ": " << log;
    EXPECT_NE(log.find(c.name + std::string(".spr")), std::string::npos) << c.name << ": " << log;
    // The first line break must be the last character, which makes the log exactly one line. On an
    // empty log both sides would wrap to the same value, so it is the searches above that prove
    // something was logged.
    EXPECT_EQ(log.find('\n'), log.size() - 1) << c.name << ": " << log;
  }
  SetDebugOutputSink({});
}

// The sprites the message window, the click-wait mark, the backlog and the links play.
TEST(SpriteFile, TheSampleSpritesHoldWhatTheirUsersPlay) {
  struct Case {
    const char* sprite;
    std::vector<std::string> animations;
  };
  // The list grows to 1 + 8 x 4 = 33 names, such as "SKIP_ENABLE" and "QLOAD_DISABLE".
  std::vector<std::string> window = {"FRAME"};
  for (const char* button : {"SKIP", "AUTO", "LOG", "MENU", "SAVE", "QSAVE", "LOAD", "QLOAD"}) {
    for (const char* state : {"ENABLE", "OVER", "DOWN", "DISABLE"})
      window.push_back(std::string(button) + "_" + state);
  }
  const Case cases[] = {
      {"message", window},
      {"kelo", {"STANDARD", "AUTO_BEGIN", "AUTO", "AUTO_END", "SKIP_BEGIN", "SKIP", "SKIP_END"}},
      {"voice", {"VOICE"}},
      {"link", {"0", "1", "2", "3", "4"}},
  };
  for (const Case& c : cases) {
    const std::string folder = SPRITE_DATA_DIR;
    std::ifstream file(folder + "/" + c.sprite + ".spr", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    SpriteFileData data;
    const std::string path = "Z:\\game\\sprite\\" + std::string(c.sprite) + ".spr";
    ASSERT_EQ(ParseSpriteFile(bytes.data(), bytes.size(), path, {}, &data), nullptr) << c.sprite;
    for (const std::string& name : c.animations) {
      // The map is keyed by the exact spelling, so a name in another letter case counts as absent.
      EXPECT_EQ(data.animationLengths.count(name), 1u) << c.sprite << " " << name;
    }
    for (const SpriteTexture& texture : data.textures) {
      // Only the part after the last backslash is looked up, because the folder in the path was
      // made up for the reader. The images must therefore lie directly beside the sprite files.
      const std::string name = texture.path.substr(texture.path.rfind('\\') + 1);
      EXPECT_TRUE(std::filesystem::exists(folder + "/" + name)) << c.sprite << " " << name;
    }
  }
}

// The window's positions come from four anchor points of the frame that "FRAME" shows.
TEST(SpriteFile, TheMessageWindowFrameCarriesFourAnchorPoints) {
  std::ifstream file(std::string(SPRITE_DATA_DIR) + "/message.spr", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  SpriteFileData data;
  ASSERT_EQ(ParseSpriteFile(bytes.data(), bytes.size(), "Z:\\m.spr", {}, &data), nullptr);
  // The test takes the first animation in the file, so "FRAME" has to stay in front when the
  // sprite is edited.
  const SpriteAnimation& frame = data.animations.at(0);
  ASSERT_EQ(frame.name, "FRAME");
  // The code must open with the frame list, since the word after it is read as the first frame
  // number. A period set ahead of the list would shift that word.
  ASSERT_EQ(data.animationBlock.at(frame.codeStart), kSpriteCodeFrameList);
  const uint16_t shown = data.animationBlock.at(frame.codeStart + 1);
  // Anchor lists are indexed by frame number, so the frame must lie within them before its list is
  // read.
  ASSERT_LT(shown, data.anchorLists.size());
  EXPECT_EQ(data.anchorLists[shown].size(), 4u);
}

}  // namespace

// Tests of the material extension reader: blocks and their defaults, each setting with its flags,
// optional lists, ranges, exact error lines, lookups by kind and name, and sibling paths.
#include "scene/text/material_extend.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/sjis_text.h"

namespace {

// Feeds short in-memory scripts to the material extension reader and compares the resulting
// entries, flags and messages with exact values. Each script goes through a reader subclass that
// stores messages instead of printing them, so a test can check both the entries kept and the one
// line reported on failure. Two tables drive most of the cases: one of settings that must succeed
// silently, one of settings that must stop the read. The remaining tests cover lookups over the
// entries read and the joining of two paths. The path below is only a label for error lines, since
// the text itself comes from memory.
constexpr const char* kMaterialPath = "map\\meadow\\meadow.txt";

// Overriding the message hook turns reports into data. Messages are copied into strings, so they
// stay valid whatever becomes of the pointer passed in. They also add up over repeated reads,
// which is why the tests create a new reader for each script.
class CapturingXFileExtend : public CXFileExtend {
 public:
  void PrintMessage(const char* message) override { lines.emplace_back(message); }
  bool Read(std::string_view text) { return LoadImage(kMaterialPath, text.data(), text.size()); }
  std::vector<std::string> lines;
};

// Builds the full line the reader is expected to print. The message is converted to Shift-JIS
// before the token replaces %s, so the token's bytes go in unconverted. Searching the converted
// text is sound because a percent sign cannot be the second byte of a Shift-JIS character. A
// message without %s is left as it is.
std::string MaterialErrorLine(int line, const char* message, const std::string& token) {
  std::string text = SjisText(message);
  const size_t mark = text.find("%s");
  if (mark != std::string::npos) text.replace(mark, 2, token);
  return std::string("CXFileExtend: error: file(") + kMaterialPath + "): line(" +
         std::to_string(line) + "): " + text;
}

TEST(MaterialExtendTest, ABlockWithoutSettingsHoldsTheDefaults) {
  CapturingXFileExtend reader;
  // The carriage return must end the name without becoming part of it.
  EXPECT_TRUE(reader.Read("@texture Grass01.png\r\n"));
  ASSERT_EQ(reader.Entries().size(), 1u);
  const SMaterialExtendEntry& e = reader.Entries()[0];
  EXPECT_EQ(e.kind, MEK_TEXTURE);
  EXPECT_EQ(e.name, "Grass01.png");
  // Bit 0x1 plus 0x1000 and 0x2000, the two bits that @caster 0 and @receiver 0 remove in the
  // settings table. The flags expected there are changes to this starting value.
  EXPECT_EQ(e.flags, 0x3001u);
  EXPECT_EQ(e.blend, MDLBLEND_COPY);
  EXPECT_EQ(e.layer, 0);
  // An unset value differs from what the settings store: @zenable false gives 0 and @cull none
  // gives 1.
  EXPECT_EQ(e.zEnable, 0x7FFFFFFF);
  EXPECT_EQ(e.cullMode, 0x7FFFFFFF);
  EXPECT_EQ(e.zBias, 0.0f);
  EXPECT_EQ(e.bumpTexture, "");
  EXPECT_EQ(e.bumpValue, 255);
  EXPECT_EQ(e.normalMapTexture, "");
  EXPECT_EQ(e.normalMapStrength, 0.0f);
  EXPECT_EQ(e.multiTexture, "");
  EXPECT_EQ(e.multiScaleU, 1.0f);
  EXPECT_EQ(e.multiScaleV, 1.0f);
  EXPECT_EQ(e.scrollCount, 0);
  EXPECT_EQ(e.scrollU + e.scrollV + e.scrollPeriod, 0.0f);
  EXPECT_EQ(e.transKind, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(e.transBoxMin[i] + e.transBoxMax[i], 0.0f);
  EXPECT_EQ(e.words[0] | e.words[1], 0u);
  EXPECT_EQ(e.transValue, 4.0f);
  EXPECT_EQ(e.opaqueAlpha, 1.0f);
  EXPECT_EQ(e.minAlpha, 0.4f);
  EXPECT_EQ(e.fade, 1.0f);
  EXPECT_TRUE(e.animeFrames.empty());
  EXPECT_EQ(e.animePeriod, 0.0f);
  EXPECT_EQ(e.water[0], 0.06f);
  EXPECT_EQ(e.water[1], 0.02f);
  EXPECT_TRUE(reader.lines.empty());
}

// Runs each settings string inside a block of its own and hands the finished entry to that row's
// check. Rows that repeat a setting pin down whether the later one replaces the earlier one or
// adds to it.
TEST(MaterialExtendTest, EachSettingSetsItsFieldsAndFlags) {
  using Check = std::function<void(const SMaterialExtendEntry&)>;
  const struct {
    const char* settings;
    Check check;
  } cases[] = {
      {"@trans",
       [](const SMaterialExtendEntry& e) {
         // 0x8 takes the place of the default 0x1 here, whereas @water, @multi and @bump keep 0x1
         // and add their own bit.
         EXPECT_EQ(e.flags, 0x3008u);
         EXPECT_EQ(e.transValue, 4.0f);
         EXPECT_EQ(e.minAlpha, 0.4f);
         EXPECT_EQ(e.transKind, 0);
       }},
      {"@trans 2 128",
       [](const SMaterialExtendEntry& e) {
         EXPECT_EQ(e.transValue, 2.0f);
         // The second argument is written on a 0 to 255 scale and stored as a fraction, so 128
         // becomes about 0.502. The default of 0.4 is already a fraction.
         EXPECT_EQ(e.minAlpha, 128.0f / 255.0f);
         EXPECT_EQ(e.transKind, 0);
       }},
      {"@trans 2 128 3", [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.transKind, 3); }},
      {"@water 0.1 0",
       [](const SMaterialExtendEntry& e) {
         EXPECT_EQ(e.flags, 0x3011u);
         EXPECT_EQ(e.water[0], 0.1f);
         EXPECT_EQ(e.water[1], 0.0f);
       }},
      {"@water",
       [](const SMaterialExtendEntry& e) {
         // Bit 0x4000000 marks a @water that lacks at least one of its two values. With both
         // given, as in the row above, it is absent.
         EXPECT_EQ(e.flags, 0x4003011u);
         EXPECT_EQ(e.water[0], 0.06f);
         EXPECT_EQ(e.water[1], 0.02f);
       }},
      {"@water 0.1 0 @water 0.2",
       [](const SMaterialExtendEntry& e) {
         // The second @water starts afresh: its missing value returns to the default 0.02 instead
         // of keeping the 0 from the first, and the incomplete bit comes back.
         EXPECT_EQ(e.flags, 0x4003011u);
         EXPECT_EQ(e.water[0], 0.2f);
         EXPECT_EQ(e.water[1], 0.02f);
       }},
      {"@zbias 20", [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.zBias, 16.0f); }},
      {"@zbias -3", [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.zBias, 0.0f); }},
      {"@zbias 2.5", [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.zBias, 2.5f); }},
      {"@cull none", [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.cullMode, 1); }},
      {"@cull CCW_CW", [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.cullMode, 13); }},
      {"@cull cw_ccw", [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.cullMode, 12); }},
      {"@blend none", [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.blend, MDLBLEND_NONE); }},
      {"@BLEND Alpha2", [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.blend, 6); }},
      {"@blend anti", [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.blend, 12); }},
      {"@zenable usew @zenable false",
       [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.zEnable, 0); }},
      {"@layer 15", [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.layer, 15); }},
      {"@scroll 2 0.5 -0.25 4",
       [](const SMaterialExtendEntry& e) {
         EXPECT_EQ(e.scrollCount, 2);
         EXPECT_EQ(e.scrollU, 0.5f);
         EXPECT_EQ(e.scrollV, -0.25f);
         EXPECT_EQ(e.scrollPeriod, 4.0f);
       }},
      {"@anime 4 0.5",
       [](const SMaterialExtendEntry& e) {
         // The count sizes the list and leaves its slots null. The assertion protects the index
         // below, but being inside a lambda it ends only this check, not the whole test.
         ASSERT_EQ(e.animeFrames.size(), 4u);
         EXPECT_EQ(e.animeFrames[3], nullptr);
         EXPECT_EQ(e.animePeriod, 0.5f);
       }},
      {"@anime 256 1 @anime 0 2",
       [](const SMaterialExtendEntry& e) { EXPECT_TRUE(e.animeFrames.empty()); }},
      {"@multi detail.png 2 3",
       [](const SMaterialExtendEntry& e) {
         EXPECT_EQ(e.flags, 0x3041u);
         EXPECT_EQ(e.multiTexture, "detail.png");
         EXPECT_EQ(e.multiScaleU, 2.0f);
         EXPECT_EQ(e.multiScaleV, 3.0f);
       }},
      {"@bump rough.png 100",
       [](const SMaterialExtendEntry& e) {
         EXPECT_EQ(e.flags, 0x3081u);
         EXPECT_EQ(e.bumpTexture, "rough.png");
         EXPECT_EQ(e.bumpValue, 100);
       }},
      {"@bumpmap rough.png", [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.bumpValue, 255); }},
      {"@normalmap n.png 0.5",
       [](const SMaterialExtendEntry& e) {
         EXPECT_EQ(e.flags, 0x3101u);
         EXPECT_EQ(e.normalMapTexture, "n.png");
         EXPECT_EQ(e.normalMapStrength, 0.5f);
       }},
      {"@caster 0 @receiver 0", [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.flags, 0x1u); }},
      {"@caster 0 @caster 5", [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.flags, 0x3001u); }},
      {"@reflect_caster 1 @reflect_caster 0",
       [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.flags, 0x3601u); }},
      {"@trace 1 0 -1", [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.flags, 0xA3001u); }},
      {"@poket @clip @reflect", [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.flags, 0x3026u); }},
      {"@effect_only @normal_light @fog_disable @light_disable",
       [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.flags, 0x11F001u); }},
  };
  // The settings sit between two block headers, so each row also proves that a setting with
  // optional arguments stops at the next @ token and does not swallow the following block.
  for (const auto& c : cases) {
    CapturingXFileExtend reader;
    const std::string text = std::string("@material stone\n") + c.settings + "\n@texture next";
    EXPECT_TRUE(reader.Read(text)) << c.settings;
    // Taking the front of an empty list is no problem here, because the streamed message is
    // evaluated only when the expectation fails.
    EXPECT_TRUE(reader.lines.empty()) << c.settings << ": " << reader.lines.front();
    ASSERT_EQ(reader.Entries().size(), 2u) << c.settings;
    EXPECT_EQ(reader.Entries()[1].name, "next");
    // The checks do not name their row, so this trace adds the settings string to any failure
    // reported inside them.
    SCOPED_TRACE(c.settings);
    c.check(reader.Entries()[0]);
  }
}

// Each row fails in the second of two blocks. The reader must report exactly one line, return
// false, keep the first block intact and still hold the failed block as far as it was read.
TEST(MaterialExtendTest, AnErrorIsOneLineAndKeepsTheEntriesReadBeforeIt) {
  const struct {
    const char* settings;
    // Counted from the start of the settings string. @cull followed by a line break gives 2,
    // because the missing argument is noticed only at the end of the text, one line further on.
    int line;
    const char* message;
    // The token that was refused, or the word null when the text ended before one was found.
    const char* token;
    // Shows how far the block got. @trans x already carries 0x8 and @multi without a file 0x40, so
    // those bits are set before the arguments are read, while @caster yes leaves the flags
    // untouched. In @trace 1 1 x the first two values have set 0x20000 and 0x40000 before the
    // third fails.
    uint32_t flags;  // of the failed block
  } cases[] = {
      {"@light 1 1 1 1 1", 1, "拡張データの記述が間違ってます。%s", "@light", 0x3001},
      {"copy", 1, "拡張データの記述が間違ってます。%s", "copy", 0x3001},
      {"@layer 2 @layer 16", 1, "レイヤーの指定が間違ってます。%s", "16", 0x3001},
      {"@layer -1", 1, "レイヤーの指定が間違ってます。%s", "-1", 0x3001},
      {"@layer", 1, "レイヤーの指定が間違ってます。%s", "null", 0x3001},
      {"@scroll 3", 1, "スクロールの指定が間違ってます。%s", "3", 0x3001},
      {"@scroll 1 x", 1, "スクロールの指定が間違ってます。%s", "x", 0x3001},
      {"@anime -1 1", 1, "アニメーションの指定が間違ってます。%s", "-1", 0x3001},
      {"@anime 257 1", 1, "アニメーションの指定が間違ってます。%s", "257", 0x3001},
      {"@anime 2147483647 1", 1, "アニメーションの指定が間違ってます。%s", "2147483647", 0x3001},
      {"@anime 2 @layer", 1, "アニメーションの指定が間違ってます。%s", "@layer", 0x3001},
      {"@blend copy2", 1, "ブレンドの指定が間違ってます。%s", "copy2", 0x3001},
      {"@blend @cull", 1, "ブレンドの指定が間違ってます。%s", "@cull", 0x3001},
      {"@cull\n", 2, "カリングの指定が間違ってます。%s", "null", 0x3001},
      {"@cull cw_cw", 1, "カリングの指定が間違ってます。%s", "cw_cw", 0x3001},
      {"@zenable yes", 1, "Ｚバッファチェックの指定が間違ってます。%s", "yes", 0x3001},
      {"@trans x", 1, "トランスの指定が間違ってます。%s", "x", 0x3008},
      {"@trans 1 .5", 1, "トランスの指定が間違ってます。%s", ".5", 0x3008},
      {"@water 1 +inf", 1, "水面の指定が間違ってます。%s", "+inf", 0x4003011},
      {"@reflect_caster", 1, "特殊な映り込み対象物の指定が間違ってます。%s", "null", 0x3001},
      {"@bump @layer", 1, "バンプの指定が間違ってます。%s", "@layer", 0x3081},
      {"@bumpmap b.png x", 1, "バンプの指定が間違ってます。%s", "x", 0x3081},
      {"@normalmap n.png -nan", 1, "法線マップの指定が間違ってます。%s", "-nan", 0x3101},
      {"@multi", 1, "マルチレイヤ－の指定が間違ってます。%s", "null", 0x3041},
      {"@caster yes", 1, "キャスターの指定が間違ってます。%s", "yes", 0x3001},
      {"@receiver", 1, "レシーバーの指定が間違ってます。%s", "null", 0x3001},
      {"@zbias x", 1, "Ｚバイアスの指定が間違ってます。%s", "x", 0x3001},
      {"@trace 1 1 x", 1, "トレースの指定が間違ってます。%s", "x", 0x63001},
  };
  for (const auto& c : cases) {
    CapturingXFileExtend reader;
    const std::string text = std::string("@texture a.png @layer 2\n@material m\n") + c.settings;
    EXPECT_FALSE(reader.Read(text)) << c.settings;
    EXPECT_EQ(reader.lines,
              std::vector<std::string>{MaterialErrorLine(c.line + 2, c.message, c.token)})
        << c.settings;
    ASSERT_EQ(reader.Entries().size(), 2u) << c.settings;
    EXPECT_EQ(reader.Entries()[0].layer, 2) << c.settings;
    EXPECT_EQ(reader.Entries()[1].flags, c.flags) << c.settings;
  }

  CapturingXFileExtend first;
  EXPECT_FALSE(first.Read("// a setting first\n@layer 3\n@texture a"));
  EXPECT_EQ(first.lines, std::vector<std::string>{
                             MaterialErrorLine(2, "拡張データの記述が間違ってます。%s", "@layer")});
  EXPECT_TRUE(first.Entries().empty());

  CapturingXFileExtend unnamed;
  EXPECT_FALSE(unnamed.Read("@texture a\n@material\n"));
  // Written as raw bytes, so the expectation does not depend on the conversion helper. The literal
  // is split before the letter B because a hex escape takes in every hex digit after it and would
  // otherwise absorb that letter.
  EXPECT_EQ(unnamed.lines,
            std::vector<std::string>{"CXFileExtend: error: file(map\\meadow\\meadow.txt)"
                                     ": line(3): \x96\xBC\x91O\x82\xCC\x8Ew\x92\xE8"
                                     "\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82"
                                     "\xF1\x81"
                                     "B"});
  // The entry for the unnamed @material is added before its name is looked for, so it remains
  // after the failure.
  EXPECT_EQ(unnamed.Entries().size(), 2u);

  // The message with the odd dash, byte for byte.
  CapturingXFileExtend multi;
  EXPECT_FALSE(multi.Read("@texture a @multi"));
  EXPECT_EQ(multi.lines, std::vector<std::string>{
                             "CXFileExtend: error: file(map\\meadow\\meadow.txt): line(1): "
                             "\x83}\x83\x8B\x83`\x83\x8C\x83"
                             "C\x83\x84\x81|\x82\xCC\x8Ew\x92\xE8\x82\xAA\x8A\xD4\x88\xE1\x82\xC1"
                             "\x82\xC4\x82\xDC\x82\xB7\x81"
                             "Bnull"});
}

// The token after a block keyword is taken as its name even if it looks like a setting: in
// @material @layer @layer 4 the first @layer is the name and the second sets the layer. Quotes
// allow a blank within a name.
TEST(MaterialExtendTest, ABlockNameMayBeAnyTokenAndLookupsKeepKindsApart) {
  CapturingXFileExtend reader;
  EXPECT_TRUE(
      reader.Read("@texture Stone.png @layer 1\n@material stone.png @layer 2\n"
                  "@texture stone.PNG @layer 3\n@material @layer @layer 4\n"
                  "@texture \"with blank.png\""));
  ASSERT_EQ(reader.Entries().size(), 5u);
  // Names match regardless of case and the first match wins, so this finds layer 1 although the
  // later stone.PNG with layer 3 fits as well. The material of the same name is passed over
  // because its kind differs.
  EXPECT_EQ(FindMaterialExtend(&reader, MEK_TEXTURE, "STONE.PNG")->layer, 1);
  EXPECT_EQ(FindMaterialExtend(&reader, MEK_MATERIAL, "stone.png")->layer, 2);
  EXPECT_EQ(FindMaterialExtend(&reader, MEK_MATERIAL, "@Layer")->layer, 4);
  EXPECT_EQ(FindMaterialExtend(&reader, MEK_TEXTURE, "with blank.png"), &reader.Entries()[4]);
  EXPECT_EQ(FindMaterialExtend(&reader, MEK_MATERIAL, "grass"), nullptr);
  const CXFileExtend* constant = &reader;
  EXPECT_EQ(FindMaterialExtend(constant, MEK_TEXTURE, "stone.png"), &reader.Entries()[0]);
  // A null extension is a valid argument and finds nothing. The cast gives the null a definite
  // pointer type.
  EXPECT_EQ(FindMaterialExtend(static_cast<CXFileExtend*>(nullptr), MEK_TEXTURE, "a"), nullptr);
}

// Everything up to the last separator of the first path is joined to what follows the last
// separator of the second. A drive colon counts as a separator too, so Z:a.x with b.png gives
// Z:b.png, and without any separator only the file name remains.
TEST(MaterialExtendTest, ASiblingPathTakesTheFolderOfOneAndTheFileOfTheOther) {
  // Splitting has to go by characters, not bytes. A byte-wise search would find a separator inside
  // this one and reduce the file name in the last case to .png.
  const std::string wide = SjisText("表");  // its trail byte is a backslash
  const struct {
    std::string model, file, sibling;
  } cases[] = {
      {"Z:\\game\\mesh\\map\\meadow\\meadow.x", "textures\\grass.png",
       "Z:\\game\\mesh\\map\\meadow\\grass.png"},
      {"mesh\\a.x", "C:\\art\\b.png", "mesh\\b.png"},
      {"a.x", "b.png", "b.png"},
      {"Z:a.x", "b.png", "Z:b.png"},
      {"mesh\\" + wide + "\\a.x", wide + ".png", "mesh\\" + wide + "\\" + wide + ".png"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeSiblingPath(c.model.c_str(), c.file.c_str()), c.sibling) << c.model;
  }
}

}  // namespace

// Tests of the field environment reader: the record's defaults, each keyword's arguments and
// effect, the optional lists and their push-backs, and the exact error lines.
#include "scene/text/field_environment.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/path_table.h"
#include "platform/fs/paths.h"
#include "platform/text/sjis_text.h"

namespace {

// Feeds short texts to the field environment reader and checks the record it fills, its result and
// its error lines. ParseInto runs a CapturingFieldExtend over text in memory; LoadImage writes
// into the caller's record as it reads, while errors go through the virtual PrintMessage into a
// list returned beside the result. Because the record belongs to the test, it can be prefilled,
// parsed into twice or inspected after an error. Two tables carry the keyword and error cases, and
// the last test goes through a file on disk.
constexpr float kPi = 3.14159265358979323846f;
// Many angle checks are exact, so expected values multiply by this one factor. Working out an
// angle another way could differ in the last bit.
constexpr float kDegree = kPi / 180.0f;
// Names no file to open: the text comes from memory and the path just appears in the error lines.
constexpr const char* kPath = "map\\meadow\\meadow_env.txt";

// Keeps the error lines instead of logging them.
class CapturingFieldExtend : public CFieldExtend {
 public:
  using CFieldExtend::CFieldExtend;
  // Builds a string from the pointer at once, so the kept line does not depend on the caller's
  // buffer.
  void PrintMessage(const char* message) override { lines.emplace_back(message); }
  std::vector<std::string> lines;
};

struct Parsed {
  bool result;
  std::vector<std::string> lines;
};

// The reader lives for this one call and the record outlives it, so later calls build on what
// earlier ones set.
Parsed ParseInto(SFieldEnv& environment, std::string_view text) {
  CapturingFieldExtend reader(&environment);
  const bool result = reader.LoadImage(kPath, text.data(), text.size());
  return {result, reader.lines};
}

// The error line of the environment reader: the message (UTF-8 in the source) with the token.
std::string ErrorLine(int line, const char* message, const std::string& token) {
  // Converted to Shift-JIS before the token goes in; the tokens here are ASCII and have the same
  // bytes in both encodings. The message must contain %s, or replace would throw.
  std::string text = SjisText(message);
  text.replace(text.find("%s"), 2, token);
  return std::string("CFieldExtend: error: file(") + kPath + "): line(" + std::to_string(line) +
         "): " + text;
}

// Compares with a few units of rounding allowed, as channels come from divisions such as 51 / 255
// = 0.2.
void ExpectColor(const D3DCOLORVALUE& color, float r, float g, float b, float a) {
  EXPECT_FLOAT_EQ(color.r, r);
  EXPECT_FLOAT_EQ(color.g, g);
  EXPECT_FLOAT_EQ(color.b, b);
  EXPECT_FLOAT_EQ(color.a, a);
}

TEST(FieldEnvironmentTest, ANewRecordHoldsEveryDefault) {
  const SFieldEnv e;
  EXPECT_EQ(e.bgImage, "");
  EXPECT_EQ(e.bgScaleU, 1.0f);
  EXPECT_EQ(e.bgScaleV, 1.0f);
  // A zero without alpha means that no colour was given; black set by @bg_color has alpha FF and
  // so stays distinct from it.
  EXPECT_EQ(e.bgColor, 0u);
  EXPECT_EQ(e.bgForm, 0);
  EXPECT_EQ(e.landscapeHeight, 0.0f);
  EXPECT_EQ(e.skyName, "");
  EXPECT_EQ(e.skyHalfWidth, 1000.0f);
  EXPECT_EQ(e.skyHeight, 100.0f);
  EXPECT_EQ(e.skyHalfDepth, 1000.0f);
  EXPECT_EQ(e.skyRepeat, 9.0f);
  EXPECT_EQ(e.skyScrollU, 0.0f);
  EXPECT_EQ(e.skyScrollV, 0.0f);
  EXPECT_EQ(e.glareDirections, 0);
  EXPECT_EQ(e.glareSteps, 0);
  EXPECT_EQ(e.glareLength, 0.0f);
  EXPECT_EQ(e.glareIntensity, 0.0f);
  EXPECT_EQ(e.glareFinal, 0.0f);
  EXPECT_EQ(e.cameraJitter, 0.0f);
  // In the order x, y, z, yaw, pitch, distance. Position is unlimited, and the starting pitch and
  // distance sit exactly on their minimum, so a new camera already lies within its limits.
  const float minimum[] = {-FLT_MAX, -FLT_MAX, -FLT_MAX, 0.0f, 20.0f * kDegree, 80.0f};
  const float maximum[] = {FLT_MAX, FLT_MAX, FLT_MAX, 360.0f * kDegree, 40.0f * kDegree, 240.0f};
  const float camera[] = {0.0f, 0.0f, 0.0f, 0.0f, 20.0f * kDegree, 80.0f};
  for (size_t i = 0; i < SFieldCamera::kComponents; ++i) {
    EXPECT_EQ(e.cameraMin[i], minimum[i]) << i;
    EXPECT_EQ(e.cameraMax[i], maximum[i]) << i;
    EXPECT_EQ(e.cameraSpeed[i], 1.0f) << i;
    EXPECT_EQ(e.camera[i], camera[i]) << i;
  }
  // The names and the index reach the same values, pitch being component 4; code that loops over
  // components depends on this order.
  EXPECT_EQ(e.camera.pitch, e.camera[4]);
  EXPECT_EQ(e.cameraOffset, D3DXVECTOR3(0, 0, 0));
  EXPECT_FLOAT_EQ(e.fov, 11.25f * kDegree);
  EXPECT_EQ(e.aspect, 1024.0f / 576.0f);
  EXPECT_EQ(e.nearZ, 1.0f);
  EXPECT_EQ(e.farZ, 2000.0f);
  EXPECT_EQ(e.lightOn, 0);
  EXPECT_EQ(e.light.Type, D3DLIGHT_DIRECTIONAL);
  ExpectColor(e.light.Diffuse, 0.7f, 0.7f, 0.7f, 1.0f);
  ExpectColor(e.light.Specular, 0, 0, 0, 0);
  ExpectColor(e.light.Ambient, 0, 0, 0, 0);
  EXPECT_EQ(D3DXVECTOR3(e.light.Direction), D3DXVECTOR3(1, 1, 1));
  EXPECT_EQ(D3DXVECTOR3(e.light.Position), D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(e.light.Range + e.light.Falloff + e.light.Attenuation0 + e.light.Attenuation1 +
                e.light.Attenuation2 + e.light.Theta + e.light.Phi,
            0.0f);
  EXPECT_EQ(e.ambient, 0xFF000000u);
  EXPECT_EQ(e.specularOn, 0);
  EXPECT_EQ(e.fogOn, 0);
  EXPECT_EQ(e.fogColor, 0u);
  EXPECT_EQ(e.fogStart, 0.0f);
  EXPECT_EQ(e.fogEnd, 0.0f);
  EXPECT_EQ(e.fogReference, 0.0f);
  EXPECT_EQ(e.shadow[0], 0.0f);
  EXPECT_EQ(e.shadow[1], 0.0f);
  EXPECT_EQ(e.shadow[2], 0.1f);
  EXPECT_EQ(e.shadowMapStrength, 0.0f);
  EXPECT_EQ(e.shadowMapBias, 0.0f);
  EXPECT_EQ(e.brightness, 1.0f);
}

TEST(FieldEnvironmentTest, TheReaderNeverResetsTheRecord) {
  SFieldEnv e;
  // All three differ from the defaults, so a reset by the reader would show.
  e.bgColor = 5;
  e.camera.x = 7.0f;
  e.aspect = 2.0f;
  // Comments alone and blanks alone count as a valid text with no keywords.
  for (const char* text : {"// comments only\r\n// and nothing else", " \r\n\t"}) {
    const Parsed parsed = ParseInto(e, text);
    EXPECT_TRUE(parsed.result) << text;
    EXPECT_TRUE(parsed.lines.empty());
  }
  EXPECT_EQ(e.bgColor, 5u);
  EXPECT_EQ(e.camera.x, 7.0f);
  EXPECT_EQ(e.aspect, 2.0f);
  EXPECT_FALSE(ParseInto(e, "").result);  // an empty file counts as missing
}

TEST(FieldEnvironmentTest, EachKeywordSetsItsFields) {
  using Check = std::function<void(const SFieldEnv&)>;
  // Each text gets a new record, so fields it does not name hold defaults. Colour arguments keep
  // their low eight bits: 256, -1 and 513 become 00, FF and 01.
  const struct {
    const char* text;
    Check check;
  } cases[] = {
      {"@camera_axis 300 60",
       [](const SFieldEnv& e) {
         EXPECT_EQ(e.cameraMin.yaw, 300.0f * kDegree);
         // A maximum below the minimum gets a turn added: 300 to 60 becomes 300 to 420 degrees, a
         // range of 120 that runs across north instead of an empty one.
         EXPECT_EQ(e.cameraMax.yaw, 60.0f * kDegree + 2.0f * kPi);
         EXPECT_FLOAT_EQ(e.cameraMax.yaw, 420.0f * kDegree);
       }},
      {"@camera_axis 3e9 0",  // a gap of millions of turns still ends
       [](const SFieldEnv& e) {
         EXPECT_TRUE(std::isfinite(e.cameraMax.yaw));
         // 3e9 degrees is about 5.2e7 radians, where neighbouring floats lie 4 apart and a turn
         // cannot be added exactly; hence the margin of one part in a million.
         EXPECT_GE(e.cameraMax.yaw, e.cameraMin.yaw * (1 - 1e-6f));
       }},
      {"@camera_angle 10 80 @camera_zoom 50 500",
       [](const SFieldEnv& e) {
         EXPECT_EQ(e.cameraMin.pitch, 10.0f * kDegree);
         EXPECT_EQ(e.cameraMax.pitch, 80.0f * kDegree);
         EXPECT_EQ(e.cameraMin.distance, 50.0f);
         EXPECT_EQ(e.cameraMax.distance, 500.0f);
       }},
      {"@perspective 45 2 1000",
       [](const SFieldEnv& e) {
         EXPECT_EQ(e.fov, 45.0f * kDegree);
         EXPECT_EQ(e.nearZ, 2.0f);
         EXPECT_EQ(e.farZ, 1000.0f);
         // The fourth argument is optional, and leaving it out keeps the record's aspect.
         EXPECT_EQ(e.aspect, 1024.0f / 576.0f);
       }},
      {"@perspective 45 2 1000 1.5", [](const SFieldEnv& e) { EXPECT_EQ(e.aspect, 1.5f); }},
      {"@bg_color 0 0 0\n@bg_image sky.png 2 .5",
       [](const SFieldEnv& e) {
         // Black that was asked for stays black, although @bg_image follows.
         EXPECT_EQ(e.bgColor, 0xFF000000u);
         EXPECT_EQ(e.bgImage, "sky.png");
         EXPECT_EQ(e.bgScaleU, 2.0f);
         EXPECT_EQ(e.bgScaleV, 0.5f);
       }},
      {"@bg_image \"far hills.png\" 1 1",
       [](const SFieldEnv& e) {
         EXPECT_EQ(e.bgImage, "far hills.png");
         // With no colour given, @bg_image sets opaque white. Quotes let a name hold a space.
         EXPECT_EQ(e.bgColor, 0xFFFFFFFFu);
       }},
      {"@bg_color 256 -1 513", [](const SFieldEnv& e) { EXPECT_EQ(e.bgColor, 0xFF00FF01u); }},
      {"@bg_form SPHERE", [](const SFieldEnv& e) { EXPECT_EQ(e.bgForm, 2); }},
      {"@bg_form landscape -5 @bg_form pipe",
       [](const SFieldEnv& e) {
         EXPECT_EQ(e.bgForm, 1);
         // The second @bg_form changes the form alone; the height set by the first one stays.
         EXPECT_EQ(e.landscapeHeight, -5.0f);
       }},
      {"@sky clouds 0.1 -0.2",
       [](const SFieldEnv& e) {
         EXPECT_EQ(e.skyName, "clouds");
         EXPECT_EQ(e.skyScrollU, 0.1f);
         EXPECT_EQ(e.skyScrollV, -0.2f);
       }},
      {"@glare",
       [](const SFieldEnv& e) {
         // The bare keyword sets its own starting values, which differ from the zeros of a new
         // record.
         EXPECT_EQ(e.glareDirections, 4);
         EXPECT_EQ(e.glareSteps, 2);
         EXPECT_EQ(e.glareLength, 0.06f);
         EXPECT_EQ(e.glareIntensity, 0.3f);
         EXPECT_EQ(e.glareFinal, 0.0f);
       }},
      {"@glare 0.5",
       [](const SFieldEnv& e) {
         // Arguments fill from the left, and those left out keep the keyword's starting values.
         EXPECT_EQ(e.glareIntensity, 0.5f);
         EXPECT_EQ(e.glareLength, 0.06f);
         EXPECT_EQ(e.glareDirections, 4);
       }},
      {"@glare 0.5 0.25 0.125 6 3 @specular",
       [](const SFieldEnv& e) {
         // The text order is intensity, final, length, directions, steps, which is not the order
         // of the fields in the defaults test.
         EXPECT_EQ(e.glareIntensity, 0.5f);
         EXPECT_EQ(e.glareFinal, 0.25f);
         EXPECT_EQ(e.glareLength, 0.125f);
         EXPECT_EQ(e.glareDirections, 6);
         EXPECT_EQ(e.glareSteps, 3);
         EXPECT_EQ(e.specularOn, 1);
       }},
      {"@light 255 255 255 0 90",
       [](const SFieldEnv& e) {
         EXPECT_EQ(e.lightOn, 1);
         EXPECT_EQ(e.light.Type, D3DLIGHT_DIRECTIONAL);
         ExpectColor(e.light.Diffuse, 1, 1, 1, 1);
         ExpectColor(e.light.Specular, 1, 1, 1, 1);
         // @light derives the other two colours from its one: specular takes it whole and ambient
         // a tenth of it, alpha included.
         ExpectColor(e.light.Ambient, 0.1f, 0.1f, 0.1f, 0.1f);
         EXPECT_NEAR(e.light.Direction.x, 0.0f, 1e-6f);
         // The second angle is the height: 90 degrees points along +y. The cosine of 90 degrees is
         // not quite 0 in floats, so x and z get a tolerance.
         EXPECT_FLOAT_EQ(e.light.Direction.y, 1.0f);
         EXPECT_NEAR(e.light.Direction.z, 0.0f, 1e-6f);
       }},
      {"@light_diffuse 51 102 255 @light_specular 0 0 255 @light_ambient 255 0 0 "
       "@light_dir 90 0",
       [](const SFieldEnv& e) {
         // @light_specular alone leaves the light off, as the next case shows, so it is another of
         // these keywords that turns it on.
         EXPECT_EQ(e.lightOn, 1);
         ExpectColor(e.light.Diffuse, 0.2f, 0.4f, 1, 1);
         ExpectColor(e.light.Specular, 0, 0, 1, 1);
         ExpectColor(e.light.Ambient, 1, 0, 0, 1);
         EXPECT_NEAR(e.light.Direction.x, 0.0f, 1e-6f);
         EXPECT_NEAR(e.light.Direction.y, 0.0f, 1e-6f);
         // The first angle turns from +x towards +z: at 90 degrees, z is sin 90 = 1 and x is cos
         // 90, nearly 0.
         EXPECT_FLOAT_EQ(e.light.Direction.z, 1.0f);
       }},
      {"@light_specular 1 1 1", [](const SFieldEnv& e) { EXPECT_EQ(e.lightOn, 0); }},
      {"@camera 1 2 3 90 45 100 @camera_offset 0 1.5 0",
       [](const SFieldEnv& e) {
         EXPECT_EQ(e.camera.x, 1.0f);
         EXPECT_EQ(e.camera.z, 3.0f);
         // Angles are written in degrees and held in radians; position and distance are taken as
         // they are.
         EXPECT_EQ(e.camera.yaw, 90.0f * kDegree);
         EXPECT_EQ(e.camera.pitch, 45.0f * kDegree);
         EXPECT_EQ(e.camera.distance, 100.0f);
         EXPECT_EQ(e.cameraOffset, D3DXVECTOR3(0, 1.5f, 0));
       }},
      {"@camera_pos -10 0 -20 10 5 20 @camera_speed 1 2 3 4 5 6",
       [](const SFieldEnv& e) {
         EXPECT_EQ(e.cameraMin.x, -10.0f);
         EXPECT_EQ(e.cameraMin.z, -20.0f);
         EXPECT_EQ(e.cameraMax.y, 5.0f);
         EXPECT_EQ(e.cameraMin.yaw, 0.0f);  // the angle limits stay
         // Speeds are not angles: those for yaw and pitch stay 4 and 5, without the conversion to
         // radians.
         for (size_t i = 0; i < SFieldCamera::kComponents; ++i)
           EXPECT_EQ(e.cameraSpeed[i], i + 1.0f);
       }},
      {"@ambient 64 32 16 @specular @fog 10 300 255 128 0",
       [](const SFieldEnv& e) {
         // Three bytes are packed below an alpha of FF: 64, 32, 16 give 40, 20, 10.
         EXPECT_EQ(e.ambient, 0xFF402010u);
         EXPECT_EQ(e.specularOn, 1);
         EXPECT_EQ(e.fogOn, 1);
         EXPECT_EQ(e.fogStart, 10.0f);
         EXPECT_EQ(e.fogEnd, 300.0f);
         EXPECT_EQ(e.fogColor, 0xFFFF8000u);
       }},
      {"@shadow 1 2",
       [](const SFieldEnv& e) {
         EXPECT_EQ(e.shadow[0], 1.0f);
         EXPECT_EQ(e.shadow[1], 2.0f);
         // The third value is optional and keeps its default when left out.
         EXPECT_EQ(e.shadow[2], 0.1f);
       }},
      {"@shadow 1 2 3", [](const SFieldEnv& e) { EXPECT_EQ(e.shadow[2], 3.0f); }},
      {"@shadowmap @glare 0.5",
       [](const SFieldEnv& e) {
         EXPECT_EQ(e.shadowMapStrength, 0.7f);
         EXPECT_EQ(e.shadowMapBias, 0.01f);
         // Looking for an optional number, @shadowmap meets @glare and must hand it back, or that
         // keyword would be lost and its 0.5 read as a stray word.
         EXPECT_EQ(e.glareIntensity, 0.5f);
       }},
      {"@shadowmap 0.5",
       [](const SFieldEnv& e) {
         EXPECT_EQ(e.shadowMapStrength, 0.5f);
         EXPECT_EQ(e.shadowMapBias, 0.01f);
       }},
      {"@shadowmap 0.5 0.002", [](const SFieldEnv& e) { EXPECT_EQ(e.shadowMapBias, 0.002f); }},
      {"@title \"The Meadow\" 1 2 3 4 5 6 @specular",
       [](const SFieldEnv& e) { EXPECT_EQ(e.specularOn, 1); }},
      {"@title name 1 2 3 4 5 6 7 8 9 10 11 dropped @SPECULAR",
       [](const SFieldEnv& e) { EXPECT_EQ(e.specularOn, 1); }},
      {"@LIGHT_DIR 0 -90 @Fog 1 2 3 4 5",
       [](const SFieldEnv& e) {
         // Keywords match in upper, lower or mixed case.
         EXPECT_FLOAT_EQ(e.light.Direction.y, -1.0f);
         EXPECT_EQ(e.fogOn, 1);
       }},
  };
  for (const auto& c : cases) {
    SFieldEnv e;
    const Parsed parsed = ParseInto(e, c.text);
    EXPECT_TRUE(parsed.result) << c.text;
    // The message is only built when the check fails, that is, when there is a line for front() to
    // return.
    EXPECT_TRUE(parsed.lines.empty()) << c.text << ": " << parsed.lines.front();
    // Names the case for failures inside the check, which would otherwise point just at a line of
    // the lambda.
    SCOPED_TRACE(c.text);
    c.check(e);
  }
}

TEST(FieldEnvironmentTest, AnErrorIsOneLineAndKeepsWhatWasSetBeforeIt) {
  const struct {
    const char* text;
    int line;
    const char* message;
    // The word that could not be used, or "null" where the text ended. A keyword found where a
    // number is due is itself the token. Floats refuse nan, inf and 1e39, which is beyond a
    // float's range; whole-number arguments refuse .5.
    const char* token;
  } cases[] = {
      {"@blend copy", 1, "拡張データの記述が間違ってます。%s", "@blend"},
      {"@specular\r\nflat", 2, "拡張データの記述が間違ってます。%s", "flat"},
      {"@camera 1 2 3\n", 2, "カメラの指定が間違ってます。%s", "null"},
      {"@camera_pos 1 2 3 4 5 x", 1, "カメラ位置範囲の指定が間違ってます。%s", "x"},
      {"@camera_axis 10", 1, "カメラ方角範囲の指定が間違ってます。%s", "null"},
      {"@camera_angle 10 -nan", 1, "カメラ仰角範囲の指定が間違ってます。%s", "-nan"},
      {"@camera_zoom @fog", 1, "カメラズーム範囲の指定が間違ってます。%s", "@fog"},
      {"@camera_speed 1 1 1 1 1", 1, "カメラ速度の指定が間違ってます。%s", "null"},
      {"@camera_offset 1 +inf 1", 1, "カメラオフセットの指定が間違ってます。%s", "+inf"},
      {"@perspective 30 1 1e39", 1, "パースの指定が間違ってます。%s", "1e39"},
      {"@perspective 30 1 100 wide", 1, "パースの指定が間違ってます。%s", "wide"},
      {"@light 255 255 .5 0 0", 1, "ライトの指定が間違ってます。%s", ".5"},
      {"@light_diffuse 1 2", 1, "ライトのディフューズの指定が間違ってます。%s", "null"},
      {"@light_specular 1 2 x", 1, "ライトのスペキュラの指定が間違ってます。%s", "x"},
      {"@light_ambient a", 1, "ライトのアンビエントの指定が間違ってます。%s", "a"},
      {"@light_dir 1\n\n", 3, "ライトの方向の指定が間違ってます。%s", "null"},
      {"@ambient 1 2 @fog", 1, "アンビエントの指定が間違ってます。%s", "@fog"},
      {"@fog 1 2 3 4 x", 1, "フォグの指定が間違ってます。%s", "x"},
      {"@shadow 1 @fog", 1, "影の指定が間違ってます。%s", "@fog"},
      {"@shadow 1 2 x", 1, "影の指定が間違ってます。%s", "x"},
      {"@shadowmap 0.5 soft", 1, "拡張データの記述が間違ってます。%s", "soft"},
      {"@shadowmap +inf", 1, "拡張データの記述が間違ってます。%s", "+inf"},
      {"@glare 0.5 0.1 0.2 .5", 1, "グレアの指定が間違ってます。%s", ".5"},
      {"@glare x", 1, "グレアの指定が間違ってます。%s", "x"},
      {"@bg_image @sky", 1, "バックグラウンド画像の指定が間違ってます。%s", "@sky"},
      {"@bg_color 1 2 .5", 1, "バックグラウンド色の指定が間違ってます。%s", ".5"},
      {"@bg_form cube", 1, "バックグラウンド形状の指定が間違ってます。%s", "cube"},
      {"@bg_form", 1, "バックグラウンド形状の指定が間違ってます。%s", "null"},
      {"@bg_form landscape high", 1, "バックグラウンド形状の指定が間違ってます。%s", "high"},
      {"@sky clouds 1", 1, "空の指定が間違ってます。%s", "null"},
      {"@title name 1 2 3 4 5 6 7 x", 1, "タイトルの指定が間違ってます。%s", "x"},
      {"@title name 1 2 3 4 5", 1, "タイトルの指定が間違ってます。%s", "null"},
      {"@title @camera", 1, "タイトルの指定が間違ってます。%s", "@camera"},
  };
  for (const auto& c : cases) {
    SFieldEnv e;
    // Puts two lines before the case, hence the + 2 below, and sets a colour that has to survive
    // the error.
    const Parsed parsed = ParseInto(e, std::string("@bg_color 1 2 3\n// before\n") + c.text);
    EXPECT_FALSE(parsed.result) << c.text;
    // Comparing the whole list also proves that reading stops at the first error, with no second
    // line after it.
    EXPECT_EQ(parsed.lines, std::vector<std::string>{ErrorLine(c.line + 2, c.message, c.token)})
        << c.text;
    EXPECT_EQ(e.bgColor, 0xFF010203u) << c.text;
  }

  // The bytes of one line, so that the messages' conversion is held too.
  SFieldEnv e;
  // ErrorLine converts with SjisText, so a change there could pass the table above; these bytes
  // are fixed by hand. The literal is split before the B because a hex escape would take it in as
  // another digit.
  EXPECT_EQ(ParseInto(e, "@shadow").lines,
            std::vector<std::string>{"CFieldExtend: error: file(map\\meadow\\meadow_env.txt): "
                                     "line(1): \x89\x65\x82\xCC\x8Ew\x92\xE8\x82\xAA\x8A\xD4\x88"
                                     "\xE1\x82\xC1\x82\xC4\x82\xDC\x82\xB7\x81"
                                     "Bnull"});

  // A keyword's values are kept up to its error, the camera's angles in radians.
  SFieldEnv partial;
  // The error falls on the fifth argument, so the first four are already stored, and @fog after it
  // is never reached.
  EXPECT_FALSE(ParseInto(partial, "@camera 1 2 3 90 x @fog 1 2 3 4 5").result);
  EXPECT_EQ(partial.camera.x, 1.0f);
  EXPECT_EQ(partial.camera.z, 3.0f);
  EXPECT_EQ(partial.camera.yaw, 90.0f * kDegree);
  EXPECT_EQ(partial.camera.pitch, 20.0f * kDegree) << "the default stays";
  EXPECT_EQ(partial.fogOn, 0);
  // Goes into the same record: the first two arguments are stored before the third fails.
  EXPECT_FALSE(ParseInto(partial, "@glare 0.9 0.8 x").result);
  EXPECT_EQ(partial.glareIntensity, 0.9f);
  EXPECT_EQ(partial.glareFinal, 0.8f);
  // The keyword's starting values go in before its arguments are read, so they are there even
  // after the error.
  EXPECT_EQ(partial.glareDirections, 4);
}

TEST(FieldEnvironmentTest, LoadFieldEnvironmentReadsAFileThatExists) {
  // Needs TMPDIR in the environment, since getenv gives null without it and a string cannot be
  // built from that.
  const std::string folder = std::string(std::getenv("TMPDIR")) + "/field_environment";
  std::filesystem::create_directories(folder);
  // Binary mode keeps the line ends as written, and the temporary stream closes the file before it
  // is loaded.
  std::ofstream(folder + "/forest_env.txt", std::ios::binary) << "@fog 1 2 3 4 5\r\n@specular\r\n";
  // The loader takes a game path, so the disk path is converted back first.
  const std::string path = platform::ToGamePath(folder + "/forest_env.txt");

  SFieldEnv e;
  EXPECT_TRUE(LoadFieldEnvironment(path.c_str(), &e));
  EXPECT_EQ(e.fogOn, 1);
  EXPECT_EQ(e.specularOn, 1);

  SFieldEnv missing;
  // Neither the default nor a value seen from @fog, so a write to the field would show. A missing
  // file has to leave the record as it was.
  missing.fogOn = 3;
  EXPECT_FALSE(LoadFieldEnvironment((path + ".none").c_str(), &missing));
  EXPECT_EQ(missing.fogOn, 3);
}

}  // namespace

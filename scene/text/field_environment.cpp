// The field environment record's defaults and the reader of its keywords.
#include "scene/text/field_environment.h"

#include <cfloat>
#include <cmath>

#include "core/whole_file.h"
#include "platform/text/sjis_text.h"
#include "scene/text/scene_keywords.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegree = kPi / 180.0f;

// Channels are divided by 255 without clamping, so 255 gives 1.0 and 510 would give 2.0; alpha is
// fixed at 1.
D3DCOLORVALUE ColorOf(int32_t r, int32_t g, int32_t b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f, 1.0f};
}

// The normalised direction of an azimuth and an elevation in degrees.
D3DVECTOR DirectionOf(float azimuth, float elevation) {
  // Y is the vertical axis: azimuth 0 with elevation 0 gives (1, 0, 0), azimuth 90 gives (0, 0,
  // 1), and elevation -90 gives (0, -1, 0), straight down. The vector has unit length by
  // construction, so normalising only takes out rounding.
  const float a = azimuth * kDegree;
  const float e = elevation * kDegree;
  const D3DXVECTOR3 raw(std::cos(a) * std::cos(e), std::sin(e), std::sin(a) * std::cos(e));
  D3DXVECTOR3 direction;
  D3DXVec3Normalize(&direction, &raw);
  return direction;
}

// Two inclusive ranges that rest on the order of the keyword enumeration. A keyword added inside
// either range is accepted here and, without a case of its own in ParseKeyword, is read as glare.
bool IsFieldKeyword(int32_t keyword) {
  return (keyword >= SKW_TITLE && keyword <= SKW_BG_FORM) ||
         (keyword >= SKW_SKY && keyword <= SKW_GLARE);
}

}  // namespace

// Returns a reference, so the parsers can read a value straight into the component. An index of 5
// or above gives the distance.
float& SFieldCamera::operator[](size_t i) {
  switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return yaw;
    case 4: return pitch;
    default: return distance;
  }
}

// The default view angle is pi / 16, or 11.25 degrees. The light is zeroed first and then given a
// type, a grey diffuse colour and a direction, but it counts as off until a keyword sets lightOn.
SFieldEnv::SFieldEnv() : fov(kPi / 16.0f), light{} {
  // The look-at point is unlimited by default, yaw spans one full turn, pitch 20 to 40 degrees and
  // distance 80 to 240. The default camera below sits at the lower pitch and distance limits.
  cameraMin = {-FLT_MAX, -FLT_MAX, -FLT_MAX, 0.0f, 20.0f * kDegree, 80.0f};
  cameraMax = {FLT_MAX, FLT_MAX, FLT_MAX, 360.0f * kDegree, 40.0f * kDegree, 240.0f};
  cameraSpeed = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  camera = {0.0f, 0.0f, 0.0f, 0.0f, 20.0f * kDegree, 80.0f};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {0.7f, 0.7f, 0.7f, 1.0f};
  light.Direction = {1.0f, 1.0f, 1.0f};
}

// Only the pointer is kept, so the record must outlive the reader's parsing.
CFieldExtend::CFieldExtend(SFieldEnv* environment)
    : CTextLoader("CFieldExtend"), environment_(environment) {}

CFieldExtend::~CFieldExtend() = default;

bool CFieldExtend::Parse(const char* token) {
  // The first token comes from the caller and the later ones from ReadToken. Each keyword's parser
  // must take just its own values and push back a token that is not its own, because whatever
  // follows is looked up here as a keyword. The first failure ends the file.
  for (; token != nullptr; token = ReadToken()) {
    const int32_t keyword = FindSceneKeyword(token);
    if (!IsFieldKeyword(keyword)) {
      return ReportError(SjisText("拡張データの記述が間違ってます。%s"), token);
    }
    if (!ParseKeyword(keyword)) return false;
  }
  return true;
}

bool CFieldExtend::ParseKeyword(int32_t keyword) {
  switch (keyword) {
    case SKW_TITLE: return ParseTitle();
    case SKW_BG_IMAGE: return ParseBgImage();
    case SKW_BG_COLOR: return ParseBgColor();
    case SKW_BG_FORM: return ParseBgForm();
    case SKW_SKY: return ParseSky();
    case SKW_CAMERA: return ParseCamera();
    case SKW_CAMERA_POS: return ParseCameraPos();
    case SKW_CAMERA_AXIS:
    case SKW_CAMERA_ANGLE:
    case SKW_CAMERA_ZOOM: return ParseCameraRange(keyword);
    case SKW_CAMERA_SPEED: return ParseCameraSpeed();
    case SKW_CAMERA_OFFSET: return ParseCameraOffset();
    case SKW_PERSPECTIVE: return ParsePerspective();
    case SKW_LIGHT: return ParseLight();
    case SKW_LIGHT_DIFFUSE:
    case SKW_LIGHT_SPECULAR:
    case SKW_LIGHT_AMBIENT: return ParseLightColor(keyword);
    case SKW_LIGHT_DIR: return ParseLightDir();
    case SKW_AMBIENT: return ParseAmbient();
    // Takes no values; its presence alone sets the flag.
    case SKW_SPECULAR: environment_->specularOn = 1; return true;
    case SKW_FOG: return ParseFog();
    case SKW_SHADOW: return ParseShadow();
    case SKW_SHADOWMAP: return ParseShadowMap();
    // SKW_GLARE has no case of its own and arrives here.
    default: return ParseGlare();
  }
}

// The colour is written only once all three integers are read, so a failure keeps the old one. For
// example, 255 128 300 gives 0xFFFF802C, as 300 wraps to 0x2C.
bool CFieldExtend::ReadColor(const char* message, D3DCOLOR* color) {
  int32_t r = 0, g = 0, b = 0;
  if (!ReadInteger(message, &r) || !ReadInteger(message, &g) || !ReadInteger(message, &b)) {
    return false;
  }
  *color = 0xFF000000u | (static_cast<uint32_t>(r) & 0xFF) << 16 |
           (static_cast<uint32_t>(g) & 0xFF) << 8 | (static_cast<uint32_t>(b) & 0xFF);
  return true;
}

// Checks the title's values and steps over them; nothing is stored in the record. A name and six
// integers are required, then up to five more may follow, and the first one absent ends the title
// successfully.
bool CFieldExtend::ParseTitle() {
  const char* message = SjisText("タイトルの指定が間違ってます。%s");
  std::string name;
  if (!ReadName(message, &name)) return false;
  int32_t value = 0;
  for (int i = 0; i < 6; ++i) {
    if (!ReadInteger(message, &value)) return false;
  }
  for (int i = 0; i < 5; ++i) {
    const Optional read = ReadOptionalInteger(message, &value);
    if (read != Optional::kRead) return read == Optional::kAbsent;
  }
  // The token after the eleventh integer is dropped, unless it is a keyword.
  const char* token = ReadToken();
  // A keyword here starts the next entry, so it goes back for Parse to find.
  if (token != nullptr && IsKeyword(token)) PushBack();
  return true;
}

bool CFieldExtend::ParseBgImage() {
  const char* message = SjisText("バックグラウンド画像の指定が間違ってます。%s");
  if (!ReadName(message, &environment_->bgImage) || !ReadNumber(message, &environment_->bgScaleU) ||
      !ReadNumber(message, &environment_->bgScaleV)) {
    return false;
  }
  // Zero means that no colour was given, since ReadColor always sets the alpha byte and even black
  // is 0xFF000000. An image alone thus gets white, while a colour read earlier is kept.
  if (environment_->bgColor == 0) environment_->bgColor = 0xFFFFFFFF;
  return true;
}

bool CFieldExtend::ParseBgColor() {
  return ReadColor(SjisText("バックグラウンド色の指定が間違ってます。%s"), &environment_->bgColor);
}

bool CFieldExtend::ParseBgForm() {
  const char* message = SjisText("バックグラウンド形状の指定が間違ってます。%s");
  const char* token = ReadToken();
  const int32_t word = FindSceneKeyword(token);
  if (word < SKW_FLAT || word > SKW_LANDSCAPE) return ReportError(message, token);
  // The stored form is the keyword's distance from SKW_FLAT, so the form keywords must stay
  // consecutive and in the order the record's values use.
  environment_->bgForm = word - SKW_FLAT;
  // Only the landscape form takes a height, and it may be left out.
  if (word != SKW_LANDSCAPE) return true;
  return ReadOptionalNumber(message, &environment_->landscapeHeight) != Optional::kFailed;
}

bool CFieldExtend::ParseSky() {
  const char* message = SjisText("空の指定が間違ってます。%s");
  return ReadName(message, &environment_->skyName) &&
         ReadNumber(message, &environment_->skyScrollU) &&
         ReadNumber(message, &environment_->skyScrollV);
}

bool CFieldExtend::ParseCamera() {
  const char* message = SjisText("カメラの指定が間違ってます。%s");
  // Each value goes into the record as it is read, so an error keeps those read before it; the
  // angles are turned into radians one by one.
  SFieldCamera& camera = environment_->camera;
  for (size_t i = 0; i < SFieldCamera::kComponents; ++i) {
    float& component = camera[i];
    if (!ReadNumber(message, &component)) return false;
    // Comparing addresses picks out the two angles whatever their index; 90 in the file becomes
    // about 1.571.
    if (&component == &camera.yaw || &component == &camera.pitch) component *= kDegree;
  }
  return true;
}

bool CFieldExtend::ParseCameraPos() {
  const char* message = SjisText("カメラ位置範囲の指定が間違ってます。%s");
  // The file gives all three minimums first and then all three maximums, not pairs for each axis.
  for (size_t i = 0; i < 3; ++i) {
    if (!ReadNumber(message, &environment_->cameraMin[i])) return false;
  }
  for (size_t i = 0; i < 3; ++i) {
    if (!ReadNumber(message, &environment_->cameraMax[i])) return false;
  }
  return true;
}

bool CFieldExtend::ParseCameraRange(int32_t keyword) {
  const char* message =
      keyword == SKW_CAMERA_AXIS ? SjisText("カメラ方角範囲の指定が間違ってます。%s")
      : keyword == SKW_CAMERA_ANGLE ? SjisText("カメラ仰角範囲の指定が間違ってます。%s")
                                    : SjisText("カメラズーム範囲の指定が間違ってます。%s");
  // Both limits are read into locals before either is stored, so a failed read leaves the old
  // range whole.
  float minimum = 0.0f, maximum = 0.0f;
  if (!ReadNumber(message, &minimum) || !ReadNumber(message, &maximum)) return false;
  // Component indices follow SFieldCamera: 3 is yaw, 4 is pitch and 5 is distance. The distance is
  // not an angle and skips the conversion to radians.
  size_t component = 5;
  if (keyword != SKW_CAMERA_ZOOM) {
    component = keyword == SKW_CAMERA_AXIS ? 3 : 4;
    minimum *= kDegree;
    maximum *= kDegree;
  }
  // An azimuth range may cross 0 degrees: 350 to 10 is stored as 350 to 370, in radians, so that
  // the minimum does not exceed the maximum.
  if (keyword == SKW_CAMERA_AXIS && minimum > maximum) {
    constexpr float kTurn = 2.0f * kPi;
    // A gap of many turns is closed at once and the last turns one by one: adding a turn to a big
    // float may change nothing, and the range must never spin for ever.
    const double turns =
        std::floor((static_cast<double>(minimum) - static_cast<double>(maximum)) / kTurn);
    // For 1100 to 10 degrees the gap holds 3 whole turns, so 2 are added at once, giving 730; the
    // loop then goes through 1090 to 1450.
    if (turns > 2.0) maximum = static_cast<float>(maximum + (turns - 1.0) * kTurn);
    while (minimum > maximum) {
      const float next = maximum + kTurn;
      // Ends the loop when the sum did not grow, which also covers a result that is not a number.
      if (!(next > maximum)) break;
      maximum = next;
    }
  }
  environment_->cameraMin[component] = minimum;
  environment_->cameraMax[component] = maximum;
  return true;
}

bool CFieldExtend::ParseCameraSpeed() {
  const char* message = SjisText("カメラ速度の指定が間違ってます。%s");
  // Follow factors are plain multipliers, so yaw and pitch are not converted from degrees here.
  for (size_t i = 0; i < SFieldCamera::kComponents; ++i) {
    if (!ReadNumber(message, &environment_->cameraSpeed[i])) return false;
  }
  return true;
}

bool CFieldExtend::ParseCameraOffset() {
  const char* message = SjisText("カメラオフセットの指定が間違ってます。%s");
  D3DXVECTOR3& offset = environment_->cameraOffset;
  return ReadNumber(message, &offset.x) && ReadNumber(message, &offset.y) &&
         ReadNumber(message, &offset.z);
}

bool CFieldExtend::ParsePerspective() {
  const char* message = SjisText("パースの指定が間違ってます。%s");
  float fov = 0.0f;
  if (!ReadNumber(message, &fov)) return false;
  // Stored before the clip distances are read, so an error in those still leaves the new view
  // angle in place.
  environment_->fov = fov * kDegree;
  if (!ReadNumber(message, &environment_->nearZ) || !ReadNumber(message, &environment_->farZ)) {
    return false;
  }
  // Starting from the canvas proportions, 1024 / 576 or about 1.78, means that leaving the aspect
  // out restores the default even after an earlier keyword set another.
  float aspect = kFieldCanvasWidth / kFieldCanvasHeight;
  if (ReadOptionalNumber(message, &aspect) == Optional::kFailed) return false;
  environment_->aspect = aspect;
  return true;
}

bool CFieldExtend::ParseLight() {
  const char* message = SjisText("ライトの指定が間違ってます。%s");
  // All five values go into locals first, so a bad one leaves the light as it was.
  int32_t r = 0, g = 0, b = 0;
  float azimuth = 0.0f, elevation = 0.0f;
  if (!ReadInteger(message, &r) || !ReadInteger(message, &g) || !ReadInteger(message, &b) ||
      !ReadNumber(message, &azimuth) || !ReadNumber(message, &elevation)) {
    return false;
  }
  D3DLIGHT9& light = environment_->light;
  // One colour sets diffuse and specular, and a tenth of it the ambient: 255 128 0 gives a diffuse
  // of (1, 0.502, 0) and an ambient of about (0.1, 0.05, 0). This replaces whatever the separate
  // light colour keywords set earlier, so those must come after this one to count.
  light.Diffuse = light.Specular = ColorOf(r, g, b);
  light.Ambient = {light.Diffuse.r * 0.1f, light.Diffuse.g * 0.1f, light.Diffuse.b * 0.1f, 0.1f};
  light.Direction = DirectionOf(azimuth, elevation);
  environment_->lightOn = 1;
  return true;
}

bool CFieldExtend::ParseLightColor(int32_t keyword) {
  const char* message =
      keyword == SKW_LIGHT_DIFFUSE ? SjisText("ライトのディフューズの指定が間違ってます。%s")
      : keyword == SKW_LIGHT_SPECULAR ? SjisText("ライトのスペキュラの指定が間違ってます。%s")
                                      : SjisText("ライトのアンビエントの指定が間違ってます。%s");
  int32_t r = 0, g = 0, b = 0;
  if (!ReadInteger(message, &r) || !ReadInteger(message, &g) || !ReadInteger(message, &b)) {
    return false;
  }
  D3DLIGHT9& light = environment_->light;
  if (keyword == SKW_LIGHT_DIFFUSE) {
    light.Diffuse = ColorOf(r, g, b);
    // Of the three colours only the diffuse one switches the light on; specular and ambient just
    // change their part of the record.
    environment_->lightOn = 1;
  } else if (keyword == SKW_LIGHT_SPECULAR) {
    light.Specular = ColorOf(r, g, b);
  } else {
    light.Ambient = ColorOf(r, g, b);
  }
  return true;
}

bool CFieldExtend::ParseLightDir() {
  const char* message = SjisText("ライトの方向の指定が間違ってます。%s");
  float azimuth = 0.0f, elevation = 0.0f;
  if (!ReadNumber(message, &azimuth) || !ReadNumber(message, &elevation)) return false;
  // Changes the direction alone and leaves lightOn as it is.
  environment_->light.Direction = DirectionOf(azimuth, elevation);
  return true;
}

bool CFieldExtend::ParseAmbient() {
  return ReadColor(SjisText("アンビエントの指定が間違ってます。%s"), &environment_->ambient);
}

bool CFieldExtend::ParseFog() {
  const char* message = SjisText("フォグの指定が間違ってます。%s");
  if (!ReadNumber(message, &environment_->fogStart) ||
      !ReadNumber(message, &environment_->fogEnd) || !ReadColor(message, &environment_->fogColor)) {
    return false;
  }
  // Set last, so an error in the values never switches fog on, though distances read before it
  // stay in the record.
  environment_->fogOn = 1;
  return true;
}

bool CFieldExtend::ParseShadow() {
  const char* message = SjisText("影の指定が間違ってます。%s");
  // The first two values are required; the third may be left out and then keeps what the record
  // holds, 0.1 by default.
  float* shadow = environment_->shadow;
  return ReadNumber(message, &shadow[0]) && ReadNumber(message, &shadow[1]) &&
         ReadOptionalNumber(message, &shadow[2]) != Optional::kFailed;
}

bool CFieldExtend::ParseShadowMap() {
  // Any token that is not a number ends the list and is parsed next; this keyword reports nothing.
  float values[2] = {0.7f, 0.01f};
  // The keyword alone gives strength 0.7 and bias 0.01, and a single number replaces only the
  // strength. Both are stored afterwards in every case, so a repeated keyword starts again from
  // these defaults.
  for (float& value : values) {
    const char* token = ReadToken();
    if (token == nullptr) break;
    if (!IsNumber(token) || !NumberValue(token, &value)) {
      PushBack();
      break;
    }
  }
  environment_->shadowMapStrength = values[0];
  environment_->shadowMapBias = values[1];
  return true;
}

bool CFieldExtend::ParseGlare() {
  const char* message = SjisText("グレアの指定が間違ってます。%s");
  SFieldEnv& e = *environment_;
  // The defaults are set again on each use, so values from an earlier glare keyword do not carry
  // over.
  e.glareDirections = 4;
  e.glareSteps = 2;
  e.glareLength = 0.06f;
  e.glareIntensity = 0.3f;
  e.glareFinal = 0.0f;
  // The file's order is intensity, final, length, directions, steps, unlike the record's. The
  // first value left out ends the list: 0.5 0.1 sets intensity and final and keeps length 0.06, 4
  // directions and 2 steps.
  for (float* value : {&e.glareIntensity, &e.glareFinal, &e.glareLength}) {
    const Optional read = ReadOptionalNumber(message, value);
    if (read != Optional::kRead) return read == Optional::kAbsent;
  }
  for (int32_t* value : {&e.glareDirections, &e.glareSteps}) {
    const Optional read = ReadOptionalInteger(message, value);
    if (read != Optional::kRead) return read == Optional::kAbsent;
  }
  return true;
}

bool LoadFieldEnvironment(const char* path, SFieldEnv* environment) {
  if (path == nullptr || environment == nullptr) return false;
  // A file that is not found ends here, before a reader exists, so the record is untouched.
  if (!FileExists(nullptr, path, nullptr)) return false;
  CFieldExtend reader(environment);
  return reader.Load(path);
}

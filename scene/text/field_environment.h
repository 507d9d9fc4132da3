// `SFieldEnv`, a field's environment record (background, sky, camera and its limits, projection,
// light, ambient, fog, shadow map, glare), and `CFieldExtend`, the reader of its "_env.txt" file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_math.h"
#include "scene/text/text_loader.h"

// The virtual canvas, whose proportions give the default aspect.
inline constexpr float kFieldCanvasWidth = 1024.0f;
inline constexpr float kFieldCanvasHeight = 576.0f;

// A camera record's six components in their fixed order: look-at point, yaw and pitch (radians),
// distance. The limits and follow factors of a field use the same order.
struct SFieldCamera {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float yaw = 0.0f;
  float pitch = 0.0f;
  float distance = 0.0f;

  static constexpr size_t kComponents = 6;
  // Component i in the record's order (0 to 5).
  float& operator[](size_t i);
  float operator[](size_t i) const { return const_cast<SFieldCamera&>(*this)[i]; }
};

struct SFieldEnv {
  // Every field at its default; angles are radians.
  SFieldEnv();

  std::string bgImage;
  float bgScaleU = 1.0f;
  float bgScaleV = 1.0f;
  D3DCOLOR bgColor = 0;
  int32_t bgForm = 0;  // 0 flat, 1 pipe, 2 sphere, 3 landscape
  float landscapeHeight = 0.0f;
  std::string skyName;
  // The sky quad; no keyword sets these.
  float skyHalfWidth = 1000.0f;
  float skyHeight = 100.0f;
  float skyHalfDepth = 1000.0f;
  float skyRepeat = 9.0f;
  float skyScrollU = 0.0f;  // per second
  float skyScrollV = 0.0f;
  int32_t glareDirections = 0;
  int32_t glareSteps = 0;
  float glareLength = 0.0f;
  float glareIntensity = 0.0f;
  float glareFinal = 0.0f;
  float cameraJitter = 0.0f;  // the look-at point's jitter amplitude; no keyword sets it
  SFieldCamera cameraMin;
  SFieldCamera cameraMax;
  SFieldCamera cameraSpeed;  // follow factors
  D3DXVECTOR3 cameraOffset;
  SFieldCamera camera;
  float fov;
  float aspect = kFieldCanvasWidth / kFieldCanvasHeight;
  float nearZ = 1.0f;
  float farZ = 2000.0f;
  int32_t lightOn = 0;
  D3DLIGHT9 light;
  D3DCOLOR ambient = 0xFF000000;
  int32_t specularOn = 0;
  int32_t fogOn = 0;
  D3DCOLOR fogColor = 0;
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
  float fogReference = 0.0f;  // when not 0, fog start and end follow the camera distance minus it
  float shadow[3] = {0.0f, 0.0f, 0.1f};
  float shadowMapStrength = 0.0f;  // 0: the field has no shadow map
  float shadowMapBias = 0.0f;
  float brightness = 1.0f;
};

// Reads a field environment file into a record it does not own, and never resets: fields that no
// keyword names keep their values, and on an error the fields set before it stay set.
class CFieldExtend : public CTextLoader {
 public:
  explicit CFieldExtend(SFieldEnv* environment);
  ~CFieldExtend() override;

 protected:
  bool Parse(const char* token) override;

 private:
  bool ParseKeyword(int32_t keyword);
  bool ParseTitle();
  bool ParseBgImage();
  bool ParseBgColor();
  bool ParseBgForm();
  bool ParseSky();
  bool ParseCamera();
  bool ParseCameraPos();
  bool ParseCameraRange(int32_t keyword);
  bool ParseCameraSpeed();
  bool ParseCameraOffset();
  bool ParsePerspective();
  bool ParseLight();
  bool ParseLightColor(int32_t keyword);
  bool ParseLightDir();
  bool ParseAmbient();
  bool ParseFog();
  bool ParseShadow();
  bool ParseShadowMap();
  bool ParseGlare();
  // Three integers as 0xFFrrggbb (the low 8 bits of each count).
  bool ReadColor(const char* message, D3DCOLOR* color);

  SFieldEnv* environment_;
};

// False when the file is not found; otherwise the result of loading it into the record.
bool LoadFieldEnvironment(const char* path, SFieldEnv* environment);

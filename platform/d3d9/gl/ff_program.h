// The fixed-function pipeline as generated GLSL: the draw's state reduced to a key, one program per
// key, made once and cached, with the locations of its uniforms.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/d3d9/gl/vertex_layout.h"

inline constexpr uint32_t kFixedStages = 2;
inline constexpr uint32_t kMaxLights = 8;

// Every field is a small number so that the key compares and hashes as bytes.
struct FixedFunctionKey {
  uint8_t pretransformed = 0;
  uint8_t hasNormal = 0;
  uint8_t hasDiffuse = 0;
  uint8_t hasSpecular = 0;
  uint8_t texComponents[8] = {};  // components of each texture coordinate set in the vertex
  uint8_t lighting = 0;
  uint8_t lightTypes[kMaxLights] =
      {};  // D3DLIGHTTYPE of the enabled lights in order, 0 after the last
  uint8_t specularEnable = 0;
  uint8_t localViewer = 0;
  uint8_t normalizeNormals = 0;
  uint8_t colorVertex = 0;
  uint8_t diffuseSource = 0;
  uint8_t specularSource = 0;
  uint8_t ambientSource = 0;
  uint8_t emissiveSource = 0;
  uint8_t fogEnable = 0;
  uint8_t fogVertexMode = 0;  // D3DFOGMODE
  uint8_t fogTableMode = 0;
  uint8_t rangeFog = 0;
  struct Stage {
    uint8_t colorOp = 0;
    uint8_t colorArg1 = 0;
    uint8_t colorArg2 = 0;
    uint8_t alphaOp = 0;
    uint8_t alphaArg1 = 0;
    uint8_t alphaArg2 = 0;
    uint8_t texCoordIndex = 0;
    uint8_t transformFlags = 0;  // count in the low bits, 0x80 for projected
    uint8_t textured = 0;
  } stages[kFixedStages];
  uint8_t alphaFunc = 0;  // D3DCMPFUNC, 0 when the alpha test is off
  uint8_t clipPlane = 0;

  std::string Bytes() const {
    return std::string(reinterpret_cast<const char*>(this), sizeof(*this));
  }
};

// The generated sources of a key (for the cache and for tests that look at what was generated).
std::string FixedVertexSource(const FixedFunctionKey& key);
std::string FixedFragmentSource(const FixedFunctionKey& key);

struct FixedProgram {
  uint32_t program = 0;
  int worldView = -1;
  int projection = -1;
  int world = -1;
  int normalMatrix = -1;
  int screen = -1;
  int depthRange = -1;
  int materialDiffuse = -1;
  int materialAmbient = -1;
  int materialSpecular = -1;
  int materialEmissive = -1;
  int materialPower = -1;
  int ambient = -1;
  int lightDiffuse = -1;
  int lightSpecular = -1;
  int lightAmbient = -1;
  int lightPosition = -1;
  int lightDirection = -1;
  int lightAttenuation = -1;
  int lightSpot = -1;
  int fogColor = -1;
  int fogParams = -1;
  int textureFactor = -1;
  int alphaRef = -1;
  int textureMatrix[kFixedStages] = {-1, -1};
  int sampler[kFixedStages] = {-1, -1};
  int clipPlane = -1;
};

// Programs by key; GL calls, so the main thread only.
class FixedProgramCache {
 public:
  ~FixedProgramCache();
  // Null when the program does not compile (logged once per key).
  const FixedProgram* Get(const FixedFunctionKey& key);
  size_t Size() const { return programs_.size(); }

 private:
  std::unordered_map<std::string, std::unique_ptr<FixedProgram>> programs_;
};

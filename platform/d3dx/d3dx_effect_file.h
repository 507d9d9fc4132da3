// Our effect file: named parameters, then techniques of passes, each pass a GLSL vertex and
// fragment program with the render states it sets. Files come from the packs, so the reader is
// bounded: every count, size and name is checked, and a bad file gives a message with its line.
//
//   effect 1
//   float Smooth = 0.05          (also float2, float3, float4, int, bool, float4x4)
//   texture Rule : 1             (a sampler2D uniform bound to texture stage 1)
//   raw LightObj 832             (a byte block, seen by GLSL as `float LightObj[208]`)
//   technique universal
//   pass p0
//   state AlphaBlendEnable = true
//   vertex
//   ...GLSL...
//   end
//   fragment
//   ...GLSL...
//   end
//
//   program lighting             (text shared by programs: a line "include lighting" in a later
//   ...GLSL...                    program block stands for it)
//   end
//
// Lines starting with "//" outside the program blocks are comments.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class EffectParamType : uint8_t {
  Float,
  Float2,
  Float3,
  Float4,
  Int,
  Bool,
  Matrix,
  Texture,
  Raw
};

struct EffectParamDecl {
  std::string name;
  EffectParamType type = EffectParamType::Float;
  uint32_t bytes = 0;            // size of the value (0 for a texture)
  std::vector<uint8_t> initial;  // `bytes` bytes: the default value
  uint32_t stage = 0;            // texture stage of a texture parameter
};

struct EffectStateDecl {
  uint32_t state;  // render state number
  uint32_t value;
};

struct EffectPassDecl {
  std::string name;
  std::string vertex;
  std::string fragment;
  std::vector<EffectStateDecl> states;
};

struct EffectTechniqueDecl {
  std::string name;
  std::vector<EffectPassDecl> passes;
};

struct EffectFileDecl {
  std::vector<EffectParamDecl> params;
  std::vector<EffectTechniqueDecl> techniques;
};

inline constexpr size_t kMaxEffectFileBytes = 4u << 20;
inline constexpr size_t kMaxEffectParams = 256;
inline constexpr size_t kMaxEffectTechniques = 64;
inline constexpr size_t kMaxEffectPasses = 16;
inline constexpr size_t kMaxEffectStates = 64;
inline constexpr size_t kMaxEffectNameLength = 64;
inline constexpr uint32_t kMaxEffectRawBytes = 64u << 10;
inline constexpr uint32_t kMaxEffectStage = 15;

// False, with "line N: ..." in `error`, for a file that does not follow the format.
bool ParseEffectFile(std::span<const uint8_t> bytes, EffectFileDecl* effect, std::string* error);

// Effects: a technique of passes, each a GLSL program with its render states, and named parameters
// that reach the programs as uniforms of the same names, made from our effect file
// (d3dx_effect_file.h) and used as the game uses its effects: Begin, BeginPass, CommitChanges,
// EndPass, End.
//
// What an effect program sees, which the device provides: uniforms named as the parameters
// (float, vec2..4, int, bool, mat4, sampler2D bound to its stage, and a raw block as a float
// array); matrices arrive as the game stores them, so `m * v` in GLSL is the game's row-vector
// transform `v x m`. A pass binds the stages (0..7) of its texture parameters with the device's
// sampler states of those stages. A program that declares `uniform vec4 u_clipPlane` clips with
// user clip plane 0 while it is enabled: the device hands it the plane in view space, and the
// program writes `gl_ClipDistance[0] = dot(u_clipPlane, position in view space)`. What Direct3D
// keeps doing around a program, the program does here with the device's values when it declares
// them: `uniform mat4 u_projection` (the projection transform), `uniform vec4 u_fogColor` and
// `uniform ivec2 u_alphaTest` (the comparison function, 0 when the test is off, and the reference
// as a byte, compared with the alpha as a byte); and, for programs that stand in for the fixed
// stages, `uniform int u_fixedStages` (bit s when fixed stage s holds a texture and its colour
// operation is not DISABLE). The vertex
// attributes and the outputs of the device's own vertex stage (used by a pass that brings only a
// fragment program) are the device's contract, written beside its program generator.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_buffer.h"
#include "platform/d3dx/d3dx_effect_file.h"
#include "platform/d3dx/d3dx_math.h"

using D3DXHANDLE = const char*;

inline constexpr uint32_t D3DXSHADER_SKIPVALIDATION = 0x00000002;
inline constexpr uint32_t D3DXFX_NOT_CLONEABLE = 0x00000800;
inline constexpr uint32_t D3DXFX_DONOTSAVESTATE = 0x00000001;

struct D3DXMACRO;
class ID3DXInclude;
class ID3DXEffectPool;

// A linked program of one pass, made by the device.
class EffectProgram {
 public:
  virtual ~EffectProgram() = default;
  // Uniforms by name; a name the program does not use is ignored.
  virtual void SetFloats(const std::string& name, const float* values, uint32_t count) = 0;
  virtual void SetInts(const std::string& name, const int32_t* values, uint32_t count) = 0;
  virtual void SetMatrix(const std::string& name, const float* values) = 0;
};

// How effects reach the device's programs. Our GL device is served without installing anything;
// hooks installed here take precedence (tests watch effects through them). Without either, effects
// keep their parameters and passes but draw with the fixed-function pipeline.
struct EffectDeviceHooks {
  // Compiles and links a pass (an empty vertex program: the device's own vertex stage). Null, with
  // the compiler's text, when that fails.
  std::function<std::unique_ptr<EffectProgram>(IDirect3DDevice9* device, const std::string& vertex,
                                               const std::string& fragment, std::string* errors)>
      compile;
  // Makes the program the one that draws; null goes back to the fixed-function pipeline.
  std::function<void(IDirect3DDevice9* device, EffectProgram* program)> use;
};
void SetEffectDeviceHooks(EffectDeviceHooks hooks);

class ID3DXEffect : public D3DUnknown {
 public:
  ID3DXEffect(IDirect3DDevice9* device, EffectFileDecl file, EffectDeviceHooks hooks,
              std::vector<std::vector<std::unique_ptr<EffectProgram>>> programs);
  ~ID3DXEffect() override;

  // Handles are names; the handles these give back are names too.
  D3DXHANDLE GetTechnique(uint32_t index);
  D3DXHANDLE GetTechniqueByName(const char* name);
  D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name);
  HRESULT SetTechnique(D3DXHANDLE technique);
  D3DXHANDLE GetCurrentTechnique();

  // Begin saves the render states the passes set (unless D3DXFX_DONOTSAVESTATE) and End restores them.
  HRESULT Begin(uint32_t* passes, uint32_t flags);
  HRESULT BeginPass(uint32_t pass);
  HRESULT CommitChanges();
  HRESULT EndPass();
  HRESULT End();

  HRESULT SetFloat(D3DXHANDLE parameter, float value);
  HRESULT GetFloat(D3DXHANDLE parameter, float* value);
  HRESULT SetFloatArray(D3DXHANDLE parameter, const float* values, uint32_t count);
  HRESULT SetInt(D3DXHANDLE parameter, int32_t value);
  HRESULT GetInt(D3DXHANDLE parameter, int32_t* value);
  HRESULT SetBool(D3DXHANDLE parameter, BOOL value);
  HRESULT GetBool(D3DXHANDLE parameter, BOOL* value);
  HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector);
  HRESULT GetVector(D3DXHANDLE parameter, D3DXVECTOR4* vector);
  HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix);
  HRESULT GetMatrix(D3DXHANDLE parameter, D3DXMATRIX* matrix);
  HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture);
  HRESULT GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture);
  // Any parameter but a texture, byte for byte; at most its size.
  HRESULT SetValue(D3DXHANDLE parameter, const void* data, uint32_t bytes);
  HRESULT GetValue(D3DXHANDLE parameter, void* data, uint32_t bytes);

  // The programs live in the device's context, which a reset keeps: nothing to let go or remake.
  HRESULT OnLostDevice();
  HRESULT OnResetDevice();

 private:
  struct Param {
    EffectParamDecl decl;
    std::vector<uint8_t> value;
    IDirect3DBaseTexture9* texture = nullptr;
    bool textureSet = false;  // given by SetTexture, none included
    bool dirty = true;
  };
  struct SavedState {
    uint32_t state;
    uint32_t value;
  };

  Param* Find(D3DXHANDLE name);
  int FindTechnique(D3DXHANDLE name) const;
  HRESULT SetFloats(D3DXHANDLE parameter, const float* values, uint32_t count);
  HRESULT GetFloats(D3DXHANDLE parameter, float* values, uint32_t count);
  void SaveStates();
  void Upload(bool all);

  IDirect3DDevice9* device_;
  EffectDeviceHooks hooks_;
  std::vector<EffectTechniqueDecl> techniques_;
  std::vector<std::vector<std::unique_ptr<EffectProgram>>> programs_;
  std::vector<Param> params_;
  int technique_ = 0;
  bool begun_ = false;
  bool saveStates_ = true;
  int pass_ = -1;
  std::vector<SavedState> saved_;
};

// An effect from our effect file in memory. Macros, include handler and pool must be null. A
// file that does not read or compile gives E_FAIL and, when `errors` is given, the message.
HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* data, uint32_t size,
                         const D3DXMACRO* defines, ID3DXInclude* include, uint32_t flags,
                         ID3DXEffectPool* pool, ID3DXEffect** effect, ID3DXBuffer** errors);

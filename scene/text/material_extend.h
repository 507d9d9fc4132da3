// Material extensions of a model: the ".txt" file beside a ".x" mesh says, per texture or material,
// how that part is blended, culled, layered, lit and shadowed. `CXFileExtend` reads it into entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/text/text_loader.h"

class D3DTexture;

// How a material is blended; the word of @blend picks it. No word gives 2 or 5.
enum EMDLBLEND : int32_t {
  MDLBLEND_COPY = 0,
  MDLBLEND_ALPHA = 1,
  MDLBLEND_ADD = 3,
  MDLBLEND_SUB = 4,
  MDLBLEND_ALPHA2 = 6,
  MDLBLEND_MASK = 7,
  MDLBLEND_COPYM = 8,
  MDLBLEND_COPYA = 9,
  MDLBLEND_MULTI = 10,
  MDLBLEND_NONE = 11,
  MDLBLEND_ANTI = 12,
};

// What a block names: a texture file (without its folder) or a material of the model.
enum EMaterialExtendKind : int32_t {
  MEK_TEXTURE = 1,
  MEK_MATERIAL = 2,
};

// The flags of an entry.
enum EMaterialExtendFlag : uint32_t {
  MEF_PLAIN = 0x1,  // cleared by @poket, @clip and @trans
  MEF_POKET = 0x2,
  MEF_CLIP = 0x4,
  MEF_TRANS = 0x8,
  MEF_WATER = 0x10,
  MEF_REFLECT = 0x20,
  MEF_MULTI = 0x40,
  MEF_BUMP = 0x80,
  MEF_NORMALMAP = 0x100,
  MEF_REFLECT_CASTER = 0x200,     // @reflect_caster with a non-zero value
  MEF_REFLECT_NO_CASTER = 0x400,  // @reflect_caster 0
  MEF_CASTER = 0x1000,            // casts shadows
  MEF_RECEIVER = 0x2000,          // receives shadows
  MEF_EFFECT_ONLY = 0x4000,
  MEF_NORMAL_LIGHT = 0x8000,
  MEF_FOG_DISABLE = 0x10000,
  MEF_TRACE_X = 0x20000,  // the three switches of @trace
  MEF_TRACE_Y = 0x40000,
  MEF_TRACE_Z = 0x80000,
  MEF_LIGHT_DISABLE = 0x100000,
  MEF_WATER_UNDER = 0x4000000,  // the second water value is not zero
};

inline constexpr uint32_t kMaterialExtendDefaultFlags = MEF_PLAIN | MEF_CASTER | MEF_RECEIVER;
// "Not given" for the z test and the cull mode.
inline constexpr int32_t kMaterialNotGiven = 0x7FFFFFFF;
// The most animation frames @anime may ask for.
inline constexpr int32_t kMaxAnimeFrames = 256;

// An animation frame's texture record, released with the last entry that shares it.
struct D3DTextureRelease {
  void operator()(D3DTexture* texture) const;
};
using MaterialFrameTexture = std::shared_ptr<D3DTexture>;

// The settings every block carries, with the defaults of a new block.
struct SCommonMaterialExtend {
  int32_t zEnable = kMaterialNotGiven;   // 0 false, 1 true, 2 usew
  int32_t cullMode = kMaterialNotGiven;  // 1 none, 2 cw, 3 ccw, 12 cw then ccw, 13 ccw then cw
  float zBias = 0.0f;
  std::string bumpTexture;
  int32_t bumpValue = 255;
  std::string normalMapTexture;
  float normalMapStrength = 0.0f;
  std::string multiTexture;  // the second layer
  float multiScaleU = 1.0f;
  float multiScaleV = 1.0f;
  int32_t scrollCount = 0;  // 0 to 2 layers
  float scrollU = 0.0f;
  float scrollV = 0.0f;
  float scrollPeriod = 0.0f;  // seconds, 0 = none
  int32_t transKind = 0;
  float transBoxMin[3] = {0.0f, 0.0f, 0.0f};  // filled by the material binding
  float transBoxMax[3] = {0.0f, 0.0f, 0.0f};
  uint32_t words[2] = {0, 0};
  float transValue = 4.0f;
  float opaqueAlpha = 1.0f;
  float minAlpha = 0.4f;
  float fade = 1.0f;
  std::vector<MaterialFrameTexture> animeFrames;  // sized by the reader, filled by the model loader
  float animePeriod = 0.0f;                       // seconds
  float water[2] = {0.06f, 0.02f};
};

// One block of the file.
struct SMaterialExtendEntry : SCommonMaterialExtend {
  int32_t kind = MEK_TEXTURE;
  std::string name;
  EMDLBLEND blend = MDLBLEND_COPY;
  int32_t layer = 0;  // 0 to 15
  uint32_t flags = kMaterialExtendDefaultFlags;
};

class CXFileExtend : public CTextLoader {
 public:
  CXFileExtend();
  ~CXFileExtend() override;

  // The blocks in file order; those read before an error stay.
  std::vector<SMaterialExtendEntry>& Entries() { return entries_; }
  const std::vector<SMaterialExtendEntry>& Entries() const { return entries_; }

 protected:
  bool Parse(const char* token) override;

 private:
  // The settings of the last block, from `token` to the next block keyword (pushed back).
  bool ParseMaterialKeywords(const char* token);
  bool ParseSetting(int32_t keyword, SMaterialExtendEntry& entry);
  // A keyword of the table and the value it stands for as an argument word.
  struct SWordValue {
    int32_t keyword;
    int32_t value;
  };
  bool ParseWord(const char* message, const SWordValue* words, size_t count, int32_t* value);
  bool ReadIntegerInRange(const char* message, int32_t low, int32_t high, int32_t* value);
  bool ParseTrans(SMaterialExtendEntry& entry);
  bool ParseWater(SMaterialExtendEntry& entry);
  bool ParseScroll(SMaterialExtendEntry& entry);
  bool ParseAnime(SMaterialExtendEntry& entry);
  bool ParseTrace(SMaterialExtendEntry& entry);
  // Sets `flag` when the integer read is not 0, clears it when it is.
  bool ParseSwitch(const char* message, uint32_t flag, SMaterialExtendEntry& entry);

  std::vector<SMaterialExtendEntry> entries_;
};

// The first entry of the kind whose name equals `name` ignoring letter case, or null.
SMaterialExtendEntry* FindMaterialExtend(CXFileExtend* extension, int32_t kind, const char* name);
const SMaterialExtendEntry* FindMaterialExtend(const CXFileExtend* extension, int32_t kind,
                                               const char* name);

// The drive and folder of `path` joined with the file name and extension of `file`.
std::string MakeSiblingPath(const char* path, const char* file);

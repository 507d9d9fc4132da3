// The material extension reader: blocks of settings per texture or material.
#include "scene/text/material_extend.h"

#include <string_view>

#include "media/device/d3d_texture.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "platform/text/sjis_text.h"
#include "scene/text/scene_keywords.h"

namespace {

// Builds a list of entries from the tokens of a material text, and looks entries up again by kind
// and name. `Parse` opens an entry at a block keyword and hands over to `ParseMaterialKeywords`,
// which feeds settings to `ParseSetting` until the next block keyword and pushes that one back for
// `Parse`. The setting handlers read their own arguments from the same token stream, so the order
// of reads is the order of the text. A failure is reported where it is found and travels up as
// false, ending the parse.
const char* SyntaxMessage() { return SjisText("拡張データの記述が間違ってます。%s"); }

// Relies on the enum order: SKW_POKET (24) to SKW_LIGHT_DISABLE (43) must hold nothing but
// settings, or an inserted keyword would be accepted here. Argument words such as "none" (3),
// field keywords (44 and up) and SKW_COUNT fall outside.
bool IsMaterialSetting(int32_t keyword) {
  return keyword == SKW_BLEND || keyword == SKW_LAYER || keyword == SKW_ZENABLE ||
         keyword == SKW_CULL || (keyword >= SKW_POKET && keyword <= SKW_LIGHT_DISABLE);
}

// One body serves the const and the mutable lookup. The scan runs in file order, so of two blocks
// with the same kind and name the earlier one wins.
template <typename Extension, typename Entry>
Entry* FindEntry(Extension* extension, int32_t kind, const char* name) {
  if (extension == nullptr || name == nullptr) return nullptr;
  for (Entry& entry : extension->Entries()) {
    if (entry.kind == kind && lstrcmpiA(entry.name.c_str(), name) == 0) return &entry;
  }
  return nullptr;
}

}  // namespace

// A `shared_ptr` built from a null pointer with a deleter still calls that deleter, hence the null
// test.
void D3DTextureRelease::operator()(D3DTexture* texture) const {
  if (texture != nullptr) texture->Release();
}

CXFileExtend::CXFileExtend() : CTextLoader("CXFileExtend") {}

CXFileExtend::~CXFileExtend() = default;

// A text without tokens arrives as null and succeeds with no entries. A setting ahead of the first
// block is a syntax error.
bool CXFileExtend::Parse(const char* token) {
  for (; token != nullptr; token = ReadToken()) {
    const int32_t keyword = FindSceneKeyword(token);
    if (keyword != SKW_TEXTURE && keyword != SKW_MATERIAL) {
      return ReportError(SyntaxMessage(), token);
    }
    // The entry joins the list before its name and settings are read, so an error further on
    // leaves it there partly filled. The reference holds only until the next `emplace_back`.
    SMaterialExtendEntry& entry = entries_.emplace_back();
    entry.kind = keyword == SKW_TEXTURE ? MEK_TEXTURE : MEK_MATERIAL;
    // Any token names the block, a keyword too.
    const char* name = ReadToken();
    if (name == nullptr) return ReportError(SjisText("名前の指定がありません。"), name);
    entry.name = name;
    if (!ParseMaterialKeywords(ReadToken())) return false;
  }
  return true;
}

bool CXFileExtend::ParseMaterialKeywords(const char* token) {
  SMaterialExtendEntry& entry = entries_.back();
  for (; token != nullptr; token = ReadToken()) {
    const int32_t keyword = FindSceneKeyword(token);
    if (keyword == SKW_TEXTURE || keyword == SKW_MATERIAL) {
      // The loop in `Parse` starts its next round with `ReadToken`, which now returns this keyword
      // again. Without the push-back the new block's name would be taken for its keyword.
      PushBack();
      return true;
    }
    if (!IsMaterialSetting(keyword)) return ReportError(SyntaxMessage(), token);
    if (!ParseSetting(keyword, entry)) return false;
  }
  return true;
}

// A missing word needs no test of its own: null looks up as SKW_COUNT, which is in none of the
// tables passed here, and ends in the error. `*value` changes only on a match.
bool CXFileExtend::ParseWord(const char* message, const SWordValue* words, size_t count,
                             int32_t* value) {
  const char* token = ReadToken();
  const int32_t keyword = FindSceneKeyword(token);
  for (size_t i = 0; i < count; ++i) {
    if (words[i].keyword == keyword) {
      *value = words[i].value;
      return true;
    }
  }
  return ReportError(message, token);
}

// `*value` is written only after the range test, so "@layer 16" fails and leaves the old layer.
// Only leading digits count: "7abc" reads as 7.
bool CXFileExtend::ReadIntegerInRange(const char* message, int32_t low, int32_t high,
                                      int32_t* value) {
  const char* token = ReadToken();
  if (token == nullptr || !IsInteger(token)) return ReportError(message, token);
  const int32_t number = IntegerValue(token);
  if (number < low || number > high) return ReportError(message, token);
  *value = number;
  return true;
}

// Caster and receiver start out set, so their switches matter mainly for turning off: "@caster 0"
// takes the default flags 0x3001 to 0x2001.
bool CXFileExtend::ParseSwitch(const char* message, uint32_t flag, SMaterialExtendEntry& entry) {
  int32_t value = 0;
  if (!ReadInteger(message, &value)) return false;
  entry.flags = value != 0 ? entry.flags | flag : entry.flags & ~flag;
  return true;
}

// The keyword must have passed `IsMaterialSetting`, because the default case takes whatever is
// left as SKW_LIGHT_DISABLE. Settings apply in text order, so a repeated value replaces the
// earlier one.
bool CXFileExtend::ParseSetting(int32_t keyword, SMaterialExtendEntry& entry) {
  switch (keyword) {
    case SKW_BLEND: {
      // The word "none" stores 11 here, which differs from leaving @blend out: that keeps
      // MDLBLEND_COPY, 0.
      static constexpr SWordValue kBlends[] = {
          {SKW_NONE, MDLBLEND_NONE},     {SKW_COPY, MDLBLEND_COPY},   {SKW_ALPHA, MDLBLEND_ALPHA},
          {SKW_ADD, MDLBLEND_ADD},       {SKW_SUB, MDLBLEND_SUB},     {SKW_ANTI, MDLBLEND_ANTI},
          {SKW_ALPHA2, MDLBLEND_ALPHA2}, {SKW_MASK, MDLBLEND_MASK},   {SKW_COPYM, MDLBLEND_COPYM},
          {SKW_COPYA, MDLBLEND_COPYA},   {SKW_MULTI, MDLBLEND_MULTI},
      };
      int32_t blend = 0;
      if (!ParseWord(SjisText("ブレンドの指定が間違ってます。%s"), kBlends, std::size(kBlends),
                     &blend)) {
        return false;
      }
      entry.blend = static_cast<EMDLBLEND>(blend);
      return true;
    }
    case SKW_LAYER:
      return ReadIntegerInRange(SjisText("レイヤーの指定が間違ってます。%s"), 0, 15, &entry.layer);
    case SKW_ZENABLE: {
      static constexpr SWordValue kTests[] = {{SKW_TRUE, 1}, {SKW_FALSE, 0}, {SKW_USEW, 2}};
      return ParseWord(SjisText("Ｚバッファチェックの指定が間違ってます。%s"), kTests,
                       std::size(kTests), &entry.zEnable);
    }
    case SKW_CULL: {
      // "none" is the same keyword as in @blend, but each table gives it its own value, here 1. An
      // absent @cull stays at `kMaterialNotGiven`, which no row yields.
      static constexpr SWordValue kCulls[] = {
          {SKW_NONE, 1}, {SKW_CW, 2}, {SKW_CCW, 3}, {SKW_CW_CCW, 12}, {SKW_CCW_CW, 13}};
      return ParseWord(SjisText("カリングの指定が間違ってます。%s"), kCulls, std::size(kCulls),
                       &entry.cullMode);
    }
    // Only the plain bit is dropped, so these kinds add up: the default 0x3001 becomes 0x3002
    // after @poket and 0x3006 after a following @clip.
    case SKW_POKET: entry.flags = (entry.flags & ~MEF_PLAIN) | MEF_POKET; return true;
    case SKW_CLIP: entry.flags = (entry.flags & ~MEF_PLAIN) | MEF_CLIP; return true;
    case SKW_TRANS: return ParseTrans(entry);
    case SKW_WATER: return ParseWater(entry);
    case SKW_REFLECT: entry.flags |= MEF_REFLECT; return true;
    case SKW_REFLECT_CASTER: {
      int32_t value = 0;
      if (!ReadInteger(SjisText("特殊な映り込み対象物の指定が間違ってます。%s"), &value)) {
        return false;
      }
      // Two bits keep three states apart: neither when the setting is absent, 0x200 for a non-zero
      // value, 0x400 for an explicit 0.
      entry.flags |= value != 0 ? MEF_REFLECT_CASTER : MEF_REFLECT_NO_CASTER;
      return true;
    }
    case SKW_BUMP:
    case SKW_BUMPMAP: {
      const char* message = SjisText("バンプの指定が間違ってます。%s");
      entry.flags |= MEF_BUMP;
      // The name is required, the value optional. A keyword in the value's place is pushed back
      // for the settings loop, and the value stays as it was, 255 in a new entry.
      return ReadName(message, &entry.bumpTexture) &&
             ReadOptionalInteger(message, &entry.bumpValue) != Optional::kFailed;
    }
    case SKW_NORMALMAP: {
      const char* message = SjisText("法線マップの指定が間違ってます。%s");
      entry.flags |= MEF_NORMALMAP;
      return ReadName(message, &entry.normalMapTexture) &&
             ReadOptionalNumber(message, &entry.normalMapStrength) != Optional::kFailed;
    }
    case SKW_MULTI_LAYER: {
      const char* message = SjisText("マルチレイヤ－の指定が間違ってます。%s");
      entry.flags |= MEF_MULTI;
      if (!ReadName(message, &entry.multiTexture)) return false;
      const Optional read = ReadOptionalNumber(message, &entry.multiScaleU);
      // An absent U scale ends the setting successfully. V is not derived from U: "@multi a.bmp 2"
      // in a new entry gives U 2 and V 1.
      if (read != Optional::kRead) return read == Optional::kAbsent;
      return ReadOptionalNumber(message, &entry.multiScaleV) != Optional::kFailed;
    }
    case SKW_SCROLL: return ParseScroll(entry);
    case SKW_ANIME: return ParseAnime(entry);
    case SKW_CASTER:
      return ParseSwitch(SjisText("キャスターの指定が間違ってます。%s"), MEF_CASTER, entry);
    case SKW_RECEIVER:
      return ParseSwitch(SjisText("レシーバーの指定が間違ってます。%s"), MEF_RECEIVER, entry);
    case SKW_ZBIAS: {
      float bias = 0.0f;
      if (!ReadNumber(SjisText("Ｚバイアスの指定が間違ってます。%s"), &bias)) return false;
      // Out-of-range values are pulled in, not reported: -3 becomes 0 and 20 becomes 16.
      // `ReadNumber` never delivers NaN, so the two comparisons cover every case.
      entry.zBias = bias < 0.0f ? 0.0f : (bias > 16.0f ? 16.0f : bias);
      return true;
    }
    case SKW_TRACE: return ParseTrace(entry);
    case SKW_EFFECT_ONLY: entry.flags |= MEF_EFFECT_ONLY; return true;
    case SKW_NORMAL_LIGHT: entry.flags |= MEF_NORMAL_LIGHT; return true;
    case SKW_FOG_DISABLE: entry.flags |= MEF_FOG_DISABLE; return true;
    default:  // SKW_LIGHT_DISABLE
      entry.flags |= MEF_LIGHT_DISABLE;
      return true;
  }
}

// The arguments are positional, and the first absent one ends the list with success. "@trans 2 128
// 1" gives `transValue` 2, `minAlpha` 128/255 (about 0.5) and `transKind` 1; a bare @trans leaves
// all three alone.
bool CXFileExtend::ParseTrans(SMaterialExtendEntry& entry) {
  const char* message = SjisText("トランスの指定が間違ってます。%s");
  entry.flags = (entry.flags & ~MEF_PLAIN) | MEF_TRANS;
  Optional read = ReadOptionalNumber(message, &entry.transValue);
  if (read != Optional::kRead) return read == Optional::kAbsent;
  int32_t alpha = 0;
  read = ReadOptionalInteger(message, &alpha);
  if (read != Optional::kRead) return read == Optional::kAbsent;
  entry.minAlpha = static_cast<float>(alpha) / 255.0f;
  return ReadOptionalInteger(message, &entry.transKind) != Optional::kFailed;
}

bool CXFileExtend::ParseWater(SMaterialExtendEntry& entry) {
  const char* message = SjisText("水面の指定が間違ってます。%s");
  entry.flags |= MEF_WATER | MEF_WATER_UNDER;
  // Resetting the pair makes a repeated @water start from the defaults instead of keeping values
  // from the earlier one.
  entry.water[0] = 0.06f;
  entry.water[1] = 0.02f;
  const Optional read = ReadOptionalNumber(message, &entry.water[0]);
  if (read != Optional::kRead) return read == Optional::kAbsent;
  switch (ReadOptionalNumber(message, &entry.water[1])) {
    case Optional::kFailed: return false;
    case Optional::kRead:
      // Only a second value given as zero clears the bit: "@water 0.1 0" drops it, while "@water
      // 0.1" keeps it along with 0.02.
      if (entry.water[1] == 0.0f) entry.flags &= ~MEF_WATER_UNDER;
      return true;
    default: return true;
  }
}

bool CXFileExtend::ParseScroll(SMaterialExtendEntry& entry) {
  const char* message = SjisText("スクロールの指定が間違ってます。%s");
  if (!ReadIntegerInRange(message, 0, 2, &entry.scrollCount)) return false;
  // The pointers stand in the order of the arguments. "@scroll 1 0.5" sets U and leaves V and the
  // period untouched.
  for (float* value : {&entry.scrollU, &entry.scrollV, &entry.scrollPeriod}) {
    const Optional read = ReadOptionalNumber(message, value);
    if (read != Optional::kRead) return read == Optional::kAbsent;
  }
  return true;
}

bool CXFileExtend::ParseAnime(SMaterialExtendEntry& entry) {
  const char* message = SjisText("アニメーションの指定が間違ってます。%s");
  // The count is checked before the frame array is sized from it.
  int32_t count = 0;
  if (!ReadIntegerInRange(message, 0, kMaxAnimeFrames, &count)) return false;
  // Clearing first drops the frames of an earlier @anime, so all the resized slots start null. The
  // period is required even when the count is 0.
  entry.animeFrames.clear();
  entry.animeFrames.resize(static_cast<size_t>(count));
  return ReadNumber(message, &entry.animePeriod);
}

// All three switches are required, in the order X, Y, Z, and the first failure stops the reads, so
// one error is logged. "@trace 1 0 1" sets 0x20000 and 0x80000.
bool CXFileExtend::ParseTrace(SMaterialExtendEntry& entry) {
  const char* message = SjisText("トレースの指定が間違ってます。%s");
  return ParseSwitch(message, MEF_TRACE_X, entry) && ParseSwitch(message, MEF_TRACE_Y, entry) &&
         ParseSwitch(message, MEF_TRACE_Z, entry);
}

// A null extension finds nothing, so a model without one needs no separate check. The result
// points into the entry vector and goes stale when entries are added.
SMaterialExtendEntry* FindMaterialExtend(CXFileExtend* extension, int32_t kind, const char* name) {
  return FindEntry<CXFileExtend, SMaterialExtendEntry>(extension, kind, name);
}

const SMaterialExtendEntry* FindMaterialExtend(const CXFileExtend* extension, int32_t kind,
                                               const char* name) {
  return FindEntry<const CXFileExtend, const SMaterialExtendEntry>(extension, kind, name);
}

// Null arguments count as empty text, since a `string_view` must not be built from null. No
// separator is inserted, so the kept part of `path` has to bring its own.
std::string MakeSiblingPath(const char* path, const char* file) {
  const std::string_view folder = path != nullptr ? path : "";
  const std::string_view name = file != nullptr ? file : "";
  std::string sibling(folder.substr(0, platform::LastComponentOffset(folder)));
  sibling += platform::LastComponent(name);
  return sibling;
}

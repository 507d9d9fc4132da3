// The one keyword table of the scene description texts: block and setting keywords of the material
// extensions, their argument words, and the field environment keywords, in a fixed order.
#pragma once

#include <cstdint>

// Indexes of the table; the order is part of the format's contract.
enum ESceneKeyword : int32_t {
  SKW_TEXTURE = 0,
  SKW_MATERIAL,
  SKW_BLEND,
  SKW_NONE,  // 3: the words of @blend ("none" also of @cull)
  SKW_COPY,
  SKW_ALPHA,
  SKW_ADD,
  SKW_SUB,
  SKW_ANTI,
  SKW_ALPHA2,
  SKW_MASK,
  SKW_COPYM,
  SKW_COPYA,
  SKW_MULTI,
  SKW_LAYER,  // 14
  SKW_ZENABLE,
  SKW_TRUE,  // 16: the words of @zenable
  SKW_FALSE,
  SKW_USEW,
  SKW_CULL,  // 19
  SKW_CW,    // 20: the words of @cull
  SKW_CCW,
  SKW_CW_CCW,
  SKW_CCW_CW,
  SKW_POKET,  // 24: the settings of a material block
  SKW_CLIP,
  SKW_TRANS,
  SKW_WATER,
  SKW_REFLECT,
  SKW_REFLECT_CASTER,
  SKW_BUMP,
  SKW_BUMPMAP,
  SKW_NORMALMAP,
  SKW_MULTI_LAYER,
  SKW_SCROLL,
  SKW_ANIME,
  SKW_CASTER,
  SKW_RECEIVER,
  SKW_ZBIAS,
  SKW_TRACE,
  SKW_EFFECT_ONLY,
  SKW_NORMAL_LIGHT,
  SKW_FOG_DISABLE,
  SKW_LIGHT_DISABLE,  // 43
  SKW_TITLE,          // 44: field keywords
  SKW_BG_IMAGE,
  SKW_BG_COLOR,
  SKW_BG_FORM,
  SKW_FLAT,  // 48: the words of @bg_form
  SKW_PIPE,
  SKW_SPHERE,
  SKW_LANDSCAPE,
  SKW_SKY,  // 52: field keywords
  SKW_CAMERA,
  SKW_CAMERA_POS,
  SKW_CAMERA_AXIS,
  SKW_CAMERA_ANGLE,
  SKW_CAMERA_ZOOM,
  SKW_CAMERA_SPEED,
  SKW_CAMERA_OFFSET,
  SKW_PERSPECTIVE,
  SKW_LIGHT,
  SKW_LIGHT_DIFFUSE,
  SKW_LIGHT_SPECULAR,
  SKW_LIGHT_AMBIENT,
  SKW_LIGHT_DIR,
  SKW_AMBIENT,
  SKW_SPECULAR,
  SKW_FOG,
  SKW_SHADOW,
  SKW_SHADOWMAP,
  SKW_GLARE,  // 71
  SKW_COUNT,  // 72: not in the table
};

// The entry's text, or null for an index outside the table.
const char* SceneKeywordText(int32_t index);

// The index of the word compared with every entry ignoring letter case (a trail byte never folds);
// SKW_COUNT for a null word or one that is not in the table.
int32_t FindSceneKeyword(const char* word);

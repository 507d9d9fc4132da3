// The scene keyword table and its case-insensitive lookup.
#include "scene/text/scene_keywords.h"

#include <cstring>

#include "platform/text/cp932.h"

namespace {

// Maps keyword texts to `ESceneKeyword` values and back by position alone. An entry's place in the
// table must equal its enum value, so both lists have to change together. The lookup walks the
// table from the start and returns the index itself, with SKW_COUNT standing for no match.
constexpr const char* kSceneKeywords[SKW_COUNT] = {
    "@texture",
    "@material",
    "@blend",
    "none",
    "copy",
    "alpha",
    "add",
    "sub",
    "anti",
    "alpha2",
    "mask",
    "copym",
    "copya",
    "multi",
    "@layer",
    "@zenable",
    "true",
    "false",
    "usew",
    "@cull",
    "cw",
    "ccw",
    "cw_ccw",
    "ccw_cw",
    "@poket",
    "@clip",
    "@trans",
    "@water",
    "@reflect",
    "@reflect_caster",
    "@bump",
    "@bumpmap",
    "@normalmap",
    "@multi",
    "@scroll",
    "@anime",
    "@caster",
    "@receiver",
    "@zbias",
    "@trace",
    "@effect_only",
    "@normal_light",
    "@fog_disable",
    "@light_disable",
    "@title",
    "@bg_image",
    "@bg_color",
    "@bg_form",
    "flat",
    "pipe",
    "sphere",
    "landscape",
    "@sky",
    "@camera",
    "@camera_pos",
    "@camera_axis",
    "@camera_angle",
    "@camera_zoom",
    "@camera_speed",
    "@camera_offset",
    "@perspective",
    "@light",
    "@light_diffuse",
    "@light_specular",
    "@light_ambient",
    "@light_dir",
    "@ambient",
    "@specular",
    "@fog",
    "@shadow",
    "@shadowmap",
    "@glare",
};

// Must grow with any longer entry, or the length test in `FindSceneKeyword` would reject that
// keyword before comparing it.
constexpr size_t kLongestKeyword = 15;  // "@reflect_caster"

}  // namespace

// SKW_COUNT gives null too, so the result of a failed lookup can be passed straight in.
const char* SceneKeywordText(int32_t index) {
  return index >= 0 && index < SKW_COUNT ? kSceneKeywords[index] : nullptr;
}

// Null is accepted so that callers can look up a missing token unchecked. "@Blend" returns 2, just
// as "@blend" does.
int32_t FindSceneKeyword(const char* word) {
  if (word == nullptr) return SKW_COUNT;
  // Case folding keeps a text's length, so a word longer than every entry matches none; that keeps
  // the lookup of a huge token cheap.
  if (strnlen(word, kLongestKeyword + 1) > kLongestKeyword) return SKW_COUNT;
  for (int32_t i = 0; i < SKW_COUNT; ++i) {
    if (lstrcmpiA(word, kSceneKeywords[i]) == 0) return i;
  }
  return SKW_COUNT;
}

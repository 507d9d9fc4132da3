// Face names through fontconfig. The game names Windows faces; each is asked for as the face
// this system installs in its place, and anything else as itself, taking fontconfig's best match.
#include "platform/gdiplus/font_family.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <utility>

#include "platform/text/cp932.h"

namespace Gdiplus {

namespace {

struct FaceAlias {
  const char* asked;
  const char* installed;
};

constexpr FaceAlias kFaceAliases[] = {
    {"\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF",
     "IPAGothic"},                                                       // ＭＳ ゴシック
    {"\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D", "IPAMincho"},  // ＭＳ 明朝
    {"\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF",
     "IPAPGothic"},  // ＭＳ Ｐゴシック
    {"\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE6\x98\x8E\xE6\x9C\x9D", "IPAPMincho"},  // ＭＳ Ｐ明朝
    {"Arial", "DejaVu Sans"},
};

// Pattern calls are not documented as safe from several threads at once on every version.
std::mutex& FontconfigLock() {
  static std::mutex lock;
  return lock;
}

bool FontconfigReady() {
  static const bool ready = FcInit() == FcTrue;
  return ready;
}

std::optional<FaceFile> MatchLocked(const std::string& family, INT style) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return std::nullopt;
  const bool bold = (style & FontStyleBold) != 0;
  const bool italic = (style & FontStyleItalic) != 0;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;

  std::optional<FaceFile> face;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
    face.emplace();
    face->path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face->index = index;
  }
  FcPatternDestroy(match);
  return face;
}

}  // namespace

std::string MapFaceName(const std::string& utf8Name) {
  for (const FaceAlias& alias : kFaceAliases)
    if (utf8Name == alias.asked) return alias.installed;
  return utf8Name;
}

FontFamily::FontFamily(const char* name) {
  mapped_ = MapFaceName(Cp932ToUtf8(name != nullptr ? name : ""));
  if (mapped_.empty()) mapped_ = "sans-serif";
  if (!Match(FontStyleRegular)) status_ = FontFamilyNotFound;
}

const FontFamily* FontFamily::GenericSansSerif() {
  static const FontFamily family("sans-serif");
  return &family;
}

std::optional<FaceFile> FontFamily::Match(INT style) const {
  // The installed fonts do not change under a running program, and a match is a whole
  // configuration pass: each family and style is matched once.
  static std::map<std::pair<std::string, INT>, std::optional<FaceFile>> matches;
  std::lock_guard<std::mutex> hold(FontconfigLock());
  if (!FontconfigReady()) return std::nullopt;
  const std::pair<std::string, INT> key{mapped_, style & (FontStyleBold | FontStyleItalic)};
  const auto known = matches.find(key);
  if (known != matches.end()) return known->second;
  return matches.emplace(key, MatchLocked(mapped_, key.second)).first->second;
}

}  // namespace Gdiplus

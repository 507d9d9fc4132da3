// Font families by face name: the game's Japanese and Latin face names mapped to the faces this
// system ships, every other name to the font configuration's best match.
#pragma once

#include <optional>
#include <string>

#include "platform/gdiplus/gdiplus_types.h"

namespace Gdiplus {

// The face file chosen for a family and a style; it may lack the style (the Japanese faces come
// in one upright weight), which the font then makes from the outline.
struct FaceFile {
  std::string path;
  int index = 0;
};

class FontFamily {
 public:
  // `name`: a face name in CP932 bytes, zero-terminated.
  explicit FontFamily(const char* name);

  // The family used when a named one does not exist.
  static const FontFamily* GenericSansSerif();

  // The family the name was mapped to, in UTF-8 ("IPAGothic" for the Japanese gothic face).
  const std::string& MappedName() const { return mapped_; }
  Status GetLastStatus() const { return status_; }
  bool IsAvailable() const { return status_ == Ok; }

  // The file that draws this family in a style (FontStyleBold, FontStyleItalic), if any.
  std::optional<FaceFile> Match(INT style) const;

 private:
  std::string mapped_;
  Status status_ = Ok;
};

// The name the font configuration is asked for in place of a face name (UTF-8 in and out).
std::string MapFaceName(const std::string& utf8Name);

}  // namespace Gdiplus

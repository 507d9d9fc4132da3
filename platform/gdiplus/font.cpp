// Fonts on FreeType. Each font owns its face, sized once; a style the face file lacks is made
// from the outline (emboldened, slanted), so every family offers bold and italic.
#include "platform/gdiplus/font.h"

#include <fcntl.h>
#include <ft2build.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>

namespace Gdiplus {

namespace {

// Faces are made and freed under one lock: the library object is shared by every font.
struct Library {
  std::mutex lock;
  FT_Library library = nullptr;
  Library() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  ~Library() {
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

Library& TheLibrary() {
  static Library library;
  return library;
}

struct MappedFile {
  const FT_Byte* bytes = nullptr;
  FT_Long size = 0;
};

// A face file mapped once for the run, under the library lock. A face opened from its file maps
// and reads the file anew each time; from memory it only parses the tables. Nothing when the file
// cannot be mapped.
MappedFile MapFaceFile(const std::string& path) {
  static std::map<std::string, MappedFile> files;
  const auto known = files.find(path);
  if (known != files.end()) return known->second;
  MappedFile file;
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat facts {};
  if (descriptor >= 0 && fstat(descriptor, &facts) == 0 && facts.st_size > 0) {
    void* bytes =
        mmap(nullptr, static_cast<size_t>(facts.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (bytes != MAP_FAILED) file = {static_cast<const FT_Byte*>(bytes), facts.st_size};
  }
  if (descriptor >= 0) close(descriptor);
  if (file.bytes != nullptr) files.emplace(path, file);
  return file;
}

FT_Error OpenFace(FT_Library library, const FaceFile& file, FT_Face* face) {
  const MappedFile mapped = MapFaceFile(file.path);
  if (mapped.bytes == nullptr) return FT_New_Face(library, file.path.c_str(), file.index, face);
  return FT_New_Memory_Face(library, mapped.bytes, mapped.size, file.index, face);
}

// The slant of a face made italic from an upright one: about 12 degrees.
constexpr FT_Fixed kSlant = 0x0366A;
// More than a Japanese interface meets in a session.
constexpr size_t kMostLaidOutGlyphs = 8192;

}  // namespace

struct Font::Face {
  FT_Face face = nullptr;
  bool embolden = false;
  FT_Pos emboldenStrength = 0;  // 1/64 pixel
  // Glyphs laid out so far, without their coverage, by character and fitting: text is measured
  // again and again (a font's atlas measures each character twice before it draws it), and a
  // loaded outline costs far more than a lookup. Bounded, for a face that meets many characters.
  std::unordered_map<uint64_t, GlyphRaster> laidOut;
  ~Face() {
    if (face == nullptr) return;
    std::lock_guard<std::mutex> hold(TheLibrary().lock);
    FT_Done_Face(face);
  }
};

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
    : emSize_(emSize), style_(style) {
  if (family == nullptr || !(emSize > 0) || emSize > 4096 || unit != UnitPixel) {
    status_ = InvalidParameter;
    return;
  }
  Open(*family);
}

Font::Font(const LOGFONTA& key) {
  style_ = FontStyleRegular;
  if (key.lfWeight > 500) style_ |= FontStyleBold;
  if (key.lfItalic != 0) style_ |= FontStyleItalic;
  if (key.lfUnderline != 0) style_ |= FontStyleUnderline;
  if (key.lfStrikeOut != 0) style_ |= FontStyleStrikeout;
  emSize_ = static_cast<REAL>(std::abs(static_cast<int64_t>(key.lfHeight)));
  if (!(emSize_ > 0) || emSize_ > 4096) {
    status_ = InvalidParameter;
    return;
  }
  char name[LF_FACESIZE + 1] = {};
  for (int i = 0; i < LF_FACESIZE && key.lfFaceName[i] != 0; ++i) name[i] = key.lfFaceName[i];
  const FontFamily family(name);
  Open(family.IsAvailable() ? family : *FontFamily::GenericSansSerif());
}

Font::~Font() = default;

void Font::Open(const FontFamily& family) {
  const std::optional<FaceFile> file = family.Match(style_);
  if (!file) {
    status_ = FontFamilyNotFound;
    return;
  }
  auto face = std::make_unique<Face>();
  {
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> hold(library.lock);
    if (library.library == nullptr || OpenFace(library.library, *file, &face->face) != 0) {
      face->face = nullptr;
      status_ = FileNotFound;
      return;
    }
  }
  const FT_F26Dot6 size = static_cast<FT_F26Dot6>(std::lround(emSize_ * 64.0));
  if (FT_Set_Char_Size(face->face, 0, size, 72, 72) != 0) {
    status_ = GenericError;
    return;
  }
  // The face's own style flags say what it lacks; the configuration's answer may already claim the
  // style it plans to synthesise.
  const bool bold =
      (style_ & FontStyleBold) != 0 && (face->face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
  const bool slant =
      (style_ & FontStyleItalic) != 0 && (face->face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
  if (slant) {
    FT_Matrix shear = {0x10000, kSlant, 0, 0x10000};
    FT_Set_Transform(face->face, &shear, nullptr);
  }
  face->embolden = bold;
  face->emboldenStrength =
      FT_MulFix(face->face->units_per_EM, face->face->size->metrics.y_scale) / 24;
  face_ = std::move(face);
}

INT Font::Ascent() const {
  if (!face_) return 0;
  return static_cast<INT>((face_->face->size->metrics.ascender + 63) >> 6);
}

INT Font::LineSpacing() const {
  if (!face_) return 0;
  return static_cast<INT>((face_->face->size->metrics.height + 63) >> 6);
}

bool Font::LoadGlyph(char32_t character, bool oneBit, bool render, GlyphRaster* out,
                     bool gridFit) const {
  if (!face_ || out == nullptr) return false;
  const bool fitted = oneBit || gridFit;
  const uint64_t laidOutKey = uint64_t{character} | uint64_t{oneBit} << 32 | uint64_t{fitted} << 33;
  if (!render) {
    const auto found = face_->laidOut.find(laidOutKey);
    if (found != face_->laidOut.end()) {
      *out = found->second;
      return true;
    }
  }
  FT_Face face = face_->face;
  FT_Int32 flags = FT_LOAD_NO_BITMAP | (oneBit ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  if (!oneBit && !gridFit) flags |= FT_LOAD_NO_HINTING;
  if (FT_Load_Char(face, character, flags) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;

  FT_Pos advance = slot->advance.x;
  if (face_->embolden) {
    FT_Outline_Embolden(&slot->outline, face_->emboldenStrength);
    advance += face_->emboldenStrength;
  }
  *out = GlyphRaster{};
  out->advance26_6 = static_cast<INT>(advance);
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  out->hasInk = slot->outline.n_contours > 0 && box.xMax > box.xMin && box.yMax > box.yMin;
  if (out->hasInk) {
    out->inkLeft = static_cast<INT>(box.xMin >> 6);
    out->inkRight = static_cast<INT>((box.xMax + 63) >> 6);
    out->inkTop = static_cast<INT>(-((box.yMax + 63) >> 6));
    out->inkBottom = static_cast<INT>(-(box.yMin >> 6));
  }
  if (face_->laidOut.size() < kMostLaidOutGlyphs) face_->laidOut.emplace(laidOutKey, *out);
  if (!render || !out->hasInk) return true;

  if (FT_Render_Glyph(slot, oneBit ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
    return false;
  const FT_Bitmap& bitmap = slot->bitmap;
  out->left = slot->bitmap_left;
  out->top = -slot->bitmap_top;
  out->width = static_cast<INT>(bitmap.width);
  out->rows = static_cast<INT>(bitmap.rows);
  out->pitch = bitmap.pitch;
  out->packedBits = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  out->coverage = bitmap.buffer;
  // Only top-down rows of one-bit or 8-bit coverage are read by the drawing code.
  return out->pitch >= 0 && (out->packedBits || bitmap.pixel_mode == FT_PIXEL_MODE_GRAY);
}

}  // namespace Gdiplus

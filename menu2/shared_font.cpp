// The template table and the font cache, which holds weak references under a lock of its own.
#include "menu2/shared_font.h"

#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "media/fonts/d3d_font.h"
#include "platform/text/sjis_text.h"

namespace {

using TemplateTable = std::array<std::array<LOGFONTA, kInterfaceVariantCount>, kInterfaceFaceCount>;

// The structure starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so the face name stays
// terminated even when cut. The height stays 0 for the caller to set.
LOGFONTA MakeTemplate(const char* face, uint8_t charSet, int32_t weight, uint8_t quality) {
  LOGFONTA font{};
  font.lfWeight = weight;
  font.lfCharSet = charSet;
  font.lfQuality = quality;
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

TemplateTable MakeTemplateTable() {
  struct Face {
    const char* name;
    uint8_t charSet;
  };
  const Face faces[kInterfaceFaceCount] = {{"Arial", ANSI_CHARSET},
                                           {SjisText("ＭＳ ゴシック"), SHIFTJIS_CHARSET},
                                           {SjisText("ＭＳ Ｐゴシック"), SHIFTJIS_CHARSET},
                                           {SjisText("ＭＳ Ｐ明朝"), SHIFTJIS_CHARSET}};
  struct Variant {
    int32_t weight;
    uint8_t quality;
  };
  // The order is relied on by GetSharedFont, which computes the index: add 1 for bold and 2 for
  // one-bit.
  const Variant variants[kInterfaceVariantCount] = {{FW_NORMAL, ANTIALIASED_QUALITY},
                                                    {FW_BOLD, ANTIALIASED_QUALITY},
                                                    {FW_NORMAL, NONANTIALIASED_QUALITY},
                                                    {FW_BOLD, NONANTIALIASED_QUALITY}};
  TemplateTable table{};
  for (int32_t f = 0; f < kInterfaceFaceCount; ++f) {
    for (int32_t v = 0; v < kInterfaceVariantCount; ++v) {
      table[f][v] =
          MakeTemplate(faces[f].name, faces[f].charSet, variants[v].weight, variants[v].quality);
    }
  }
  return table;
}

// Every field that tells two fonts apart must take part in the comparison; one left out would make
// different requests share a font.
struct FontKey {
  int32_t height;
  int32_t face;
  uint8_t bold;
  uint8_t antialiased;
  int32_t cellSize;
  int32_t extra;
  bool operator<(const FontKey& other) const {
    return std::tie(height, face, bold, antialiased, cellSize, extra) <
           std::tie(other.height, other.face, other.bold, other.antialiased, other.cellSize,
                    other.extra);
  }
};

constexpr int32_t kCellTextureSize = 256;

std::mutex& CacheLock() {
  static std::mutex lock;
  return lock;
}

// Weak references let a font die with its last holder. The expired entry stays in the map until
// the same key is asked for again and overwrites it.
std::map<FontKey, std::weak_ptr<D3DFont>>& Cache() {
  static std::map<FontKey, std::weak_ptr<D3DFont>> cache;
  return cache;
}

}  // namespace

// The table is built on the first call and then only read. The indices are not checked here.
const LOGFONTA& InterfaceFontTemplate(int32_t face, int32_t variant) {
  static const TemplateTable table = MakeTemplateTable();
  return table[face][variant];
}

SharedFont GetSharedFont(int32_t height, int32_t face, bool antialiased) {
  if (face < 0 || face >= kInterfaceFaceCount) return nullptr;
  // Held through the creation as well, so two threads asking for the same missing font cannot both
  // make one.
  std::lock_guard<std::mutex> hold(CacheLock());
  const FontKey key{height,           face, 0, static_cast<uint8_t>(antialiased ? 1 : 0),
                    kCellTextureSize, 0};
  // A new key inserts an empty reference, whose lock() fails like that of an expired one. A failed
  // creation leaves it so, and the next request tries again.
  std::weak_ptr<D3DFont>& entry = Cache()[key];
  if (SharedFont live = entry.lock()) return live;

  const bool bold = key.bold != 0;
  // One-bit and normal weight gives 0 + 2, variant 2.
  LOGFONTA font = InterfaceFontTemplate(face, (bold ? 1 : 0) + (antialiased ? 0 : 2));
  font.lfHeight = height;
  D3DFont* made = nullptr;
  if (FAILED(D3D_CreateFont(&made, font, kCellTextureSize, 0))) {
    // A failed call may still have handed back a record, which must be released here because no
    // handle owns it yet.
    if (made != nullptr) made->Release();
    return nullptr;
  }
  // The handle takes over the reference from the creation and gives it back through Release
  // instead of delete.
  SharedFont shared(made, [](D3DFont* record) { record->Release(); });
  entry = shared;
  return shared;
}

// Frame names of a texture animation and their loading.
#include "scene/field/texture_animation_frames.h"

#include <charconv>

#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"

namespace {

struct SplitName {
  std::string base;       // without the trailing digits
  std::string extension;  // from the last dot, or empty
  uint32_t first = 0;     // the number the trailing digits give
  size_t width = 0;       // how many digits there were
};

// Steps character by character, so that a trail byte is never taken for a dot or a digit.
SplitName Split(const std::string& file) {
  size_t dot = file.size();
  for (const char* at = file.c_str(); *at != '\0'; at = CharNextA(at))
    if (*at == '.') dot = static_cast<size_t>(at - file.c_str());
  SplitName split;
  split.extension = file.substr(dot);
  const std::string stem = file.substr(0, dot);
  size_t digits = stem.size();
  for (const char* at = stem.c_str(); *at != '\0'; at = CharNextA(at)) {
    const bool digit = *at >= '0' && *at <= '9';
    const size_t offset = static_cast<size_t>(at - stem.c_str());
    if (!digit)
      digits = stem.size();
    else if (digits == stem.size())
      digits = offset;
  }
  split.base = stem.substr(0, digits);
  const std::string number = stem.substr(digits);
  // A number too long for 32 bits counts as part of the base name.
  if (!number.empty() &&
      std::from_chars(number.data(), number.data() + number.size(), split.first).ec ==
          std::errc()) {
    split.width = number.size();
  } else {
    split.base = stem;
    split.first = 0;
  }
  return split;
}

std::string Padded(uint64_t number, size_t width) {
  std::string digits = std::to_string(number);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

}  // namespace

std::vector<std::string> AnimationFrameNames(const std::string& file, int32_t count) {
  const SplitName split = Split(file);
  std::vector<std::string> names;
  for (int32_t i = 0; i < count; ++i)
    names.push_back(split.base +
                    Padded(uint64_t{split.first} + static_cast<uint64_t>(i), split.width) +
                    split.extension);
  return names;
}

void LoadAnimationFrames(const std::string& texturePath,
                         std::vector<MaterialFrameTexture>* frames) {
  const std::string file(platform::LastComponent(texturePath));
  const std::vector<std::string> names =
      AnimationFrameNames(file, static_cast<int32_t>(frames->size()));
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string path = MakeSiblingPath(texturePath.c_str(), names[i].c_str());
    D3DTexture* texture = nullptr;
    if (FAILED(D3D_LoadTexture(path.c_str(), &texture, 0, 0, D3DFMT_UNKNOWN, D3DX_FILTER_NONE,
                               D3DPOOL_MANAGED, 0)))
      continue;
    (*frames)[i] = MaterialFrameTexture(texture, D3DTextureRelease{});
  }
}

// Loading, sharing and releasing frame image sets.
#include "menu2/ui_frame_images.h"

#include <cstring>
#include <string>

#include "core/whole_file.h"
#include "media/device/d3d_texture.h"
#include "menu2/full_size_textures.h"
#include "menu2/ui_layer_state.h"
#include "platform/d3dx/d3dx_image.h"

UiFrameImages TheUiFrameImages{};

namespace {

// The old set goes first, so a null name just empties it. A missing file or a failed load leaves
// its slot null and the others still load.
void LoadInto(const char* baseFileName, UiFrameImages* images) {
  ReleaseUiFrameImages(images);
  if (baseFileName == nullptr) return;
  const FullSizeTextures fullSize;
  for (size_t i = 0; i < kUiFrameImageCount; ++i) {
    const std::string name = UiFrameImageName(baseFileName, static_cast<int>(i));
    if (!FileExists(nullptr, name.c_str(), nullptr)) continue;
    D3DTexture* image = nullptr;
    if (SUCCEEDED(D3D_LoadTexture(name.c_str(), &image, 0, 0, D3DFMT_UNKNOWN, D3DX_FILTER_NONE,
                                  D3DPOOL_MANAGED, 0))) {
      (*images)[i] = image;
    }
  }
}

}  // namespace

std::string UiFrameImageName(const char* baseFileName, int digit) {
  std::string name = baseFileName;
  const size_t fileStart = name.find_last_of("\\/");
  const size_t dot = name.rfind('.');
  // A dot inside a folder name is not an extension: "a.b/frame" with 3 gives "a.b/frame3".
  const bool hasExtension =
      dot != std::string::npos && (fileStart == std::string::npos || dot > fileStart);
  name.insert(hasExtension ? dot : name.size(), std::to_string(digit));
  return name;
}

bool LoadUiFrameImages(const char* baseFileName) {
  LoadInto(baseFileName, &TheUiFrameImages);
  return true;
}

void UiWindow_SetFrameImages(UiWindow* window, const char* baseFileName) {
  LoadInto(baseFileName, &window->frameImages);
  // The margins depend on which images exist and on their sizes, so the rectangles must be worked
  // out again.
  UiWindow_Layout(window);
}

// The two sets must be different objects, since the target is emptied before the source is read.
void ShareUiFrameImages(const UiFrameImages& from, UiFrameImages* to) {
  ReleaseUiFrameImages(to);
  for (size_t i = 0; i < kUiFrameImageCount; ++i) {
    if (from[i] != nullptr) from[i]->AddRef();
    (*to)[i] = from[i];
  }
}

void ReleaseUiFrameImages(UiFrameImages* images) {
  for (D3DTexture*& image : *images) {
    if (image != nullptr) image->Release();
    // Clearing the slot makes a second release harmless and marks the image as absent.
    image = nullptr;
  }
}

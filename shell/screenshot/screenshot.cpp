// Screenshots: the render target's letterbox area saved with the image library, the folder and the
// time-stamped name.
#include "shell/screenshot/screenshot.h"

#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "core/settings.h"
#include "core/whole_file.h"
#include "media/device/d3d_application.h"
#include "platform/d3dx/d3dx_tex.h"
#include "platform/fs/file.h"
#include "platform/fs/paths.h"
#include "platform/open/shell_open.h"
#include "platform/win32/dialog_template.h"
#include "shell/startup.h"

namespace {

constexpr int32_t kDefaultCaptureFormat = 1;  // JPEG

std::function<std::tm()>& Clock() {
  static std::function<std::tm()> clock;
  return clock;
}

std::tm LocalTimeNow() {
  if (Clock()) return Clock()();
  const std::time_t now = std::time(nullptr);
  // Main thread only, so the library's shared result is safe to copy.
  const std::tm* local = std::localtime(&now);
  return local != nullptr ? *local : std::tm{};
}

// True when the last component of the path has an extension (a trail byte is never a dot).
bool HasExtension(const std::string& path) {
  return platform::LastComponent(path).find('.') != std::string_view::npos;
}

// The name to save to: the caller's, else the generated one; the extension added when missing.
std::string TargetName(int32_t format, const char* given) {
  std::string name =
      given != nullptr && *given != '\0' ? given : ScreenshotFileName(format, LocalTimeNow());
  if (name.empty()) return name;
  if (!HasExtension(name)) name += ScreenshotExtension(format);
  return name;
}

class SurfaceRef {
 public:
  ~SurfaceRef() {
    if (surface) surface->Release();
  }
  IDirect3DSurface9* surface = nullptr;
};

}  // namespace

const char* ScreenshotExtension(int32_t format) {
  static const char* const kExtensions[] = {".bmp", ".jpg", ".tga", ".png"};
  return kExtensions[ResolveCaptureFormat(format)];
}

int32_t ResolveCaptureFormat(int32_t format) {
  if (format == kCaptureFormatSetting) format = Settings.CaptureFormat;
  return format >= 0 && format <= 3 ? format : kDefaultCaptureFormat;
}

std::string ScreenshotFolder() {
  char folder[kPathBufferSize];
  if (BuildPathTo(PathKey::kUserFile, folder, "ss") == nullptr) return {};
  return folder;
}

bool OpenScreenshotFolder(HWND owner) {
  const std::string folder = ScreenshotFolder();
  if (folder.empty() || !platform::CreateFolders(folder)) return false;
  const auto opened = reinterpret_cast<intptr_t>(
      ShellExecuteA(owner, "open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return opened > 32;
}

std::string ScreenshotFileName(int32_t format, const std::tm& t) {
  const std::string folder = ScreenshotFolder();
  if (folder.empty()) return {};
  char name[32];
  std::snprintf(name, sizeof name, "\\%02d%02d%02d_%02d%02d%02d", (t.tm_year + 1900) % 100,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return folder + name + ScreenshotExtension(format);
}

void SetScreenshotClock(std::function<std::tm()> clock) { Clock() = std::move(clock); }

bool SaveScreenshot(int32_t format, char* path, size_t pathSize) {
  format = ResolveCaptureFormat(format);
  if (TheD3DApplication == nullptr || TheD3DApplication->device == nullptr) return false;
  SurfaceRef target;
  if (FAILED(TheD3DApplication->device->GetRenderTarget(0, &target.surface)) ||
      target.surface == nullptr) {
    return false;
  }

  const bool givenName = path != nullptr && *path != '\0';
  const std::string name = TargetName(format, givenName ? path : nullptr);
  if (name.empty()) return false;
  // The name goes back into the caller's buffer, so one that cannot fit there is not saved either.
  if (path != nullptr && !givenName && name.size() >= pathSize) {
    LogPrintf("Warning: Path too long. \"%s\"", name.c_str());
    return false;
  }

  if (!WriteWholeFile(name.c_str(), nullptr, 0)) return false;
  // Only the canvas: the letterbox borders are not part of the picture.
  const RECT area = LetterboxRect;
  if (FAILED(D3DXSaveSurfaceToFileA(name.c_str(), static_cast<D3DXIMAGE_FILEFORMAT>(format),
                                    target.surface, nullptr, &area))) {
    return false;
  }
  if (path != nullptr && !givenName) std::memcpy(path, name.c_str(), name.size() + 1);
  return true;
}

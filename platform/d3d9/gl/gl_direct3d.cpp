// The 3D object over GL. The caps are probed once per device type with a small context, so that
// the launcher can read them before any device exists.
#include "platform/d3d9/gl/gl_direct3d.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/d3d9/caps.h"
#include "platform/d3d9/gl/display_modes.h"
#include "platform/d3d9/gl/gl_context.h"
#include "platform/d3d9/gl/gl_device.h"
#include "platform/win32/window.h"

namespace {

// Answers what a game asks before it has a device, then makes the device. Adapter and mode queries
// accept index 0 alone; identity, caps and format checks take the GL context of a device type and
// work from what that context reports, so a type without a context gives D3DERR_NOTAVAILABLE.
// CreateDevice chooses between that context and one made for the window, and hands the window's
// context to the new GlDevice before Initialize runs. DriverVersionFromGlVersion supplies the
// version number in the adapter identity. The object itself keeps no state between calls.
void CopyText(char* out, size_t size, const std::string& text) {
  // A text too long for the field is cut and still ends in a zero. Going through "%s" keeps a
  // percent sign in a driver's text from being read as a format.
  std::snprintf(out, size, "%s", text.c_str());
}

class GlDirect3D final : public IDirect3D9 {
 public:
  uint32_t GetAdapterCount() override { return 1; }

  HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t,
                               D3DADAPTER_IDENTIFIER9* identifier) override {
    if (adapter != 0 || identifier == nullptr) return D3DERR_INVALIDCALL;
    // The adapter is described by the hardware type's context, whichever type a device is later
    // made with.
    GlContext* context = GlContext::ForDeviceType(D3DDEVTYPE_HAL);
    if (context == nullptr) return D3DERR_NOTAVAILABLE;
    const GlLimits& limits = context->Limits();
    // Fields not set below read as zero instead of what the caller's memory held.
    std::memset(identifier, 0, sizeof(*identifier));
    CopyText(identifier->Driver, sizeof(identifier->Driver), limits.vendor);
    CopyText(identifier->Description, sizeof(identifier->Description), limits.renderer);
    CopyText(identifier->DeviceName, sizeof(identifier->DeviceName), "\\\\.\\DISPLAY1");
    identifier->DriverVersion = DriverVersionFromGlVersion(limits.version.c_str());
    return D3D_OK;
  }

  HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) override {
    if (adapter != 0 || mode == nullptr) return D3DERR_INVALIDCALL;
    *mode = DesktopAdapterMode();
    return D3D_OK;
  }

  uint32_t GetAdapterModeCount(uint32_t adapter, D3DFORMAT format) override {
    return adapter == 0 ? static_cast<uint32_t>(AdapterModes(format).size()) : 0;
  }

  HRESULT EnumAdapterModes(uint32_t adapter, D3DFORMAT format, uint32_t index,
                           D3DDISPLAYMODE* mode) override {
    if (adapter != 0 || mode == nullptr) return D3DERR_INVALIDCALL;
    // The list is built anew on each call, so an index belongs to the format it was counted with
    // in GetAdapterModeCount. An index past the end is refused, which also ends a loop that runs
    // until failure.
    const std::vector<D3DDISPLAYMODE> modes = AdapterModes(format);
    if (index >= modes.size()) return D3DERR_INVALIDCALL;
    *mode = modes[index];
    return D3D_OK;
  }

  HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
    if (adapter != 0 || caps == nullptr) return D3DERR_INVALIDCALL;
    GlContext* context = Context(type);
    if (context == nullptr) return D3DERR_NOTAVAILABLE;
    FillCapsFromLimits(context->Limits(), type, adapter, caps);
    return D3D_OK;
  }

  HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                          D3DFORMAT backBufferFormat, BOOL) override {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    GlContext* context = Context(type);
    if (context == nullptr) return D3DERR_NOTAVAILABLE;
    // The display format must be one of these two before the back buffer's format is looked at;
    // the windowed flag plays no part.
    if (adapterFormat != D3DFMT_X8R8G8B8 && adapterFormat != D3DFMT_R5G6B5)
      return D3DERR_NOTAVAILABLE;
    return BackBufferFormatSupported(context->Limits(), backBufferFormat) ? D3D_OK
                                                                          : D3DERR_NOTAVAILABLE;
  }

  HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT, uint32_t usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    GlContext* context = Context(type);
    if (context == nullptr) return D3DERR_NOTAVAILABLE;
    return CheckFormatFromLimits(context->Limits(), usage, resourceType, checkFormat);
  }

  HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT,
                                 D3DFORMAT renderTargetFormat,
                                 D3DFORMAT depthStencilFormat) override {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    GlContext* context = Context(type);
    if (context == nullptr) return D3DERR_NOTAVAILABLE;
    const GlLimits& limits = context->Limits();
    // The two formats are checked one after the other, each as a surface of its own; the pair is
    // not tried together.
    if (FAILED(CheckFormatFromLimits(limits, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE,
                                     renderTargetFormat))) {
      return D3DERR_NOTAVAILABLE;
    }
    return CheckFormatFromLimits(limits, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                 depthStencilFormat);
  }

  // Without multisampling: always one level. With it, a count the GL framebuffer has for the format;
  // the non-maskable type offers one quality level per such count.
  HRESULT CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                     BOOL, D3DMULTISAMPLE_TYPE multiSampleType,
                                     uint32_t* qualityLevels) override {
    // Cleared before the checks, so a refused call leaves zero levels behind.
    if (qualityLevels != nullptr) *qualityLevels = 0;
    if (adapter != 0) return D3DERR_INVALIDCALL;
    GlContext* context = Context(type);
    if (context == nullptr) return D3DERR_NOTAVAILABLE;
    const std::set<uint32_t>& counts = context->SampleCounts(surfaceFormat);
    uint32_t levels = 0;
    if (multiSampleType == D3DMULTISAMPLE_NONE) {
      levels = 1;
    } else if (multiSampleType == D3DMULTISAMPLE_NONMASKABLE) {
      // With counts of 2, 4 and 8 the non-maskable type gets three levels, a request for 4 samples
      // gets one, and a request for 3 stays at zero and is refused below.
      levels = static_cast<uint32_t>(counts.size());
    } else if (counts.count(static_cast<uint32_t>(multiSampleType)) != 0) {
      levels = 1;
    }
    if (levels == 0) return D3DERR_NOTAVAILABLE;
    if (qualityLevels != nullptr) *qualityLevels = levels;
    return D3D_OK;
  }

  // A device window with an SDL window behind it gets a context of that window; the system's
  // driver draws in it, the software device keeps its own context and hands its pixels over.
  HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, HWND focusWindow, uint32_t,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override {
    // The out pointer is checked and cleared first, so later failures leave the caller with null.
    if (device == nullptr) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != 0 || parameters == nullptr) return D3DERR_INVALIDCALL;
    GlContext* context = Context(type);
    if (context == nullptr) return D3DERR_NOTAVAILABLE;
    const HWND deviceWindow =
        parameters->hDeviceWindow != nullptr ? parameters->hDeviceWindow : focusWindow;
    std::unique_ptr<GlContext> windowContext = GlContext::ForWindow(GetSdlWindow(deviceWindow));
    // Only a borrowed pointer is taken, and it stays good after the move below because the device
    // then owns the context. Present compares the two pointers to choose between a direct blit and
    // a copy through memory.
    if (windowContext != nullptr && type == D3DDEVTYPE_HAL) context = windowContext.get();
    auto* made = new GlDevice(context, type, *parameters);
    made->PresentInto(std::move(windowContext));
    const HRESULT hr = made->Initialize(parameters);
    if (FAILED(hr)) {
      // Initialize failed after the window's context had changed hands, so the device is let go by
      // its reference count and the caller's pointer stays null.
      made->Release();
      return hr;
    }
    *device = made;
    return D3D_OK;
  }

 private:
  static GlContext* Context(D3DDEVTYPE type) {
    // Other device types get null, which the callers turn into D3DERR_NOTAVAILABLE.
    if (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF) return nullptr;
    return GlContext::ForDeviceType(type);
  }
};

}  // namespace

IDirect3D9* CreateGlDirect3D() { return new GlDirect3D(); }

int64_t DriverVersionFromGlVersion(const char* version) {
  int64_t best = 0;
  for (const char* at = version; at != nullptr && *at != '\0'; ++at) {
    const bool starts = std::isdigit(static_cast<unsigned char>(*at)) != 0 &&
                        (at == version || std::isdigit(static_cast<unsigned char>(at[-1])) == 0);
    if (!starts) continue;
    int64_t parts[4] = {0, 0, 0, 0};
    int count = 0;
    const char* p = at;
    while (count < 4 && std::isdigit(static_cast<unsigned char>(*p)) != 0) {
      int64_t value = 0;
      // Capped at each digit, so a part fits its 16 bits and a long number cannot overflow: 70000
      // becomes 65535.
      while (std::isdigit(static_cast<unsigned char>(*p)) != 0)
        value = std::min<int64_t>(value * 10 + (*p++ - '0'), 0xFFFF);
      parts[count++] = value;
      // A dot counts as a separator only with a digit after it, so the full stop in "22.3." ends
      // the run.
      if (*p != '.' || std::isdigit(static_cast<unsigned char>(p[1])) == 0) break;
      ++p;
    }
    best = (parts[0] << 48) | (parts[1] << 32) | (parts[2] << 16) | parts[3];
    // Numbers beyond the fourth belong to the same run.
    while (std::isdigit(static_cast<unsigned char>(*p)) != 0 ||
           (*p == '.' && std::isdigit(static_cast<unsigned char>(p[1])) != 0)) {
      ++p;
    }
    // The loop's own step then lands on the first character after the run. In "1.2.3.4.5" the 5
    // has been skipped by now, or it would start a run and replace 1.2.3.4.
    at = p - 1;
  }
  return best;
}

// The movie-graph interfaces as the movie player calls them: a filter graph with its control, events,
// seeking and audio, a windowless video renderer, a source filter and the stream-connecting builder.
#pragma once

#include <cstdint>

#include "platform/dshow/video_present.h"
#include "platform/dsound/dsound_types.h"
#include "platform/win32/error_text.h"
#include "platform/win32/types.h"

class IDirectSound8;

using LONGLONG = int64_t;
using REFERENCE_TIME = int64_t;  // 100 ns units
using OAHWND = LONG_PTR;
using REFCLSID = const GUID&;

// Class and interface ids. The values are this layer's own: nothing outside the layer reads them.
constexpr GUID MakeGraphId(uint32_t n) {
  return {0x6D766965u, 0x6772, 0x6170, {0x68, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(n)}};
}
inline constexpr GUID CLSID_FilterGraph = MakeGraphId(1);
inline constexpr GUID CLSID_EnhancedVideoRenderer = MakeGraphId(2);
inline constexpr GUID CLSID_VideoMixingRenderer9 = MakeGraphId(3);
inline constexpr GUID CLSID_CaptureGraphBuilder2 = MakeGraphId(4);
inline constexpr GUID IID_IUnknown = MakeGraphId(10);
inline constexpr GUID IID_IGraphBuilder = MakeGraphId(11);
inline constexpr GUID IID_IMediaControl = MakeGraphId(12);
inline constexpr GUID IID_IMediaEventEx = MakeGraphId(13);
inline constexpr GUID IID_IMediaSeeking = MakeGraphId(14);
inline constexpr GUID IID_IBasicVideo = MakeGraphId(15);
inline constexpr GUID IID_IBasicAudio = MakeGraphId(16);
inline constexpr GUID IID_IBaseFilter = MakeGraphId(17);
inline constexpr GUID IID_IVMRFilterConfig9 = MakeGraphId(18);
inline constexpr GUID IID_IVMRWindowlessControl9 = MakeGraphId(19);
inline constexpr GUID IID_ICaptureGraphBuilder2 = MakeGraphId(20);
inline constexpr GUID IID_IMFGetService = MakeGraphId(21);
inline constexpr GUID IID_IMFVideoDisplayControl = MakeGraphId(22);
inline constexpr GUID MEDIATYPE_Video = MakeGraphId(30);
inline constexpr GUID MEDIATYPE_Audio = MakeGraphId(31);
inline constexpr GUID MR_VIDEO_RENDER_SERVICE = MakeGraphId(32);

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

// Events, modes and seeking flags.
inline constexpr LONG EC_COMPLETE = 0x01;
inline constexpr DWORD VMR9Mode_Windowless = 0x2;
inline constexpr DWORD AM_SEEKING_NoPositioning = 0x0;
inline constexpr DWORD AM_SEEKING_AbsolutePositioning = 0x1;

// Result codes.
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT VFW_E_NOT_CONNECTED = static_cast<HRESULT>(0x80040209u);
inline constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216u);
inline constexpr HRESULT VFW_E_CANNOT_RENDER = static_cast<HRESULT>(0x80040218u);
inline constexpr HRESULT VFW_E_INVALID_FILE_FORMAT = static_cast<HRESULT>(0x8004022Fu);
inline constexpr HRESULT VFW_E_UNSUPPORTED_STREAM = static_cast<HRESULT>(0x80040265u);
inline constexpr HRESULT VFW_E_WRONG_STATE = static_cast<HRESULT>(0x80040227u);

// The name of a result code for the log ("E_FAIL", "VFW_E_NOT_FOUND", "HRESULT(8004xxxx)").
const char* MovieErrorText(HRESULT result);

class IUnknown {
 public:
  virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

class IBaseFilter : public IUnknown {};

class IGraphBuilder : public IUnknown {
 public:
  // The name is the filter's label in the graph (the game passes CP932 bytes).
  virtual HRESULT AddFilter(IBaseFilter* filter, const char* name) = 0;
  // Opens a game path ("Z:\...") as a source filter; VFW_E_NOT_FOUND or VFW_E_INVALID_FILE_FORMAT.
  virtual HRESULT AddSourceFilter(const char* fileName, const char* filterName,
                                  IBaseFilter** filter) = 0;
};

class IMediaControl : public IUnknown {
 public:
  virtual HRESULT Run() = 0;
  virtual HRESULT Pause() = 0;
  // Stops and returns to the start: the next Run plays from the beginning.
  virtual HRESULT Stop() = 0;
};

class IMediaEventEx : public IUnknown {
 public:
  // Every queued event posts (message, 0, instance) to the window; a null window stops that.
  virtual HRESULT SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance) = 0;
  // E_ABORT when no event came within the time-out (milliseconds; 0: do not wait).
  virtual HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeout) = 0;
  virtual HRESULT FreeEventParams(LONG code, LONG_PTR param1, LONG_PTR param2) = 0;
};

class IMediaSeeking : public IUnknown {
 public:
  // Only the start (an absolute current position of 0) can be sought; the stop position is not set.
  virtual HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                               DWORD stopFlags) = 0;
};

class IBasicVideo : public IUnknown {
 public:
  virtual HRESULT GetVideoSize(LONG* width, LONG* height) = 0;
};

class IBasicAudio : public IUnknown {
 public:
  // Hundredths of a decibel, -10000 (silent) to 0; E_INVALIDARG outside.
  virtual HRESULT put_Volume(LONG volume) = 0;
  virtual HRESULT get_Volume(LONG* volume) = 0;
};

class IVMRFilterConfig9 : public IUnknown {
 public:
  virtual HRESULT SetRenderingMode(DWORD mode) = 0;
};

class IVMRWindowlessControl9 : public IUnknown {
 public:
  virtual HRESULT SetVideoClippingWindow(HWND window) = 0;
  // Pixel size and display aspect ratio of the connected video; VFW_E_NOT_CONNECTED before that.
  virtual HRESULT GetNativeVideoSize(LONG* width, LONG* height, LONG* aspectWidth,
                                     LONG* aspectHeight) = 0;
  // Null leaves that rectangle as it is. The destination is in the window's client coordinates.
  virtual HRESULT SetVideoPosition(const RECT* source, const RECT* destination) = 0;
  // Draws the current frame into the window at the destination (HDC is not used).
  virtual HRESULT RepaintVideo(HWND window, HDC dc) = 0;
};

// The enhanced renderer's interfaces: declared because the player asks for them; the class is never
// available here (creating it answers REGDB_E_CLASSNOTREG).
class IMFGetService : public IUnknown {
 public:
  virtual HRESULT GetService(REFIID service, REFIID iid, void** out) = 0;
};

struct MFVideoNormalizedRect {
  float left, top, right, bottom;
};

class IMFVideoDisplayControl : public IUnknown {
 public:
  virtual HRESULT SetVideoWindow(HWND window) = 0;
  virtual HRESULT GetNativeVideoSize(SIZE* video, SIZE* aspect) = 0;
  virtual HRESULT SetVideoPosition(const MFVideoNormalizedRect* source,
                                   const RECT* destination) = 0;
  virtual HRESULT RepaintVideo() = 0;
};

class ICaptureGraphBuilder2 : public IUnknown {
 public:
  virtual HRESULT SetFiltergraph(IGraphBuilder* graph) = 0;
  // Connects the source's first stream of the type to the renderer; a null renderer for audio means
  // the default audio renderer. VFW_E_NOT_FOUND when the source has no such stream.
  virtual HRESULT RenderStream(const GUID* category, const GUID* type, IUnknown* source,
                               IBaseFilter* compressor, IBaseFilter* renderer) = 0;
};

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out);

// The sound device the default audio renderer plays into (held by the caller; null: movies are
// silent). Taken when a graph connects its audio stream.
void SetMovieSoundDevice(IDirectSound8* device);

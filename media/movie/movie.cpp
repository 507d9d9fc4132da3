// `DSMovie9`: opening a movie into a filter graph with a windowless renderer, playing it once, its
// events, repaint and volume, and the window map the window procedure looks movies up in.
#include "media/movie/movie.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/log.h"
#include "media/sound/sound.h"
#include "platform/dshow/dshow.h"
#include "platform/dshow/video_renderer.h"
#include "platform/win32/window.h"

DSMovie9* TheMovie = nullptr;
std::map<HWND, DSMovie9*> MoviePlayers;

namespace {

void MovieLogFailure(const char* tag, HRESULT hr) { LogPrintf("%s: %s", tag, MovieErrorText(hr)); }

template <typename T>
void SafeRelease(T*& pointer) {
  if (pointer == nullptr) return;
  pointer->Release();
  pointer = nullptr;
}

template <typename T>
HRESULT Query(IUnknown* object, REFIID iid, T** out) {
  return object->QueryInterface(iid, reinterpret_cast<void**>(out));
}

}  // namespace

DSMovie9* FindMoviePlayer(HWND window) {
  const auto found = MoviePlayers.find(window);
  return found == MoviePlayers.end() ? nullptr : found->second;
}

RECT MovieDestinationRect(const RECT& client, LONG width, LONG height, LONG aspectWidth,
                          LONG aspectHeight) {
  int64_t w = width;
  int64_t h = height;
  if (h < 0 && aspectWidth > 0) h = w * aspectHeight / aspectWidth;
  const int64_t clientWidth = client.right - client.left;
  const int64_t clientHeight = client.bottom - client.top;
  // Without a usable size the whole client area is the destination.
  if (w <= 0 || h <= 0 || clientWidth <= 0 || clientHeight <= 0) return client;
  RECT rect = client;
  if (clientWidth * h > clientHeight * w) {
    const int64_t fitted = clientHeight * w / h;
    rect.left = client.left + static_cast<LONG>((clientWidth - fitted) / 2);
    rect.right = rect.left + static_cast<LONG>(fitted);
  } else if (clientWidth * h < clientHeight * w) {
    const int64_t fitted = clientWidth * h / w;
    rect.top = client.top + static_cast<LONG>((clientHeight - fitted) / 2);
    rect.bottom = rect.top + static_cast<LONG>(fitted);
  }
  return rect;
}

HRESULT DSMovie9::Create(const char* filePath) {
  Destroy();
  TheMovie = new (std::nothrow) DSMovie9();
  if (TheMovie == nullptr) return E_FAIL;
  return TheMovie->Open(filePath);
}

void DSMovie9::Destroy() {
  if (TheMovie == nullptr) return;
  TheMovie->Close();
  delete TheMovie;
  TheMovie = nullptr;
}

bool DSMovie9::IsPlaying() { return TheMovie != nullptr && TheMovie->playing != 0; }

int32_t DSMovie9::SetVolume(LONG volume) {
  if (TheMovie == nullptr || TheMovie->basicAudio == nullptr) return 0;
  const HRESULT hr = TheMovie->basicAudio->put_Volume(volume);
  if (FAILED(hr)) MovieLogFailure("DSMovie9::SetVolume", hr);
  return hr != S_OK ? 1 : 0;
}

// The window is taken once here and handed to the attempts: each attempt closes what was open
// first, which clears the movie's own window field.
HRESULT DSMovie9::Open(const char* filePath) {
  const HWND window = GetForegroundWindow();
  const HRESULT hr = OpenEVR(window, filePath);
  if (SUCCEEDED(hr)) return hr;
  return OpenVMR9(window, filePath);
}

// The enhanced renderer is never available here, so the renderer choice ("EvrMode", `UseEvr`) and
// the full-screen refusal that guard it change nothing: the attempt ends silently at creating the
// renderer, and the windowless renderer is taken.
HRESULT DSMovie9::OpenEVR(HWND window, const char* filePath) {
  (void)window, (void)filePath;
  Close();
  HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                reinterpret_cast<void**>(&graph));
  IBaseFilter* renderer = nullptr;
  if (SUCCEEDED(hr)) {
    hr = CoCreateInstance(CLSID_EnhancedVideoRenderer, nullptr, CLSCTX_INPROC_SERVER,
                          IID_IBaseFilter, reinterpret_cast<void**>(&renderer));
  }
  if (SUCCEEDED(hr)) {
    // Not reached: no enhanced renderer exists to connect.
    renderer->Release();
    hr = E_FAIL;
  }
  Close();
  if (hr != REGDB_E_CLASSNOTREG) MovieLogFailure("DSMovie9::OpenEVR", hr);
  return hr;
}

HRESULT DSMovie9::OpenVMR9(HWND window, const char* filePath) {
  Close();
  IBaseFilter* renderer = nullptr;
  IVMRFilterConfig9* config = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                reinterpret_cast<void**>(&graph));
  if (SUCCEEDED(hr)) {
    hr = CoCreateInstance(CLSID_VideoMixingRenderer9, nullptr, CLSCTX_INPROC_SERVER,
                          IID_IBaseFilter, reinterpret_cast<void**>(&renderer));
  }
  if (SUCCEEDED(hr)) hr = graph->AddFilter(renderer, "VMR9");
  if (SUCCEEDED(hr)) hr = Query(renderer, IID_IVMRFilterConfig9, &config);
  if (SUCCEEDED(hr)) hr = config->SetRenderingMode(VMR9Mode_Windowless);
  if (SUCCEEDED(hr)) hr = Query(renderer, IID_IVMRWindowlessControl9, &vmrControl);
  if (SUCCEEDED(hr)) hr = vmrControl->SetVideoClippingWindow(window);
  if (SUCCEEDED(hr)) hr = ConnectFile(filePath, renderer);
  LONG width = 0, height = 0, aspectWidth = 0, aspectHeight = 0;
  if (SUCCEEDED(hr))
    hr = vmrControl->GetNativeVideoSize(&width, &height, &aspectWidth, &aspectHeight);
  if (SUCCEEDED(hr)) {
    RECT client{};
    GetClientRect(window, &client);
    const RECT source{0, 0, width, height};
    const RECT destination = MovieDestinationRect(client, width, height, aspectWidth, aspectHeight);
    hr = vmrControl->SetVideoPosition(&source, &destination);
  }
  if (SUCCEEDED(hr)) hr = Finish(window);
  SafeRelease(config);
  SafeRelease(renderer);
  if (FAILED(hr)) {
    Close();
    MovieLogFailure("DSMovie9::OpenVMR9", hr);
  }
  return hr;
}

// The movie's sound is optional: a file without an audio stream, or a run without a sound device,
// plays its pictures alone.
HRESULT DSMovie9::ConnectFile(const char* filePath, IBaseFilter* renderer) {
  SetMovieSoundDevice(TheDirectSound != nullptr ? TheDirectSound->device : nullptr);
  HRESULT hr = graph->AddSourceFilter(filePath, filePath, &sourceFilter);
  if (SUCCEEDED(hr)) {
    hr = CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER,
                          IID_ICaptureGraphBuilder2, reinterpret_cast<void**>(&captureBuilder));
  }
  if (SUCCEEDED(hr)) hr = captureBuilder->SetFiltergraph(graph);
  if (SUCCEEDED(hr))
    hr = captureBuilder->RenderStream(nullptr, &MEDIATYPE_Video, sourceFilter, nullptr, renderer);
  if (SUCCEEDED(hr))
    captureBuilder->RenderStream(nullptr, &MEDIATYPE_Audio, sourceFilter, nullptr, nullptr);
  return hr;
}

HRESULT DSMovie9::Finish(HWND window) {
  HRESULT hr = Query(graph, IID_IMediaControl, &mediaControl);
  if (SUCCEEDED(hr)) hr = Query(graph, IID_IMediaEventEx, &mediaEvents);
  if (SUCCEEDED(hr)) hr = Query(graph, IID_IMediaSeeking, &mediaSeeking);
  if (SUCCEEDED(hr)) hr = Query(graph, IID_IBasicVideo, &basicVideo);
  // A movie whose sound has no renderer (no audio stream, no sound device) has no volume to set.
  if (SUCCEEDED(hr) && FAILED(Query(graph, IID_IBasicAudio, &basicAudio))) basicAudio = nullptr;
  if (SUCCEEDED(hr))
    hr = mediaEvents->SetNotifyWindow(reinterpret_cast<OAHWND>(window), kMovieNotifyMessage, 0);
  if (FAILED(hr)) return hr;
  MoviePlayers[window] = this;
  videoWindow = window;
  return hr;
}

// Without a graph nothing can play: the playing flag stays clear, so the frame loop does not wait
// in its movie branch for an end that never comes.
HRESULT DSMovie9::Play() {
  loop = 0;
  if (mediaControl == nullptr) return E_FAIL;
  const HRESULT hr = mediaControl->Run();
  if (FAILED(hr)) {
    MovieLogFailure("DSMovie9::Play", hr);
    return hr;
  }
  playing = 1;
  return hr;
}

HRESULT DSMovie9::Close() {
  if (mediaControl != nullptr) {
    const HRESULT hr = mediaControl->Stop();
    if (FAILED(hr)) MovieLogFailure("DSMovie9::Stop", hr);
  }
  playing = 0;
  if (mediaEvents != nullptr) mediaEvents->SetNotifyWindow(0, 0, 0);
  SafeRelease(mediaControl);
  SafeRelease(mediaSeeking);
  SafeRelease(mediaEvents);
  SafeRelease(evrControl);
  SafeRelease(evrService);
  SafeRelease(vmrControl);
  // The source and the builder hold the file and the graph: they go with it.
  SafeRelease(sourceFilter);
  SafeRelease(captureBuilder);
  SafeRelease(graph);
  SafeRelease(basicVideo);
  SafeRelease(basicAudio);
  const auto entry = MoviePlayers.find(videoWindow);
  if (entry != MoviePlayers.end() && entry->second == this) MoviePlayers.erase(entry);
  videoWindow = nullptr;
  loop = 0;
  ReleaseMoviePresenter();
  return S_OK;
}

HRESULT DSMovie9::HandleEvent() {
  if (mediaEvents == nullptr) return E_FAIL;
  LONG code = 0;
  LONG_PTR param1 = 0;
  LONG_PTR param2 = 0;
  HRESULT hr = S_OK;
  std::vector<LONG> codes;
  while ((hr = mediaEvents->GetEvent(&code, &param1, &param2, 0)) == S_OK) {
    mediaEvents->FreeEventParams(code, param1, param2);
    codes.push_back(code);
    if (code != EC_COMPLETE) continue;
    if (loop != 0) {
      LONGLONG start = 0;
      if (FAILED(mediaSeeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr,
                                            AM_SEEKING_NoPositioning))) {
        mediaControl->Stop();
        mediaControl->Run();
      }
      continue;
    }
    const HRESULT stopped = mediaControl->Stop();
    if (FAILED(stopped)) MovieLogFailure("DSMovie9::Stop", stopped);
    playing = 0;
  }
  // The callback may destroy this movie: nothing of it is touched from here on.
  const EventCallback callback = eventCallback;
  if (callback != nullptr) {
    for (const LONG each : codes) callback(each);
  }
  return hr;
}

HRESULT DSMovie9::Repaint(HWND window, HDC dc) {
  if (window != videoWindow) return S_FALSE;
  HRESULT hr = E_FAIL;
  if (evrControl != nullptr) {
    hr = evrControl->RepaintVideo();
  } else if (vmrControl != nullptr) {
    hr = vmrControl->RepaintVideo(window, dc);
  }
  if (FAILED(hr)) MovieLogFailure("DSMovie9::Repaint", hr);
  return hr;
}

HRESULT DSMovie9::PresentNewFrame() {
  auto* renderer = dynamic_cast<VideoRenderer*>(vmrControl);
  if (renderer == nullptr) return S_FALSE;
  const HRESULT hr = renderer->PresentNewFrame();
  if (FAILED(hr)) MovieLogFailure("DSMovie9::Repaint", hr);
  return hr;
}

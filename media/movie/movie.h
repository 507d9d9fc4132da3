// `DSMovie9`: the one movie played into a window through a filter graph, and the map from window to
// movie that the window procedure consults when the graph's notify message arrives.
#pragma once

#include <cstdint>
#include <map>

#include "platform/win32/error_text.h"
#include "platform/win32/types.h"

class IGraphBuilder;
class IMediaControl;
class IMediaSeeking;
class IMediaEventEx;
class IVMRWindowlessControl9;
class IMFGetService;
class IMFVideoDisplayControl;
class IBasicVideo;
class IBasicAudio;
class IBaseFilter;
class ICaptureGraphBuilder2;

// The message the graph posts to the video window when events wait.
inline constexpr UINT kMovieNotifyMessage = 0x45B;

class DSMovie9 {
 public:
  // Told each event code the graph reports, once the movie has handled them all; it may destroy
  // the movie. The result is not read.
  using EventCallback = LRESULT (*)(LONG code);

  // Drops any open movie, publishes a new empty one and opens the file in it.
  static HRESULT Create(const char* filePath);
  // Closes and deletes the open movie, if any.
  static void Destroy();
  // True when a movie exists and plays.
  static bool IsPlaying();
  // 1 when the movie's audio refused the volume (or answered S_FALSE); 0 otherwise, also without
  // a movie or audio.
  static int32_t SetVolume(LONG volume);

  HRESULT Open(const char* filePath);
  HRESULT OpenEVR(HWND window, const char* filePath);
  HRESULT OpenVMR9(HWND window, const char* filePath);
  HRESULT Play();
  HRESULT Close();
  // Drains the graph's events (the end of the movie stops it and clears the playing flag), then
  // tells the event callback each code.
  HRESULT HandleEvent();
  HRESULT Repaint(HWND window, HDC dc);
  // Draws the newest picture when one fell due since the last draw (the frame loop's movie branch);
  // S_FALSE when there was none.
  HRESULT PresentNewFrame();

  HWND videoWindow = nullptr;
  int32_t loop = 0;
  int32_t playing = 0;
  EventCallback eventCallback = nullptr;
  IGraphBuilder* graph = nullptr;
  IMediaControl* mediaControl = nullptr;
  IMediaSeeking* mediaSeeking = nullptr;
  IMediaEventEx* mediaEvents = nullptr;
  IVMRWindowlessControl9* vmrControl = nullptr;
  IMFGetService* evrService = nullptr;
  IMFVideoDisplayControl* evrControl = nullptr;
  IBasicVideo* basicVideo = nullptr;
  IBasicAudio* basicAudio = nullptr;
  IBaseFilter* sourceFilter = nullptr;
  ICaptureGraphBuilder2* captureBuilder = nullptr;

 private:
  HRESULT ConnectFile(const char* filePath, IBaseFilter* renderer);
  HRESULT Finish(HWND window);
};

// The open movie; null while none is open.
extern DSMovie9* TheMovie;
// The movie of each video window, entered when a graph is connected to the window.
extern std::map<HWND, DSMovie9*> MoviePlayers;
// The movie registered for the window; null for none.
DSMovie9* FindMoviePlayer(HWND window);

// The largest rectangle of the video's proportions centred in the client rectangle. A negative
// height stands for width x aspectHeight / aspectWidth.
RECT MovieDestinationRect(const RECT& client, LONG width, LONG height, LONG aspectWidth,
                          LONG aspectHeight);

// Makes the windowless renderer draw through the 3D device: the picture as a texture stretched over
// the destination rectangle on black, then presented. Installed by start-up once the device exists.
void InstallMoviePresenter();
// Drops the texture the presenter keeps for the movie's pictures (when the movie closes).
void ReleaseMoviePresenter();
